#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Tools {

// quorvale-tools make-heightmap [--check] [MAPFILE...]: writes each map's 16-bit heightmap PNG
// from its seed and shapes (or, with --check, only says which are stale). No files: every map
// file of the game's data/maps. Exit codes: 0 done (or all fresh), 1 stale or failed, 2 bad input.
int MakeHeightmap(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

extern const char* const MakeHeightmapUsage;

} // namespace Tools
