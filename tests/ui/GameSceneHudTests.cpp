// The head-up display as it stands in the real game scene and the real menu, entered as a
// headless --fixed-dt run enters them.
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "save/GameSavingManager.h"
#include "support/GameSceneFixture.h"
#include "support/GameMessages.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/crosshair/CrosshairController.h"
#include "ui/positioning/UiPositioningManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "menus/info/InstructionsScreen.h"
#include "menus/pause/ExitScreen_ClicksCaller.h"
#include "menus/pause/PauseButtonsCaller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "support/TestGround.h"

namespace {

using namespace Engine;

// Each test loads a real scene and steps the runtime itself. Scene 2 is the game and scene 1 the
// menu.
class GameSceneHudTest : public TestSupport::GameSceneFixture {
protected:
    GameSceneHudTest() : GameSceneFixture("game-scene-hud") {}

    // Runs until the start-up is through and the loading screen is gone (at most 20 s).
    void EnterGameScene()
    {
        TestSupport::UseTestGround();
        Content::LoadStartScene(2);
        // Stays -1 if no loading screen canvas is ever seen.
        loadingScreenOrder = -1;
        // 1200 steps at 60 a second make the 20 seconds.
        for (int i = 0; i < 20 * 60; ++i) {
            Step();
            // Sampled on each step because the loading screen is gone by the time this returns;
            // the last value seen is kept.
            if (const LoadingScreen* screen = SceneLoader::Instance ? SceneLoader::Instance->CurrentScreen() : nullptr)
                if (const Canvas* c = screen->GetComponentInParent<Canvas>()) loadingScreenOrder = c->sortingOrder;
            const GameplayManager* game = GameplayManager::Instance.Get();
            // A missing loader does not count as finished: it must exist and show no screen.
            if (game && game->IsStartupDone() && SceneLoader::Instance && !SceneLoader::Instance->CurrentScreen())
                return;
        }
        // FAIL needs a function that returns void, and it leaves only this helper, so the calling
        // test goes on to its own asserts.
        FAIL() << "the game scene did not finish starting";
    }

    // Counts the messages a save writes, as no save file is looked at here. Callers compare two
    // counts, so saves made during start-up don't matter.
    int Saves() const
    {
        int n = 0;
        for (const auto& m : reports.messages) n += m.title == "Save All Data" && m.content == "Saving all data..." ? 1 : 0;
        return n;
    }

