// The test ground's car, camp and plot drawn offscreen: a smoking car, a black wreck, the
// crafting-table screen with its material lines, the cooking screen and a row of seedlings.
// QUORVALE_SCREENSHOT_DIR keeps the pictures.
#include "ui/InventoryTestSupport.h"

#include "core/data/CraftingTableDatabase.h"
#include "core/data/FarmingDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "support/TestGround.h"
#include "ui/canvas/CanvasUIManager.h"
#include "content/Content.h"
#include "content/CraftingContent.h"
#include "world/crafting/CraftingTableManager.h"
#include "world/farming/PlantDescription.h"
#include "world/vehicles/CarControlListener.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Runs the inventory fixture with a hidden window, so that real pixels can be read back after the
// frames. Each test sets up its scene, takes a picture with Shot and judges it by its number of
// colours, in most cases also by counting pixels of an expected colour.
class CampScreenshotTest : public InventoryTests::InventoryFixture {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // The test body does not run after a skip, but TearDown still does.
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Static, so the library is loaded once per process, and a failed load is remembered and
        // fails the later tests here too. Null asks SDL for the default library.
        static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
        Engine::Window::Settings settings;
        // The same size is given to Screen::Reset below, and the pixel rectangles in the tests are
        // written for it.
        settings.width = 1280;
        settings.height = 720;
        settings.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(settings, error)) << error;
        // Tells TearDown whether there is a window to close, since it also runs when SetUp stopped
        // earlier.
        windowOpen = true;
        InventoryFixture::SetUp();
        // The map scene and the camp's screens on top of the head-up display's parts.
        Content::RegisterAll();
        Engine::Screen::Reset(1280, 720);
        Engine::RenderSystem::Install();
        Engine::UISystem::Install();
        Engine::SceneManager::LoadScene(TestSupport::TestGroundScene(), Engine::LoadSceneMode::Additive);
        Frames(3);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
        sun->AddComponent<Engine::Light>()->type = Engine::LightType::Directional;
        GameObject* eye = GameObject::Create("ShotCamera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Engine::Camera>();
    }
    void TearDown() override
    {
        if (windowOpen) window.Close();
        InventoryFixture::TearDown();
        Engine::Screen::Reset(1280, 720);
    }

    void Look(const Vector3& from, const Vector3& at)
    {
        camera->transform()->SetPosition(from);
        camera->transform()->LookAt(at);
    }
    void HideHud()
    {
        if (canvas) canvas->SetActive(false);
    }
    static CarControlListener* MapCar()
    {
        // The name carries the suffix of an instantiated copy. The result is null when the object
        // or its car component is absent, so callers assert on it first.
        GameObject* go = GameObject::Find("JeepBlue(Clone)");
        return go ? go->GetComponent<CarControlListener>() : nullptr;
    }

    // The frame as a PNG; answers the number of distinct colours (coarsely binned) it holds.
    int Shot(const std::string& name)
    {
        // Changes made just before the call need to be drawn before the pixels are read.
        Frames(2);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window.ReadPixels(rgba, w, h));
        EXPECT_TRUE(Engine::ImageConversion::WritePNG((Engine::FileSystem::DataFolder() / name).string(), rgba, w, h));
        if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
            Engine::ImageConversion::WritePNG((std::filesystem::path(keep) / name).string(), rgba, w, h);
        std::set<int> colours;
        // Keeps the upper four bits of red, green and blue and packs them into one number, so
        // (200, 100, 50) becomes 12, 6, 3 and then 3171. Small differences in shade fall together,
        // and a blank picture gives a single colour.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            colours.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
        return static_cast<int>(colours.size());
    }
    // Pixels close to a colour within a screen rectangle (from the bottom left).
    int Count(const char*, int x0, int y0, int x1, int y1, bool (*test)(const std::uint8_t*))
    {
        // Reads the window as it stands and not the saved picture, so a count belongs directly
        // after its Shot, before another frame is drawn.
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        // A failed read counts nothing, which fails the callers' checks for a minimum.
        if (!window.ReadPixels(rgba, w, h)) return 0;
        int n = 0;
        // The right and upper limits are exclusive and are cut to the picture; the lower ones are
        // used as given and must not be negative.
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) n += test(&rgba[(static_cast<std::size_t>(y) * w + x) * 4]) ? 1 : 0;
        return n;
    }

    Engine::Window window;
    bool windowOpen = false;
    Engine::Camera* camera = nullptr;
};

