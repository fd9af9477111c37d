/*
 * Runs the conversion of heightfields and flat grids into patched terrain meshes, along with the
 * parts it is built from: the resolution rule, index arithmetic, sampling, stitching and
 * level-of-detail groups. MakeRig puts config, converter and editor on one object; the converter
 * builds a root with patches below it and levels below those, and the editor then recolours,
 * stitches or groups that tree. The sizes must be settled by AutoSetResolutions before a
 * conversion, and editor actions that need the tree report when it is not there. The older
 * converter, with its own classes, is held to the same sizes and names.
 */
#include "TerrainToolFixture.h"

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/MeshTerrain.h"
#include "world/terrain_tool/MeshTerrainAsset.h"
#include "world/terrain_tool/MeshTerrainAutoEditor.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainConverter.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"
#include "world/terrain_tool/MeshTerrainPatchStitcher.h"
#include "world/terrain_tool/MeshTerrainVertexGenerator.h"
#include "world/terrain_tool/ToolMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Brindlecap::Tool_Matrix;
using TerrainTestSupport::TerrainToolTest;

namespace {

// Borrowed pointers: the components sit on holder and are valid as long as that object lives.
struct Rig {
    GameObject* holder = nullptr;
    MeshTerrainConfig* config = nullptr;
    MeshTerrainConverter* converter = nullptr;
    MeshTerrainAutoEditor* editor = nullptr;
};

// Prepares a conversion without running it, so MeshTerrainRoot stays empty until a converter call
// succeeds. patchesPerRow applies in both directions: 3 gives nine patches.
Rig MakeRig(int patchesPerRow, int patchQuads, int levels = 3)
{
    Rig r;
    r.holder = GameObject::Create("Converter");
    r.config = r.holder->AddComponent<MeshTerrainConfig>();
    r.converter = r.holder->AddComponent<MeshTerrainConverter>();
    r.editor = r.holder->AddComponent<MeshTerrainAutoEditor>();
    r.config->PreferredNumberOfRowAndColumnPatches = patchesPerRow;
    r.config->PreferredPatchResolutionWidthLength = patchQuads;
    r.config->LODLevelCount = levels;
    r.config->TerrainMaterial = MeshTerrainAsset::CreateVertexColorMaterial();
    // Has to follow the preferred sizes, as it derives the resolutions from them. Tests that want
    // an unusable setup overwrite its results afterwards.
    r.config->AutoSetResolutions();
    return r;
}

// Needs a finished conversion. Patches are stored with x running fastest, so with three in a row
// child 7 is patch (1, 2).
Transform* Patch(const Rig& r, std::size_t i) { return r.config->MeshTerrainRoot->transform()->GetChild(i); }
// Levels are the patch's children in order, finest first. The child, its MeshFilter and the mesh
// must exist, as nothing is checked on the way.
const Mesh& LevelMesh(Transform* patch, std::size_t l)
{
    return *patch->GetChild(l)->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
}

TEST(TerrainResolutionRule, PatchSidesBecomeMultiplesOfNineAndTheRuleIsStable)
{
    // Quads per side round up to a multiple of nine, so that level steps of 3 and 9 fit without a
    // remainder. Three patches share their borders, hence 3 * 261 + 1 = 784 vertices across;
    // perPatch is quads squared, 261 * 261 = 68121. A request of 1 still gives 9, while 0 stays 0
    // and leaves a single vertex.
    const struct {
        int preferred, quads, resolution, perPatch;
    } cases[] = {{256, 261, 784, 68121}, {261, 261, 784, 68121}, {262, 270, 811, 72900},
                 {9, 9, 28, 81},         {1, 9, 28, 81},         {0, 0, 1, 0}};
    for (const auto& c : cases) {
        MeshTerrainConfig config;
        config.PreferredPatchResolutionWidthLength = c.preferred;
        config.AutoSetResolutions();
        EXPECT_EQ(config.PreferredNumberOfPatches, 9);
        EXPECT_EQ(config.VerticesPerPatch_Row, c.quads) << c.preferred;
        EXPECT_EQ(config.VerticesPerPatch_Column, c.quads) << c.preferred;
        EXPECT_EQ(config.ResolutionX, c.resolution) << c.preferred;
        EXPECT_EQ(config.ResolutionZ, c.resolution) << c.preferred;
        EXPECT_EQ(config.VerticesPerPatch, c.perPatch) << c.preferred;
        // Repeating the rule must not grow the sizes: a multiple of nine is already its own
        // result.
        config.AutoSetResolutions();
        EXPECT_EQ(config.ResolutionX, c.resolution) << "twice: " << c.preferred;
        EXPECT_EQ(config.VerticesPerPatch, c.perPatch) << "twice: " << c.preferred;
    }
}

TEST(TerrainGridIndices, IndexPairsAndLevelResolutions)
{
    EXPECT_EQ(Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(3, 3, 0), (std::array<int, 2>{0, 0}));
    // The pair is column first, then row: 5 = 2 + 1 * 3.
    EXPECT_EQ(Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(3, 3, 5), (std::array<int, 2>{2, 1}));
    EXPECT_EQ(Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(3, 3, 8), (std::array<int, 2>{2, 2}));
    EXPECT_EQ(Tool_Matrix::OneDimArray_GetIndex_From_TwoDimArray(3, 3, 2, 1), 5);
    // Counts vertices on both sides of the sum, but divides quads: (262 - 1) / 3 + 1 = 88 and (10
    // - 1) / 3 + 1 = 4.
    const struct {
        int reso, divider, expected;
    } lods[] = {{262, 3, 88}, {262, 9, 30}, {10, 3, 4}, {262, 1, 262}};
    for (const auto& c : lods) EXPECT_EQ(MeshTerrainGenerator::GetLODResolution(c.reso, c.divider), c.expected);
}

TEST_F(TerrainToolTest, BoxWalkTakesEveryDthVertexOfEveryDthRow)
{
    // Vertex i carries its own index in x, so the walk's picks can be read off.
    std::vector<Vector3> grid;
    for (int i = 0; i < 28 * 28; ++i) grid.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    // Selects from the 10 by 10 corner patch of the grid. outSide has to match the divider: 9 / 3
    // + 1 = 4 picks a side, or 9 / 9 + 1 = 2.
    auto picks = [&](int outSide, int divider) {
        std::vector<int> idx;
        for (const Vector3& v : Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(28, 28, &grid, outSide, outSide, 0, 0, 10, 10, divider))
            idx.push_back(static_cast<int>(v.x));
        return idx;
    };
    const auto level1 = picks(4, 3);
    // Going down three rows adds 3 * 28 = 84, so four picks from row 0 are followed by 84, 87, 90
    // and 93.
    EXPECT_EQ(std::vector<int>(level1.begin(), level1.begin() + 9), (std::vector<int>{0, 3, 6, 9, 84, 87, 90, 93, 168}));
    // The coarsest step leaves the four corners of the patch, with 9 * 28 = 252 starting the last
    // row.
    EXPECT_EQ(picks(2, 9), (std::vector<int>{0, 9, 252, 261}));
    EXPECT_TRUE(reports.empty());

    // A box past the grid: reported once, the rest left at zero, nothing read out of bounds.
    const auto outside = Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(28, 28, &grid, 30, 30, 0, 0, 30, 30, 1);
    ASSERT_EQ(outside.size(), 900u);
    // 784 = 28 * 28 is the first index past the end, so the message shows the walk stopping
    // exactly there, once and not per missing vertex.
    EXPECT_EQ(CountReported("[Tool_Matrix] 784 >= 784"), 1);
    EXPECT_EQ(outside.back(), Vector3::zero());
    // Without a grid the result keeps its full size of 2 * 2, filled with zero vectors.
    EXPECT_TRUE(Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(28, 28, nullptr, 2, 2, 0, 0, 1, 1, 1) ==
                std::vector<Vector3>(4));
}

TEST_F(TerrainToolTest, DefaultConversionMakesNamedPatchesOfThreeLevelsAndRebindsToThem)
{
    Rig r = MakeRig(3, 256);
    ASSERT_TRUE(r.converter->GenerateFlatTerrain());
    Transform* root = r.config->MeshTerrainRoot->transform();
    EXPECT_EQ(r.config->MeshTerrainRoot->name, "NewTerrain");
    ASSERT_EQ(root->childCount(), 9u);
    const char* names[] = {"Terrain (0, 0)", "Terrain (1, 0)", "Terrain (2, 0)", "Terrain (0, 1)", "Terrain (1, 1)",
                           "Terrain (2, 1)", "Terrain (0, 2)", "Terrain (1, 2)", "Terrain (2, 2)"};
    for (std::size_t p = 0; p < 9; ++p) {
        Transform* patch = root->GetChild(p);
        EXPECT_EQ(patch->gameObject()->name, names[p]);
        ASSERT_EQ(patch->childCount(), 3u);
        // The steps 1, 3 and 9 over 261 quads give 262, 88 and 30 vertices a side.
        const std::size_t sides[] = {262, 88, 30};
        for (std::size_t l = 0; l < 3; ++l) {
            EXPECT_EQ(patch->GetChild(l)->gameObject()->name, "Terrain_LOD_" + std::to_string(l));
            EXPECT_EQ(LevelMesh(patch, l).vertexCount(), sides[l] * sides[l]);
            EXPECT_NE(patch->GetChild(l)->gameObject()->GetComponent<MeshRenderer>(), nullptr);
        }
    }
    // Patch (1, 2) spans grid vertices (261, 522) to (522, 783); the flat grid steps 256/783 m.
    const Mesh& patch12 = LevelMesh(root->GetChild(7), 0);
    const float step = 256.0f / 783.0f;
    // Neighbouring patches repeat their common border vertices: patch (1, 2) starts at 1 * 261 and
    // 2 * 261, where the patches before it end.
    EXPECT_NEAR(patch12.vertices.front().x, 261 * step, 1e-3f);
    EXPECT_NEAR(patch12.vertices.front().z, 522 * step, 1e-3f);
    EXPECT_NEAR(patch12.vertices.back().x, 522 * step, 1e-3f);
    EXPECT_NEAR(patch12.vertices.back().z, 783 * step, 1e-3f);

    // A deliberately wrong setting: InitializeReference must overwrite it with what the meshes
    // say, 262 - 1 = 261, instead of trusting the config.
    r.config->PreferredPatchResolutionWidthLength = 5;
    ASSERT_TRUE(r.config->InitializeReference());
    EXPECT_EQ(r.config->PreferredNumberOfPatches, 9);
    EXPECT_EQ(r.config->PreferredNumberOfRowAndColumnPatches, 3);
    EXPECT_EQ(r.config->LODLevelCount, 3);
    EXPECT_EQ(r.config->PreferredPatchResolutionWidthLength, 261) << "vertices per side less one: quads";
    EXPECT_EQ(r.config->VerticesPerPatch_Row, 261);
    EXPECT_EQ(r.config->ResolutionX, 784);
    EXPECT_EQ(r.config->VerticesPerPatch, 261 * 261);
    // The table is addressed by patch first and level second.
    EXPECT_EQ(r.config->TerrainGenerator->TerrainPatchGenerators().at(0, 0)->ResolutionX, 262);
}

TEST_F(TerrainToolTest, ConversionRefusesResolutionsBelowTwoAndClampsLevelCount)
{
    Rig r = MakeRig(3, 9);
    // Set after the rule has run, so the converter meets a grid without quads. It must refuse
    // before building anything, which the empty root confirms.
    r.config->ResolutionX = 1;
    EXPECT_FALSE(r.converter->GenerateFlatTerrain());
    EXPECT_TRUE(Reported("Resolutions below 2 are refused"));
    EXPECT_FALSE(r.config->MeshTerrainRoot);

    // The rule never applied: patches of no quads would be one-vertex levels.
    Rig fresh = MakeRig(3, 9);
    fresh.config->VerticesPerPatch_Row = fresh.config->VerticesPerPatch_Column = 0;
    EXPECT_FALSE(fresh.converter->GenerateFlatTerrain());

    Rig many = MakeRig(2, 9, 5);
    // Drops the reports of the two refusals above, so that the check for errors further down
    // concerns this conversion alone.
    reports.clear();
    ASSERT_TRUE(many.converter->GenerateFlatTerrain());
    EXPECT_TRUE(Reported("5 levels asked"));
    // The lowered count is written back to the config, so that later steps looping over it match
    // the levels that exist.
    EXPECT_EQ(many.config->LODLevelCount, 3);
    EXPECT_EQ(Patch(many, 0)->childCount(), 3u);
    EXPECT_FALSE(Reported("[Error]")) << "no pair of the component step failed";
}

TEST_F(TerrainToolTest, ComponentStepWithoutMaterialGivesMeshesButNoRenderers)
{
    Rig r = MakeRig(2, 9, 2);
    r.config->TerrainMaterial = nullptr;
    ASSERT_TRUE(r.converter->GenerateFlatTerrain());
    // Two by two patches with two levels make eight objects, yet the missing material is reported
    // a single time.
    EXPECT_EQ(CountReported("Terrain Material not set. Not adding a MeshRenderer and a Material "), 1);
    for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t l = 0; l < 2; ++l) {
            GameObject* level = Patch(r, p)->GetChild(l)->gameObject();
            EXPECT_NE(level->GetComponent<MeshFilter>(), nullptr);
            EXPECT_EQ(level->GetComponent<MeshRenderer>(), nullptr);
        }
    }
    // Settings asking for more pairs than were made: each missing pair is reported, the rest done.
    reports.clear();
    // Four patches exist, at indices 0 to 3, so asking for five reaches index 4, which has no
    // counterpart.
    r.config->PreferredNumberOfPatches = 5;
    r.config->CreateMeshTerrainGameObject();
    EXPECT_EQ(CountReported("[Error] CreateMeshTerrainGameObject\n4   2   4   2   4   0\n\n"), 1);
    // This config never went through a conversion and so has no generator; the step must say so
    // instead of following a null pointer.
    MeshTerrainConfig lonely;
    lonely.CreateMeshTerrainGameObject();
    EXPECT_TRUE(Reported("TerrainGenerator is null."));
}