    TestSupport::GameMessageCapture reports;
    int loadingScreenOrder = -1;
};

TEST_F(GameSceneHudTest, GameScene_RunsOnTheGameCanvasWithItsServicesUnderTheLoadingScreen)
{
    EnterGameScene();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    ASSERT_NE(hub, nullptr);
    GameObject* canvas = hub->gameObject();
    // One canvas carries the hub, the tooltips, the layout manager and the crosshair.
    EXPECT_EQ(ToolTipManager::Instance.Get(), canvas->GetComponent<ToolTipManager>());
    // Looked up on the hub's own object, so a manager on some other canvas would not pass.
    EXPECT_NE(canvas->GetComponent<UiPositioningManager>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<CrosshairController>(true), nullptr);
    EXPECT_EQ(hub->SceneCanvas.Get(), canvas->transform());
    // Its own event system is the one that runs.
    ASSERT_NE(EventSystem::current(), nullptr);
    // The scene could hold another event system; the parent shows that the current one belongs to
    // this canvas.
    EXPECT_EQ(EventSystem::current()->transform()->parent(), canvas->transform());
    // The loading screen drew above it.
    ASSERT_NE(canvas->GetComponent<Canvas>(), nullptr);
    // A higher sorting order draws on top, so the loading screen hid the canvas while it was being
    // set up.
    EXPECT_GT(loadingScreenOrder, canvas->GetComponent<Canvas>()->sortingOrder);
    // The name is known only once the scene has loaded, after the hub woke.
    ASSERT_TRUE(hub->playerNameText);
    EXPECT_EQ(hub->playerNameText->text, Content::StandInCharacterName);
    EXPECT_FALSE(reports.Has(Global::Debugging::MessageLevel::Error, "Game canvas reference not set"));
}

TEST_F(GameSceneHudTest, ViewButtonsAndRespawnWindow_ReachThePlayerThroughItsHub)
{
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    PlayerSetup* player = PlayerSetup::Instance.Get();
    ASSERT_TRUE(hub && player && player->CharacterCam);
    // Remembered and compared instead of naming a fixed state, so the test holds whichever view
    // the game starts in.
    const PlayerCamera::CameraState before = player->CharacterCam->CamState;
    hub->ChangeCameraView();
    EXPECT_NE(player->CharacterCam->CamState, before) << "first and third person swap";
    hub->ChangeCameraViewPlayer();
    EXPECT_EQ(player->CharacterCam->CamState, PlayerCamera::CameraState::ViewCharacter);
    EXPECT_FALSE(reports.Has(Global::Debugging::MessageLevel::Error, "Game canvas reference not set"));

    // The player makes the window itself, but it has to hang under the hub's scene canvas to be
    // drawn with the rest.
    player->Died();
    ASSERT_TRUE(player->_respawnWindow);
    EXPECT_EQ(player->_respawnWindow->transform()->parent(), hub->SceneCanvas.Get());
}

// The pause screen's buttons in the real game scene.
TEST_F(GameSceneHudTest, PauseScreenButtons_ResumeSaveInstructionsAndLeaveForTheMenuOnce)
{
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    ASSERT_NE(hub, nullptr);
    // A closed screen left on the list would appear as "<closed>" and fail the comparison.
    const auto stack = [hub] {
        std::vector<std::string> names;
        for (const auto& screen : hub->screensOpen) names.push_back(screen ? screen->name : "<closed>");
        return names;
    };
    // Pauses and returns the buttons of the screen this opens. The pointer is good only while that
    // screen is open, so it is fetched anew after a resume.
    const auto pause = [&]() -> PauseButtonsCaller* {
        hub->PauseNow(true);
        Step();
        return PauseButtonsCaller::Instance.Get();
    };

    PauseButtonsCaller* buttons = pause();
    ASSERT_NE(buttons, nullptr);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Raises the click event directly, without a pointer or a hit test.
    buttons->ResumeButton->onClick();
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(stack().empty());

    buttons = pause();
    ASSERT_NE(buttons, nullptr);
    // The count is taken just before the click and compared without a step, so the save has to
    // happen within the click itself.
    const int saves = Saves();
    buttons->SaveButton->onClick();
    EXPECT_EQ(Saves(), saves + 1);
    buttons->InstructionsButton->onClick();
    Step();
    // The instructions open above the pause screen and do not replace it.
    EXPECT_EQ(stack(), (std::vector<std::string>{"PauseScreen(Clone)", "InstructionsScreen(Clone)"}));
    ASSERT_NE(InstructionsScreen::Instance.Get(), nullptr);
    // Removes only the instructions on top, so the pause screen and its buttons stay valid for the
    // next part.
    hub->DestroyLastScreen();
    Step();

    // No keeps the game; Yes twice saves once and loads the menu once.
    buttons->MainMenuButton->onClick();
    Step();
    ASSERT_NE(buttons->mainMenuPopUp.Get(), nullptr);
    auto* question = buttons->mainMenuPopUp->GetComponentInChildren<ExitScreen_ClicksCaller>();
    ASSERT_NE(question, nullptr);
    question->NoButton->onClick();
    Step();
    // After No the game is still paused, with the same single screen on the stack.
    EXPECT_EQ(stack(), (std::vector<std::string>{"PauseScreen(Clone)"}));
    buttons->MainMenuButton->onClick();
    Step();
    // The second click on the menu button brings up the question again, so its buttons are looked
    // up afresh.
    question = buttons->mainMenuPopUp->GetComponentInChildren<ExitScreen_ClicksCaller>();
    ASSERT_NE(question, nullptr);
    const int savesBeforeLeaving = Saves();
    question->YesButton->onClick();
    // Pressed again with no step between, before the scene can change. The save count at the end
    // must have risen by one and not two.
    question->YesButton->onClick();
    // Loading takes many steps, so this waits for the menu for up to 1200 steps and stops as soon
    // as it is active.
    for (int i = 0; i < 20 * 60 && SceneManager::GetActiveScene().buildIndex != 1; ++i) Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(Saves(), savesBeforeLeaving + 1);
}

// The scripted steps in the real game scene; each row is the state one second after its keys.
TEST_F(GameSceneHudTest, ScriptedKeysAndFocusLoss_PauseResumeOpenTheInventoryAndSave)
{
    EnterGameScene();
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
    const int savesBefore = Saves();
    // Times are in seconds. Each act starts 0.2 s into its own second and a key is held for 0.05
    // s, so about 0.8 s remain for the change to settle before the row is checked. The loss of
    // focus at 3.2, for example, is checked at 4.0 by the fourth row.
    ScriptedInput::LoadText("0.2 key down Escape\n0.25 key up Escape\n"
                            "1.2 key down Escape\n1.25 key up Escape\n"
                            "2.2 key down B\n2.25 key up B\n"
                            "3.2 focus lost\n"
                            "4.2 key down Escape\n4.25 key up Escape\n"
                            "5.2 key down Escape\n5.25 key up Escape\n",
                            "game scene");
    // The saves are counted from the start of the script and not per row, so the 1 from the loss
    // of focus stays in the rows after it.
    struct Row {
        const char* step;
        float timeScale;
        std::vector<std::string> stack;
        int saves;
    };
    const std::vector<Row> rows{
        {"Escape pauses", 0.0f, {"PauseScreen(Clone)"}, 0},
        {"Escape resumes", 1.0f, {}, 0},
        {"B opens the inventory", 1.0f, {"InventoryScreen(Clone)"}, 0},
        {"focus lost saves and pauses over it", 0.0f, {"InventoryScreen(Clone)", "PauseScreen(Clone)"}, 1},
        {"Escape closes the pause screen only", 0.0f, {"InventoryScreen(Clone)"}, 1},
        {"Escape closes the inventory and resumes", 1.0f, {}, 1},
    };
    for (const Row& row : rows) {
        // Sixty fixed steps are one second. The steps go on while the time scale is 0, so the
        // script advances during a pause too.
        Step(60);
        const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
        ASSERT_NE(hub, nullptr);
        std::vector<std::string> stack;
        for (const auto& screen : hub->screensOpen) stack.push_back(screen ? screen->name : "<closed>");
        // Joined only for the printed line; the comparison uses the list itself.
        std::string shown;
        for (const auto& s : stack) shown += (shown.empty() ? "" : ", ") + s;
        std::printf("%s: time scale %g, stack [%s]\n", row.step, static_cast<double>(Time::timeScale()), shown.c_str());
        EXPECT_FLOAT_EQ(Time::timeScale(), row.timeScale) << row.step;
        EXPECT_EQ(stack, row.stack) << row.step;
        EXPECT_EQ(Saves() - savesBefore, row.saves) << row.step;
    }
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Log, "Screens open"));
}

