#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

// A square heightfield read from a grey PNG (8 or 16 bits, scaled to heightMetres) or a file
// of raw little-endian 32-bit floats (metres as stored). Row 0 is z = 0: the image's bottom row.
struct Heightfield {
    int resolution = 0;
    std::vector<float> heights;
};
std::optional<Heightfield> ReadHeightfield(const std::filesystem::path& path, float heightMetres, std::string& error);

// quorvale-tools convert-terrain / retouch-terrain; args are those after the command name.
// Exit codes: 0 done, 1 the conversion failed, 2 bad input (nothing written).
int ConvertTerrain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int RetouchTerrain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

extern const char* const ConvertTerrainUsage;
extern const char* const RetouchTerrainUsage;

} // namespace Tools
