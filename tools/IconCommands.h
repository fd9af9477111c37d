#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Tools {

// quorvale-tools render-icons [--out DIR] [--size N] [--only NAME...]: one transparent PNG per
// catalogue item. Uses the current GL back-end when one is installed, else opens a hidden
// window. Exit codes: 0 every icon saved, 1 some failed, 2 bad input.
int RenderIcons(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

extern const char* const RenderIconsUsage;

} // namespace Tools
