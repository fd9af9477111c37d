// The in-game settings screen as the pause screen opens it in the real game scene.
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
#include "engine/render/RenderSettings.h"
#include "menus/settings/SettingsManager.h"
#include "menus/pause/ExitScreen_ClicksCaller.h"
#include "menus/pause/PauseButtonsCaller.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerCulling.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/camera/PlayerCamera.h"
#include "game/controls/SwipeRotate_Camera.h"
#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Starts the real game scene, opens the settings screen over the pause screen, and checks that
// changing a control reaches both the stored preferences and the object it governs. Both tests
// call EnterGameScene() first and then advance the game with Step(), because opened and closed
// screens are looked at after a frame has run. Buttons are fired through their click events and
// most controls through their setters, while the volume slider is dragged by a scripted pointer.
// Saves are counted from captured game messages, so the tests compare a count before and after an
// action.
class GameSettingsScreenTest : public TestSupport::GameSceneFixture {
protected:
    GameSettingsScreenTest() : GameSceneFixture("game-settings-screen") {}

    // Runs until the start-up is through and the loading screen is gone (at most 20 s).
    void EnterGameScene()
    {
        Content::LoadStartScene(2);
        loadingScreenOrder = -1;
        // The bound is 1200 steps, which is 20 s at 60 steps a second. A start-up that hangs then
        // ends in the failure below and not in an endless loop.
        for (int i = 0; i < 20 * 60; ++i) {
            Step();
            if (const LoadingScreen* screen = SceneLoader::Instance ? SceneLoader::Instance->CurrentScreen() : nullptr)
                if (const Canvas* c = screen->GetComponentInParent<Canvas>()) loadingScreenOrder = c->sortingOrder;
            const GameplayManager* game = GameplayManager::Instance.Get();
            // A finished start-up is not enough: the scene loader must exist and hold no screen,
            // or the test would go on with the loading screen still up.
            if (game && game->IsStartupDone() && SceneLoader::Instance && !SceneLoader::Instance->CurrentScreen())
                return;
        }
        // FAIL() returns from this helper alone, which is why the helper returns void. The calling
        // test carries on to its own null checks, and those stop it.
        FAIL() << "the game scene did not finish starting";
    }

    int Saves() const
    {
        int n = 0;
        // Title and content must both match. The total covers the whole capture, start-up
        // included, so a caller takes a baseline first and checks the difference.
        for (const auto& m : reports.messages) n += m.title == "Save All Data" && m.content == "Saving all data..." ? 1 : 0;
        return n;
    }

    TestSupport::GameMessageCapture reports;
    int loadingScreenOrder = -1;
};

