/*
 * Runs the game canvas in two ways. One test feeds timed key presses through the frame loop and
 * compares a one-line summary of time scale, open screens and save count at set frames. The other
 * draws the canvas into a hidden window, reads the pixels back and counts bright and lit ones.
 * Both fixtures call HudFixture's set-up first, because it registers the templates that Make
 * loads. The drawing test is skipped unless the environment selects SDL's offscreen driver.
 */
#include "tests/ui/HudTestSupport.h"

#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "save/GameSavingManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace HudTests;

// A game scene as the player meets it: save hub and game canvas, driven by a scripted run
// through the real frame loop at a fixed 1/50 s.
class HudSceneTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
        // Set after the base set-up, which clears the handler. The lambda holds `this`, and the
        // base TearDown clears it again before the fixture is gone.
        SaveHubLink::Handler = [this] { ++saves; };
        Make(Content::HudPaths::GameCanvas);
    }

    std::string State() const
    {
        // Three characters are cut from the number, not rounded: 1.000000 becomes "1.0", but 0.98
        // would read "0.9".
        std::string s = "time scale " + std::to_string(Engine::Time::timeScale()).substr(0, 3) + ", stack [";
        const auto& stack = CanvasUIManager::Instance->screensOpen;
        // A screen that was destroyed but is still listed shows as "<gone>", so a stale entry
        // fails the comparison instead of being dereferenced.
        for (std::size_t i = 0; i < stack.size(); ++i) s += (i ? ", " : "") + (stack[i] ? stack[i]->name : "<gone>");
        return s + "], saves " + std::to_string(saves);
    }

    int saves = 0;
};

// Escape closes the topmost screen first. When focus is lost over the inventory, the first Escape
// removes only the pause screen and time stays stopped; the second empties the stack and time runs
// again.
TEST_F(HudSceneTest, ScriptedRunPausesResumesOpensTheInventoryAndSavesOnFocusLoss)
{
    Script("0.2 key down Escape\n0.24 key up Escape\n"     // pause
           "0.6 key down Escape\n0.64 key up Escape\n"     // resume
           "1.0 key down B\n1.04 key up B\n"               // inventory
           "1.4 focus lost\n"                              // save and pause over it
           "1.8 key down Escape\n1.84 key up Escape\n"
           "2.2 key down Escape\n2.24 key up Escape\n");
    // Frame numbers are script time divided by 0.02 s: frame 20 is 0.4 s, after the first Escape
    // is released at 0.24 and before the next press at 0.6. New script events need the same gap on
    // both sides of a check.
    const std::vector<std::pair<int, std::string>> expected = {
        {20, "time scale 0.0, stack [PauseScreen(Clone)], saves 0"},
        {40, "time scale 1.0, stack [], saves 0"},
        {60, "time scale 1.0, stack [InventoryScreen(Clone)], saves 0"},
        {80, "time scale 0.0, stack [InventoryScreen(Clone), PauseScreen(Clone)], saves 1"},
        {100, "time scale 0.0, stack [InventoryScreen(Clone)], saves 1"},
        {120, "time scale 1.0, stack [], saves 1"},
    };
    int frame = 0;
    for (const auto& [until, state] : expected) {
        // Frames takes a count, not a target, so the step from 40 to 60 runs 20 more frames.
        Frames(until - frame, 0.02f);
        frame = until;
        std::printf("frame %d: %s\n", frame, State().c_str());
        EXPECT_EQ(State(), state) << "at frame " << frame;
    }
}

class HudScreenshotTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // The skip leaves SetUp before a window is opened, yet TearDown still runs, so it must
        // cope with a window that never opened.
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Being a static local, the load is tried once per process, and later set-ups reuse its
        // result.
        static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
        Engine::Window::Settings s;
        s.width = 640;
        s.height = 360;
        s.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(s, error)) << error;
        Engine::RenderSystem::Install();
        Engine::UISystem::Install();
    }
    void TearDown() override
    {
        window.Close();
        HudFixture::TearDown();
        // This fixture's window is 640 by 360, so the screen size is put back for tests that run
        // later in the same process.
        Engine::Screen::Reset(1280, 720);
    }
    Engine::Window window;
};

TEST_F(HudScreenshotTest, HeadUpDisplayDrawsItsControlsAndCrosshair)
{
    Make(Content::HudPaths::GameCanvas);
    Frames(3);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    // The pixel boxes below are written for a 640 by 360 picture and would miss their targets at
    // another size.
    ASSERT_EQ(w, 640);
    const auto path = Engine::FileSystem::DataFolder() / "hud.png";
    EXPECT_TRUE(Engine::ImageConversion::WritePNG(path.string(), rgba, w, h));
    // Kept for a look when asked for; the test's own folder goes with the process.
    if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
        Engine::ImageConversion::WritePNG((std::filesystem::path(keep) / "hud.png").string(), rgba, w, h);
    // Counts near-white pixels, with red, green and blue all above 200. The box is given from the
    // top left, and its right and lower limits are excluded.
    auto bright = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Rows are read as stored from the bottom up, so y is flipped: y 0 of 360 reads
                // row 359. Each pixel takes four bytes, so the top left pixel starts at 359 * 640
                // * 4 = 919040.
                const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                if (rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200) ++n;
            }
        return n;
    };
    // The box is 40 by 40 pixels around the centre (320, 180).
    EXPECT_GT(bright(300, 160, 340, 200), 5) << "the crosshair's ticks around the centre";
    // At most 115199 of the 230400 pixels may be near-white.
    EXPECT_EQ(bright(0, 0, 640, 360) < 640 * 360 / 2, true) << "a head-up display, not a blank screen";
    int lit = 0;
    // A pixel is lit when its three colours add up to more than 30; alpha is left out of the sum.
    for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 30 ? 1 : 0;
    EXPECT_GT(lit, 2000) << "controls are drawn over the cleared screen";
}

} // namespace
