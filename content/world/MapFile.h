#pragma once

#include "content/world/MapTerrain.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Content::World {

struct MapPoint {
    float x = 0.0f, z = 0.0f;
};

// A place the map's builders know by kind ("Cabin", "House", "Diner", ...), turned by yaw degrees.
struct MapPlace {
    std::string kind;
    MapPoint at;
    float turn = 0.0f;
    std::string entry;
};

struct MapRoad {
    std::vector<MapPoint> points;
    float width = 7.0f;
    std::string entry;
};

// "Zombie", "Loot" (with its loot table), "Animal" (set Forest or Farm), "Car" (its car set),
// or "Part" (a building-part template standing in the open).
struct MapSpawn {
    std::string kind;
    std::string set;
    MapPoint at;
    float turn = 0.0f;
    std::string entry;
    // Metres above the ground: a loot point on an upper floor.
    float up = 0.0f;
};

// The highest "Up" a loot point may take: a few storeys.
constexpr float MaxSpawnUp = 30.0f;

struct MapArea {
    std::string kind; // "Tree" or "Grass"
    MapPoint from, to;
    int density = 10;
    std::string entry;
};

struct MapFileData {
    std::filesystem::path file;
    std::string heightmap;
    TerrainRecipe terrain;
    int patchesPerRow = 2;
    std::vector<MapPlace> places;
    std::vector<MapRoad> roads;
    std::vector<MapSpawn> spawns;
    std::vector<MapPoint> playerPoints;
    std::vector<MapArea> vegetation;
    MapPoint navigationCentre;
    float navigationSize = 0.0f;

    std::filesystem::path HeightmapPath() const { return file.parent_path() / heightmap; }
};

// Reads and checks a map file. A file that cannot be used gives nullopt with the reason; an entry
// that is malformed is reported (file, entry) and left out while the rest is kept.
std::optional<MapFileData> ReadMapFile(const std::filesystem::path& file, std::string& error);

} // namespace Content::World
