/*
 * Produces the vertex grid a terrain mesh is cut from, with heights either read from a terrain
 * collider or fixed at zero. Both public methods hand their size and resolution to one shared
 * sampler and differ only in the height function they pass. Positions are relative to the
 * terrain's corner, with x running fastest.
 */
#include "world/terrain_tool/MeshTerrainVertexGenerator.h"

#include "core/common/Debugging.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/TerrainCollider.h"

#include <fmt/format.h>

#include <functional>

using Global::Debugging;

namespace {

// The height function receives the grid-local point with y = 0, so a caller that samples in world
// space must add its own offset.
std::vector<Engine::Vector3> SampleGrid(int width, int length, int x, int z,
                                        const std::function<float(const Engine::Vector3&)>& height)
{
    // With a single column or row, the x - 1 or z - 1 in the step would be 0.
    if (x < 2 || z < 2) {
        Debugging::Print(Debugging::MessageLevel::Error, "TerrainDataParser CopyTerrainVertices",
                         fmt::format("Resolutions below 2 cannot be sampled: {} x {}.", x, z));
        return {};
    }
    std::vector<Engine::Vector3> grid(static_cast<std::size_t>(x) * static_cast<std::size_t>(z));
    Debugging::Print(Debugging::MessageLevel::Log, "TerrainDataParser CopyTerrainVertices",
                     fmt::format("Width: {} Length: {} Output Length: {}", width, length, grid.size()));
    // Dividing by x - 1 places the last column exactly on the far edge: width 100 with x = 5 gives
    // a step of 25 and columns at 0, 25, 50, 75 and 100.
    const float stepX = static_cast<float>(width) / static_cast<float>(x - 1);
    const float stepZ = static_cast<float>(length) / static_cast<float>(z - 1);
    Debugging::Print(Debugging::MessageLevel::Log, "TerrainDataParser.CopyTerrainVertices",
                     fmt::format("Vert Distance X: {} Vert Distance Z: {}", stepX, stepZ));
    for (int i = 0; i < z; ++i) {
        for (int j = 0; j < x; ++j) {
            Engine::Vector3 p(stepX * static_cast<float>(j), 0.0f, stepZ * static_cast<float>(i));
            p.y = height(p);
            grid[static_cast<std::size_t>(i) * static_cast<std::size_t>(x) + static_cast<std::size_t>(j)] = p;
        }
    }
    return grid;
}

} // namespace

// TerrainWidth and TerrainLength are outputs. They stay untouched without a terrain, but are
// already set when a resolution below 2 makes the result empty.
std::vector<Engine::Vector3> MeshTerrainVertexGenerator::CopyTerrainVertices(const Engine::TerrainCollider* Terrain,
                                                                             int& TerrainWidth, int& TerrainLength,
                                                                             int targetResolutionX,
                                                                             int TargetResolutionZ)
{
    if (!Terrain) {
        Debugging::Print(Debugging::MessageLevel::Error, "TerrainDataParser CopyTerrainVertices", "No terrain to sample.");
        return {};
    }
    // The grid spans the rounded size, so its far edge can lie up to half a unit off the real one:
    // a size of 99.6 is sampled over 100.
    TerrainWidth = Engine::Mathf::RoundToInt(Terrain->size().x);
    TerrainLength = Engine::Mathf::RoundToInt(Terrain->size().z);
    const Engine::Vector3 corner = Terrain->transform()->position();
    // The corner is added for the height lookup only; the stored x and z stay relative to it, and
    // the returned height is kept as it comes.
    return SampleGrid(TerrainWidth, TerrainLength, targetResolutionX, TargetResolutionZ,
                      [&](const Engine::Vector3& p) { return Terrain->SampleHeight(corner + p); });
}

// Unlike MeshTerrainPatchGenerator::GenerateVerticesData, this grid reaches the far edge: width 10
// with 5 columns steps by 2.5, not by 2.
std::vector<Engine::Vector3> MeshTerrainVertexGenerator::CopyFlatTerrainVertices(int TerrainWidth, int TerrainLength,
                                                                                 int targetResolutionX,
                                                                                 int TargetResolutionZ)
{
    return SampleGrid(TerrainWidth, TerrainLength, targetResolutionX, TargetResolutionZ,
                      [](const Engine::Vector3&) { return 0.0f; });
}
