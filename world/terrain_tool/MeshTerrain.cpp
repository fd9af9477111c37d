/*
 * Turns the heightfield of the object's TerrainCollider into a tree of patch meshes at several
 * levels of detail. The quads per patch default to 0, which ConvertTerrainToMesh refuses, so
 * SetVerticesPerPatch and AutoSetResolutions come first. The conversion copies the heights, makes
 * a root and has a TerrainGenerator build tables of objects and meshes indexed by patch and level,
 * which CreateMeshTerrainGameObject then joins. The root and the generator stay in the component,
 * where SetLODs, RecalculateLODsBounds and SetVertexColor pick them up.
 */
#include "world/terrain_tool/MeshTerrain.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/MeshTerrainAutoEditor.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"
#include "world/terrain_tool/TerrainLodGroups.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

using Global::Debugging;

namespace Brindlecap {

void MeshTerrain::SetVerticesPerPatch(int row, int column)
{
    m_VerticesPerPatch_Row = row;
    m_VerticesPerPatch_Column = column;
}

// Rounds the quads per patch row up to a multiple of 9 and derives the other sizes from it; the
// column setting is overwritten with the same value. With 3 patches a side and 10 quads, a becomes
// (10 + 8) / 9 * 9 = 18, a patch counts 324 and the grid is 3 * 18 + 1 = 55 points a side.
void MeshTerrain::AutoSetResolutions()
{
    const int n = preferredNumberOfRowAndColumnPatches;
    preferredNumberOfPatches = n * n;
    const int a = m_VerticesPerPatch_Row <= 0 ? 0 : (m_VerticesPerPatch_Row + 8) / 9 * 9;
    m_VerticesPerPatch_Row = m_VerticesPerPatch_Column = a;
    verticesPerPatch = a * a;
    // Neighbouring patches share their border points, hence one more point than quads. With a at 0
    // this gives 1, which ConvertTerrainToMesh turns down.
    resolutionX = resolutionZ = n * a + 1;
}

bool MeshTerrain::ConvertTerrainToMesh()
{
    if (resolutionX < 2 || resolutionZ < 2 || m_VerticesPerPatch_Row < 1 || m_VerticesPerPatch_Column < 1) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         fmt::format("[MeshTerrain.ConvertTerrainToMesh (Error)] Resolutions below 2 are refused: grid "
                                     "{} x {}, patch {} x {} quads. Set the quads per patch and apply the resolution "
                                     "rule first.",
                                     resolutionX, resolutionZ, m_VerticesPerPatch_Column, m_VerticesPerPatch_Row));
        return false;
    }
    if (LODLevelCount < 1) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         fmt::format("[MeshTerrain.ConvertTerrainToMesh (Error)] A patch needs one level of detail at "
                                     "least; {} asked.",
                                     LODLevelCount));
        return false;
    }
    if (LODLevelCount > MeshTerrainGenerator::MaxLevelCount) {
        Debugging::Print(Debugging::MessageLevel::Warning, "",
                         fmt::format("[MeshTerrain.ConvertTerrainToMesh (Warning)] {} levels asked; a patch has at "
                                     "most {}, so {} are made.",
                                     LODLevelCount, MeshTerrainGenerator::MaxLevelCount,
                                     MeshTerrainGenerator::MaxLevelCount));
        // Written back to the setting and not just used here, because CreateMeshTerrainGameObject
        // and SetLODs count levels by it too.
        LODLevelCount = MeshTerrainGenerator::MaxLevelCount;
    }
    int terrainWidth = 0, terrainLength = 0;
    const auto grid = TerrainDataParser::CopyTerrainVertices(gameObject()->GetComponent<Engine::TerrainCollider>(),
                                                             terrainWidth, terrainLength, resolutionX, resolutionZ);
    // Tested before the root is created, so a failed copy leaves neither an empty object in the
    // scene nor a changed terrainGameObject.
    if (grid.empty()) return false;
    CreateTerrainParentObject();
    // A fresh generator for each conversion: the tables of an earlier one are let go by this
    // component and can't mix with the new ones.
    m_TerrainGenerator = std::make_shared<TerrainGenerator>();
    m_TerrainGenerator->GenerateTerrain(terrainGameObject.Get(), grid, resolutionX, resolutionZ,
                                        preferredNumberOfPatches, preferredNumberOfRowAndColumnPatches,
                                        m_VerticesPerPatch_Row, m_VerticesPerPatch_Column, LODLevelCount, terrainColor);
    CreateMeshTerrainGameObject();
    return true;
}

void MeshTerrain::GenerateMeshTerrain_NewGameObject()
{
    CreateTerrainParentObject();
    GenerateMeshTerrain();
}

void MeshTerrain::GenerateMeshTerrain()
{
    // A root from an earlier call is kept; without one the component's own object serves, and the
    // later LOD calls then work on that.
    if (!terrainGameObject) terrainGameObject = gameObject();
    m_TerrainGenerator = std::make_shared<TerrainGenerator>();
    m_TerrainGenerator->GenerateTerrain(static_cast<float>(width), static_cast<float>(length), resolutionX,
                                        resolutionZ, verticesPerPatch);
    CreateMeshTerrainGameObject();
}

