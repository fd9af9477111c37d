/*
 * Tests how item icons are set up, named, stored and drawn, and how converted terrain switches its
 * detail levels. The setup tests build small objects and look at the transform the generator
 * leaves behind, without a window. The catalogue test reads the icon files kept with the game. The
 * offscreen tests run the icon and terrain tools as a command line would, then load their output
 * and check pixels or visible levels; they need SDL's offscreen driver and are skipped without it.
 */
#include "content/ItemContent.h"
#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"
#include "tools/IconCommands.h"
#include "tools/MeshIconGenerator.h"
#include "tools/TerrainCommands.h"
#include "world/terrain_tool/MeshTerrainAsset.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {

class IconSetupTest : public TestSupport::EngineFixture {
protected:
    // Target with a box renderer of the given size as a child (or on Target itself).
    GameObject* Item(const Vector3& size, bool onTarget = false, const Vector3& offset = {})
    {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({3, 4, 5});
        GameObject* body = onTarget ? target : GameObject::Create("Body");
        if (!onTarget) body->transform()->SetParent(target->transform(), false);
        // With onTarget the body is the target itself, which has no parent, so its local position
        // is its world position and (3, 4, 5) has to be given again; offset is not used then.
        body->transform()->SetLocalPosition(onTarget ? Vector3(3, 4, 5) : offset);
        body->transform()->SetLocalScale(size);
        body->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube));
        body->AddComponent<MeshRenderer>();
        return target;
    }
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // its absolute value is compared.
    static void ExpectRotation(const Quaternion& expected, const Quaternion& actual, const char* what)
    {
        const float dot = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
        EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f) << what;
    }
};

// The sizes pick the turn, and the target starts at (3, 4, 5), so a generator that did not move it
// would fail the centring check. In the last case nothing turns: the body sits at (0.5, 0.2, 0)
// from its parent, so the target has to end at (-0.5, -0.2, 0) for the bounds to centre on the
// origin.
TEST_F(IconSetupTest, TargetsAreCentredAndTurnedByTheirLargestRenderer)
{
    MeshIconGenerator generator;
    const struct {
        const char* what;
        Vector3 size;
        bool onTarget;
        Quaternion expected;
        Vector3 offset;
    } cases[] = {
        {"renderer on the target", {1, 1, 1}, true, Quaternion::Euler(-90, 0, 90), {}},
        {"wide and tall, thin in z", {2, 1, 0.5f}, false, Quaternion::Euler(0, 90, 0), {}},
        {"wider than tall", {2, 0.5f, 3}, false, Quaternion::Euler(0, 0, 90), {}},
        {"a cube off the pivot stays", {1, 1, 1}, false, Quaternion::identity(), {0.5f, 0.2f, 0}},
    };
    for (const auto& c : cases) {
        GameObject* target = Item(c.size, c.onTarget, c.offset);
        generator.SetupRenderer(target);
        ExpectRotation(c.expected, target->transform()->rotation(), c.what);
        auto* renderer = target->GetComponentInChildren<MeshRenderer>();
        EXPECT_NEAR(renderer->bounds().center.magnitude(), 0.0f, 1e-4f) << c.what << ": centred before turning";
    }

    // A renderer deeper down counts only as a later level of a level-of-detail group.
    GameObject* deep = GameObject::Create("Deep");
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(deep->transform(), false);
    // The cube is a grandchild of Deep and the only child of Holder, so its sibling index is 0 and
    // no group stands above it yet.
    GameObject* body = Primitives::CreatePrimitive(PrimitiveType::Cube, "Body");
    body->transform()->SetParent(holder->transform(), false);
    body->transform()->SetLocalPosition({2, 0, 0});
    generator.SetupRenderer(deep);
    EXPECT_EQ(deep->transform()->position(), Vector3::zero()) << "no qualifying renderer: left where it is";
    holder->AddComponent<LODGroup>();
    GameObject* first = GameObject::Create("Level0");
    first->transform()->SetParent(holder->transform(), false);
    // Moves the cube from sibling index 0 to 1. Together with the new group on Holder this makes
    // it a later level, and nothing else about the cube changes between the two calls.
    first->transform()->SetAsFirstSibling();
    generator.SetupRenderer(deep);
    EXPECT_NE(deep->transform()->position(), Vector3::zero()) << "sibling index 1 under a group qualifies";

    // Without a renderer there are no bounds to centre, so the object must keep its place.
    GameObject* empty = GameObject::Create("Empty");
    empty->transform()->SetPosition({1, 2, 3});
    generator.SetupRenderer(empty);
    EXPECT_EQ(empty->transform()->position(), Vector3(1, 2, 3));
}

