/*
 * Runs the terrain conversion and retouch commands on real files in a scratch folder and checks
 * what they write, what they refuse and what they say. Images and raw float grids go in, the
 * converter turns them into a terrain file, and that file is read back both as data and as a tree
 * of game objects. The fixture holds the folder and two temporary streams that take the commands'
 * normal and error output. Tests judge a run by its exit code, the text in those streams and the
 * engine reports gathered by the base fixture.
 */
#include "TerrainToolFixture.h"

#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tools/TerrainCommands.h"
#include "world/terrain_tool/MeshTerrainAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace Engine;
using TerrainTestSupport::GreyPng;
using TerrainTestSupport::TerrainToolTest;

namespace {

// gtest builds a new fixture object for each test, so every test begins with an empty folder and
// fresh streams and sees no text or files from another.
class TerrainFileTest : public TerrainToolTest {
protected:
    void SetUp() override
    {
        // The engine comes up first. The folder is wiped before it is created, so files left by a
        // run that stopped before TearDown cannot affect this one.
        TerrainToolTest::SetUp();
        folder = FileSystem::DataFolder() / "terrain-file-test";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        err = std::tmpfile();
        out = std::tmpfile();
    }
    void TearDown() override
    {
        // These are the streams the members hold now, which need not be the ones SetUp opened,
        // since a test may swap err for a new file.
        std::fclose(err);
        std::fclose(out);
        std::filesystem::remove_all(folder);
        TerrainToolTest::TearDown();
    }
    // Returns everything written to the stream so far. The flush and rewind make buffered text
    // readable from the start, and reading to the end leaves the position there, so a later
    // command adds its text behind the old and the next call returns both.
    static std::string Contents(std::FILE* f)
    {
        std::fflush(f);
        std::rewind(f);
        std::string s;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
        return s;
    }
    // Puts bytes into the test folder and returns the full path. gtest's ASSERT macros need a void
    // function, so a failed write is recorded with EXPECT and the test goes on.
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = folder / name;
        EXPECT_TRUE(FileSystem::WriteAllBytesAtomic(path, bytes));
        return path;
    }
    // A 65 x 65 grey heightmap: rolling hills and a steep ridge.
    std::filesystem::path Heightmap65()
    {
        std::vector<std::uint16_t> samples;
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                // The hills stay between 0.25 and 0.75, and columns 46 to 64 get 0.3 more, so a
                // crest there can come close to 1.05. The clamp is needed because converting a
                // double beyond 65535 to 16 bits is undefined.
                const double v = 0.5 + 0.25 * std::sin(x / 8.0) * std::cos(y / 10.0) + (x > 45 ? 0.3 : 0.0);
                samples.push_back(static_cast<std::uint16_t>(std::clamp(v, 0.0, 1.0) * 65535));
            }
        return Write("hills.png", GreyPng(65, 65, 16, samples));
    }
    // Returns the converter's exit code, 0 on success and 2 for input it refuses, with its text
    // going to the fixture's streams.
    int Convert(std::vector<std::string> args) { return Tools::ConvertTerrain(args, out, err); }

    std::filesystem::path folder;
    std::FILE* err = nullptr;
    std::FILE* out = nullptr;
};

TEST_F(TerrainFileTest, SixteenBitHeightmapsKeepTheirLowBits)
{
    // 1 and 2 of 65535 are the same 8-bit value; a heightfield must tell them apart.
    const auto png = GreyPng(2, 2, 16, {0, 1, 2, 65535});
    ImageConversion::GreyImage image;
    ASSERT_TRUE(ImageConversion::DecodeGrey(png, image));
    EXPECT_EQ(image.bitDepth, 16);
    // Cut down to 8 bits, both samples would be 0 and this would fail.
    EXPECT_LT(image.values[1], image.values[2]);
    EXPECT_FLOAT_EQ(image.values[3], 1.0f);

    std::string why;
    // With a full height of 65535 each height equals its raw sample, so one list of whole numbers
    // checks both precision and row order.
    const auto field = Tools::ReadHeightfield(Write("tiny16.png", png), 65535.0f, why);
    ASSERT_TRUE(field) << why;
    EXPECT_EQ(field->resolution, 2);
    // The image's top row is the far edge (z = 1).
    EXPECT_EQ(field->heights, (std::vector<float>{2, 65535, 0, 1}));

    // With the rows swapped the samples lie as 102, 255, 0, 51. Scaled to a height of 10, index 1
    // gives 255 / 255 * 10 = 10 and index 3 gives 51 / 255 * 10 = 2.
    const auto eight = Tools::ReadHeightfield(Write("tiny8.png", GreyPng(2, 2, 8, {0, 51, 102, 255})), 10.0f, why);
    ASSERT_TRUE(eight) << why;
    EXPECT_FLOAT_EQ(eight->heights[1], 10.0f);
    EXPECT_FLOAT_EQ(eight->heights[3], 2.0f);
}

