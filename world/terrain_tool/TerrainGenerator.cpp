/*
 * Samples a terrain collider into a grid of heights, and cuts such a grid into patches with one
 * mesh per level of detail. GenerateTerrain sets up the tables and the height range, then hands
 * each level of each patch to GenerateTerrainPatchLOD, which thins the grid through Tool_Matrix
 * and lets a TerrainPatchGenerator fill the mesh. selectedTerrainPatch carries the current slot
 * between the two methods. The height range must be known before the first patch, because each
 * generator copies it. Meshes are shared between terrainMeshes and the generators, so recolouring
 * through a generator changes the mesh in the table too.
 */
#include "world/terrain_tool/TerrainGenerator.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"
#include "world/terrain_tool/MeshTerrainPatchGenerator.h"
#include "world/terrain_tool/ToolMatrix.h"

#include <fmt/format.h>

#include <algorithm>

using Global::Debugging;

namespace Brindlecap {

// Points are stored row by row, x running fastest, as offsets from the terrain's position with the
// sampled height in y. On a null terrain or a resolution below 2 the result is empty and
// terrainWidth and terrainLength keep the caller's values.
std::vector<Engine::Vector3> TerrainDataParser::CopyTerrainVertices(const Engine::TerrainCollider* terrain,
                                                                    int& terrainWidth, int& terrainLength,
                                                                    int targetResolutionX, int targetResolutionZ)
{
    const int x = targetResolutionX, z = targetResolutionZ;
    if (!terrain || x < 2 || z < 2) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         fmt::format("[TerrainDataParser.CopyTerrainVertices (Error)] {}",
                                     terrain ? fmt::format("Resolutions below 2 cannot be sampled: {} x {}", x, z)
                                             : std::string("No terrain to sample")));
        return {};
    }
    terrainWidth = Engine::Mathf::RoundToInt(terrain->size().x);
    terrainLength = Engine::Mathf::RoundToInt(terrain->size().z);
    std::vector<Engine::Vector3> grid(static_cast<std::size_t>(x) * static_cast<std::size_t>(z));
    Debugging::Print(Debugging::MessageLevel::Log, "",
                     fmt::format("[TerrainDataParser.CopyTerrainVertices (Log)] Width: {}   Length: {}   Output Length: {}",
                                 terrainWidth, terrainLength, grid.size()));
    // Dividing by one less than the resolution puts the last sample on the far edge: width 100 at
    // resolution 5 gives a step of 25 and samples at 0, 25, 50, 75 and 100. The refusal of
    // resolutions below 2 keeps this divisor from being zero.
    const float stepX = static_cast<float>(terrainWidth) / static_cast<float>(x - 1);
    const float stepZ = static_cast<float>(terrainLength) / static_cast<float>(z - 1);
    Debugging::Print(Debugging::MessageLevel::Log, "",
                     fmt::format("[TerrainDataParser.CopyTerrainVertices (Log)] Vert Distance X: {}   Vert Distance Z: {}",
                                 stepX, stepZ));
    const Engine::Vector3 corner = terrain->transform()->position();
    for (int i = 0; i < z; ++i) {
        for (int j = 0; j < x; ++j) {
            Engine::Vector3 p(stepX * static_cast<float>(j), 0.0f, stepZ * static_cast<float>(i));
            // The height is asked at the point moved by the terrain's position, while the stored
            // point stays relative to it.
            p.y = terrain->SampleHeight(corner + p);
            grid[static_cast<std::size_t>(i) * static_cast<std::size_t>(x) + static_cast<std::size_t>(j)] = p;
        }
    }
    return grid;
}

TerrainGenerator::TerrainPatchGenerator::TerrainPatchGenerator(std::shared_ptr<Engine::Mesh> TerrainMesh,
                                                               float minHeight, float maxHeight,
                                                               const Engine::Gradient& terrainColor)
    : terrainMesh(std::move(TerrainMesh)), mainTerrainMaxHeight(maxHeight), mainTerrainMinHeight(minHeight),
      terrainColorGradient(terrainColor)
{
}

