/*
 * Cuts one vertex grid into patches with several levels of detail each, and keeps the objects,
 * meshes and patch generators in tables indexed by patch, then level. GenerateTerrain fills the
 * tables from a grid, while InitializeReference rebuilds them from a tree already in the scene.
 * Both work out one height range for the whole terrain and give it to every patch generator. The
 * recolouring methods afterwards just pass through the generator table, so they need one of these
 * two to have run.
 */
#include "world/terrain_tool/MeshTerrainGenerator.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/ToolMatrix.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using Global::Debugging;

void MeshTerrainGenerator::GenerateTerrain(Engine::GameObject* TerrainParent,
                                           const std::vector<Engine::Vector3>& Vertices, int resoX, int resoZ,
                                           int terrainPatchCount, int terrainPatchRowCount, int vertsPerPatch_Row,
                                           int vertsPerPatch_Column, int LODLevelCount,
                                           const std::vector<MeshTerrainColor>& ColorByHeight,
                                           const std::vector<MeshTerrainColor>& ColorBySlope)
{
    if (LODLevelCount > MaxLevelCount) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Terrain levels of detail",
                         fmt::format("{} levels asked; a patch has at most {}, so {} are made.", LODLevelCount,
                                     MaxLevelCount, MaxLevelCount));
        LODLevelCount = MaxLevelCount;
    }
    // Negative counts become 0 before they size the tables; cast to std::size_t below, a negative
    // patch count would turn into a huge one.
    LODLevelCount = std::max(LODLevelCount, 0);
    terrainPatchCount = std::max(terrainPatchCount, 0);
    _selectedTerrainPatch = 0;
    _lodLevelCount = LODLevelCount;
    // The tables are replaced as a whole, which drops the references to an earlier terrain but
    // does not destroy its scene objects.
    TerrainMeshes = Table2D<std::shared_ptr<Engine::Mesh>>(terrainPatchCount, LODLevelCount);
    TerrainPatchParentGameObjects.assign(static_cast<std::size_t>(terrainPatchCount), {});
    TerrainGameObjects = Table2D<Engine::Ref<Engine::GameObject>>(terrainPatchCount, LODLevelCount);
    m_TerrainPatchGenerators = Table2D<std::shared_ptr<MeshTerrainPatchGenerator>>(terrainPatchCount, LODLevelCount);
    _colorByHeight = ColorByHeight;
    _colorBySlope = ColorBySlope;
    // The ramps and the height range must be in place before the loop, because
    // GenerateTerrainPatchLOD passes these members to each patch generator it makes.
    CalculateMinAndMaxHeight(&Vertices);

    const int n = terrainPatchRowCount, r = vertsPerPatch_Row, c = vertsPerPatch_Column;
    for (int p = 0; p < terrainPatchCount; ++p) {
        const auto [x, y] = Brindlecap::Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(n, n, p);
        Engine::GameObject* patch = Engine::GameObject::Create(fmt::format("Terrain ({}, {})", x, y));
        TerrainPatchParentGameObjects[static_cast<std::size_t>(p)] = patch;
        if (TerrainParent) patch->transform()->SetParent(TerrainParent->transform(), false);
        for (int l = 0; l < LODLevelCount; ++l) {
            // The end of a box is exclusive and one past the shared border. With c = 261, x = 0
            // covers columns 0 to 261 and x = 1 covers 261 to 522, so neighbours repeat the border
            // column and no gap opens between them.
            GenerateTerrainPatchLOD(patch, l, Vertices, LevelDividers[static_cast<std::size_t>(l)], resoX, resoZ, x * c,
                                    y * r, x * c + c + 1, y * r + r + 1);
        }
        // GenerateTerrainPatchLOD takes its table row from this member rather than from a
        // parameter, so it must move on only after all levels of the patch are made.
        _selectedTerrainPatch = p + 1;
    }
}