TEST_F(TerrainFileTest, ConvertedFileReadsBackAsTheSameMeshes)
{
    const auto target = folder / "hills.qvterrain";
    ASSERT_EQ(Convert({"--heightmap", Heightmap65().string(), "--height", "30", "--patches", "2", "--patch-quads", "27",
                       "--out", target.string()}),
              0)
        << Contents(err);
    const std::string table = Contents(out);
    EXPECT_NE(table.find("Terrain (1, 1)     Terrain_LOD_2"), std::string::npos) << table;
    // The totals fit levels of 27, 9 and 3 quads a side: 784 + 100 + 16 = 900 vertices and 1458 +
    // 162 + 18 = 1638 triangles per patch, times four patches.
    EXPECT_NE(table.find("4 patches, 3 levels, 3600 vertices, 6552 triangles"), std::string::npos) << table;

    std::string why;
    const auto data = MeshTerrainAsset::Read(target, &why);
    ASSERT_TRUE(data) << why;
    // The root is placed away from the origin, so the round trip below also shows that moving the
    // tree leaves the encoded bytes alone.
    GameObject* root = MeshTerrainAsset::Instantiate(*data, {100, 5, -40});
    EXPECT_EQ(root->transform()->position(), Vector3(100, 5, -40));
    const auto again = MeshTerrainAsset::FromTree(root);
    ASSERT_TRUE(again);
    EXPECT_EQ(MeshTerrainAsset::Encode(*again), MeshTerrainAsset::Encode(*data)) << "a round trip changes nothing";

    Transform* patch = root->transform()->GetChild(3);
    EXPECT_EQ(patch->gameObject()->name, "Terrain (1, 1)");
    const auto* group = patch->gameObject()->GetComponent<LODGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetLODs()[2].screenRelativeTransitionHeight, 0.2f);
    const auto* level = patch->GetChild(0)->gameObject();
    EXPECT_EQ(level->name, "Terrain_LOD_0");
    const Mesh& mesh = *level->GetComponent<MeshFilter>()->sharedMesh();
    // A row of 27 quads has 28 vertices, and the colours must match the vertices one for one.
    EXPECT_EQ(mesh.vertexCount(), 28u * 28u);
    EXPECT_EQ(mesh.colors.size(), mesh.vertexCount());
    EXPECT_EQ(level->GetComponent<MeshRenderer>()->sharedMaterial()->name, "TerrainVertexColor");
    // The far edge climbs the ridge: more than 30 % of 30 m above the near, low corner.
    EXPECT_GT(mesh.vertices.back().y, mesh.vertices.front().y + 9.0f);

    // Retouching reruns the colours and stitching on the file it reads.
    ASSERT_EQ(Tools::RetouchTerrain({target.string(), "--recolor", "--stitch"}, out, err), 0) << Contents(err);
    // Retouching writes back to the path it read, so the file is loaded again and compared with
    // data, which still holds the state from before.
    const auto retouched = MeshTerrainAsset::Read(target, &why);
    ASSERT_TRUE(retouched) << why;
    EXPECT_EQ(retouched->patches[0].levels[0].vertices, data->patches[0].levels[0].vertices);
    EXPECT_NE(retouched->patches[0].levels[0].colors, data->patches[0].levels[0].colors);
}