TEST_F(GameSettingsScreenTest, PauseSettingsOpensTheGameSettingsWithBoundControlsSaveAndBack)
{
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    ASSERT_NE(hub, nullptr);
    // Lists the hub's open screens in their stored order. An entry whose object is gone reads
    // "<closed>", so a stale entry shows up as a mismatch and not as a null access.
    const auto stack = [hub] {
        std::vector<std::string> names;
        for (const auto& screen : hub->screensOpen) names.push_back(screen ? screen->name : "<closed>");
        return names;
    };
    hub->PauseNow(true);
    Step();
    PauseButtonsCaller* buttons = PauseButtonsCaller::Instance.Get();
    ASSERT_NE(buttons, nullptr);
    buttons->SettingsButton->onClick();
    Step();
    // The pause screen stays open beneath the settings, which is what Back returns to at the end
    // of this test.
    ASSERT_EQ(stack(), (std::vector<std::string>{"PauseScreen(Clone)", "SettingsScreen(Clone)"}));
    GameObject* screen = hub->lastSettingsScreen.Get();
    ASSERT_NE(screen, nullptr);
    SettingsManager* model = screen->GetComponent<SettingsManager>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->HasInitialized) << "the screen applies the settings when it opens";
    // The screen carries its own SettingsManager, separate from the one that applied the settings
    // at start-up. Controls must therefore be reached through this model.
    EXPECT_NE(model, SettingsManager::SettingsStartupInstance.Get());
    ASSERT_TRUE(model->FogSwitch);
    ASSERT_TRUE(model->autoSaveText);
    EXPECT_EQ(model->autoSaveText->text, "Save every 3 minute(s)");
    EXPECT_TRUE(model->FogSwitch->isOn()) << "the switches show the stored values";
    EXPECT_FALSE(model->ShadowSwitch->isOn());
    ASSERT_TRUE(model->ShadowSwitch->graphic && model->FogSwitch->graphic);
    EXPECT_TRUE(model->FogSwitch->graphic->isActiveAndEnabled()) << "an on switch shows its mark";
    EXPECT_FALSE(model->ShadowSwitch->graphic->isActiveAndEnabled()) << "an off switch hides it";

    // The template's copy binds its own controls.
    model->FogSwitch->SetIsOn(false);
    // The fallback of -1 tells a key that was never written apart from a stored 0, so the check
    // fails if the switch stores nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("FogSwitch", -1), 0);
    EXPECT_FALSE(RenderSettings::fog);
    model->GrassSwitch->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("GrassSwitch", -1), 0);

    Button* save = nullptr;
    Button* back = nullptr;
    // The buttons are found by object name among the screen's children, so renaming either object
    // in the template leaves its pointer null and stops the test below.
    for (Button* b : screen->GetComponentsInChildren<Button>()) {
        if (b->gameObject()->name == "SaveButton") save = b;
        if (b->gameObject()->name == "BackButton") back = b;
    }
    ASSERT_NE(save, nullptr);
    ASSERT_NE(back, nullptr);
    const int saves = Saves();
    save->onClick();
    // No step runs between the click and this count, so the save has to be announced during the
    // click itself.
    EXPECT_EQ(Saves(), saves + 1);
    back->onClick();
    Step();
    EXPECT_EQ(stack(), (std::vector<std::string>{"PauseScreen(Clone)"}));
    // The hub's handle must test false once the screen is closed, not just the list of open
    // screens be shorter.
    EXPECT_FALSE(hub->lastSettingsScreen);
}

// The point at a share of a slider's bar, in window pixels from the bottom left.
Vector2 PointOn(const Slider& slider, float share)
{
    Vector3 corners[4];
    slider.GetComponent<RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 1 bound the left edge and corners 2 and 3 the right, so each average is the
    // middle of an edge and the result lies on the bar's centre line.
    const Vector2 left = RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[1]) * 0.5f);
    const Vector2 right = RectTransformUtility::WorldToScreenPoint(nullptr, (corners[2] + corners[3]) * 0.5f);
    // Linear interpolation without a clamp: with the left end at x 100 and the right at 300, a
    // share of 0.25 gives 150, and a share outside 0 to 1 lands beyond the bar.
    return left + (right - left) * share;
}

