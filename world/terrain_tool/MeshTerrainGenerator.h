#pragma once

#include "core/utilities/MinMaxFloat.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "world/terrain_tool/MeshTerrainColor.h"
#include "world/terrain_tool/MeshTerrainPatchGenerator.h"
#include "world/terrain_tool/Table2D.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Mesh;
}

// Cuts one vertex grid into n x n patches with up to three levels of detail each, makes the
// patch and level objects and has a patch generator build every level's mesh. Also re-binds
// to a terrain converted earlier.
class MeshTerrainGenerator {
public:
    // Every vertex, every third, every ninth.
    static constexpr std::array<int, 3> LevelDividers{1, 3, 9};
    static constexpr int MaxLevelCount = static_cast<int>(LevelDividers.size());

    std::vector<Engine::Ref<Engine::GameObject>> TerrainPatchParentGameObjects;
    Table2D<Engine::Ref<Engine::GameObject>> TerrainGameObjects;
    Table2D<std::shared_ptr<Engine::Mesh>> TerrainMeshes;
    const Table2D<std::shared_ptr<MeshTerrainPatchGenerator>>& TerrainPatchGenerators() const
    {
        return m_TerrainPatchGenerators;
    }

    // Patch (x, y) = (p mod n, p / n) spans grid columns x*C..x*C+C and rows y*R..y*R+R, so
    // neighbours share their border line. A level count above three is clamped with a report.
    void GenerateTerrain(Engine::GameObject* TerrainParent, const std::vector<Engine::Vector3>& Vertices, int resoX,
                         int resoZ, int terrainPatchCount, int terrainPatchRowCount, int vertsPerPatch_Row,
                         int vertsPerPatch_Column, int LODLevelCount, const std::vector<MeshTerrainColor>& ColorByHeight,
                         const std::vector<MeshTerrainColor>& ColorBySlope);
    void GenerateTerrainPatchLOD(Engine::GameObject* terrainPatchLODParent, int LODLevel,
                                 const std::vector<Engine::Vector3>& Vertices, int resolutionDivider, int resoX,
                                 int resoZ, int from_x, int from_z, int to_x, int to_z);
    // Rounded up: a level keeps both borders of its patch.
    static int GetLODResolution(int initialReso, int LODLevelDivider);
    // The maximum starts at 0, so a grid entirely below 0 keeps a maximum of 0.
    void CalculateMinAndMaxHeight(const std::vector<Engine::Vector3>* vertices);
    void SetVertexColorLibrary(const std::vector<MeshTerrainColor>& ColorByHeight,
                               const std::vector<MeshTerrainColor>& ColorBySlope, const MinMaxFloat& RandomBrightness);
    void CalculateVertexColors();
    // Takes the root's children as patches and theirs as levels, reads the meshes back and hands
    // back the patch count, patches per row, level count, the first patch's finest vertices per
    // side and that level's vertex count. False (with a report, nothing changed) when the root
    // has no patches, patches differ in level count or a level has no mesh.
    bool InitializeReference(Engine::GameObject* TerrainParent, const std::vector<MeshTerrainColor>& ColorByHeight,
                             const std::vector<MeshTerrainColor>& ColorBySlope, int& PatchCount,
                             int& HorizontalPatchCount, int& LODLevelCount, int& HorizontalResolution,
                             int& VerticesPerPatch);
    static int GetMeshTerrainPatchCount(int resoX, int resoZ, int vertsPerPatch);
    static int GetMeshTerrainPatchRowCount(int resoX, int resoZ, int vertsPerPatch);

    int lodLevelCount() const { return _lodLevelCount; }
    float maxHeight() const { return _maxHeight; }
    float minHeight() const { return _minHeight; }

private:
    Table2D<std::shared_ptr<MeshTerrainPatchGenerator>> m_TerrainPatchGenerators;
    int _selectedTerrainPatch = 0;
    int _lodLevelCount = 3;
    float _maxHeight = 0.0f;
    float _minHeight = 0.0f;
    std::vector<MeshTerrainColor> _colorByHeight;
    std::vector<MeshTerrainColor> _colorBySlope;
};
