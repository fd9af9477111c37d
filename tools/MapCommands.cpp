/*
 * Regenerates the heights of map files and either writes them as PNGs or compares them with the
 * PNGs already on disk. Arguments are sorted into one switch and a list of files; then each map
 * runs through reading, generating and encoding, with check mode branching off just before the
 * write. A map that fails is reported and the loop goes on, so one run covers the whole list.
 */
#include "tools/MapCommands.h"

#include "content/world/MapFile.h"
#include "content/world/MapTerrain.h"
#include "engine/platform/FileSystem.h"
#include "menus/world/MapList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Tools {

const char* const MakeHeightmapUsage =
    "usage: quorvale-tools make-heightmap [--check] [MAPFILE...]\n"
    "  writes the 16-bit heightmap PNG a map file names, beside it, from the file's seed and shapes\n"
    "  --check   write nothing; exit 1 when a heightmap is missing or stale\n"
    "  without files: every map file in the game's data/maps\n";

int MakeHeightmap(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    bool check = false;
    std::vector<std::filesystem::path> files;
    for (const std::string& a : args) {
        if (a == "--check") check = true;
        else if (!a.empty() && a[0] == '-') {
            // Returns before a map is read, so a mistyped switch cannot lead to a write.
            std::fprintf(err, "quorvale-tools: unknown argument '%s'\n%s", a.c_str(), MakeHeightmapUsage);
            return 2;
        } else files.emplace_back(a);
    }
    if (files.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(MapList::MapsFolder(), ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory iteration has no set order; sorting keeps the printed lines in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
    }
    int code = 0;
    for (const auto& file : files) {
        std::string why;
        const auto map = Content::World::ReadMapFile(file, why);
        if (!map) {
            std::fprintf(err, "quorvale-tools: %s: %s\n", file.string().c_str(), why.c_str());
            // The maximum keeps the worst result: an unreadable map (2) followed by a stale one
            // (1) still ends in 2.
            code = std::max(code, 2);
            continue;
        }
        const auto heights = Content::World::GenerateHeights(map->terrain);
        const auto png = Content::World::EncodeHeightmap(heights, map->terrain.resolution);
        if (check) {
            int resolution = 0;
            const auto stored = Content::World::ReadHeightmap(map->HeightmapPath(), resolution, why);
            bool fresh = stored && resolution == map->terrain.resolution;
            // One step of the 16-bit grey either way: rounding may differ between machines.
            const float step = Content::World::HeightmapRange / 65535.0f * 1.5f;
            // When the stored image is absent or has another resolution, fresh is already false
            // and the loop does not touch stored. Rounding to the grey scale moves a height by up
            // to half a step and a neighbouring grey adds one more, hence the factor 1.5.
            for (std::size_t i = 0; fresh && i < heights.size(); ++i) fresh = std::fabs((*stored)[i] - heights[i]) <= step;
            std::fprintf(out, "%s: %s\n", map->HeightmapPath().string().c_str(), fresh ? "fresh" : "stale");
            if (!fresh) code = std::max(code, 1);
            continue;
        }
        std::string error;
        if (png.empty() || !Engine::FileSystem::WriteAllBytesAtomic(map->HeightmapPath(), png, &error)) {
            std::fprintf(err, "quorvale-tools: cannot write %s: %s\n", map->HeightmapPath().string().c_str(), error.c_str());
            code = std::max(code, 1);
            continue;
        }
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        std::fprintf(out, "wrote %s (%d x %d, %.2f to %.2f m)\n", map->HeightmapPath().string().c_str(),
                     map->terrain.resolution, map->terrain.resolution, static_cast<double>(*lo), static_cast<double>(*hi));
    }
    return code;
}

} // namespace Tools
