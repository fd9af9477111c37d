#pragma once

#include "engine/math/Color.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The world maps a new world can be made on, in map-index order; map i is scene 3 + i.
struct MapEntry {
    std::string Name;
    // Stands in for the map's picture.
    Engine::Color Picture;
};

class MapList {
public:
    // data/maps.json, read once; a missing or damaged file is reported and gives one map.
    static const std::vector<MapEntry>& Maps();
    static int Count() { return static_cast<int>(Maps().size()); }
    static std::vector<MapEntry> Read(const std::filesystem::path& file);
    // A world record's map: its decimal text when that names a map, otherwise 0 (reported).
    static int ReadWorldPlace(std::string_view worldPlace);
    // The game scene's additive map scene.
    static int SceneOf(int mapIndex);
};