TEST_F(TerrainToolTest, SamplingFollowsTheHeightfieldWhereverItStands)
{
    const struct {
        // The size is rounded to a whole number with halves going to the even side: 2.5 gives 2,
        // while 3.5 gives 4.
        float size;
        int width;
    } rounding[] = {{2.5f, 2}, {3.5f, 4}, {64.0f, 64}};
    for (const auto& c : rounding) {
        GameObject* owner = GameObject::Create("Field");
        auto* field = Heightfield(owner, 5, c.size, [](int, int) { return 0.0f; });
        // Both are outputs, filled by the copy with the field's rounded width and length.
        int w = 0, l = 0;
        MeshTerrainVertexGenerator::CopyTerrainVertices(field, w, l, 3, 3);
        EXPECT_EQ(w, c.width) << c.size;
        EXPECT_EQ(l, c.width) << c.size;
    }

    // The same ramp at the origin and far from it gives the same vertices.
    auto ramp = [](int x, int z) { return static_cast<float>(x * 2 + z); };
    GameObject* home = GameObject::Create("Home");
    GameObject* away = GameObject::Create("Away");
    away->transform()->SetPosition({500, 40, -300});
    int w = 0, l = 0;
    // Nine samples span 8 units and five vertices are asked for, so vertices stand 2 units apart,
    // on every second sample.
    const auto a = MeshTerrainVertexGenerator::CopyTerrainVertices(Heightfield(home, 9, 8, ramp), w, l, 5, 5);
    const auto b = MeshTerrainVertexGenerator::CopyTerrainVertices(Heightfield(away, 9, 8, ramp), w, l, 5, 5);
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(a[24].y, 8 * 2 + 8);
    // Vertices are relative to the field: the far corner is (8, 8 * 2 + 8, 8) even for the one
    // moved to (500, 40, -300).
    EXPECT_EQ(a[24], Vector3(8, 24, 8));
}

