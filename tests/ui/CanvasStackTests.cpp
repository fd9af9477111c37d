/*
 * Plays short scripts of key presses, focus changes and direct calls against the game canvas and
 * checks the hub's state after each one. A step in a table row performs one act, and the time
 * scale, the names of the open screens, the cursor lock and the sounds played since the step
 * before are then compared. Steps build on each other, so a row only makes sense after the rows
 * above it. The single tests at the end cover what the table can't express: the moment of the
 * save, the cursor with PC mode off, and the inventory opened on top of the pause screen.
 */
#include "tests/ui/HudTestSupport.h"

#include "save/GameSavingManager.h"
#include "ui/canvas/CanvasUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HudTests;
using Engine::CursorLockMode;

// Escape, B and the two focus acts travel through the input queue, while the rest call the hub or
// press the button directly.
enum class Act { Escape, B, FocusLost, FocusGained, AddNoScreen, PauseTrue, PauseFalse, PauseToggle, ResumeButton };

// One act and the full state expected after it. The sounds are those of this step alone, in
// playing order, so an empty list demands silence.
struct Step {
    Act act;
    float timeScale;
    std::vector<std::string> stack;   // screen names, oldest first
    CursorLockMode cursor;
    std::vector<std::string> sounds;
};

// The name becomes part of the test name, so it must be unique and made of letters and digits
// only.
struct StackCase {
    const char* name;
    CursorLockMode startCursor;
    std::vector<Step> steps;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const StackCase& c) { return os << c.name; }

const char* kPause = "PauseScreen(Clone)";
const char* kInventory = "InventoryScreen(Clone)";

class CanvasStackTest : public HudFixture, public ::testing::WithParamInterface<StackCase> {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The flag is static and one test below turns it off, so it is set again for each test.
        CanvasUIManager::ControlsPcMode = true;
        Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
        // Notes the time scale and stack size at the moment of the save, which lets a test tell
        // whether the save came before or after the pause.
        SaveHubLink::Handler = [this] {
            saves.push_back("save at time scale " + std::to_string(Engine::Time::timeScale()) + " over " +
                            std::to_string(Hub()->screensOpen.size()) + " screens");
        };
        ASSERT_NE(Make(Content::HudPaths::GameCanvas), nullptr);
        Frames(1);
        // Drops the sounds of the start-up, so that the first step sees only its own.
        Played();
    }

    static CanvasUIManager* Hub() { return CanvasUIManager::Instance.Get(); }

    // Press and release lie in separate frames, so the key is up again before the next act and the
    // same key can be pressed twice in a row.
    void Key(Engine::KeyCode key)
    {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::Key;
        e.key = key;
        e.down = true;
        Engine::Input::Enqueue(e);
        Frames(1);
        e.down = false;
        Engine::Input::Enqueue(e);
        Frames(1);
    }

    // A focus event carries its direction in the down field: true means gained.
    void Focus(bool gained)
    {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::Focus;
        e.down = gained;
        Engine::Input::Enqueue(e);
        Frames(1);
    }

    void Do(Act act)
    {
        switch (act) {
        case Act::Escape: Key(Engine::KeyCode::Escape); break;
        case Act::B: Key(Engine::KeyCode::B); break;
        case Act::FocusLost: Focus(false); break;
        case Act::FocusGained: Focus(true); break;
        case Act::AddNoScreen: Hub()->ScreensOpen_Add(nullptr); break;
        case Act::PauseTrue: Hub()->PauseNow(true); break;
        case Act::PauseFalse: Hub()->PauseNow(false); break;
        case Act::PauseToggle: Hub()->PauseNow(); break;
        // Goes through the pause screen's own button instead of the hub. It needs an open pause
        // screen, so this act must follow one that pauses.
        case Act::ResumeButton:
            Hub()->currPauseScreen->transform()->Find("Window")->Find("Resume")->gameObject()
                ->GetComponent<Engine::Button>()->Press();
            break;
        }
        Frames(1);   // destruction takes effect at the end of a frame
    }

    // A destroyed screen still on the list shows up as "<gone>", which makes the comparison fail
    // instead of hiding the stale entry.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (const auto& s : Hub()->screensOpen) names.push_back(s ? s->name : "<gone>");
        return names;
    }

    std::vector<std::string> saves;
};