// First the name check alone, then a capture with a bad name, which must fail before a file
// appears. Letters, digits, underscore, space and hyphen pass; path separators, an empty name and
// bytes outside ASCII do not.
TEST_F(IconSetupTest, IconNamesCannotLeaveTheFolder)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"Axe", true}, {"Pistol_10mm", true}, {"Wall Door-2", true}, {"../Axe", false},
                 {"a/b", false}, {"C:\\x", false}, {"", false}, {"Caf\xC3\xA9", false}};
    for (const auto& c : cases) EXPECT_EQ(MeshIconGenerator::IsSafeIconName(c.name), c.safe) << c.name;

    GameObject* rig = GameObject::Create("Rig");
    auto* generator = rig->AddComponent<MeshIconGenerator>();
    // The icon folder lies one level below the data folder, so "../escaped" would resolve to
    // escaped.png in the data folder, the very path checked below.
    generator->DataFolder = FileSystem::DataFolder() / "icon-names";
    GameObject* evil = Item({1, 1, 1});
    evil->name = "../escaped";
    EXPECT_FALSE(generator->CaptureImage(evil));
    EXPECT_TRUE(LogContains("Failed saving icon for ../escaped"));
    EXPECT_FALSE(std::filesystem::exists(FileSystem::DataFolder() / "escaped.png"));
    // A refused name counts as a failed icon, so a batch can report it.
    EXPECT_EQ(generator->failedCount(), 1);
}

// Runs without the engine fixture, on the real catalogue and icon files. An item added to the
// catalogue without a 256 by 256 icon with a transparent first corner fails here under its name.
TEST(CommittedIcons, EveryCatalogueItemHasASquareIconTheGameLoads)
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    ASSERT_FALSE(catalogue.items.empty());
    std::uintmax_t bytes = 0;
    for (const auto& item : catalogue.items) {
        const auto file = Content::ItemIconFile(item->itemName);
        ASSERT_TRUE(std::filesystem::exists(file)) << item->itemName;
        bytes += std::filesystem::file_size(file);
        const auto data = *FileSystem::ReadAllBytes(file);
        Texture2D texture;
        ASSERT_TRUE(texture.LoadImage(data)) << item->itemName;
        EXPECT_EQ(texture.width(), 256) << item->itemName;
        EXPECT_EQ(texture.height(), 256) << item->itemName;
        EXPECT_EQ(texture.GetPixel32(0, 0).a, 0) << item->itemName << ": transparent corner";
    }
    // The limit is 1,048,576 bytes for the whole set together, not for one icon.
    EXPECT_LT(bytes, 1024u * 1024u) << "the committed set stays small";

    Content::RegisterItemContent();
    const auto sprite = Resources::Load<Sprite>("ItemIcons/Axe");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "Axe");
    EXPECT_EQ(sprite->texture->width(), 256) << "the drawn icon, not the swatch";
    // Registered resources outlast the test, and no fixture clears them here, so both groups are
    // taken out again for the tests that follow.
    for (const auto& path : Resources::PathsIn("ItemPrefab")) Resources::Unregister(path);
    for (const auto& path : Resources::PathsIn("ItemIcons")) Resources::Unregister(path);
}

// Rendering through SDL's offscreen driver with the software GL.
class OffscreenRenderTest : public TestSupport::EngineFixture {
protected:
    // A skip or a failed assertion returns from here at once and the test body does not run, so
    // the tests can rely on an open window and an installed render system.
    void SetUp() override
    {
        EngineFixture::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A static is set once per process, so later tests of this fixture reuse the first result
        // and do not load the library again.
        static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
        Window::Settings s;
        s.width = 320;
        s.height = 240;
        s.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(s, error)) << error;
        RenderSystem::Install();
        folder = FileSystem::DataFolder() / "offscreen-render-test";
        // Files of an earlier test must not satisfy the checks that a tool wrote its output.
        std::filesystem::remove_all(folder);
    }
    // The window closes before the engine fixture is torn down. Render settings and screen size
    // are shared by the process, so they are put back: the window was 320 by 240, and the next
    // test starts from 1280 by 720.
    void TearDown() override
    {
        window.Close();
        EngineFixture::TearDown();
        RenderSettings::Reset();
        Screen::Reset(1280, 720);
        std::filesystem::remove_all(folder);
    }
    Window window;
    std::filesystem::path folder;
};

