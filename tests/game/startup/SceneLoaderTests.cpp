/*
 * Loads scenes through the SceneLoader and watches its loading screen from opening to closing.
 * Enter() puts the test into a start scene and hands out the loader; a load then begins with
 * LoadScene, with PrepareLoadScene followed by StartLoadScene, or with RespawnLoadingScreenTrigger
 * for a simulated one. While a load runs, time scale is 0 and further loads are refused; once the
 * screen has closed, CurrentScreen() is null and time scale is 1 again.
 */
#include "game/startup/StartupTestSupport.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class SceneLoaderTest : public StartupTests::StartupFixture {
protected:
    // Loads a scene at once and lets its start-up settle.
    SceneLoader* Enter(int buildIndex, bool withAds)
    {
        SceneManager::LoadSceneImmediate(buildIndex);
        // The ad service goes before the two frames run, so its removal has settled by the time
        // the loader is handed out.
        if (!withAds && AdManager::Instance) Destroy(AdManager::Instance.Get());
        Step(2);
        return SceneLoader::Instance.Get();
    }
};

struct InterstitialCase {
    const char* name;
    int activeScene;
    bool respawn;
    bool ads;
    bool expectInterstitial;
};

class InterstitialTest : public SceneLoaderTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialTest, ShownWhenLeavingTheMenuOrAWorldOrRespawningWithTheService)
{
    const InterstitialCase& c = GetParam();
    SceneLoader* loader = Enter(c.activeScene, c.ads);
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(AdManager::Instance.Get() != nullptr, c.ads);
    const bool started = c.respawn ? loader->RespawnLoadingScreenTrigger() : loader->LoadScene(1, {});
    ASSERT_TRUE(started);
    if (c.ads) {
        EXPECT_EQ(AdManager::Instance->IsInterstitialRequested(), c.expectInterstitial);
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// Scene 0 asks for no ad even with the service, scenes 1 and 2 do, and a respawn in scene 2 does
// as well. The test names are built from the cases, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Loads, InterstitialTest,
                         ::testing::Values(InterstitialCase{"Splash", 0, false, true, false},
                                           InterstitialCase{"Menu", 1, false, true, true},
                                           InterstitialCase{"World", 2, false, true, true},
                                           InterstitialCase{"Respawn", 2, true, true, true},
                                           InterstitialCase{"SplashNoAds", 0, false, false, false},
                                           InterstitialCase{"MenuNoAds", 1, false, false, false},
                                           InterstitialCase{"RespawnNoAds", 2, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, SecondLoadWhileOneRuns_IsRefusedAndReported)
{
    SceneLoader* loader = Enter(1, true);
    ASSERT_TRUE(loader->LoadScene(1, {}));
    LoadingScreen* first = loader->CurrentScreen();
    EXPECT_FALSE(loader->LoadScene(1, {}));
    EXPECT_FALSE(loader->PrepareLoadScene());
    EXPECT_FALSE(loader->RespawnLoadingScreenTrigger());
    EXPECT_EQ(loader->CurrentScreen(), first);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Scene load refused"));
}

TEST_F(SceneLoaderTest, PrepareThenStart_IsOneLoad)
{
    SceneLoader* loader = Enter(2, true);
    ASSERT_TRUE(loader->PrepareLoadScene());
    // A frame passes between the two calls, and the prepared screen must still let StartLoadScene
    // through rather than count as a second load.
    Step();
    EXPECT_TRUE(loader->StartLoadScene(1, {}));
    RunSeconds(6.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(loader->CurrentScreen(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneLoaderTest, SimulatedLoad_CountsNineStepsThenWaitsForThePlayerAtTimeScaleZero)
{
    SceneLoader* loader = Enter(2, true);
    ASSERT_TRUE(loader->RespawnLoadingScreenTrigger());
    // Held as a Ref, which reads false once the screen is destroyed; the check for "closed once
    // and gone" relies on that.
    Ref<LoadingScreen> screen = loader->CurrentScreen();
    ASSERT_TRUE(screen);

    RunSeconds(1.2f);
    screen->DoneLoadingScreen();
    EXPECT_FALSE(screen->IsClosing()) << "a press before the end is ignored";

    // 1.2 + 6 = 7.2 seconds are enough for all the simulated steps, though time scale is 0
    // meanwhile; the steps therefore cannot run on scaled time.
    RunSeconds(6.0f);
    EXPECT_EQ(screen->FakeStepsDone(), LoadingScreen::FakeLoadSteps);
    EXPECT_TRUE(screen->_fakeLoadDone);
    ASSERT_TRUE(screen->loadingText);
    EXPECT_EQ(screen->loadingText->text, "Press anywhere to continue.");
    EXPECT_FLOAT_EQ(screen->progBar->value(), 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(screen->doneLoadingButton->gameObject()->activeSelf());

    screen->doneLoadingButton->Press();
    EXPECT_TRUE(screen->IsClosing());
    screen->DoneLoadingScreen();
    Step(3);
    EXPECT_FALSE(screen) << "closed once and gone";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneLoaderTest, RealLoad_IgnoresAnEarlyDoneAndClosesOnceWhenTheSceneIsReady)
{
    SceneLoader* loader = Enter(1, true);
    ASSERT_TRUE(loader->LoadScene(1, {}));
    Ref<LoadingScreen> screen = loader->CurrentScreen();
    // Done comes before the scene is ready and is ignored. Unlike the simulated load, no press is
    // needed later: the screen closes by itself within 5 seconds.
    screen->DoneLoadingScreen();
    EXPECT_FALSE(screen->IsClosing());
    EXPECT_EQ(screen->m_HintsList.size(), LoadingScreen::Hints.size());
    RunSeconds(5.0f);
    EXPECT_FALSE(screen);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneLoaderTest, UnknownAdditiveScene_IsReportedAndSkipped)
{
    SceneLoader* loader = Enter(1, false);
    // The unknown index 77 must not hold up the main scene, which still becomes active and lets
    // the screen close.
    ASSERT_TRUE(loader->LoadScene(1, {77}));
    RunSeconds(6.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(loader->CurrentScreen(), nullptr);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Loading screen"));
}

TEST_F(SceneLoaderTest, WithoutAScreenTemplate_TheLoadRunsBare)
{
    SceneLoader* loader = Enter(1, false);
    loader->LoadingScreenPrefab.Reset();
    ASSERT_TRUE(loader->LoadScene(1, {}));
    // There is still a screen object without the template, so code that asks CurrentScreen() sees
    // the load running as usual.
    ASSERT_NE(loader->CurrentScreen(), nullptr);
    RunSeconds(6.0f);
    EXPECT_EQ(loader->CurrentScreen(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

} // namespace
