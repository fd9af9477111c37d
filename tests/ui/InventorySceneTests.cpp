/*
 * Plays the inventory through the frame loop: text scripts of timed mouse and key lines stand in
 * for the player, frames run until a script has played out, and the tests then read storage,
 * hotkeys, holster and worn clothes. Pointer targets are read from live transforms, so a screen
 * has to be open before a script for it is built. With SDL's offscreen driver a hidden window
 * opens as well and screenshots are written and checked; without it the same steps run and the
 * pictures are skipped.
 */
#include "InventoryTestSupport.h"

#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "ui/inventory/UIClothingManager.h"
#include "ui/inventory/UIPlayerInfoManager.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace InventoryTests {
namespace {

using ET = Global::Types::EquipTypes::EquipType;

// The real frame loop with scripted mouse lines; a hidden window for the screenshots when the
// offscreen video driver is there.
class InventorySceneTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        Engine::Screen::Reset(1280, 720);
        Engine::Input::SetScreenSize(1280, 720);
        Engine::EventSystem::SetPointerSource(std::make_shared<Engine::InputPointerSource>());
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // The order of these tests matters: SDL is touched only when the offscreen driver was
        // asked for, and the GL library is loaded only once video is up. Both calls return 0 on
        // success.
        if (driver != nullptr && std::string(driver) == "offscreen" && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 &&
            SDL_GL_LoadLibrary(nullptr) == 0) {
            Engine::Window::Settings s;
            s.width = 1280;
            s.height = 720;
            s.hidden = true;
            std::string error;
            // A failed open leaves the flag false, and the test runs on without pictures.
            windowOpen = window.Open(s, error);
        }
        InventoryFixture::SetUp();
        // The size is set again after the base setup, so that the tests get 1280 by 720 whatever
        // that setup leaves behind.
        Engine::Screen::Reset(1280, 720);
        Engine::Input::SetScreenSize(1280, 720);
        if (windowOpen) Engine::RenderSystem::Install();
        Engine::UISystem::Install();
        Frames(2);
    }
    // The script and the pointer source are global state, so they are dropped here rather than
    // left for the next test.
    void TearDown() override
    {
        Engine::ScriptedInput::Stop();
        Engine::EventSystem::SetPointerSource(nullptr);
        if (windowOpen) window.Close();
        windowOpen = false;
        InventoryFixture::TearDown();
        Engine::Screen::Reset(1280, 720);
    }

    // Uses the world position as a mouse position, which holds as long as one canvas unit is one
    // screen pixel.
    static Engine::Vector2 On(const Engine::Transform* t)
    {
        const Engine::Vector3 p = t->position();
        return {p.x, p.y};
    }
    // Times keep two decimals and positions are rounded to whole pixels: 0.04 with (640.4, 359.6)
    // gives "0.04 mouse move 640 360".
    static std::string Move(float time, Engine::Vector2 p)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%.2f mouse move %.0f %.0f\n", static_cast<double>(time),
                      static_cast<double>(p.x), static_cast<double>(p.y));
        return line;
    }
    // Press, a line of moves, release.
    void Drag(Engine::Vector2 from, Engine::Vector2 to)
    {
        // The pointer moves to the start before the button goes down, so the press falls on the
        // thing to be dragged.
        std::string script = Move(0.04f, from) + "0.08 mouse down 0\n";
        // Six equal steps from 0.12 s to 0.32 s, the last exactly on the target: a drag from x 100
        // to 400 passes 150, 200, 250 and so on. The release follows at 0.40 s with the pointer
        // already at rest there.
        for (int i = 1; i <= 6; ++i)
            script += Move(0.08f + 0.04f * static_cast<float>(i), from + (to - from) * (static_cast<float>(i) / 6.0f));
        script += "0.40 mouse up 0\n";
        Script(script);
        // The frames have to outlast the script: 30 of them reach 0.40 s only if each lasts at
        // least about 0.0134 s. A later last line needs more frames.
        Frames(30);
    }
    void Click(Engine::Vector2 at)
    {
        Script(Move(0.04f, at) + "0.08 mouse down 0\n0.12 mouse up 0\n");
        Frames(10);
    }
    void PressKey(const char* key)
    {
        Script(std::string("0.04 key down ") + key + "\n0.08 key up " + key + "\n");
        Frames(10);
    }
    void Screenshot(const char* name)
    {
        // Without a window there is nothing to read, and the test goes on.
        if (!windowOpen) return;
        Frames(2);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        // A failed assertion leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(window.ReadPixels(rgba, w, h));
        EXPECT_TRUE(Engine::ImageConversion::WritePNG((Engine::FileSystem::DataFolder() / name).string(), rgba, w, h));
        if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
            Engine::ImageConversion::WritePNG((std::filesystem::path(keep) / name).string(), rgba, w, h);
        int lit = 0;
        // Four bytes per pixel, alpha ignored. A pixel is lit when red, green and blue add up to
        // more than 60, so (20, 20, 20) is still dark and (21, 20, 20) is lit. At 1280 by 720 the
        // limit of 5000 is about half a percent of the picture, enough to tell a drawn screen from
        // a black one.
        for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60 ? 1 : 0;
        EXPECT_GT(lit, 5000) << name << " shows a screen";
    }

    Engine::Window window;
    // Decides whether the render system is installed, screenshots are taken and the window is
    // closed again.
    bool windowOpen = false;
};