// Draws three items through the icon command at 64 by 64 and reads the files back. Zero alpha in
// the four corners shows the background was left out, and full alpha in the middle shows that the
// item was drawn.
TEST_F(OffscreenRenderTest, IconsHaveTransparentCornersAndAnOpaqueItem)
{
    const char* items[] = {"Axe", "Bandage", "Wall_Wood"};
    // Takes the command's normal output; a tmpfile is deleted when closed, while errors still
    // reach stderr.
    std::FILE* out = std::tmpfile();
    const int code = Tools::RenderIcons({"--out", folder.string(), "--size", "64", "--only", items[0], items[1], items[2]},
                                        out, stderr);
    std::fclose(out);
    ASSERT_EQ(code, 0);
    // A contact sheet of the three, side by side, for a person to look at.
    std::vector<std::uint8_t> sheet(64 * 3 * 64 * 4, 0);
    for (int i = 0; i < 3; ++i) {
        const auto file = folder / (std::string(items[i]) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_TRUE(LogContains(std::string("Saved icon for ") + items[i]));
        Texture2D icon;
        ASSERT_TRUE(icon.LoadImage(*FileSystem::ReadAllBytes(file)));
        ASSERT_EQ(icon.width(), 64);
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            EXPECT_EQ(icon.GetPixel32(x, y).a, 0) << items[i] << " corner " << x << "," << y;
        EXPECT_EQ(icon.GetPixel32(32, 32).a, 255) << items[i] << " centre";
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Sheet row y takes icon row 63 - y, which turns the rows over for the picture
                // file.
                const Color32 c = icon.GetPixel32(x, 63 - y);
                // The sheet is 3 * 64 = 192 pixels wide with 4 bytes each. For icon 1 at x 5, y 2
                // that is (2 * 192 + 69) * 4 = 1812.
                const std::size_t at = (static_cast<std::size_t>(y) * 192 + static_cast<std::size_t>(i * 64 + x)) * 4;
                sheet[at] = c.r, sheet[at + 1] = c.g, sheet[at + 2] = c.b, sheet[at + 3] = c.a;
            }
    }
    // Written beside the test's folder and not into it, since TearDown deletes that folder.
    EXPECT_TRUE(ImageConversion::WritePNG((FileSystem::DataFolder() / "icon-contact-sheet.png").string(), sheet, 192, 64));
}

// Follows terrain from raw heights through the convert command and the loader to the renderer,
// then moves a camera away from one patch and notes which level is drawn at each distance.
TEST_F(OffscreenRenderTest, ConvertedTerrainShowsCoarserLevelsAsTheCameraRecedes)
{
    std::vector<std::uint8_t> heights(65 * 65 * sizeof(float));
    std::vector<float> h(65 * 65);
    // Rolling hills between 2 and 14, since the sine and cosine product stays within -1 and 1.
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) h[static_cast<std::size_t>(z * 65 + x)] = 8.0f + 6.0f * std::sin(x / 7.0f) * std::cos(z / 9.0f);
    std::memcpy(heights.data(), h.data(), heights.size());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(FileSystem::WriteAllBytesAtomic(folder / "hills.raw", heights));
    const auto file = folder / "hills.qvterrain";
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(Tools::ConvertTerrain({"--heightmap", (folder / "hills.raw").string(), "--patches", "2", "--patch-quads",
                                     "27", "--out", file.string()},
                                    out, stderr),
              0);
    std::fclose(out);
    RenderSystem::Install();

    // Loaded away from the origin so that the check on centre.x can tell whether the position was
    // applied.
    GameObject* root = MeshTerrainAsset::Load(file, {200, 0, 100});
    ASSERT_NE(root, nullptr);
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->tag = "MainCamera";
    Transform* patch = root->transform()->GetChild(0);
    const auto* group = patch->gameObject()->GetComponent<LODGroup>();
    ASSERT_NE(group, nullptr);
    const Vector3 centre = patch->TransformPoint(group->localReferencePoint);
    EXPECT_GT(centre.x, 200.0f) << "the terrain stands where it was loaded";
    // The patch's children are its levels in order, so the child index is the level. -1 means none
    // is drawn; a second visible child finds shown already set and fails the check.
    auto visibleLevel = [&] {
        int shown = -1;
        for (std::size_t l = 0; l < patch->childCount(); ++l)
            if (patch->GetChild(l)->gameObject()->GetComponent<MeshRenderer>()->isVisible()) {
                EXPECT_EQ(shown, -1) << "one level at a time";
                shown = static_cast<int>(l);
            }
        return shown;
    };
    std::vector<int> seen;
    // A 32 m patch fills a third of a 60-degree view at 83 m, a quarter at 111 m, a fifth at 139 m.
    for (float distance : {50.0f, 95.0f, 125.0f, 400.0f}) {
        // The direction (0, 0.6, -0.8) has length 1, as 0.36 + 0.64 = 1, so the camera stands
        // exactly distance away, above the patch and to one side.
        cameraObject->transform()->SetPosition(centre + Vector3(0, 0.6f, -0.8f) * distance);
        cameraObject->transform()->LookAt(centre);
        // Visibility is settled while a frame is drawn, so one must pass after each move before
        // the level is read.
        Frames(1);
        seen.push_back(visibleLevel());
    }
    // 50 lies inside 83 and shows level 0, 95 lies between 83 and 111 and shows level 1, 125 lies
    // between 111 and 139 and shows level 2, and 400 is past the last limit, so nothing is drawn.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1})) << "levels by distance";
    (void)camera;
}

} // namespace
