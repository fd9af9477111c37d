#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "world/terrain_tool/MeshTerrainPatchGenerator.h"
#include "world/terrain_tool/Table2D.h"

#include <cstdint>
#include <memory>
#include <vector>

// Makes neighbouring patches agree on their shared border vertices, in normals and colours,
// so light and brightness do not break along the seams.
class MeshTerrainPatchStitcher : public Engine::Component {
    QV_COMPONENT(MeshTerrainPatchStitcher)

public:
    enum class NeighborPosition : std::int32_t { Forward = 0, Side = 1, Diagonal = 2 };

    struct Pair {
        int a = 0;
        int b = 0;
        NeighborPosition direction = NeighborPosition::Side;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    // The pairs of the grid, in the order they are stitched: columns outer, rows inner; a
    // corner shared by several patches is averaged pair by pair in this order.
    static std::vector<Pair> StitchOrder(int NumberOfPatchesX, int NumberOfPatchesZ, int PatchCount);
    // Level 0 of every pair of neighbouring patches.
    static void StitchTerrain(const Table2D<std::shared_ptr<MeshTerrainPatchGenerator>>& NeighbouringPatches,
                              int NumberOfPatchesX, int NumberOfPatchesZ);
    // Forward: B lies next along Z; Side: next along X. A border whose vertices lack a normal
    // or a colour is left alone with a report.
    static void StitchTerrain(MeshTerrainPatchGenerator& PatchA, MeshTerrainPatchGenerator& PatchB,
                              NeighborPosition Direction);
    static Engine::Color AverageColor(const Engine::Color& ColorA, const Engine::Color& ColorB);
};