TEST_F(InventorySceneTest, ScriptedPlay_HotkeyCrateTrashAndClothingThroughTheFrameLoop)
{
    auto planks = Put(*inventory, 0, "Plank", 5);
    auto rifle = Put(*inventory, 1, "HuntingRifle");
    auto shirt = Put(*inventory, 2, "FarmerShirt");
    Put(*crate, 0, "Nails", 4);
    // Taken once all four stacks are in place. The total also covers worn clothes and the world,
    // so trashing the nails and putting on the shirt must leave it unchanged, and the rifle must
    // stay in the inventory while it is on a hotkey.
    const Units before = Count();

    PressKey("B");
    InventoryManager* grid = InventoryManager::Instance.Get();
    ASSERT_NE(grid, nullptr) << "B opens the inventory";
    ASSERT_EQ(hub->screensOpen.size(), 1u);
    Frames(2);
    Drag(On(grid->Slot(1)), On(bar->GetHotkey(0)->transform()));
    std::printf("rifle: hotkey 0 %s, holster %s\n", bar->GetHotkey(0)->SlotItem == rifle ? "set" : "empty",
                equipment->HolsteredItem(ET::Primary) == rifle ? "set" : "empty");
    EXPECT_EQ(bar->GetHotkey(0)->SlotItem, rifle);
    EXPECT_EQ(equipment->HolsteredItem(ET::Primary), rifle);
    Screenshot("inventory-screen.png");
    PressKey("B");

    OpenCrate();
    Frames(3);
    InventoryManager* side = InventoryManager::Instance.Get();
    StorageManager* box = StorageManager::Instance.Get();
    ASSERT_TRUE(side && box);
    Drag(On(side->Slot(0)), On(box->Slot(5)));
    std::printf("planks: crate slot 5 holds %d, inventory slot 0 %s\n", At(*crate, 5)->currentAmount,
                At(*inventory, 0)->IsNull() ? "empty" : "filled");
    EXPECT_EQ(At(*crate, 5), planks);
    EXPECT_EQ(planks->currentAmount, 5);
    EXPECT_TRUE(At(*inventory, 0)->IsNull());

    Engine::GameObject* trash = nullptr;
    // Climbs from the grid towards the root until an ancestor has a "Window" child that holds
    // "Trash". A window without one leaves the pointer null, and the climb continues.
    for (Engine::Transform* t = box->transform(); t != nullptr && trash == nullptr; t = t->parent())
        if (Engine::Transform* found = t->Find("Window")) trash = found->Find("Trash") ? found->Find("Trash")->gameObject() : nullptr;
    ASSERT_NE(trash, nullptr);
    Drag(On(box->Slot(0)), On(trash->transform()));
    std::printf("nails: world holds %d\n", WorldUnits()["Nails"]);
    EXPECT_EQ(WorldUnits()["Nails"], 4);
    EXPECT_TRUE(At(*crate, 0)->IsNull());
    Screenshot("container-screen.png");
    // The crate screen is open, so this second interaction closes it before the inventory is
    // opened alone.
    OpenCrate();
    Frames(2);

    PressKey("B");
    UIClothingManager* panel = UIClothingManager::Instance.Get();
    // Looked up again, because the earlier pointer belongs to the screen that was opened first.
    grid = InventoryManager::Instance.Get();
    ASSERT_TRUE(panel && grid);
    Drag(On(grid->Slot(2)), On(panel->Equipment_Body.Get()));
    std::printf("shirt: worn id %d\n", player->GetCharacterInfo().Clothing_Shirt);
    // Worn clothes are kept as catalogue ids, not as items, so the shirt is compared by id.
    EXPECT_EQ(player->GetCharacterInfo().Clothing_Shirt, shirt->itemID);
    EXPECT_TRUE(At(*inventory, 2)->IsNull());
    EXPECT_EQ(Count(), before) << "no drag created or destroyed an item";
}

TEST_F(InventorySceneTest, ScriptedPlay_ThePlayerButtonOpensTheSkillsAndTheTabBesideThemThePage)
{
    PressKey("B");
    ASSERT_NE(InventoryManager::Instance.Get(), nullptr);
    Engine::GameObject* button = Engine::GameObject::Find("PlayerInfo");
    ASSERT_NE(button, nullptr);
    Click(On(button->transform()));
    Engine::GameObject* screen = hub->currPlayerStatsScreen.Get();
    ASSERT_NE(screen, nullptr) << "the player button opens the player-stats screen";
    // The argument lets the search reach inactive objects; the page is still hidden here and would
    // otherwise be missed.
    auto* info = screen->GetComponentInChildren<UIPlayerInfoManager>(true);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->gameObject()->activeInHierarchy()) << "the skills show first";

    Engine::Transform* frame = screen->transform()->Find("Window");
    ASSERT_NE(frame, nullptr);
    Engine::Transform* tab = frame->Find("PlayerInfoTab");
    ASSERT_NE(tab, nullptr);
    Click(On(tab));
    // The parents are checked for null because this line runs before the assertions.
    std::printf("information page: %s, %zu identity rows, %zu cards\n",
                info->gameObject()->activeInHierarchy() ? "shown" : "hidden",
                info->PlayerInfoParent ? info->PlayerInfoParent->childCount() : 0u,
                info->PlayerSicknessParent ? info->PlayerSicknessParent->childCount() : 0u);
    ASSERT_TRUE(info->gameObject()->activeInHierarchy()) << "a click on the tab shows the page";
    EXPECT_EQ(info->PlayerInfoParent->childCount(), 3u);
    EXPECT_FALSE(screen->transform()->Find("Skills")->gameObject()->activeInHierarchy());
    Screenshot("player-info.png");
}

} // namespace
} // namespace InventoryTests