// Makes a new root at the origin and points terrainGameObject at it. An earlier root isn't
// destroyed here, it just stops being the one the other methods work on.
void MeshTerrain::CreateTerrainParentObject()
{
    Engine::GameObject* root = Engine::GameObject::Create(terrainName);
    root->transform()->SetPosition(Engine::Vector3::zero());
    terrainGameObject = root;
}

void MeshTerrain::CreateMeshTerrainGameObject()
{
    if (!m_TerrainGenerator) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         "Cannot create new Mesh Terrain Gameobject! TerrainGenerator is null.");
        return;
    }
    TerrainGenerator& g = *m_TerrainGenerator;
    // The sized generation fills no tables: report once instead of once per missing pair.
    if (!g.terrainMeshes.HasElements()) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         "Cannot create new Mesh Terrain Gameobject! TerrainGenerator holds no terrain.");
        return;
    }
    // The report gives both dimensions of the object table, then of the mesh table, then the patch
    // and level that failed, so a mismatch between settings and tables can be read off it.
    auto pairFailed = [&](int p, int l, const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         fmt::format("[Error] CreateMeshTerrainGameObject\n{}   {}   {}   {}   {}   {}\n\n{}",
                                     g.terrainGameObjects.GetLength(0), g.terrainGameObjects.GetLength(1),
                                     g.terrainMeshes.GetLength(0), g.terrainMeshes.GetLength(1), p, l, e.what()));
    };
    // Turns a level object that is gone into an exception, so it takes the same path to pairFailed
    // as an error from the tables.
    auto levelObject = [&](int p, int l) {
        Engine::GameObject* go = g.terrainGameObjects.at(p, l).Get();
        if (!go) throw std::runtime_error("the level object no longer exists");
        return go;
    };
    // The bounds are the component's settings, not the table sizes, so the settings must still be
    // those the generator ran with. Each pair has its own try, and one that fails doesn't keep the
    // rest from getting their meshes.
    for (int p = 0; p < preferredNumberOfPatches; ++p) {
        for (int l = 0; l < LODLevelCount; ++l) {
            try {
                Engine::GameObject* go = levelObject(p, l);
                auto* filter = go->GetComponent<Engine::MeshFilter>();
                // An existing filter is reused, so running this again replaces the mesh instead of
                // adding a second component.
                if (!filter) filter = go->AddComponent<Engine::MeshFilter>();
                filter->SetSharedMesh(g.terrainMeshes.at(p, l));
            } catch (const std::exception& e) {
                pairFailed(p, l, e);
            }
        }
    }
    // The meshes are already in place by now; without a material the level objects merely go
    // without a renderer from here.
    if (!terrainMaterial) {
        Debugging::Print(Debugging::MessageLevel::Warning, "",
                         "[MeshTerrain.Init (Warning)] Terrain Material (terrainMaterial) not set. Not adding a "
                         "MeshRenderer and a Material ");
        return;
    }
    for (int p = 0; p < preferredNumberOfPatches; ++p) {
        for (int l = 0; l < LODLevelCount; ++l) {
            try {
                Engine::GameObject* go = levelObject(p, l);
                auto* renderer = go->GetComponent<Engine::MeshRenderer>();
                if (!renderer) renderer = go->AddComponent<Engine::MeshRenderer>();
                renderer->SetSharedMaterial(terrainMaterial);
            } catch (const std::exception& e) {
                pairFailed(p, l, e);
            }
        }
    }
}

void MeshTerrain::SetLODs()
{
    Engine::GameObject* root = terrainGameObject.Get();
    // Nothing to group before a terrain has been generated under the root.
    if (!root || root->transform()->childCount() == 0) return;
    TerrainLodGroups::Apply(root, LODLevelCount);
}

void MeshTerrain::RecalculateLODsBounds() { TerrainLodGroups::RecalculateBounds(terrainGameObject.Get()); }

void MeshTerrain::SetVertexColor()
{
    // The colours are worked out on the generator's own meshes, so a terrain this component holds
    // no generator for gets the warning and no colours.
    if (!m_TerrainGenerator || !m_TerrainGenerator->terrainMeshes.HasElements()) {
        Debugging::Print(Debugging::MessageLevel::Warning, "", "[MeshTerrain.SetVertexColor (Warning)] TerrainMesh doesn't exist");
        return;
    }
    // The gradient is handed over before the calculation, so that edits made to terrainColor since
    // the conversion count.
    m_TerrainGenerator->SetVertexColorLibrary(terrainColor);
    m_TerrainGenerator->CalculateVertexColors();
}

std::string MeshTerrain::CreateFolder(const std::string& parentPath, const std::string& folderName)
{
    return MeshTerrainAutoEditor::CreateFolder(parentPath, folderName);
}

} // namespace Brindlecap