TEST_F(TerrainFileTest, DamagedFilesAreRefusedWholeNamingTheFile)
{
    const auto target = folder / "good.qvterrain";
    ASSERT_EQ(Convert({"--flat", "16,16", "--patches", "1", "--patch-quads", "9", "--out", target.string()}), 0)
        << Contents(err);
    const auto good = *FileSystem::ReadAllBytes(target);
    // Returns a copy of the good bytes with one 32-bit value overwritten, in the machine's own
    // byte order. The original stays as it is, so damage from one case never reaches the next. The
    // version sits at offset 8 and the level count at 16.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        auto b = good;
        std::memcpy(b.data() + at, &value, sizeof value);
        return b;
    };
    // The file ends in mesh indices, so the last four bytes are one index. A patch of 9 quads a
    // side has at most 10 x 10 vertices in a level, far below the 1000000 written here.
    auto lastIndexAt = good.size() - 4;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"empty", {}, "not a terrain file"},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), "ends inside"},
        {"foreign", std::vector<std::uint8_t>(good.size(), 0x42), "not a terrain file"},
        {"version", patched(8, 99), "version 99"},
        {"levels", patched(16, 7), "1 patches of 7 levels"},
        {"index", patched(lastIndexAt, 1000000), "index past"},
        {"trailing", [&] { auto b = good; b.push_back(0); return b; }(), "goes on past"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Write(std::string(c.name) + ".qvterrain", c.bytes);
        // Without this, a report from an earlier case would stay in the list while the next one is
        // checked.
        reports.clear();
        const std::size_t before = GameObject::FindGameObjectsWithTag("Untagged").size();
        std::string why;
        EXPECT_EQ(MeshTerrainAsset::Load(path, Vector3::zero(), &why), nullptr);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_NE(why.find(path.string()), std::string::npos) << why;
        EXPECT_TRUE(Reported(path.string()));
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), before) << "no partial terrain";
    }
    // The undamaged file has to load, or the refusals above could have a cause other than the
    // damage.
    EXPECT_NE(MeshTerrainAsset::Load(target, Vector3::zero()), nullptr);
}

TEST_F(TerrainFileTest, BadInputExitsTwoAndWritesNothing)
{
    const auto target = folder / "never.qvterrain";
    const auto nonSquare = Write("wide.png", GreyPng(4, 2, 8, std::vector<std::uint16_t>(8, 10)));
    const auto tiny = Write("tiny.png", GreyPng(1, 1, 8, {10}));
    // A raw heightmap is plain floats, and 16 of them make a 4 x 4 grid. Byte 20 starts the sixth
    // float (20 / 4 = 5), so exactly one sample is not finite. The 15 floats of the ragged file
    // fill no square.
    std::vector<std::uint8_t> nanBytes(16 * sizeof(float), 0);
    const float nan = std::nanf("");
    std::memcpy(nanBytes.data() + 20, &nan, sizeof nan);
    const auto notFinite = Write("nan.raw", nanBytes);
    const auto ragged = Write("ragged.raw", std::vector<std::uint8_t>(15 * sizeof(float), 0));
    const auto notImage = Write("text.png", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'});
    const auto hills = Heightmap65().string();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--heightmap", (folder / "missing.png").string()}, "missing.png"},
        {{"--heightmap", notImage.string()}, "not a readable image"},
        {{"--heightmap", nonSquare.string()}, "must be square"},
        {{"--heightmap", tiny.string()}, "at least 2 x 2"},
        {{"--heightmap", notFinite.string()}, "not a finite number"},
        {{"--heightmap", ragged.string()}, "not a square grid"},
        {{"--heightmap", hills, "--size", "0,10"}, "sizes above 0"},
        {{"--heightmap", hills, "--height", "-3"}, "above 0"},
        {{"--flat", "-1,5"}, "sizes above 0"},
        {{"--heightmap", hills, "--wobble"}, "unknown argument '--wobble'"},
        {{"--heightmap", hills, "--patches", "zero"}, "--patches"},
        {{}, "--heightmap FILE or --flat"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // Even the case with no other arguments gets an output path, so a missing --out is never
        // the reason for the refusal.
        args.insert(args.end(), {"--out", target.string()});
        // Contents returns the stream from its start, so with a shared stream an earlier message
        // could satisfy a later check.
        std::fclose(err);
        err = std::tmpfile();
        EXPECT_EQ(Convert(args), 2) << c.message;
        EXPECT_NE(Contents(err).find(c.message), std::string::npos) << Contents(err);
        EXPECT_FALSE(std::filesystem::exists(target)) << c.message;
    }
    EXPECT_EQ(Tools::RetouchTerrain({(folder / "missing.qvterrain").string(), "--stitch"}, out, err), 2);
    EXPECT_EQ(Tools::RetouchTerrain({hills, "--normals"}, out, err), 2) << "a heightmap is no terrain file";
}

} // namespace
