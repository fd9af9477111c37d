/*
 * Runs the game from the splash screen into the world with scripted input and checks what a player
 * would find there. Every step advances the clock, runs one frame and notes the moments that pass
 * too quickly to check afterwards: the hand-over to the game, the loading screen's last text and
 * the welcome tooltip. The tests cover a new character, the way back to the menu, and a second run
 * over the data the first one saved. Ending a run quits the application and saves the preferences
 * before the fixture closes it, and the second run depends on that order.
 */
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "journey/JourneyInventory.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "save/GameSavingManager.h"
#include "support/GameSceneFixture.h"
#include "support/GameMessages.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/time/DayTimeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The startup messages in the order they must arrive; the tests compare the whole list, so an
// extra, missing or swapped line fails.
const std::vector<std::string> StartupLines{
    "Starting initialization",
    "Character spawned",
    "Character initialized",
    "Save Data successfully loaded",
    "Settings loaded | Camera ambient set",
    "Scheduled developer's dialog | New player items given",
    "Daytime initialized | Player movement initialized",
    "Player movement enabled",
    "Done loading saved data",
};

// The real game from the splash on, driven frame by frame as a headless --fixed-dt run is.
class JourneyTest : public TestSupport::GameSceneFixture {
protected:
    JourneyTest() : GameSceneFixture("journey") {}

    void StartRun() override
    {
        GameSceneFixture::StartRun();
        frame = 0;
    }
    void EndRun() override
    {
        Runtime::SendApplicationQuit();
        // Saved after the quit message, so preferences written by quit handlers are included.
        PlayerPrefs::Save();
        GameSceneFixture::EndRun();
    }

    void Step()
    {
        clock->Advance(FrameTime);
        Runtime::Step(FrameTime);
        ++frame;
        // The loader does not exist in the earliest frames, and its screen is null while nothing
        // is loading.
        const LoadingScreen* screen = SceneLoader::Instance ? SceneLoader::Instance->CurrentScreen() : nullptr;
        // Choosing the character writes the hand-over; the first run starts without one.
        if (playFrame < 0 && PlayerPrefs::HasKey("CharacterNameToLoad")) playFrame = frame;
        // Looked for just after the hand-over, and the first match is kept, so the frame count
        // between the two marks is the length of the load.
        if (playFrame >= 0 && letsGoFrame < 0 && screen != nullptr && screen->loadingText && screen->loadingText->text == "Let's go!")
            letsGoFrame = frame;
        // The tooltip may be gone by the end of the run, so the sighting is remembered here.
        if (const ToolTipManager* tips = ToolTipManager::Instance.Get())
            if (tips->CurrentToolTip() != nullptr && tips->LastTitle() == "Welcome back!") sawWelcomeBack = true;
    }
    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds / FrameTime);
        for (int i = 0; i < frames; ++i) Step();
    }

    // The first run makes "Survivor" through the menu's screens; later runs enter it from the list.
    void PlayFromSplash(const char* script = "play-survivor.script")
    {
        // Loaded before the scene, so the input is ready from the first frame. A failed ASSERT
        // leaves this helper but not the calling test, which is one reason the callers check the
        // active scene themselves.
        ASSERT_TRUE(ScriptedInput::LoadFile(std::filesystem::path(QUORVALE_GAME_DATA_DIR).parent_path() / "tests" /
                                            "journey" / script));
        Content::LoadStartScene(0);
        // A fixed 30 s has to cover the scripted clicks and the loading; nothing here waits for
        // the world to appear.
        Run(30.0f);
    }

    std::vector<std::string> StartupLog() const
    {
        std::vector<std::string> lines;
        // Keeps the order of arrival and drops messages with other titles.
        for (const auto& m : reports.messages)
            if (m.title == "Initialize Game") lines.push_back(m.content);
        return lines;
    }

    static int CountItem(std::string_view name) { return JourneySupport::CountInventoryItem(name); }

    TestSupport::GameMessageCapture reports;
    int frame = 0;
    // Both marks are -1 until reached and are then left alone.
    int playFrame = -1;
    int letsGoFrame = -1;
    bool sawWelcomeBack = false;
};

