/*
 * Checks how terrain vertices get their colours and how a grid of vertices becomes a triangle
 * mesh. The colour ramps are tested on their own; small grids then pass through
 * ProcessMeshTerrain, which fills triangles, UVs, normals and colours, or through
 * CalculateVertexColors alone. A vertex takes its colour from the height ramp, gives way to the
 * slope ramp as the ground steepens and is then shifted in brightness. The generator and its mesh
 * hold the results separately, so the tests compare the two. Reading vertices back from a mesh and
 * laying out a flat grid come last.
 */
#include "TerrainToolFixture.h"

#include "engine/platform/Random.h"
#include "engine/render/Mesh.h"
#include "world/terrain_tool/MeshTerrainColor.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainPatchGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using TerrainTestSupport::TerrainToolTest;

namespace {

const Color Sand{0.7608f, 0.6902f, 0.502f, 1.0f};
const Color Grass{0.3294f, 0.4902f, 0.2706f, 1.0f};
const Color Brown{0.3412f, 0.2078f, 0.1098f, 1.0f};
const Color Grey{0.4501f, 0.4501f, 0.4501f, 1.0f};
const Color Override{0.9f, 0.1f, 0.3f, 1.0f};

// Works out expected blends apart from the sampler under test. t is not clamped, so it has to lie
// within 0 to 1; the tests pass 0.5.
Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The tolerance absorbs rounding in the blend, and where names the failing case, since the loops
// share one call.
void ExpectColor(const Color& expected, const Color& actual, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << where;
}

TEST(TerrainColorRamp, PlainRampFollowsTheDefaultHeightStops)
{
    const auto ramp = MeshTerrainConfig::DefaultColorsByHeight();
    // Sand holds up to 12 and grass starts at 15, so 13.5 is (13.5 - 12) / (15 - 12) = 0.5 of the
    // way. Beyond the outer stops the end colours hold.
    const struct {
        float height;
        Color expected;
    } cases[] = {{5, Sand}, {12, Sand}, {13.5f, Mix(Sand, Grass, 0.5f)}, {15, Grass}, {40, Grass}};
    for (const auto& c : cases) ExpectColor(c.expected, MeshTerrainColor::SampleColor(ramp, c.height), std::to_string(c.height));
}

TEST(TerrainColorRamp, OverrideRampKeepsTheHeightColourUntilTheSlopeStopsApply)
{
    const auto ramp = MeshTerrainConfig::DefaultColorsBySlope();
    // The given colour holds up to a slope of 7, so 33.5 is (33.5 - 7) / (60 - 7) = 0.5 of the way
    // to brown; 65 is halfway from 60 to 70.
    const struct {
        float slope;
        Color expected;
    } cases[] = {{0, Override},  {7, Override},  {33.5f, Mix(Override, Brown, 0.5f)}, {60, Brown},
                 {65, Mix(Brown, Grey, 0.5f)}, {70, Grey}, {89, Grey}};
    for (const auto& c : cases)
        ExpectColor(c.expected, MeshTerrainColor::SampleColor(Override, ramp, c.slope), std::to_string(c.slope));
}

TEST(TerrainColorRamp, ShortAndEmptyListsAndExactStops)
{
    const std::vector<MeshTerrainColor> one{{Grey, 10.0f, MeshTerrainColor::ColorType::ByHeight}};
    // Values below, on and above the single stop. Alone it decides the plain ramp everywhere, but
    // never displaces the override colour.
    for (float v : {-5.0f, 10.0f, 99.0f}) {
        ExpectColor(Grey, MeshTerrainColor::SampleColor(one, v), "plain, one stop");
        ExpectColor(Override, MeshTerrainColor::SampleColor(Override, one, v), "override, one stop");
        ExpectColor(Override, MeshTerrainColor::SampleColor(Override, std::vector<MeshTerrainColor>{}, v), "override, empty");
        ExpectColor(Color::white(), MeshTerrainColor::SampleColor(std::vector<MeshTerrainColor>{}, v), "plain, empty");
    }
    const std::vector<MeshTerrainColor> four{
        {Sand, 0, {}}, {Grass, 10, {}}, {Brown, 20, {}}, {Grey, 30, {}}};
    // 20 closes one interval and opens the next, and both sides must agree on brown.
    ExpectColor(Brown, MeshTerrainColor::SampleColor(Override, four, 20.0f), "the third stop exactly");
    // Two stops at one value: a step, never a division by zero.
    const std::vector<MeshTerrainColor> twin{{Sand, 5, {}}, {Grass, 5, {}}, {Grey, 9, {}}};
    const Color c = MeshTerrainColor::SampleColor(twin, 7.0f);
    EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b));
    // The two-colour form takes a blend factor, held within 0 to 1: -1 gives the first colour and
    // 2 the second.
    ExpectColor(Color(0, 0, 0, 1), MeshTerrainColor::SampleColor(Color(0, 0, 0, 1), Color::white(), -1.0f), "two colours at -1");
    ExpectColor(Color::white(), MeshTerrainColor::SampleColor(Color(0, 0, 0, 1), Color::white(), 2.0f), "two colours at 2");
}

