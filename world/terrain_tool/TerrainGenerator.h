#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "world/terrain_tool/Table2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Mesh;
class TerrainCollider;
}

namespace Brindlecap {

struct TerrainColor {
    Engine::Color color;
    float colorStartingHeight = 0.0f;
};

// The older converter's sampling: as the current one, with its own report texts.
class TerrainDataParser {
public:
    static std::vector<Engine::Vector3> CopyTerrainVertices(const Engine::TerrainCollider* terrain, int& terrainWidth,
                                                            int& terrainLength, int targetResolutionX,
                                                            int targetResolutionZ);
};

// The older generator: one patch generator kept per patch (its coarsest level), colours from one
// gradient over the normalised height.
class TerrainGenerator {
public:
    class TerrainPatchGenerator {
    public:
        TerrainPatchGenerator(std::shared_ptr<Engine::Mesh> TerrainMesh, float minHeight, float maxHeight,
                              const Engine::Gradient& terrainColor);

        std::shared_ptr<Engine::Mesh> terrainMesh;
        std::vector<Engine::Vector3> vertices;
        std::vector<Engine::Color> vertexColors;
        std::vector<std::uint32_t> triangles;
        std::vector<Engine::Vector2> uvs;
        float mainTerrainMaxHeight = 0.0f;
        float mainTerrainMinHeight = 0.0f;
        Engine::Gradient terrainColorGradient;
        Engine::Color sandColor{0.76f, 0.69f, 0.5f, 1.0f};
        Engine::Color grassColor{0.33f, 0.49f, 0.27f, 1.0f};
        float startingHeight_sand = 0.0f;
        float startingHeight_grass = 15.0f;

        // Triangles, texture coordinates and mesh as the current converter; then colours; then
        // the mesh's own normals.
        void ProcessMeshTerrain(int resoX, int resoZ);
        void GenerateTrianglesData(int resoX, int resoZ);
        void GenerateUvsData(int resoX, int resoZ);
        void GenerateTerrainMesh();
        void GenerateVerticesData(float width, float length, int resoX, int resoZ);
        void CalculateVertexColors();
        // The gradient at the height's place between the whole terrain's lowest and highest
        // vertex; a terrain without height differences takes the gradient's start.
        Engine::Color GetVertexColorByHeight(float height) const;
        void SetVertexColorLibrary(const Engine::Gradient& terrainColor);
        void RecalculateTerrainNormals();
    };

    std::vector<std::shared_ptr<TerrainPatchGenerator>> terrainPatchGenerators;
    std::vector<Engine::Ref<Engine::GameObject>> terrainPatchParentGameObjects;
    Table2D<Engine::Ref<Engine::GameObject>> terrainGameObjects;
    Table2D<std::shared_ptr<Engine::Mesh>> terrainMeshes;
    int selectedTerrainPatch = 0;
    float maxHeight = 0.0f;
    float minHeight = 0.0f;
    Engine::Gradient terrainColorGradient;

    void GenerateTerrain(Engine::GameObject* terrainParent, const std::vector<Engine::Vector3>& Vertices, int resoX,
                         int resoZ, int terrainPatchCount, int terrainPatchRowCount, int vertsPerPatch_Row,
                         int vertsPerPatch_Column, int LODLevelCount, const Engine::Gradient& terrainColor);
    // Kept for the editor's sized form; it makes nothing.
    void GenerateTerrain(float width, float length, int resoX, int resoZ, int vertsPerPatch);
    void GenerateTerrainPatchLOD(Engine::GameObject* terrainPatchLODParent, int LODLevel,
                                 const std::vector<Engine::Vector3>& Vertices, int resolutionDivider, int resoX,
                                 int resoZ, int from_x, int from_z, int to_x, int to_z);
    static int GetLODResolution(int initialReso, int LODLevelDivider);
    void CalculateMinAndMaxHeight(const std::vector<Engine::Vector3>* vertices);
    static int GetMeshTerrainPatchCount(int resoX, int resoZ, int vertsPerPatch);
    static int GetMeshTerrainPatchRowCount(int resoX, int resoZ, int vertsPerPatch);
    void SetVertexColorLibrary(const Engine::Gradient& terrainColor);
    void CalculateVertexColors();

    int lodLevelCount() const { return m_LodLevelCount; }

private:
    int m_LodLevelCount = 3;
};

} // namespace Brindlecap