TEST_F(TerrainToolTest, HeightRangeStartsTheMaximumAtZero)
{
    MeshTerrainGenerator g;
    const std::vector<Vector3> below{{0, -5, 0}, {1, -2, 0}, {2, -9, 0}};
    g.CalculateMinAndMaxHeight(&below);
    // The maximum is compared against a start of 0, so ground lying wholly below zero reports 0
    // and not its true top of -2.
    EXPECT_EQ(g.maxHeight(), 0.0f);
    EXPECT_EQ(g.minHeight(), -9.0f);
    g.CalculateMinAndMaxHeight(nullptr);
    EXPECT_EQ(g.minHeight(), -9.0f) << "no array changes nothing";
}

TEST_F(TerrainToolTest, StitchingTreatsPairsInColumnOrder)
{
    using N = MeshTerrainPatchStitcher::NeighborPosition;
    // Patches are visited 0, 3, 6, then 1, 4, 7, then 2, 5, 8, each pairing with its right
    // neighbour before the one ahead. The order matters because corner vertices belong to several
    // pairs, and each averaging starts from what the one before left there.
    const std::vector<MeshTerrainPatchStitcher::Pair> expected{
        {0, 1, N::Side}, {0, 3, N::Forward}, {3, 4, N::Side}, {3, 6, N::Forward}, {6, 7, N::Side}, {1, 2, N::Side},
        {1, 4, N::Forward}, {4, 5, N::Side}, {4, 7, N::Forward}, {7, 8, N::Side}, {2, 5, N::Forward}, {5, 8, N::Forward}};
    EXPECT_EQ(MeshTerrainPatchStitcher::StitchOrder(3, 3, 9), expected);
}

