#pragma once

#include "core/utilities/MinMaxFloat.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "world/terrain_tool/MeshTerrainColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Material;
}

class MeshTerrainGenerator;

// Editor-time settings of the terrain converter, on the same object as the converter and the
// follow-up editor actions.
class MeshTerrainConfig : public Engine::MonoBehaviour {
    QV_COMPONENT(MeshTerrainConfig)

public:
    MeshTerrainConfig();
    MeshTerrainConfig(const MeshTerrainConfig& other) = default;

    std::string TerrainName = "NewTerrain";
    Engine::Ref<Engine::GameObject> MeshTerrainRoot;
    std::shared_ptr<MeshTerrainGenerator> TerrainGenerator;
    std::int32_t PreferredNumberOfPatches = 9;
    std::int32_t PreferredNumberOfRowAndColumnPatches = 3;
    std::int32_t PreferredPatchResolutionWidthLength = 256;
    std::int32_t Width = 256;
    std::int32_t Length = 256;
    std::int32_t ResolutionX = 256;
    std::int32_t ResolutionZ = 256;
    std::int32_t LODLevelCount = 3;
    Engine::Gradient TerrainColor;
    std::vector<MeshTerrainColor> TerrainColorsByHeight;
    std::vector<MeshTerrainColor> TerrainColorsBySlope;
    MinMaxFloat RandomBrightness;
    std::shared_ptr<Engine::Material> TerrainMaterial;
    std::int32_t VerticesPerPatch = 8192;
    std::int32_t VerticesPerPatch_Row = 0;
    std::int32_t VerticesPerPatch_Column = 0;

    // Quads per patch side become the next multiple of 9 (so the level strides 3 and 9 land on
    // both borders), and the grid n * a + 1 vertices per side.
    void AutoSetResolutions();
    void CreateTerrainParentObject();
    void CreateMeshTerrainGameObject();
    // Re-binds a new generator to the terrain under MeshTerrainRoot and takes its sizes back.
    // False, with a report and nothing changed, when there is nothing to re-bind to.
    bool InitializeReference();

    static std::vector<MeshTerrainColor> DefaultColorsByHeight();
    static std::vector<MeshTerrainColor> DefaultColorsBySlope();
};
