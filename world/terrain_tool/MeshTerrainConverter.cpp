/*
 * Turns a heightfield, or a flat area, into a tree of patch meshes. The settings are checked
 * first, then a vertex grid is sampled, and only then are the root and generator made and the
 * meshes attached to their objects. All entry points end in the overload that takes a collider,
 * where null selects the flat area. The resolutions must have been set beforehand, for instance by
 * MeshTerrainConfig::AutoSetResolutions, as they are only checked here.
 */
#include "world/terrain_tool/MeshTerrainConverter.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"
#include "world/terrain_tool/MeshTerrainVertexGenerator.h"

#include <fmt/format.h>

using Global::Debugging;

bool MeshTerrainConverter::GetConfig()
{
    _meshTerrainConfig = gameObject()->GetComponent<MeshTerrainConfig>();
    if (_meshTerrainConfig) return true;
    Debugging::Print(Debugging::MessageLevel::Error, "Can't perform action.", "Mesh Terrain Config does not exist.");
    return false;
}

bool MeshTerrainConverter::ConvertTerrainToMesh()
{
    return ConvertTerrainToMesh(gameObject()->GetComponent<Engine::TerrainCollider>());
}

// Passing null selects the flat branch even when this object has a heightfield collider.
bool MeshTerrainConverter::GenerateFlatTerrain() { return ConvertTerrainToMesh(nullptr); }

bool MeshTerrainConverter::ConvertTerrainToMesh(const Engine::TerrainCollider* TerrainToCopy)
{
    if (!GetConfig()) return false;
    MeshTerrainConfig& config = *_meshTerrainConfig;
    // Each step divides by the resolution less one, and a patch needs one quad at least.
    if (config.ResolutionX < 2 || config.ResolutionZ < 2 || config.VerticesPerPatch_Row < 1 ||
        config.VerticesPerPatch_Column < 1) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot convert terrain.",
                         fmt::format("Resolutions below 2 are refused: grid {} x {}, patch {} x {} quads. Apply the "
                                     "resolution rule first.",
                                     config.ResolutionX, config.ResolutionZ, config.VerticesPerPatch_Column,
                                     config.VerticesPerPatch_Row));
        return false;
    }
    if (config.LODLevelCount < 1) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot convert terrain.",
                         fmt::format("A patch needs one level of detail at least; {} asked.", config.LODLevelCount));
        return false;
    }
    if (config.LODLevelCount > MeshTerrainGenerator::MaxLevelCount) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Terrain levels of detail",
                         fmt::format("{} levels asked; a patch has at most {}, so {} are made.", config.LODLevelCount,
                                     MeshTerrainGenerator::MaxLevelCount, MeshTerrainGenerator::MaxLevelCount));
        // The lowered count is written back to the settings because CreateMeshTerrainGameObject
        // later loops over LODLevelCount; it has to match the generator's tables, which are sized
        // with the same number.
        config.LODLevelCount = MeshTerrainGenerator::MaxLevelCount;
    }

    std::vector<Engine::Vector3> grid;
    if (TerrainToCopy) {
        int width = 0, length = 0;
        grid = MeshTerrainVertexGenerator::CopyTerrainVertices(TerrainToCopy, width, length, config.ResolutionX,
                                                               config.ResolutionZ);
    } else {
        // The flat area takes its extent from Width and Length in the settings; the resolutions
        // only decide how many vertices cover it.
        grid = MeshTerrainVertexGenerator::CopyFlatTerrainVertices(config.Width, config.Length, config.ResolutionX,
                                                                   config.ResolutionZ);
    }
    // Tested before the root is made, so a failed sampling leaves no empty root in the scene and
    // keeps the previous generator.
    if (grid.empty()) return false;
    // The order matters from here on: GenerateTerrain hangs the patches under this root, and
    // CreateMeshTerrainGameObject reads the tables that GenerateTerrain fills.
    config.CreateTerrainParentObject();
    config.TerrainGenerator = std::make_shared<MeshTerrainGenerator>();
    config.TerrainGenerator->GenerateTerrain(config.MeshTerrainRoot.Get(), grid, config.ResolutionX,
                                             config.ResolutionZ, config.PreferredNumberOfPatches,
                                             config.PreferredNumberOfRowAndColumnPatches,
                                             config.VerticesPerPatch_Row, config.VerticesPerPatch_Column,
                                             config.LODLevelCount, config.TerrainColorsByHeight,
                                             config.TerrainColorsBySlope);
    config.CreateMeshTerrainGameObject();
    // True means the terrain was generated; a missing material or a failed level object is only
    // reported by the step above.
    return true;
}
