#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {
class TerrainCollider;
}

// Samples a heightfield (or a flat area) into one row-by-row vertex grid.
class MeshTerrainVertexGenerator {
public:
    // X * Z vertices spread over the terrain's size rounded to whole metres, heights sampled
    // from the terrain's corner, so a terrain away from the origin converts alike. Empty, with
    // a report, for resolutions below 2 or no terrain.
    static std::vector<Engine::Vector3> CopyTerrainVertices(const Engine::TerrainCollider* Terrain, int& TerrainWidth,
                                                            int& TerrainLength, int targetResolutionX,
                                                            int TargetResolutionZ);
    static std::vector<Engine::Vector3> CopyFlatTerrainVertices(int TerrainWidth, int TerrainLength,
                                                                int targetResolutionX, int TargetResolutionZ);
};
