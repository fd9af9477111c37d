#pragma once

#include "engine/math/Color.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The world maps, in map-index order; map i is scene 3 + i.
struct MapEntry {
    std::string Name;
    // Stands in for the map's picture.
    Engine::Color Picture;
    // The map's own file under data/maps; empty for a map built in code alone.
    std::string File;
    // False for a map the menus do not offer (the flat test ground).
    bool Offered = true;
};

class MapList {
public:
    // The maps the menus offer: data/maps.json, read once; a missing or damaged file is reported
    // and gives one map.
    static const std::vector<MapEntry>& Maps();
    static int Count() { return static_cast<int>(Maps().size()); }
    // Every map of the list, the offered ones first.
    static const std::vector<MapEntry>& AllMaps();
    static int AllCount() { return static_cast<int>(AllMaps().size()); }
    static std::vector<MapEntry> Read(const std::filesystem::path& file);
    // The first map the menus do not offer, or -1.
    static int TestGroundIndex();
    static bool IsMap(int mapIndex) { return mapIndex >= 0 && mapIndex < AllCount(); }
    // The index itself when it names a map; otherwise 0, reported.
    static int Usable(int mapIndex);
    // A world record's map: its decimal text when that names a map, otherwise 0 (reported).
    static int ReadWorldPlace(std::string_view worldPlace);
    // The game scene's additive map scene.
    static int SceneOf(int mapIndex);
    // The folder of the maps' own files.
    static std::filesystem::path MapsFolder();
};