TEST_F(GameSceneHudTest, MainMenuLayoutButton_OpensTheEditorInEditModeAndAgainAfterItsExit)
{
    Content::LoadStartScene(1);
    // Lets the menu come up before its button is looked for by name.
    Step(2);
    GameObject* buttonObject = GameObject::Find("EditLayoutButton");
    ASSERT_NE(buttonObject, nullptr);
    auto* button = buttonObject->GetComponent<Button>();
    ASSERT_NE(button, nullptr);

    button->onClick.Raise();
    button->onClick.Raise();   // a second press while it is open makes no second editor
    UiPositioningManager* manager = UiPositioningManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    // No step has run since the click, so edit mode must be set within the click itself.
    EXPECT_TRUE(manager->IsEditingLayout()) << "set before the controls' first frame";
    Step(5);
    ASSERT_TRUE(manager->currUiLayoutEditorButtons);
    // Without this check the comparison of the two counts would also pass with no controls at all,
    // as 0 equals 0.
    EXPECT_FALSE(manager->registeredUIs.empty());
    EXPECT_EQ(manager->registeredDragUIs.size(), manager->registeredUIs.size()) << "every control got a handle";

    manager->ExitLayoutEditor();
    // The editor goes away at the end of a frame, so the instance is read only after stepping.
    Step(2);
    EXPECT_EQ(UiPositioningManager::Instance.Get(), nullptr);
    // Opening must work a second time, so the exit may leave nothing behind that makes the button
    // think an editor is still open.
    button->onClick.Raise();
    ASSERT_NE(UiPositioningManager::Instance.Get(), nullptr);
    EXPECT_NE(UiPositioningManager::Instance.Get(), manager);
}

} // namespace