// vertices must be filled beforehand: the texture coordinates are sized from it and the mesh is
// built from it. Colours come after GenerateTerrainMesh, which starts by clearing the mesh, and
// normals come last, once vertices and triangles are in place.
void TerrainGenerator::TerrainPatchGenerator::ProcessMeshTerrain(int resoX, int resoZ)
{
    GenerateTrianglesData(resoX, resoZ);
    GenerateUvsData(resoX, resoZ);
    GenerateTerrainMesh();
    CalculateVertexColors();
    RecalculateTerrainNormals();
}

void TerrainGenerator::TerrainPatchGenerator::GenerateTrianglesData(int resoX, int resoZ)
{
    triangles = MeshTerrainPatchGenerator::BuildTriangles(resoX, resoZ);
}

void TerrainGenerator::TerrainPatchGenerator::GenerateUvsData(int resoX, int resoZ)
{
    uvs = MeshTerrainPatchGenerator::BuildUvs(vertices.size(), resoX, resoZ);
}

// Rebuilds in place: an existing mesh object is kept, so other holders of the pointer see the new
// content.
void TerrainGenerator::TerrainPatchGenerator::GenerateTerrainMesh()
{
    if (!terrainMesh) terrainMesh = std::make_shared<Engine::Mesh>();
    Engine::Mesh& mesh = *terrainMesh;
    mesh.Clear();
    // A 16-bit index reaches no further than 65535, so larger grids need 32-bit ones: 255 by 257
    // vertices make 65535 and stay at 16 bits, 256 by 256 make 65536 and switch.
    mesh.indexFormat = vertices.size() > 65535 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16;
    mesh.vertices = vertices;
    mesh.SetTriangles(triangles);
    mesh.uv = uvs;
    mesh.RecalculateBounds();
    mesh.MarkModified();
}

void TerrainGenerator::TerrainPatchGenerator::GenerateVerticesData(float width, float length, int resoX, int resoZ)
{
    Debugging::Print(Debugging::MessageLevel::Log, "",
                     fmt::format("[MeshTerrain.GenerateVerticesData (Log)]   Resolution X: {}  Resolution Z: {}  "
                                 "Width: {}  Length: {}",
                                 resoX, resoZ, width, length));
    // A negative resolution counts as zero, so the size cannot turn into a huge unsigned number,
    // and the loops below then write nothing.
    vertices.assign(static_cast<std::size_t>(std::max(resoX, 0)) * static_cast<std::size_t>(std::max(resoZ, 0)),
                    Engine::Vector3());
    for (int i = 0; i < resoZ; ++i) {
        for (int j = 0; j < resoX; ++j) {
            vertices[static_cast<std::size_t>(i) * static_cast<std::size_t>(resoX) + static_cast<std::size_t>(j)] = {
                width / static_cast<float>(resoX) * static_cast<float>(j), 0.0f,
                length / static_cast<float>(resoZ) * static_cast<float>(i)};
        }
    }
}

// Can be run again after the gradient changes, since it works from the stored vertices and sets
// nothing but the mesh's colours. With no vertices the earlier colours are sent again; without a
// mesh the new ones are just kept in vertexColors.
void TerrainGenerator::TerrainPatchGenerator::CalculateVertexColors()
{
    if (!vertices.empty()) {
        vertexColors.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) vertexColors[i] = GetVertexColorByHeight(vertices[i].y);
    }
    if (!terrainMesh) return;
    terrainMesh->colors = vertexColors;
    terrainMesh->MarkModified();
}

