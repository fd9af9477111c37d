/*
 * Checks the GameplayManager as the keeper of the day count, the zombie difficulty, the stored
 * counters and the start-up of the game scene. The first tests build a bare manager and feed it
 * through a DayTimeManager or PlayerPrefs; the start-up tests load the game scene and run it for a
 * fixed time. PlayTimeTest goes into a world and out again, moving the fixture's clock in large
 * steps to collect play time. Values handed between scenes travel as PlayerPrefs keys, so they
 * must be set before the scene loads.
 */
#include "game/startup/StartupTestSupport.h"

#include "content/GameContent.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/SceneLoader.h"
#include "save/GameSavingManager.h"
#include "world/time/DayTimeManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using ZombieSet = Global::Types::SpawnerType::ZombieSpawnSetDifficulty;

class GameplayManagerTest : public StartupTests::StartupFixture {
protected:
    GameplayManager* Manager()
    {
        GameObject* go = GameObject::Create("GameManager");
        return go->AddComponent<GameplayManager>();
    }
    DayTimeManager* Clock(int days, bool day)
    {
        auto* clock = GameObject::Create("Sun")->AddComponent<DayTimeManager>();
        clock->WorldData->TotalDays = days;
        clock->WorldData->IsDayTime = day;
        return clock;
    }
};

TEST_F(GameplayManagerTest, ZombieDifficulty_FollowsTheDayCountByDayAndIsNightSetAtNight)
{
    GameplayManager* game = Manager();
    EXPECT_EQ(game->GetZombieDifficulty(), ZombieSet::Difficulty_1) << "without a clock";
    EXPECT_EQ(game->GetTotalDay(), 0);
    DayTimeManager* clock = Clock(0, true);
    // The days sit on both sides of each step: 1 and 2, 6 and 7, 19 and 20. So day 6 still gives
    // Difficulty_2 and day 7 gives Difficulty_3.
    const struct {
        int days;
        ZombieSet byDay;
    } cases[] = {{0, ZombieSet::Difficulty_1},  {1, ZombieSet::Difficulty_1},  {2, ZombieSet::Difficulty_2},
                 {6, ZombieSet::Difficulty_2},  {7, ZombieSet::Difficulty_3},  {19, ZombieSet::Difficulty_3},
                 {20, ZombieSet::Difficulty_4}};
    for (const auto& c : cases) {
        clock->WorldData->TotalDays = c.days;
        clock->WorldData->IsDayTime = true;
        EXPECT_EQ(game->GetZombieDifficulty(), c.byDay) << c.days;
        EXPECT_EQ(game->GetTotalDay(), c.days);
        clock->WorldData->IsDayTime = false;
        EXPECT_EQ(game->GetZombieDifficulty(), ZombieSet::Difficulty_Night_1) << c.days;
    }
}

TEST_F(GameplayManagerTest, Counters_AreWrittenAtOnceAndReadBackAfterAPreferencesReload)
{
    GameplayManager* game = Manager();
    game->AddZombieKill();
    game->AddZombieKill();
    game->AddTotalDaysSurvived();
    game->AddTotalPlayTime();  // outside a world: counts nothing
    ASSERT_TRUE(PlayerPrefs::Save());
    // Memory is emptied and filled again from what was saved, so the values read below come from
    // the store and not from the running game.
    PlayerPrefs::ResetForTesting();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("ZombieKills"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalDaysSurvived"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalPlayTime"));

    Destroy(game->gameObject());
    Step();
    GameplayManager* again = Manager();
    EXPECT_EQ(again->zombieKills, 2);
    EXPECT_EQ(again->totalDaysSurvived, 1);
}

TEST_F(GameplayManagerTest, HandOver_MissingOrNegativeKeysReadAsZero)
{
    // Each key is bad in its own way: -3 is below range, the index holds a text where a number is
    // expected, and WorldNameToLoad is not set at all. The first two become 0, the last an empty
    // name.
    PlayerPrefs::SetInt("WorldMapToLoad", -3);
    PlayerPrefs::SetString("CharacterIndexToLoad", "not a number");
    PlayerPrefs::SetString("CharacterNameToLoad", "Ada");
    GameplayManager* game = Manager();
    game->OnSceneLoaded(SceneManager::GetActiveScene(), LoadSceneMode::Single);
    EXPECT_EQ(game->WorldMapLoaded, 0);
    EXPECT_EQ(game->CharacterIndexLoaded, 0);
    EXPECT_EQ(game->CharacterNameLoaded, "Ada");
    EXPECT_EQ(game->WorldNameLoaded, "");
    EXPECT_TRUE(GameplayManager::IsInGame);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Scene hand-over"));
}

