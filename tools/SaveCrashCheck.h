#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Tools {

extern const char* const SaveCrashCheckUsage;

// Kills a saving child process at random moments and checks that every folder it leaves loads
// whole: one save's counters in every file, no finished save lost, save-load-save unchanged.
// 0 when every run passed, 1 when one failed, 2 for bad arguments.
int SaveCrashCheck(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

} // namespace Tools