TEST_F(TerrainToolTest, StitchingAveragesNormalsAndColoursOnBothSides)
{
    // A patch of 2 by 2 vertices with one normal and colour throughout: 0 and 1 form its first
    // row, 2 and 3 its last.
    auto patch = [](const Vector3& normal, const Color& colour) {
        auto g = std::make_shared<MeshTerrainPatchGenerator>(std::make_shared<Mesh>(), std::vector<MeshTerrainColor>{},
                                                             std::vector<MeshTerrainColor>{}, 0, 0, 2, 2);
        g->Vertices.assign(4, Vector3());
        g->Normals.assign(4, normal);
        g->VertexColors.assign(4, colour);
        return g;
    };
    const struct {
        // The sum of the two normals is brought back to length one, so up and sideways give 0.7071
        // each. Opposite normals cancel out and must yield zero, not an invalid number.
        Vector3 a, b, expected;
    } normals[] = {{{0, 1, 0}, {1, 0, 0}, {0.70710677f, 0.70710677f, 0}}, {{0, 1, 0}, {0, -1, 0}, {0, 0, 0}}};
    for (const auto& c : normals) {
        auto a = patch(c.a, {1, 0, 0, 1}), b = patch(c.b, {0, 0, 1, 1});
        MeshTerrainPatchStitcher::StitchTerrain(*a, *b, MeshTerrainPatchStitcher::NeighborPosition::Forward);
        // Going forward, A's last row (2 and 3) meets B's first row (0 and 1), and both sides
        // receive the same average.
        for (std::size_t j : {2u, 3u}) {
            EXPECT_NEAR((a->Normals[j] - c.expected).magnitude(), 0.0f, 1e-5f);
            EXPECT_EQ(a->VertexColors[j], Color(0.5f, 0, 0.5f, 1));
        }
        for (std::size_t j : {0u, 1u}) {
            EXPECT_NEAR((b->Normals[j] - c.expected).magnitude(), 0.0f, 1e-5f);
            EXPECT_EQ(b->VertexColors[j], Color(0.5f, 0, 0.5f, 1));
            EXPECT_EQ(a->Normals[j], c.a) << "A's first row is no border";
        }
        // The averages must reach the meshes as well, or the generator's arrays and what is drawn
        // would drift apart.
        EXPECT_EQ(a->TerrainMesh->normals, a->Normals);
        EXPECT_EQ(b->TerrainMesh->colors, b->VertexColors);
    }
    // A side border pairs A's last column with B's first.
    auto a = patch({0, 1, 0}, {1, 0, 0, 1}), b = patch({0, 1, 0}, {0, 0, 1, 1});
    MeshTerrainPatchStitcher::StitchTerrain(*a, *b, MeshTerrainPatchStitcher::NeighborPosition::Side);
    // With two columns, A's last one holds vertices 1 and 3 and B's first one 0 and 2; the others
    // keep their colour.
    EXPECT_EQ(a->VertexColors[1], Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(a->VertexColors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(b->VertexColors[2], Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(b->VertexColors[3], Color(0, 0, 1, 1));
    // Missing colours: the border is left alone with a report.
    auto bare = patch({0, 1, 0}, {1, 1, 1, 1});
    bare->VertexColors.clear();
    MeshTerrainPatchStitcher::StitchTerrain(*a, *bare, MeshTerrainPatchStitcher::NeighborPosition::Forward);
    EXPECT_TRUE(Reported("no normal or colour"));
}

TEST_F(TerrainToolTest, StitchedNeighboursShareTheirBorderRow)
{
    // Seeds the brightness draws, so that the seam differs in the same way in each run.
    Random::InitState(3);
    GameObject* holder = GameObject::Create("Converter");
    // Waves along x and a rise along z give varied heights and slopes on the border, which a flat
    // field would not.
    Heightfield(holder, 33, 32, [](int x, int z) { return 10.0f + std::sin(static_cast<float>(x) * 0.4f) * 6.0f + static_cast<float>(z) * 0.3f; });
    auto* config = holder->AddComponent<MeshTerrainConfig>();
    auto* converter = holder->AddComponent<MeshTerrainConverter>();
    auto* editor = holder->AddComponent<MeshTerrainAutoEditor>();
    config->PreferredPatchResolutionWidthLength = 9;
    config->TerrainMaterial = MeshTerrainAsset::CreateVertexColorMaterial();
    config->AutoSetResolutions();
    ASSERT_TRUE(converter->ConvertTerrainToMesh());
    // Colours come before stitching: this draws a separate brightness for each vertex, and that
    // opens the seam the stitching has to close.
    editor->SetVertexColor();
    const auto& table = config->TerrainGenerator->TerrainPatchGenerators();
    const auto& a = *table.at(0, 0);
    const auto& b = *table.at(3, 0);   // patch (0, 1), next along z
    // Looks along the common border without its two end vertices, which other pairs average again,
    // so they need not match here.
    auto bordersDiffer = [&] {
        for (int j = 1; j + 1 < a.ResolutionX; ++j)
            if (a.VertexColors[static_cast<std::size_t>(j + a.ResolutionX * (a.ResolutionZ - 1))] != b.VertexColors[static_cast<std::size_t>(j)]) return true;
        return false;
    };
    EXPECT_TRUE(bordersDiffer()) << "random brightness differs across the seam before stitching";
    editor->RecalculateSeamlessTerrains();
    for (int j = 1; j + 1 < a.ResolutionX; ++j) {
        // With 10 vertices a side, A's last row starts at 9 * 10 = 90, and vertex 90 + j lies
        // where B's vertex j does.
        const auto ia = static_cast<std::size_t>(j + a.ResolutionX * (a.ResolutionZ - 1)), ib = static_cast<std::size_t>(j);
        EXPECT_EQ(a.VertexColors[ia], b.VertexColors[ib]) << j;
        EXPECT_EQ(a.Normals[ia], b.Normals[ib]) << j;
    }
    // Recomputing the normals undoes the stitching of normals.
    editor->RecalculateNormals();
    EXPECT_EQ(a.Normals, a.TerrainMesh->normals);
}

TEST_F(TerrainToolTest, LodGroupsGetFallingHeightsAndAreReused)
{
    Rig r = MakeRig(2, 9, 2);
    ASSERT_TRUE(r.converter->GenerateFlatTerrain());
    r.editor->SetLODs();
    auto* group = Patch(r, 0)->gameObject()->GetComponent<LODGroup>();
    ASSERT_NE(group, nullptr);
    const auto& lods = group->GetLODs();
    // One entry more than there are levels: the extra last one has no renderers and a height of 0.
    ASSERT_EQ(lods.size(), 3u);
    // Level l switches at 1 / (l + 3) of the screen height, falling from 1/3 to 1/4 and, with a
    // third level, 1/5.
    EXPECT_FLOAT_EQ(lods[0].screenRelativeTransitionHeight, 1.0f / 3);
    EXPECT_FLOAT_EQ(lods[1].screenRelativeTransitionHeight, 1.0f / 4);
    EXPECT_EQ(lods[2].screenRelativeTransitionHeight, 0.0f);
    EXPECT_TRUE(lods[2].renderers.empty());
    EXPECT_EQ(lods[1].renderers.front().Get(), Patch(r, 0)->GetChild(1)->gameObject()->GetComponent<Renderer>());
    r.config->LODLevelCount = 3;
    r.editor->SetLODs();
    EXPECT_EQ(Patch(r, 0)->gameObject()->GetComponent<LODGroup>(), group) << "the group is reused";
    EXPECT_FLOAT_EQ(group->GetLODs()[2].screenRelativeTransitionHeight, 1.0f / 5);
}

TEST_F(TerrainToolTest, EditorActionsReportWhatIsMissing)
{
    GameObject* bare = GameObject::Create("Bare");
    auto* orphan = bare->AddComponent<MeshTerrainAutoEditor>();
    // Called through member pointers, since these actions share one requirement: without a config
    // on the object they report it and return.
    for (auto action : {&MeshTerrainAutoEditor::SetLODs, &MeshTerrainAutoEditor::SetColliders, &MeshTerrainAutoEditor::ExportTerrain,
                        &MeshTerrainAutoEditor::SetVertexColor}) {
        reports.clear();
        (orphan->*action)();
        EXPECT_TRUE(Reported("Mesh Terrain Config does not exist."));
    }
    // Here the config exists but nothing was converted, so the next requirement fails and the
    // title tells which action it was.
    Rig r = MakeRig(2, 9);
    const struct {
        void (MeshTerrainAutoEditor::*action)();
        const char* title;
    } missing[] = {{&MeshTerrainAutoEditor::RecalculateLODsBounds, "Cannot recalculate LOD bounds"},
                   {&MeshTerrainAutoEditor::SetVertexColor, "Cannot set Mesh Terrain Vertex Color"},
                   {&MeshTerrainAutoEditor::RecalculateNormals, "Cannot recalculate normals."},
                   {&MeshTerrainAutoEditor::RecalculateSeamlessTerrains, "Cannot recalculate seamless normals."}};
    for (const auto& c : missing) {
        reports.clear();
        (r.editor->*c.action)();
        EXPECT_TRUE(Reported(c.title)) << c.title;
    }
    EXPECT_FALSE(r.config->InitializeReference());
    EXPECT_TRUE(Reported("root is not set"));
    // A trailing slash on the parent must not be doubled, so both spellings lead to one path.
    EXPECT_EQ(MeshTerrainAutoEditor::CreateFolder("Assets/", "Terrain"), "Assets/Terrain");
    EXPECT_EQ(MeshTerrainAutoEditor::CreateFolder("Assets", "Terrain"), "Assets/Terrain");
}

Gradient ThreeKeys()
{
    Gradient g;
    // Red, green and blue at 0, 0.5 and 1 make a position readable from the colour; a single alpha
    // key keeps it opaque throughout.
    g.SetKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1.0f}}, {{1.0f, 0.0f}});
    return g;
}