TEST_F(JourneyTest, SplashMenuAndPlay_ReachTheWorldWithThePlayerOnTheGround)
{
    PlayFromSplash();

    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    // The world is made of two scenes at once: 2 is the active one and 3 is loaded beside it.
    EXPECT_TRUE(SceneManager::GetSceneByBuildIndex(3).isLoaded());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_NE(SceneLoader::Instance.Get(), nullptr);
    EXPECT_EQ(SceneLoader::Instance->CurrentScreen(), nullptr) << "a loading screen is still up";
    ASSERT_GT(playFrame, 0);
    ASSERT_GT(letsGoFrame, playFrame);
    std::cout << "[journey] Play to \"Let's go!\": " << (letsGoFrame - playFrame) << " frames, "
              << static_cast<float>(letsGoFrame - playFrame) * FrameTime << " s\n";

    PlayerSetup* player = PlayerSetup::Instance.Get();
    ASSERT_NE(player, nullptr);
    const Vector3 p = player->transform()->position();
    // The body's origin is its capsule's centre, 0.8 m above the feet.
    // A new character on the first map wakes in the start cabin, on its floor (the pad at 19 m, the floor 0.2 m up).
    EXPECT_NEAR(p.y - 0.8f, 19.2f, 0.05f) << "the feet rest on the cabin's floor";
    EXPECT_TRUE(p.x > 438.0f && p.x < 446.0f && p.z > 418.0f && p.z < 426.0f) << p.x << ", " << p.z << " is outside the cabin";
    EXPECT_GT(p.x, 10.0f);
    EXPECT_GT(p.z, 10.0f);
    EXPECT_GT(p.magnitude(), 50.0f);
    ASSERT_TRUE(player->CharacterRigidbody);
    // Near-zero speed shows that the player has come to rest and is not passing the floor's height
    // in a fall.
    EXPECT_LT(player->CharacterRigidbody->velocity().magnitude(), 0.05f);

    EXPECT_EQ(StartupLog(), StartupLines);
    EXPECT_EQ(CountItem("Axe"), 1);
    EXPECT_EQ(CountItem("Wood"), 5);
    ASSERT_NE(DayTimeManager::Instance.Get(), nullptr);
    EXPECT_TRUE(DayTimeManager::Instance->WorldData->OccupationItemsGiven);
    ASSERT_NE(GameSavingManager::Instance.Get(), nullptr);
    EXPECT_TRUE(GameSavingManager::Instance->IsSavingEnabled);
}

TEST_F(JourneyTest, PauseMenuWayBack_LeavesNoPlayerAndKeepsTheRunServices)
{
    PlayFromSplash();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);

    GameSavingManager::Instance->SaveAll();
    Step();
    // The load goes in two calls with a frame between them, and each must report success before
    // the test goes on.
    ASSERT_TRUE(SceneLoader::Instance->PrepareLoadScene());
    Step();
    ASSERT_TRUE(SceneLoader::Instance->StartLoadScene(1, {}));
    Run(8.0f);

    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The player must go with the world's scene, while the loader and the gameplay manager outlive
    // the change.
    EXPECT_EQ(PlayerSetup::Instance.Get(), nullptr);
    EXPECT_NE(SceneLoader::Instance.Get(), nullptr);
    EXPECT_NE(GameplayManager::Instance.Get(), nullptr);
    EXPECT_EQ(SceneLoader::Instance->CurrentScreen(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(JourneyTest, SecondRunInTheSameDataFolder_WelcomesBackAndGivesNoItems)
{
    PlayFromSplash();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    // Ends the first run by hand, so that its data is saved before the engine starts again within
    // the same test.
    EndRun();

    StartRun();
    // The capture belongs to the fixture and outlives the restart; uncleared, the log would hold
    // the nine startup lines twice.
    reports.messages.clear();
    PlayFromSplash("enter-survivor.script");

    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_TRUE(sawWelcomeBack);
    // The first run's inventory comes back as it was saved; nothing is handed out again.
    EXPECT_EQ(CountItem("Axe"), 1);
    EXPECT_EQ(CountItem("FlashLight"), 1);
    // The lines are the same in both runs, including the one about new player items, so the item
    // counts above are what shows that nothing was given twice.
    EXPECT_EQ(StartupLog(), StartupLines);
}

} // namespace