// Makes one level of the selected patch: an empty mesh, its scene object and its patch generator,
// all stored under the same table indices. The mesh is shared between TerrainMeshes and the
// generator, so what the generator writes into it is what a mesh filter given the table entry
// shows. No filter or renderer is added here; MeshTerrainConfig::CreateMeshTerrainGameObject does
// that.
void MeshTerrainGenerator::GenerateTerrainPatchLOD(Engine::GameObject* terrainPatchLODParent, int LODLevel,
                                                   const std::vector<Engine::Vector3>& Vertices,
                                                   int resolutionDivider, int resoX, int resoZ, int from_x,
                                                   int from_z, int to_x, int to_z)
{
    const int s = _selectedTerrainPatch;
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = fmt::format("Terrain_{}_LOD_{}", s, LODLevel);
    TerrainMeshes.at(s, LODLevel) = mesh;
    Engine::GameObject* level = Engine::GameObject::Create(fmt::format("Terrain_LOD_{}", LODLevel));
    TerrainGameObjects.at(s, LODLevel) = level;
    if (terrainPatchLODParent) level->transform()->SetParent(terrainPatchLODParent->transform(), false);
    auto generator = std::make_shared<MeshTerrainPatchGenerator>(mesh, _colorByHeight, _colorBySlope, _minHeight,
                                                                 _maxHeight, resoX, resoZ);
    m_TerrainPatchGenerators.at(s, LODLevel) = generator;
    // The output sides must equal the number of samples the stride takes from the box, since the
    // same two numbers go to the selection and to ProcessMeshTerrain.
    const int outX = GetLODResolution(to_x - from_x, resolutionDivider);
    const int outZ = GetLODResolution(to_z - from_z, resolutionDivider);
    // The vertices have to be set before ProcessMeshTerrain, which receives only the side lengths.
    generator->Vertices = Brindlecap::Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(
        resoX, resoZ, &Vertices, outX, outZ, from_x, from_z, to_x, to_z, resolutionDivider);
    generator->ProcessMeshTerrain(outX, outZ);
}

// Counts the samples at 0, d, 2d and so on below the side length, hence the rounding up. A side of
// 262 gives 88 for a divider of 3 and 30 for 9; the last samples, 87 * 3 and 29 * 9, both land on
// index 261, the far border. A divider of zero or less leaves the side unchanged.
int MeshTerrainGenerator::GetLODResolution(int initialReso, int LODLevelDivider)
{
    if (LODLevelDivider <= 0) return initialReso;
    return static_cast<int>(std::ceil(static_cast<double>(initialReso) / static_cast<double>(LODLevelDivider)));
}

void MeshTerrainGenerator::CalculateMinAndMaxHeight(const std::vector<Engine::Vector3>* vertices)
{
    // Without vertices the previous range stays in force.
    if (!vertices || vertices->empty()) return;
    _maxHeight = 0.0f;
    _minHeight = vertices->front().y;
    for (const Engine::Vector3& v : *vertices) {
        if (v.y > _maxHeight) _maxHeight = v.y;
        if (v.y < _minHeight) _minHeight = v.y;
    }
}

// Hands the ramps and brightness range to the patch generators that exist. The ramps stored in
// this object stay those of the last GenerateTerrain or InitializeReference.
void MeshTerrainGenerator::SetVertexColorLibrary(const std::vector<MeshTerrainColor>& ColorByHeight,
                                                 const std::vector<MeshTerrainColor>& ColorBySlope,
                                                 const MinMaxFloat& RandomBrightness)
{
    for (int p = 0; p < m_TerrainPatchGenerators.GetLength(0); ++p) {
        for (int l = 0; l < m_TerrainPatchGenerators.GetLength(1); ++l) {
            if (auto& g = m_TerrainPatchGenerators.at(p, l)) g->SetVertexColorLibrary(ColorByHeight, ColorBySlope, RandomBrightness);
        }
    }
}

void MeshTerrainGenerator::CalculateVertexColors()
{
    for (int p = 0; p < m_TerrainPatchGenerators.GetLength(0); ++p) {
        for (int l = 0; l < m_TerrainPatchGenerators.GetLength(1); ++l) {
            if (auto& g = m_TerrainPatchGenerators.at(p, l)) g->CalculateVertexColors();
        }
    }
}