Engine::Color TerrainGenerator::TerrainPatchGenerator::GetVertexColorByHeight(float height) const
{
    const float range = mainTerrainMaxHeight - mainTerrainMinHeight;
    // Heights map linearly onto the gradient: with a range of 10 to 30, a height of 15 gives 5 /
    // 20 = 0.25. The test for a zero range avoids a division by zero on flat ground.
    const float t = range == 0.0f ? 0.0f : (height - mainTerrainMinHeight) / range;
    return terrainColorGradient.Evaluate(t);
}

// Stores the gradient and no more; the mesh keeps its colours until CalculateVertexColors runs.
void TerrainGenerator::TerrainPatchGenerator::SetVertexColorLibrary(const Engine::Gradient& terrainColor)
{
    terrainColorGradient = terrainColor;
}

void TerrainGenerator::TerrainPatchGenerator::RecalculateTerrainNormals()
{
    if (terrainMesh) terrainMesh->RecalculateNormals();
}

// Starts afresh: tables, generators and gradient are replaced before the first patch is made.
// Vertices must hold the whole grid with resoX vertices to a row, and the patches are laid out
// terrainPatchRowCount to a row. With a null terrainParent the patches are given no parent.
void TerrainGenerator::GenerateTerrain(Engine::GameObject* terrainParent, const std::vector<Engine::Vector3>& Vertices,
                                       int resoX, int resoZ, int terrainPatchCount, int terrainPatchRowCount,
                                       int vertsPerPatch_Row, int vertsPerPatch_Column, int LODLevelCount,
                                       const Engine::Gradient& terrainColor)
{
    constexpr int maxLevels = MeshTerrainGenerator::MaxLevelCount;
    if (LODLevelCount > maxLevels) {
        Debugging::Print(Debugging::MessageLevel::Warning, "",
                         fmt::format("[TerrainGenerator.GenerateTerrain (Warning)] {} levels asked; a patch has at "
                                     "most {}, so {} are made.",
                                     LODLevelCount, maxLevels, maxLevels));
        // Keeps the level index below MaxLevelCount for the LevelDividers look-up further down.
        LODLevelCount = maxLevels;
    }
    LODLevelCount = std::max(LODLevelCount, 0);
    terrainPatchCount = std::max(terrainPatchCount, 0);
    selectedTerrainPatch = 0;
    m_LodLevelCount = LODLevelCount;
    terrainMeshes = Table2D<std::shared_ptr<Engine::Mesh>>(terrainPatchCount, LODLevelCount);
    terrainPatchParentGameObjects.assign(static_cast<std::size_t>(terrainPatchCount), {});
    terrainGameObjects = Table2D<Engine::Ref<Engine::GameObject>>(terrainPatchCount, LODLevelCount);
    terrainPatchGenerators.assign(static_cast<std::size_t>(terrainPatchCount), nullptr);
    terrainColorGradient = terrainColor;
    CalculateMinAndMaxHeight(&Vertices);

    const int n = terrainPatchRowCount, r = vertsPerPatch_Row, c = vertsPerPatch_Column;
    for (int p = 0; p < terrainPatchCount; ++p) {
        // Patches are numbered along a row first: with 3 to a row, patch 5 is at x 2, y 1.
        const auto [x, y] = Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(n, n, p);
        Engine::GameObject* patch = Engine::GameObject::Create(fmt::format("Terrain ({}, {})", x, y));
        terrainPatchParentGameObjects[static_cast<std::size_t>(p)] = patch;
        if (terrainParent) patch->transform()->SetParent(terrainParent->transform(), false);
        for (int l = 0; l < LODLevelCount; ++l) {
            // The upper bounds are exclusive, and the extra 1 makes neighbours share their border
            // vertices: with 10 steps per patch, patch 0 covers x 0 to 10 and patch 1 covers 10 to
            // 20. Without it a strip one step wide would be left open between patches.
            GenerateTerrainPatchLOD(patch, l, Vertices, MeshTerrainGenerator::LevelDividers[static_cast<std::size_t>(l)],
                                    resoX, resoZ, x * c, y * r, x * c + c + 1, y * r + r + 1);
        }
        // Ends equal to the patch count, so calling GenerateTerrainPatchLOD after the loop makes
        // at() throw until the index is set back to a real patch.
        selectedTerrainPatch = p + 1;
    }
}