// The real game scene without a world record: the clock never finishes its set-up.
TEST_F(GameplayManagerTest, StartUpWithoutAWorldRecord_StartsANewWorldAndTurnsSavingOn)
{
    PlayerPrefs::SetString("WorldNameToLoad", "NoSuchWorld");
    PlayerPrefs::SetString("CharacterNameToLoad", "NoSuchWorld");
    Content::LoadStartScene(Global::Constants::Common::GameWorldsSceneIndex);
    RunSeconds(55.0f);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2) << "the start-up does not wait for a record that is not there";
    ASSERT_NE(GameSavingManager::Instance.Get(), nullptr);
    EXPECT_TRUE(GameSavingManager::Instance->IsSavingEnabled);
    ASSERT_NE(DayTimeManager::Instance.Get(), nullptr);
    // The new world starts at 03:00 of day 0, so its first start opens day 1.
    EXPECT_EQ(DayTimeManager::Instance->WorldData->TotalDays, 1);
    EXPECT_TRUE(DayTimeManager::Instance->WorldData->IsDayTime);
    // The name handed over is kept for the new world although no record was found under it.
    EXPECT_EQ(DayTimeManager::Instance->WorldData->WorldName, "NoSuchWorld");
    EXPECT_FALSE(reports.Has(Global::Debugging::MessageLevel::Error, "Loading stopped"));
}

TEST_F(GameplayManagerTest, StartUpWithoutThePlayerTemplate_ReturnsToTheMenu)
{
    Content::EnsureGameManager();
    // The manager must exist before its template can be taken away, and both must happen before
    // the scene loads, or the start-up would find the template.
    GameplayManager::Instance->PlayerPrefab.Reset();
    Content::PrepareStandInWorld();
    Content::LoadStartScene(Global::Constants::Common::GameWorldsSceneIndex);
    RunSeconds(15.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The menu shows what did not finish.
    GameObject* message = GameObject::Find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetComponent<Text>()->text, "Loading stopped: the player (no player template) did not finish.");
}

// Play time through the real frame loop: into the stand-in world and out again.
class PlayTimeTest : public GameplayManagerTest {
protected:
    void EnterWorld()
    {
        Content::LoadStartScene(Global::Constants::Common::GameWorldsSceneIndex);
        // Gives up after 1800 frames instead of hanging. A failed ASSERT here leaves only this
        // helper, which is why the callers check HasFatalFailure() right after it.
        for (int i = 0; i < 30 * 60 && !InWorld(); ++i) Step();
        ASSERT_TRUE(InWorld());
    }
    void LeaveWorld()
    {
        ASSERT_TRUE(SceneLoader::Instance->LoadScene(1, {}));
        // Being in scene 1 is not enough: the start-up must be done and the loading screen gone
        // too, or the test would go on while the load still runs.
        for (int i = 0; i < 15 * 60 && !(SceneManager::GetActiveScene().buildIndex == 1 && Settled()); ++i) Step();
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
        ASSERT_FALSE(GameplayManager::Instance->IsInWorld());
    }
    // Real time in big steps, a frame after each.
    void Wait(double seconds)
    {
        for (double done = 0.0; done < seconds; done += 5.0) {
            clock->Advance(5.0);
            Step();
        }
    }
    static bool InWorld() { return GameplayManager::Instance && GameplayManager::Instance->IsInWorld(); }
    static bool Settled() { return GameplayManager::Instance->IsStartupDone() && !SceneLoader::Instance->CurrentScreen(); }
    static float Minutes() { return GameplayManager::Instance->totalPlayTime; }
};

TEST_F(PlayTimeTest, EachMinuteInAWorldIsStoredAtOnce)
{
    Content::EnsureGameManager();
    EnterWorld();
    ASSERT_FALSE(HasFatalFailure());
    // 55 seconds stay below a minute and store nothing. Ten more make 65, stored as 1, and 60 more
    // make 125, stored as 2.
    Wait(55.0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalPlayTime"));
    Wait(10.0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime", -1), 1);
    Wait(60.0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime", -1), 2);
}

// Three short visits with long stays in the menu between them: only the visits count, and
// their fractions add up before rounding.
TEST_F(PlayTimeTest, ShortVisitsAddExactMinutesAndTheMenuAndLoadingCountNothing)
{
    SceneManager::LoadSceneImmediate(1);
    Step(2);
    Wait(120.0);
    // Each visit adds 25 / 60 minutes, giving about 0.417, 0.833 and 1.25. The stored whole number
    // is 1; rounding each visit by itself would have given 0. The 0.02 allowed is 1.2 seconds.
    for (int visit = 1; visit <= 3; ++visit) {
        EnterWorld();
        ASSERT_FALSE(HasFatalFailure());
        Wait(25.0);
        LeaveWorld();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NEAR(Minutes(), visit * 25.0 / 60.0, 0.02) << "visit " << visit;
        Wait(100.0);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime", -1), 1);
    EXPECT_NEAR(Minutes(), 75.0 / 60.0, 0.02);
}

TEST_F(PlayTimeTest, QuittingInAWorldStoresItsTime)
{
    Content::EnsureGameManager();
    EnterWorld();
    ASSERT_FALSE(HasFatalFailure());
    // 45 seconds are 0.75 minutes, less than the full minute that triggers a store, so only the
    // quit can write them; rounded they give 1.
    Wait(45.0);
    Runtime::SendApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime", -1), 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTesting();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime", -1), 1) << "kept across a restart";
}

} // namespace