// Works in passes: check the whole tree, load each mesh into a new patch generator, spread the
// common height range, then record objects and meshes. The first patch decides how many levels
// every patch must have. The output parameters are written only at the end, so after a refusal the
// caller's values are untouched.
bool MeshTerrainGenerator::InitializeReference(Engine::GameObject* TerrainParent,
                                               const std::vector<MeshTerrainColor>& ColorByHeight,
                                               const std::vector<MeshTerrainColor>& ColorBySlope, int& PatchCount,
                                               int& HorizontalPatchCount, int& LODLevelCount,
                                               int& HorizontalResolution, int& VerticesPerPatch)
{
    // Reports the reason and returns false, so each check can refuse in a single return statement.
    auto refuse = [](const std::string& why) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot initialize the mesh terrain reference.", why);
        return false;
    };
    if (!TerrainParent) return refuse("The mesh terrain root is not set.");
    Engine::Transform* root = TerrainParent->transform();
    const int p = static_cast<int>(root->childCount());
    if (p == 0) return refuse(fmt::format("'{}' has no terrain patches.", TerrainParent->name));
    const int l = static_cast<int>(root->GetChild(0)->childCount());
    if (l == 0) return refuse(fmt::format("'{}' has no levels of detail.", root->GetChild(0)->gameObject()->name));
    // Checked before anything is replaced, so a refused root leaves the generator as it was.
    for (int i = 0; i < p; ++i) {
        Engine::Transform* patch = root->GetChild(static_cast<std::size_t>(i));
        if (static_cast<int>(patch->childCount()) != l)
            return refuse(fmt::format("'{}' has {} levels of detail where the first patch has {}.",
                                      patch->gameObject()->name, patch->childCount(), l));
        for (int j = 0; j < l; ++j) {
            const auto* filter = patch->GetChild(static_cast<std::size_t>(j))->gameObject()->GetComponent<Engine::MeshFilter>();
            // The later passes use the filter and its mesh without testing them again and rely on
            // this check.
            if (!filter || !filter->sharedMesh())
                return refuse(fmt::format("'{}' level {} shows no mesh.", patch->gameObject()->name, j));
        }
    }

    _lodLevelCount = l;
    _colorByHeight = ColorByHeight;
    _colorBySlope = ColorBySlope;
    TerrainPatchParentGameObjects.assign(static_cast<std::size_t>(p), {});
    TerrainGameObjects = Table2D<Engine::Ref<Engine::GameObject>>(p, l);
    TerrainMeshes = Table2D<std::shared_ptr<Engine::Mesh>>(p, l);
    m_TerrainPatchGenerators = Table2D<std::shared_ptr<MeshTerrainPatchGenerator>>(p, l);
    std::vector<Engine::Vector3> finest;
    for (int i = 0; i < p; ++i) {
        Engine::Transform* patch = root->GetChild(static_cast<std::size_t>(i));
        TerrainPatchParentGameObjects[static_cast<std::size_t>(i)] = patch->gameObject();
        for (int j = 0; j < l; ++j) {
            auto mesh = patch->GetChild(static_cast<std::size_t>(j))->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh();
            // The zero heights are placeholders: the common range is known only after every patch
            // has been loaded, and SetMinMaxHeight supplies it below.
            auto generator = std::make_shared<MeshTerrainPatchGenerator>(mesh, _colorByHeight, _colorBySlope, 0.0f, 0.0f, 0, 0);
            m_TerrainPatchGenerators.at(i, j) = generator;
            // Must come before level 0 is read below, as the generator's Vertices are taken from
            // there.
            generator->LoadVerticesData();
        }
        // Only the finest level enters the height range; the coarser ones are thinned samples of
        // the same surface.
        const auto& level0 = m_TerrainPatchGenerators.at(i, 0)->Vertices;
        finest.insert(finest.end(), level0.begin(), level0.end());
    }
    CalculateMinAndMaxHeight(&finest);
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < l; ++j) m_TerrainPatchGenerators.at(i, j)->SetMinMaxHeight(_minHeight, _maxHeight);
    }
    for (int i = 0; i < p; ++i) {
        Engine::Transform* patch = root->GetChild(static_cast<std::size_t>(i));
        for (int j = 0; j < l; ++j) {
            Engine::Log::Infof("{}   {}|{}   :  {} | {}", l, i, j, TerrainGameObjects.GetLength(0),
                               TerrainGameObjects.GetLength(1));
            TerrainGameObjects.at(i, j) = patch->GetChild(static_cast<std::size_t>(j))->gameObject();
            TerrainMeshes.at(i, j) = TerrainGameObjects.at(i, j)->GetComponent<Engine::MeshFilter>()->sharedMesh();
        }
    }
    // Patch 0, level 0 stands for all patches, and the checks above guarantee that it exists.
    const int finestCount = static_cast<int>(TerrainMeshes.at(0, 0)->vertexCount());
    PatchCount = p;
    // Both square roots assume a square layout: 9 patches give 3 per row, and 68644 vertices give
    // 262 per side. The side is counted in vertices, which is why MeshTerrainConfig subtracts one
    // to get quads.
    HorizontalPatchCount = Engine::Mathf::RoundToInt(std::sqrt(static_cast<float>(p)));
    LODLevelCount = l;
    HorizontalResolution = Engine::Mathf::RoundToInt(std::sqrt(static_cast<float>(finestCount)));
    VerticesPerPatch = finestCount;
    return true;
}

int MeshTerrainGenerator::GetMeshTerrainPatchCount(int resoX, int resoZ, int vertsPerPatch)
{
    if (vertsPerPatch == 0) return 0;
    // Integer division drops the remainder left by the extra border vertices: 784 * 784 / 68121 =
    // 614656 / 68121 gives 9. The product of the two resolutions has to fit in an int.
    return resoX * resoZ / vertsPerPatch;
}

int MeshTerrainGenerator::GetMeshTerrainPatchRowCount(int resoX, int resoZ, int vertsPerPatch)
{
    // Assumes as many rows as columns: a count of 9 gives 3. A vertsPerPatch of zero makes the
    // count 0 and so the result 0.
    return Engine::Mathf::RoundToInt(std::sqrt(static_cast<float>(GetMeshTerrainPatchCount(resoX, resoZ, vertsPerPatch))));
}
