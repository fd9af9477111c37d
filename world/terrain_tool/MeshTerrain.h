#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "world/terrain_tool/TerrainGenerator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Material;
}

namespace Brindlecap {

// The older terrain converter: settings and editor actions in one component, colours from one
// gradient over the normalised height.
class MeshTerrain : public Engine::MonoBehaviour {
    QV_COMPONENT(MeshTerrain)

public:
    MeshTerrain() = default;
    MeshTerrain(const MeshTerrain& other) = default;

    Engine::Ref<Engine::GameObject> terrainGameObject;
    std::string terrainName = "NewTerrain";
    std::int32_t preferredNumberOfPatches = 9;
    std::int32_t preferredNumberOfRowAndColumnPatches = 3;
    std::int32_t width = 256;
    std::int32_t length = 256;
    std::int32_t resolutionX = 256;
    std::int32_t resolutionZ = 256;
    std::int32_t verticesPerPatch = 8192;
    std::int32_t LODLevelCount = 3;
    std::vector<TerrainColor> terrainColors;
    Engine::Gradient terrainColor;
    Engine::Color sandColor{0.76f, 0.69f, 0.5f, 1.0f};
    Engine::Color grassColor{0.33f, 0.49f, 0.27f, 1.0f};
    std::shared_ptr<Engine::Material> terrainMaterial;

    // As the current rule, starting from the quads per patch row already set.
    void AutoSetResolutions();
    // False, with a report and nothing made, for resolutions below 2 or no heightfield.
    bool ConvertTerrainToMesh();
    void GenerateMeshTerrain_NewGameObject();
    void GenerateMeshTerrain();
    void CreateTerrainParentObject();
    void CreateMeshTerrainGameObject();
    void SetLODs();
    void RecalculateLODsBounds();
    void SetVertexColor();
    void ExportTerrain() {}
    static std::string CreateFolder(const std::string& parentPath, const std::string& folderName);

    // The quads per patch row and column (editor data of the component).
    void SetVerticesPerPatch(int row, int column);
    int verticesPerPatch_Row() const { return m_VerticesPerPatch_Row; }
    int verticesPerPatch_Column() const { return m_VerticesPerPatch_Column; }
    const std::shared_ptr<TerrainGenerator>& generator() const { return m_TerrainGenerator; }

private:
    std::shared_ptr<TerrainGenerator> m_TerrainGenerator;
    std::int32_t m_VerticesPerPatch_Row = 0;
    std::int32_t m_VerticesPerPatch_Column = 0;
};

} // namespace Brindlecap
