#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Material;
}

// The converted terrain as one binary file: a checked header (magic, version, counts), then per
// patch its name and level-of-detail heights and per level its vertices, normals, colours,
// texture coordinates and 32-bit indices. Little-endian.
class MeshTerrainAsset {
public:
    static constexpr char Magic[8] = {'Q', 'V', 'T', 'E', 'R', 'R', 'N', '\0'};
    static constexpr std::uint32_t Version = 1;
    static constexpr std::uint32_t MaxLevels = 3;

    struct Level {
        std::string name;
        std::vector<Engine::Vector3> vertices;
        std::vector<Engine::Vector3> normals;
        std::vector<Engine::Color> colors;
        std::vector<Engine::Vector2> uvs;
        std::vector<std::uint32_t> indices;
    };
    struct Patch {
        std::string name;
        // Whether the patch had a level-of-detail group, and its transition heights (0: empty).
        bool hasLodGroup = false;
        float lodHeights[MaxLevels] = {0.0f, 0.0f, 0.0f};
        std::vector<Level> levels;
    };
    struct Data {
        std::string rootName;
        std::vector<Patch> patches;
        std::size_t VertexCount() const;
        std::size_t TriangleCount() const;
    };

    // From a converted tree: root -> patches -> levels with a mesh each. Nullopt with the
    // reason when the tree is not one.
    static std::optional<Data> FromTree(const Engine::GameObject* root, std::string* error = nullptr);
    static std::vector<std::uint8_t> Encode(const Data& data);
    // Nullopt with the reason for a truncated, foreign or damaged file.
    static std::optional<Data> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Written atomically.
    static bool Write(const std::filesystem::path& path, const Data& data, std::string* error = nullptr);
    static std::optional<Data> Read(const std::filesystem::path& path, std::string* error = nullptr);

    // The game's tree: the root at position, "Terrain (x, y)" with its level-of-detail group,
    // "Terrain_LOD_l" with a mesh filter and a renderer of the vertex-colour material.
    // Takes the data by value: a caller done with it moves it in and nothing is copied.
    static Engine::GameObject* Instantiate(Data data, const Engine::Vector3& position,
                                           std::shared_ptr<Engine::Material> material = nullptr);
    // Reads and instantiates; a file that cannot be read makes nothing and is reported
    // naming the file.
    static Engine::GameObject* Load(const std::filesystem::path& path, const Engine::Vector3& position,
                                    std::string* error = nullptr);

    // Lit, white: the mesh's vertex colours show as they are.
    static std::shared_ptr<Engine::Material> CreateVertexColorMaterial();
};
