#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Content::World {

// The lake surface every map shares, matching the swimming heights.
inline constexpr float LakeSurface = 12.0f;
// Dry land stays above this, so no one swims on grass.
inline constexpr float LowestDryGround = 12.2f;
// Metres of the brightest grey in a map's heightmap.
inline constexpr float HeightmapRange = 64.0f;

struct TerrainShape {
    enum class Kind { Hill, Pad, Lake };
    Kind kind = Kind::Hill;
    float x = 0.0f, z = 0.0f;
    float radius = 10.0f;
    // Hill: its rise; Pad: the level it is flattened to; Lake: the depth of its bottom below the surface.
    float height = 0.0f;
    // Pad: the width of the ring over which it meets the land around it.
    float blend = 30.0f;
};

// What a map's ground is made from; the same recipe always gives the same heights.
struct TerrainRecipe {
    float size = 512.0f;
    int resolution = 129;
    std::uint32_t seed = 1;
    float ground = 18.0f;
    float roughness = 3.0f;
    std::vector<TerrainShape> shapes;
};

// Height in metres at a point of the map (x, z in [0, size]).
float GenerateHeight(const TerrainRecipe& recipe, float x, float z);
// resolution * resolution heights, row by row along +z.
std::vector<float> GenerateHeights(const TerrainRecipe& recipe);
// Whether a point lies inside one of the recipe's lakes.
bool InLake(const TerrainRecipe& recipe, float x, float z);

// A 16-bit grey PNG (top row is the far edge, z = size) scaled to HeightmapRange.
std::vector<std::uint8_t> EncodeHeightmap(const std::vector<float>& heights, int resolution);
// Heights back from such a PNG, rows along +z; nullopt with the reason for a bad or non-square image.
std::optional<std::vector<float>> DecodeHeightmap(const std::vector<std::uint8_t>& png, int& resolution, std::string& error);
std::optional<std::vector<float>> ReadHeightmap(const std::filesystem::path& file, int& resolution, std::string& error);

// The object "Terrain" (tag "Terrain", layer 10) with the heightfield collider at the map's
// corner and its patch meshes ("Terrain (x, y)" with "Terrain_LOD_0..2") as children.
// The meshes come from the build's converted terrain file when it matches the heights, otherwise
// they are converted here.
Engine::GameObject* BuildTerrain(const std::vector<float>& heights, int resolution, float size, int patchesPerRow,
                                 const std::filesystem::path& converted = {});
// Flat ground of size metres at the given height, for a map whose file cannot be used.
Engine::GameObject* BuildFlatTerrain(float size, float height);

} // namespace Content::World
