/*
 * Holds the converter's settings, derives the grid sizes from them and attaches generated meshes
 * to their scene objects. For a new terrain the root comes first, then a generator fills its
 * tables, and CreateMeshTerrainGameObject turns those tables into mesh filters and renderers. For
 * a terrain already in the scene, InitializeReference builds a generator from the tree and writes
 * the sizes it finds back into the settings.
 */
#include "world/terrain_tool/MeshTerrainConfig.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

using Global::Debugging;

MeshTerrainConfig::MeshTerrainConfig()
    : TerrainColorsByHeight(DefaultColorsByHeight()), TerrainColorsBySlope(DefaultColorsBySlope())
{
    RandomBrightness.SetMin(-0.01f);
    RandomBrightness.SetMax(0.01f);
}

std::vector<MeshTerrainColor> MeshTerrainConfig::DefaultColorsByHeight()
{
    using T = MeshTerrainColor::ColorType;
    return {
        {{0.7608f, 0.6902f, 0.502f, 1.0f}, 12.0f, T::ByHeight},    // sand
        {{0.3294f, 0.4902f, 0.2706f, 1.0f}, 15.0f, T::ByHeight},   // grass
    };
}

std::vector<MeshTerrainColor> MeshTerrainConfig::DefaultColorsBySlope()
{
    using T = MeshTerrainColor::ColorType;
    return {
        {{0.3412f, 0.2078f, 0.1098f, 1.0f}, 7.0f, T::ByHeight},    // brown
        {{0.3412f, 0.2078f, 0.1098f, 1.0f}, 60.0f, T::ByHeight},   // brown
        {{0.4501f, 0.4501f, 0.4501f, 1.0f}, 70.0f, T::ByHeight},   // grey
    };
}

void MeshTerrainConfig::AutoSetResolutions()
{
    const int n = PreferredNumberOfRowAndColumnPatches;
    PreferredNumberOfPatches = n * n;
    const int preferred = PreferredPatchResolutionWidthLength;
    // Integer rounding up to a multiple of 9: 256 gives 264 / 9 = 29, times 9 = 261. Zero or a
    // negative wish gives 0, which the converter refuses.
    const int a = preferred <= 0 ? 0 : (preferred + 8) / 9 * 9;
    VerticesPerPatch_Row = VerticesPerPatch_Column = a;
    VerticesPerPatch = a * a;
    // Neighbouring patches share their border vertices, so only one extra vertex closes each axis:
    // 3 patches of 261 quads need 3 * 261 + 1 = 784.
    ResolutionX = ResolutionZ = n * a + 1;
}

// Makes a new root on every call and points MeshTerrainRoot at it; an earlier root is not
// destroyed here.
void MeshTerrainConfig::CreateTerrainParentObject()
{
    Engine::GameObject* root = Engine::GameObject::Create(TerrainName);
    root->transform()->SetPosition(Engine::Vector3::zero());
    MeshTerrainRoot = root;
}

void MeshTerrainConfig::CreateMeshTerrainGameObject()
{
    if (!TerrainGenerator) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot create new Mesh Terrain Gameobject.",
                         "TerrainGenerator is null.");
        return;
    }
    MeshTerrainGenerator& g = *TerrainGenerator;
    // The table sizes are printed beside the failing pair, so a mismatch between the settings'
    // counts and the generator's tables shows in the report.
    auto pairFailed = [&](int p, int l, const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "",
                         fmt::format("[Error] CreateMeshTerrainGameObject\n{}   {}   {}   {}   {}   {}\n\n{}",
                                     g.TerrainGameObjects.GetLength(0), g.TerrainGameObjects.GetLength(1),
                                     g.TerrainMeshes.GetLength(0), g.TerrainMeshes.GetLength(1), p, l, e.what()));
    };
    // Throws for a vanished object, so that the handler around each pair reports it and the loop
    // goes on with the next one.
    auto levelObject = [&](int p, int l) {
        Engine::GameObject* go = g.TerrainGameObjects.at(p, l).Get();
        if (!go) throw std::runtime_error("the level object no longer exists");
        return go;
    };
    // The loops run over the settings' counts, not the tables' sizes, so both must agree. Existing
    // components are reused, which lets the method run again without adding a second filter or
    // renderer.
    for (int p = 0; p < PreferredNumberOfPatches; ++p) {
        for (int l = 0; l < LODLevelCount; ++l) {
            try {
                Engine::GameObject* go = levelObject(p, l);
                auto* filter = go->GetComponent<Engine::MeshFilter>();
                if (!filter) filter = go->AddComponent<Engine::MeshFilter>();
                filter->SetSharedMesh(g.TerrainMeshes.at(p, l));
            } catch (const std::exception& e) {
                pairFailed(p, l, e);
            }
        }
    }
    // Checked between the two passes: without a material the level objects already carry their
    // meshes, but get no renderer.
    if (!TerrainMaterial) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot create mesh terrain.",
                         "Terrain Material not set. Not adding a MeshRenderer and a Material ");
        return;
    }
    for (int p = 0; p < PreferredNumberOfPatches; ++p) {
        for (int l = 0; l < LODLevelCount; ++l) {
            try {
                Engine::GameObject* go = levelObject(p, l);
                auto* renderer = go->GetComponent<Engine::MeshRenderer>();
                if (!renderer) renderer = go->AddComponent<Engine::MeshRenderer>();
                renderer->SetSharedMaterial(TerrainMaterial);
            } catch (const std::exception& e) {
                pairFailed(p, l, e);
            }
        }
    }
}

bool MeshTerrainConfig::InitializeReference()
{
    // The new generator and the results stay local until it has accepted the tree, so a refusal
    // keeps the old generator and sizes.
    auto generator = std::make_shared<MeshTerrainGenerator>();
    int patches = 0, perRow = 0, levels = 0, verticesPerSide = 0, vertexCount = 0;
    if (!generator->InitializeReference(MeshTerrainRoot.Get(), TerrainColorsByHeight, TerrainColorsBySlope, patches,
                                        perRow, levels, verticesPerSide, vertexCount))
        return false;
    TerrainGenerator = std::move(generator);
    PreferredNumberOfPatches = patches;
    PreferredNumberOfRowAndColumnPatches = perRow;
    LODLevelCount = levels;
    // The generator counts vertices per side, one more than the quads the rule expects; taking
    // them as quads would leave settings that no longer describe the terrain.
    PreferredPatchResolutionWidthLength = verticesPerSide - 1;
    VerticesPerPatch = vertexCount;
    // Has to follow the assignments above, as it derives the rest from them. A side of 262
    // vertices became 261 quads, already a multiple of 9, so the rounding leaves it alone; with 3
    // patches per row the grid is 784 again.
    AutoSetResolutions();
    return true;
}