TEST_F(TerrainToolTest, OlderConverterColoursByNormalisedHeight)
{
    Brindlecap::TerrainGenerator::TerrainPatchGenerator g(nullptr, 10.0f, 30.0f, ThreeKeys());
    EXPECT_EQ(g.GetVertexColorByHeight(10.0f), Color(1, 0, 0, 1));
    // Height is scaled to the range first: (20 - 10) / (30 - 10) = 0.5, the green key.
    EXPECT_EQ(g.GetVertexColorByHeight(20.0f), Color(0, 1, 0, 1));
    EXPECT_EQ(g.GetVertexColorByHeight(30.0f), Color(0, 0, 1, 1));
    // Equal bounds leave a range of 0 to divide by, so the result must come from a fixed position
    // instead.
    Brindlecap::TerrainGenerator::TerrainPatchGenerator level(nullptr, 5.0f, 5.0f, ThreeKeys());
    EXPECT_EQ(level.GetVertexColorByHeight(5.0f), Color(1, 0, 0, 1)) << "no height range: the gradient's start";
}

TEST_F(TerrainToolTest, OlderConverterBuildsTheSameTreeAndRecoloursItsCoarsestLevels)
{
    GameObject* holder = GameObject::Create("Older");
    Heightfield(holder, 17, 16, [](int x, int) { return static_cast<float>(x); });
    auto* terrain = holder->AddComponent<Brindlecap::MeshTerrain>();
    terrain->AutoSetResolutions();
    // No quads still leave one vertex across, 3 * 0 + 1 = 1, which is below the minimum of two.
    EXPECT_EQ(terrain->resolutionX, 1);
    EXPECT_FALSE(terrain->ConvertTerrainToMesh()) << "the default of no quads is refused";
    EXPECT_TRUE(Reported("Resolutions below 2 are refused"));

    terrain->SetVerticesPerPatch(256, 256);
    terrain->AutoSetResolutions();
    // Same rounding as the newer config: 256 goes up to 261 quads, giving 784 vertices across.
    EXPECT_EQ(terrain->verticesPerPatch_Row(), 261);
    EXPECT_EQ(terrain->resolutionX, 784);
    EXPECT_EQ(terrain->verticesPerPatch, 68121);

    terrain->SetVerticesPerPatch(9, 9);
    terrain->AutoSetResolutions();
    // Gradient and material must be set before converting, as the colours are baked into the
    // meshes at that point.
    terrain->terrainColor = ThreeKeys();
    terrain->terrainMaterial = MeshTerrainAsset::CreateVertexColorMaterial();
    ASSERT_TRUE(terrain->ConvertTerrainToMesh());
    Transform* root = terrain->terrainGameObject->transform();
    ASSERT_EQ(root->childCount(), 9u);
    EXPECT_EQ(root->GetChild(5)->gameObject()->name, "Terrain (2, 1)");
    EXPECT_EQ(root->GetChild(5)->GetChild(2)->gameObject()->name, "Terrain_LOD_2");
    const auto& g = *terrain->generator();
    ASSERT_EQ(g.terrainPatchGenerators.size(), 9u);
    // Coarsest means a step of 9 over 9 quads: 9 / 9 + 1 = 2 vertices a side, 4 in all.
    EXPECT_EQ(g.terrainPatchGenerators[0]->vertices.size(), 4u) << "each entry holds the coarsest level";

    Gradient white;
    terrain->terrainColor = white;
    // Recolouring works through the generator's entries, and these hold level 2 of each patch;
    // level 0 therefore keeps its gradient colours.
    terrain->SetVertexColor();
    const auto& fine = LevelMesh(root->GetChild(0), 0);
    const auto& coarse = LevelMesh(root->GetChild(0), 2);
    EXPECT_EQ(coarse.colors.front(), Color::white());
    EXPECT_NE(fine.colors.back(), Color::white()) << "finer levels keep their colours";

    reports.clear();
    terrain->terrainGameObject = nullptr;
    // With the root taken away, the call must report and leave the holder without children instead
    // of hanging objects in the wrong place.
    terrain->GenerateMeshTerrain();
    EXPECT_TRUE(Reported("TerrainGenerator holds no terrain"));
    EXPECT_EQ(holder->transform()->childCount(), 0u);
}

} // namespace