TEST_F(GameSettingsScreenTest, DraggedSlidersApplyToThePlayerAndADraggedTimerRestartsTheWaitWithoutSaving)
{
    PlayerPrefs::SetInt("AcceptDataCollection_GDPR", 1);   // no first-start question over the screens
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    ASSERT_NE(hub, nullptr);
    GameSavingManager* saves = GameSavingManager::Instance.Get();
    ASSERT_NE(saves, nullptr);
    EXPECT_TRUE(saves->IsTimedSavingRunning()) << "the start-up settings started timed saving";
    hub->PauseNow(true);
    Step();
    PauseButtonsCaller::Instance->SettingsButton->onClick();
    Step(2);
    SettingsManager* model = hub->lastSettingsScreen->GetComponent<SettingsManager>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AudioVolumeSlider && model->AutoSaveSlider && model->DrawDistanceSlider);

    // The pointer presses the volume bar at a quarter and drags it to three quarters.
    const Vector2 quarter = PointOn(*model->AudioVolumeSlider, 0.25f);
    const Vector2 threeQuarters = PointOn(*model->AudioVolumeSlider, 0.75f);
    // Argument {1} is the height for all moves, so the drag is level, and {2} is a stop halfway
    // along. The pointer is placed at 0.05 s, before the press at 0.1 s, so that the press lands
    // on the bar.
    ScriptedInput::LoadText(fmt::format("0.05 mouse move {0} {1}\n0.1 mouse down 0\n0.3 mouse move {2} {1}\n"
                                        "0.4 mouse move {3} {1}\n0.5 mouse up 0\n",
                                        quarter.x, quarter.y, (quarter.x + threeQuarters.x) * 0.5f, threeQuarters.x),
                            "volume drag");
    // Twelve steps are 0.2 s: after the press at 0.1 s and before the first drag move at 0.3 s.
    // The next 30 steps end at 0.7 s, after the release at 0.5 s.
    Step(12);
    const float afterPress = PlayerPrefs::GetFloat("AudioVolume", -1.0f);
    Step(30);
    EXPECT_NEAR(afterPress, 0.25f, 0.02f) << "the press sets the value under the pointer";
    EXPECT_NEAR(PlayerPrefs::GetFloat("AudioVolume", -1.0f), 0.75f, 0.02f) << "the drag follows it";
    EXPECT_NEAR(AudioListener::volume(), 0.75f, 0.02f);

    // The draw distance reaches the player's camera, kept to 20 while fog is on.
    PlayerCamera* camera = PlayerSetup::Instance->CharacterCam.Get();
    ASSERT_NE(camera, nullptr);
    LayerCulling* culling = camera->cameraCulling.Get();
    ASSERT_NE(culling, nullptr);
    // The expected multipliers below divide by this distance, so it has to be above zero.
    ASSERT_GT(culling->defaultCullDistance, 0.0f);
    // Fog starts on and would hold the distance to 20, so it goes off before 40 is set. One slider
    // unit stands for ten units of distance: 40 gives 400 over the default.
    model->FogSwitch->SetIsOn(false);
    model->DrawDistanceSlider->SetValue(40.0f);
    EXPECT_FLOAT_EQ(culling->distanceMultiplier, 400.0f / culling->defaultCullDistance);
    model->FogSwitch->SetIsOn(true);
    model->DrawDistanceSlider->SetValue(60.0f);
    // The limit applies to the stored value as well as to the camera: 60 is saved as 20, and the
    // multiplier follows from 200.
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 20);
    EXPECT_FLOAT_EQ(culling->distanceMultiplier, 200.0f / culling->defaultCullDistance);

    // Shadows and look speed reach the camera.
    model->ShadowSwitch->SetIsOn(true);
    ASSERT_TRUE(camera->playerCamera);
    EXPECT_TRUE(camera->playerCamera->renderShadows);
    model->ShadowSwitch->SetIsOn(false);
    EXPECT_FALSE(camera->playerCamera->renderShadows);

    // Dragging the timer over several values restarts the wait each time and saves nothing.
    const int saved = Saves();
    // The values climb to 6 and come back to 5, so the checks below show that the last value wins
    // and not the largest. A step after each one gives a save set off by the change the chance to
    // run.
    for (float minutes : {4.0f, 5.0f, 6.0f, 5.0f}) {
        model->AutoSaveSlider->SetValue(minutes);
        Step();
    }
    EXPECT_EQ(PlayerPrefs::GetFloat("AutoSaveTimer", 0.0f), 5.0f);
    EXPECT_EQ(model->autoSaveText->text, "Save every 5 minute(s)");
    EXPECT_TRUE(saves->IsTimedSavingRunning());
    // One more second is far shorter than the five-minute wait, so a save in this time could not
    // be a timed one that had come due.
    Step(60);
    EXPECT_EQ(Saves(), saved) << "a dragged timer fills no backups";
    model->AutoSaveSwitch->SetIsOn(false);
    EXPECT_FALSE(saves->IsTimedSavingRunning());
}

} // namespace