void TerrainGenerator::GenerateTerrain(float, float, int, int, int) {}

void TerrainGenerator::GenerateTerrainPatchLOD(Engine::GameObject* terrainPatchLODParent, int LODLevel,
                                               const std::vector<Engine::Vector3>& Vertices, int resolutionDivider,
                                               int resoX, int resoZ, int from_x, int from_z, int to_x, int to_z)
{
    const int s = selectedTerrainPatch;
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = fmt::format("Terrain_{}_LOD_{}", s, LODLevel);
    terrainMeshes.at(s, LODLevel) = mesh;
    Engine::GameObject* level = Engine::GameObject::Create(fmt::format("Terrain_LOD_{}", LODLevel));
    terrainGameObjects.at(s, LODLevel) = level;
    if (terrainPatchLODParent) level->transform()->SetParent(terrainPatchLODParent->transform(), false);
    auto generator = std::make_shared<TerrainPatchGenerator>(mesh, minHeight, maxHeight, terrainColorGradient);
    // Each level overwrites the slot, so the patch ends up with the generator of its last level.
    // SetVertexColorLibrary and CalculateVertexColors therefore reach just that level, while the
    // meshes of the earlier ones live on in terrainMeshes.
    terrainPatchGenerators.at(static_cast<std::size_t>(s)) = generator;
    // The resolution has to match the number of vertices the walk takes from a row, or the rows of
    // the result would shift against each other: a box 5 wide with divider 2 yields offsets 0, 2
    // and 4, so 3.
    const int outX = GetLODResolution(to_x - from_x, resolutionDivider);
    const int outZ = GetLODResolution(to_z - from_z, resolutionDivider);
    generator->vertices = Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(resoX, resoZ, &Vertices, outX, outZ,
                                                                            from_x, from_z, to_x, to_z,
                                                                            resolutionDivider);
    generator->ProcessMeshTerrain(outX, outZ);
}

int TerrainGenerator::GetLODResolution(int initialReso, int LODLevelDivider)
{
    return MeshTerrainGenerator::GetLODResolution(initialReso, LODLevelDivider);
}

void TerrainGenerator::CalculateMinAndMaxHeight(const std::vector<Engine::Vector3>* vertices)
{
    // Without vertices the range of an earlier run stays in force.
    if (!vertices || vertices->empty()) return;
    maxHeight = 0.0f;
    minHeight = vertices->front().y;
    for (const Engine::Vector3& v : *vertices) {
        if (v.y > maxHeight) maxHeight = v.y;
        if (v.y < minHeight) minHeight = v.y;
    }
}

int TerrainGenerator::GetMeshTerrainPatchCount(int resoX, int resoZ, int vertsPerPatch)
{
    return MeshTerrainGenerator::GetMeshTerrainPatchCount(resoX, resoZ, vertsPerPatch);
}

int TerrainGenerator::GetMeshTerrainPatchRowCount(int resoX, int resoZ, int vertsPerPatch)
{
    return MeshTerrainGenerator::GetMeshTerrainPatchRowCount(resoX, resoZ, vertsPerPatch);
}

// Passes the gradient to the generators already made and leaves this object's own
// terrainColorGradient alone. CalculateVertexColors has to follow before the meshes show it.
void TerrainGenerator::SetVertexColorLibrary(const Engine::Gradient& terrainColor)
{
    for (auto& g : terrainPatchGenerators)
        if (g) g->SetVertexColorLibrary(terrainColor);
}

void TerrainGenerator::CalculateVertexColors()
{
    for (auto& g : terrainPatchGenerators)
        if (g) g->CalculateVertexColors();
}

} // namespace Brindlecap