TEST_F(CampScreenshotTest, SmokingCarAndBlackWreck)
{
    HideHud();
    CarControlListener* car = MapCar();
    ASSERT_NE(car, nullptr);
    const Vector3 at = car->transform()->position();
    Look(at + Vector3(-7.0f, 2.0f, -1.0f), car->smokePosition ? car->smokePosition->position() + Vector3(0.0f, 0.8f, 0.0f) : at);
    // One point under a fifth of full health, where the smoke begins. The field is written
    // directly, so the state has to be refreshed by the call below.
    car->carHealth = car->max_CarHealth / 5 - 1;
    car->SetCarHealthState();
    // Gives the smoke three seconds to build up, at fifty frames a second.
    Frames(150);
    ASSERT_GT(car->smokePosition->childCount(), 0u);
    EXPECT_GT(Shot("smoking-car.png"), 8);

    car->Destroyed(true);
    // The wreck comes some time after the call above, so 560 frames, a little over 11 seconds,
    // carry the car past it.
    for (int i = 0; i < 11 * 50 + 10; ++i) Frames(1);
    ASSERT_TRUE(car->isDestroyed);
    EXPECT_GT(Shot("car-wreck.png"), 8);
    // The body's paint went black: dark pixels fill the middle of the view.
    const int dark = Count("car-wreck.png", 560, 260, 720, 420, [](const std::uint8_t* p) { return p[0] + p[1] + p[2] < 60; });
    // The rectangle holds 160 * 160 = 25600 pixels, so about a twelfth of them must be dark.
    EXPECT_GT(dark, 2000) << "a black wreck";
}

TEST_F(CampScreenshotTest, CraftingTableScreenShowsGreenAndRedMaterialLines)
{
    CraftingTableDatabase* crafting = CraftingTableDatabase::Instance.Get();
    ASSERT_NE(crafting, nullptr);
    const ItemCraft* picked = nullptr;
    // Takes the first recipe with at least two materials, because one line has to be met and
    // another one not. The stock put in below is exactly the required amount, which must already
    // count as enough.
    for (const ItemCraft& recipe : crafting->itemCraft)
        if (recipe.RequiredNames.size() >= 2 && !picked) picked = &recipe;
    ASSERT_NE(picked, nullptr);
    // Enough of the first material, none of the second.
    Put(*inventory, 0, picked->RequiredNames[0], picked->RequiredAmount[0]);
    crafting->CraftingScreenPrefab = Engine::Resources::Load<GameObject>(Content::CraftingTableScreenPath);
    crafting->OpenCraftingTable();
    Frames(3);
    CraftingTableManager* screen = CraftingTableManager::Instance.Get();
    ASSERT_NE(screen, nullptr);
    screen->SelectItem(*picked);
    EXPECT_GT(Shot("crafting-table.png"), 8);
    // Captures nothing, as Count takes a plain function pointer.
    auto green = [](const std::uint8_t* p) { return p[1] > 100 && p[0] < 80 && p[2] < 80; };
    auto red = [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 70 && p[2] < 70; };
    // Only the right half of the screen is searched, so colours on the left cannot satisfy the
    // check.
    EXPECT_GT(Count("crafting-table.png", 640, 0, 1280, 720, green), 20) << "a green line";
    EXPECT_GT(Count("crafting-table.png", 640, 0, 1280, 720, red), 20) << "a red line";
}

TEST_F(CampScreenshotTest, CookingScreenShowsTheFoodsToCook)
{
    Put(*inventory, 0, "Chicken_Raw", 2);
    Put(*inventory, 1, "Chicken_Raw", 1);
    const auto* templ = Engine::Resources::Load<GameObject>(Content::CookingScreenPath);
    ASSERT_NE(templ, nullptr);
    Engine::Instantiate(templ, hub->SceneCanvas.Get(), false);
    Frames(3);
    EXPECT_GT(Shot("cooking-screen.png"), 8);
}

TEST_F(CampScreenshotTest, RowOfSeedlingsOnTheFarmPlot)
{
    HideHud();
    const FarmingDatabase* kinds = FarmingDatabase::Instance.Get();
    ASSERT_NE(kinds, nullptr);
    const GameObject* plot = GameObject::Find("FarmPlot");
    ASSERT_NE(plot, nullptr);
    const Vector3 centre = plot->transform()->position();
    // Sets five plants one unit apart, from -2 to 2 along x around the plot's centre, and just
    // above its surface.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(PlantDescription::PlantStage(kinds->GetPlant_ByName("Carrot"), PlantDescription::SeedStage,
                                               centre + Vector3(-2.0f + static_cast<float>(i), 0.02f, 0.0f),
                                               Engine::Quaternion::identity()),
                  nullptr);
    Look(centre + Vector3(0.0f, 2.0f, -4.0f), centre);
    EXPECT_GT(Shot("seedlings.png"), 8);
    // Compares the channels with each other instead of with fixed levels, so shaded leaves count
    // too: (60, 100, 50) passes, while a grey of any brightness fails.
    auto plantGreen = [](const std::uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; };
    EXPECT_GT(Count("seedlings.png", 0, 0, 1280, 720, plantGreen), 2000) << "the seedlings show";
}

} // namespace