TEST_P(CanvasStackTest, TimeScaleStackCursorAndSoundFollowEachStep)
{
    const StackCase& c = GetParam();
    // Set after SetUp, so the case's own cursor state is what the first step finds.
    Engine::Cursor::SetLockState(c.startCursor);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        Do(step.act);
        // Adds the step index to the failures below. These are EXPECTs, so the later steps still
        // run after a mismatch.
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), step.timeScale);
        EXPECT_EQ(Stack(), step.stack);
        EXPECT_EQ(Engine::Cursor::lockState(), step.cursor);
        EXPECT_EQ(Played(), step.sounds);
    }
}

const CursorLockMode None = CursorLockMode::None;
const CursorLockMode Locked = CursorLockMode::Locked;

// In the focus case the inventory alone leaves time at 1, and the pause screen on top stops it.
// The first Escape removes only the pause screen and time stays at 0; the second empties the
// stack, which restores 1 and locks the cursor. Sounds depend on the route too: Escape on an empty
// stack plays Button1 and Button0, PauseNow(true) only Button1.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasStackTest,
    ::testing::Values(
        StackCase{"EscapeOnEmptyStackPausesAndAgainResumes", None,
                  {{Act::Escape, 0.0f, {kPause}, None, {"Button1", "Button0"}},
                   {Act::Escape, 1.0f, {}, Locked, {"Button0"}}}},
        StackCase{"FocusLostOverInventoryKeepsTimeStoppedUntilBothAreClosed", None,
                  {{Act::B, 1.0f, {kInventory}, None, {"Inventory"}},
                   {Act::FocusLost, 0.0f, {kInventory, kPause}, None, {"Button1"}},
                   {Act::FocusGained, 0.0f, {kInventory, kPause}, None, {}},
                   {Act::Escape, 0.0f, {kInventory}, None, {"Button0"}},
                   {Act::Escape, 1.0f, {}, Locked, {"Button0"}}}},
        StackCase{"BTwiceOpensAndClosesTheInventoryWithItsClipBothTimes", None,
                  {{Act::B, 1.0f, {kInventory}, None, {"Inventory"}},
                   {Act::B, 1.0f, {}, Locked, {"Inventory"}}}},
        StackCase{"AddingNoScreenLeavesTheCursorAlone", CursorLockMode::Confined,
                  {{Act::AddNoScreen, 1.0f, {}, CursorLockMode::Confined, {}}}},
        StackCase{"EachPauseNowCombination", None,
                  {{Act::PauseTrue, 0.0f, {kPause}, None, {"Button1"}},
                   {Act::PauseTrue, 0.0f, {kPause}, None, {}},
                   {Act::PauseFalse, 1.0f, {}, Locked, {"Button0"}},
                   {Act::PauseFalse, 1.0f, {}, Locked, {}},
                   {Act::PauseToggle, 0.0f, {kPause}, None, {"Button1"}},
                   {Act::PauseToggle, 1.0f, {}, Locked, {"Button0"}}}},
        StackCase{"PauseScreenClosedByItsButtonLetsEscapePauseAgain", None,
                  {{Act::PauseTrue, 0.0f, {kPause}, None, {"Button1"}},
                   {Act::ResumeButton, 1.0f, {}, Locked, {"Button1"}},
                   {Act::Escape, 0.0f, {kPause}, None, {"Button1", "Button0"}}}}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasStackTest, FocusLossSavesBeforeItPauses)
{
    Do(Act::B);
    Do(Act::FocusLost);
    ASSERT_EQ(saves.size(), 1u);
    // One screen is the inventory alone and the scale is still 1, so the pause screen had not
    // opened yet. std::to_string writes six decimals, hence 1.000000.
    EXPECT_EQ(saves[0], "save at time scale 1.000000 over 1 screens");
    Do(Act::FocusGained);
    EXPECT_EQ(saves.size(), 1u) << "gaining focus does nothing";
}

TEST_F(CanvasStackTest, WithoutPcModeTheCursorIsNeverTouched)
{
    CanvasUIManager::ControlsPcMode = false;
    // Confined is neither the None of an open screen nor the Locked of an empty stack, so a write
    // by either Escape would show.
    Engine::Cursor::SetLockState(CursorLockMode::Confined);
    Do(Act::Escape);
    Do(Act::Escape);
    EXPECT_EQ(Engine::Cursor::lockState(), CursorLockMode::Confined);
}

TEST_F(CanvasStackTest, KeysWorkWhilePausedAndAnEscapeLowerInTheStackKeepsThePause)
{
    Do(Act::PauseTrue);
    Do(Act::B);   // the inventory opens over the pause screen while time stands still
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kPause, kInventory}));
    Do(Act::Escape);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f) << "the pause screen below keeps the game paused";
}

} // namespace