MeshTerrainPatchGenerator Grid(int side, const std::vector<MeshTerrainColor>& height = MeshTerrainConfig::DefaultColorsByHeight())
{
    // side counts vertices along an edge, not quads. Vertex (x, z) gets index x + side * z, and
    // the level height of 5 falls in the sand range.
    MeshTerrainPatchGenerator g(std::make_shared<Mesh>(), height, MeshTerrainConfig::DefaultColorsBySlope(), 0, 0, side, side);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) g.Vertices.emplace_back(static_cast<float>(x), 5.0f, static_cast<float>(z));
    return g;
}

TEST(TerrainPatchMesh, TrianglesRunClockwiseFromAboveAndUvsMirrorPerQuad)
{
    auto two = Grid(2);
    two.ProcessMeshTerrain(2, 2);
    // Vertices 0 and 1 lie at z = 0, 2 and 3 at z = 1. Reversing this winding would turn the
    // normals checked below downwards.
    EXPECT_EQ(two.Triangles, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
    const std::vector<Vector2> uv2{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(two.Uvs, uv2);
    for (const Vector3& n : two.Normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f) << "the surface faces up";

    auto three = Grid(3);
    three.ProcessMeshTerrain(3, 3);
    ASSERT_EQ(three.Triangles.size(), 24u);
    // A quad takes six indices and a row has two quads here, so offset 12 is the first quad of the
    // second row, with corners 3, 4, 6 and 7.
    EXPECT_EQ(std::vector<std::uint32_t>(three.Triangles.begin() + 12, three.Triangles.begin() + 18),
              (std::vector<std::uint32_t>{3, 6, 4, 4, 6, 7}));
    std::vector<float> u, v;
    for (const Vector2& t : three.Uvs) {
        u.push_back(t.x);
        v.push_back(t.y);
    }
    // u is 0 in even columns and 1 in odd ones, v is 1 in even rows and 0 in odd ones, so
    // neighbouring quads mirror the texture.
    EXPECT_EQ(u, (std::vector<float>{0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(v, (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 1, 1}));

    // 262 vertices a side make 261 * 261 quads of two triangles each, 136242 in all; a single
    // vertex makes no quad.
    EXPECT_EQ(MeshTerrainPatchGenerator::BuildTriangles(262, 262).size() / 3, 136242u);
    EXPECT_TRUE(MeshTerrainPatchGenerator::BuildTriangles(1, 1).empty());
}

TEST(TerrainPatchMesh, ALevelPastSixteenBitsKeepsAllItsTriangles)
{
    auto level = Grid(262);
    level.ProcessMeshTerrain(262, 262);
    // 262 * 262 = 68644 vertices, more than the 65536 a 16-bit index can address.
    EXPECT_EQ(level.TerrainMesh->vertexCount(), 68644u);
    EXPECT_EQ(level.TerrainMesh->indexFormat, IndexFormat::UInt32);
    EXPECT_EQ(level.TerrainMesh->triangles().size(), 136242u * 3);
}

TEST_F(TerrainToolTest, VertexColourTakesHeightThenSlopeThenBrightness)
{
    auto g = Grid(2);
    ExpectColor(Sand, g.GetVertexColor({0, 5, 0}, Vector3::up()), "level sand");
    // A sideways normal means a slope of 90, past the last stop at 70, so the height colour no
    // longer shows.
    ExpectColor(Grey, g.GetVertexColor({0, 5, 0}, {1, 0, 0}), "vertical");

    g.ProcessMeshTerrain(2, 2);
    const auto plain = g.VertexColors;
    g.CalculateVertexColors();
    EXPECT_EQ(g.VertexColors, plain) << "no brightness range: the same colours again";

    g.SetVertexColorLibrary(MeshTerrainConfig::DefaultColorsByHeight(), MeshTerrainConfig::DefaultColorsBySlope(), MinMaxFloat(0, 0));
    g.CalculateVertexColors();
    EXPECT_EQ(g.VertexColors, plain) << "a range of 0 to 0 changes nothing";

    // A fixed seed makes the random brightness the same in each run.
    Random::InitState(7);
    g.SetVertexColorLibrary(MeshTerrainConfig::DefaultColorsByHeight(), MeshTerrainConfig::DefaultColorsBySlope(), MinMaxFloat(-0.01f, 0.01f));
    g.CalculateVertexColors();
    const auto first = g.VertexColors;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The shift read from red must appear in green and blue too, which changes brightness but
        // not hue balance; alpha stays as it was.
        const float d = first[i].r - plain[i].r;
        EXPECT_LE(std::abs(d), 0.01f + 1e-6f);
        EXPECT_NEAR(first[i].g - plain[i].g, d, 1e-6f);
        EXPECT_NEAR(first[i].b - plain[i].b, d, 1e-6f);
        EXPECT_EQ(first[i].a, plain[i].a);
    }
    g.CalculateVertexColors();
    EXPECT_NE(g.VertexColors, first) << "each recolouring draws new brightness";
    EXPECT_EQ(g.TerrainMesh->colors, g.VertexColors);
}

TEST_F(TerrainToolTest, ColouringWithoutRampOrNormalsStaysInBounds)
{
    auto g = Grid(3, {});
    g.Normals.clear();
    g.CalculateVertexColors();
    ASSERT_EQ(g.VertexColors.size(), 9u);
    // Level ground keeps the height colour, and an empty height ramp supplies white for it.
    for (const Color& c : g.VertexColors) ExpectColor(Color::white(), c, "empty height ramp");
    EXPECT_TRUE(Reported("height colour list is empty"));

    // Without normals the vertices count as level: sand at height 5, not the slope's grey.
    auto flat = Grid(3);
    flat.CalculateVertexColors();
    // Index 4 is the middle vertex of the 3 by 3 grid.
    ExpectColor(Sand, flat.VertexColors[4], "no normals");
}

TEST_F(TerrainToolTest, ReadBackDerivesTheResolutionFromTheVertexCount)
{
    // The side is the whole part of the square root: 10 vertices give 3, and the tenth stays in
    // Vertices although it is outside the 3 by 3 grid.
    const struct {
        int vertices;
        int side;
    } cases[] = {{68644, 262}, {10, 3}, {900, 30}};
    for (const auto& c : cases) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices.assign(static_cast<std::size_t>(c.vertices), Vector3());
        MeshTerrainPatchGenerator g(mesh, {}, {}, 0, 0, 0, 0);
        g.LoadVerticesData();
        EXPECT_EQ(g.ResolutionX, c.side) << c.vertices;
        EXPECT_EQ(g.ResolutionZ, c.side) << c.vertices;
        EXPECT_EQ(g.Vertices.size(), static_cast<std::size_t>(c.vertices));
    }
}

TEST_F(TerrainToolTest, FlatGridStopsOneStepShortOfTheFarEdge)
{
    MeshTerrainPatchGenerator g(nullptr, {}, {}, 0, 0, 0, 0);
    // The steps are 10 / 5 = 2 and 20 / 4 = 5, size over vertex count, so the last vertex is at 4
    // * 2 = 8 and 3 * 5 = 15.
    g.GenerateVerticesData(10.0f, 20.0f, 5, 4);
    ASSERT_EQ(g.Vertices.size(), 20u);
    EXPECT_EQ(g.Vertices.back(), Vector3(8.0f, 0.0f, 15.0f));
    EXPECT_TRUE(Reported("Resolution X: 5  Resolution Z: 4  Width: 10  Length: 20"));
}

} // namespace
