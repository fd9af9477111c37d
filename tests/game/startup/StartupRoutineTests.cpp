/*
 * Runs the start-up of the game scene frame by frame and records what the loading screen shows and
 * when saving comes on. Enter() prepares the content, opens the screen, loads the scenes and adds
 * a HeldSaver to the save hub. From then on a test holds two gates: screen->_allLoadingDone for
 * the scene load and saver->hold for the saved game. Watch() looks at screen and hub after each
 * frame, and the tests compare its notes at the end. The time-out cases keep one gate shut and
 * expect the menu with a message.
 */
#include "game/startup/StartupTestSupport.h"

#include "content/GameContent.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "save/GameSavingManager.h"
#include "save/SavingBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;
constexpr int GameScene = Global::Constants::Common::GameWorldsSceneIndex;

// A saver whose load finishes only when the test lets it.
class HeldSaver : public SavingBase {
    QV_COMPONENT(HeldSaver)
public:
    bool hold = true;
    // Shared with the test, because the saver goes with the game scene and the count is still read
    // after that.
    std::shared_ptr<int> saves = std::make_shared<int>(0);

    bool SaveData(const std::string&) override
    {
        ++*saves;
        return true;
    }
    bool LoadData() override
    {
        m_Loading = true;
        // Done at once when nothing holds it, otherwise left to Update(), which looks at hold each
        // frame once a load has begun.
        IsDoneLoading = !hold;
        return true;
    }
    void Update() override
    {
        if (m_Loading && !hold) IsDoneLoading = true;
    }

private:
    bool m_Loading = false;
};

struct ProgressShown {
    float bar;
    std::string text;
};

// The game scene entered with the real content, but the loader's screen and one saver are
// driven by the test: the screen reports the scene load done only when told, the saver
// finishes only when released.
class StartupRoutineTest : public StartupTests::StartupFixture {
protected:
    void Enter(std::string_view world = Content::StandInCharacterName)
    {
        Content::EnsureGameManager();
        Content::PrepareStandInWorld();
        PlayerPrefs::SetString("WorldNameToLoad", world);
        Step();  // the world-creation hub goes
        // Only the screen is opened here; the scenes are loaded directly below instead of by the
        // loader, so the test decides when the load is reported as done.
        ASSERT_TRUE(SceneLoader::Instance->PrepareLoadScene());
        screen = SceneLoader::Instance->CurrentScreen();
        ASSERT_TRUE(screen);
        SceneManager::LoadSceneImmediate(GameScene);
        SceneManager::LoadSceneImmediate(GameScene + 1, LoadSceneMode::Additive);
        ASSERT_TRUE(GameSavingManager::Instance);
        hub = GameSavingManager::Instance.Get();
        saver = hub->gameObject()->AddComponent<HeldSaver>();
        saves = saver->saves;
        // Joins the list before the next frame runs, so the start-up finds the held saver when it
        // comes to loading.
        hub->SaversList.emplace_back(saver.Get());
        Watch();
    }

    // One frame, then what the screen and the save hub show.
    void Frame()
    {
        Step();
        Watch();
    }
    void Frames(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime); ++i) Frame();
    }
    template <class Pred>
    bool FramesUntil(Pred done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Adds an entry only when the text changes and keeps the bar value of that frame, so shown
    // lists the stages and not the frames. The two frame numbers keep their first hit and stay -1
    // if it never comes. Screen and hub may both be gone by now, hence the null checks.
    void Watch()
    {
        ++frame;
        if (const LoadingScreen* s = screen.Get()) {
            const std::string& text = s->loadingText->text;
            if (shown.empty() || shown.back().text != text) shown.push_back({s->progBar->value(), text});
            if (text == "Let's go!" && letsGoFrame < 0) letsGoFrame = frame;
        }
        if (const GameSavingManager* h = hub.Get(); h && h->IsSavingEnabled && savingFrame < 0) savingFrame = frame;
    }

    GameplayManager* Game() const { return GameplayManager::Instance.Get(); }

    Ref<LoadingScreen> screen;
    Ref<GameSavingManager> hub;
    Ref<HeldSaver> saver;
    std::shared_ptr<int> saves;
    std::vector<ProgressShown> shown;
    int frame = 0;
    int letsGoFrame = -1;
    int savingFrame = -1;
};

TEST_F(StartupRoutineTest, Progress_ShowsTheSixthsWithTheirTextsAndWaitsForTheLoaderAndTheSavers)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());

    // The scene load is not done: nothing is spawned however long it takes.
    Frames(10.0f);
    EXPECT_EQ(PlayerSetup::Instance.Get(), nullptr);
    // One entry after 10 seconds means the start-up still waits at the first text, with the bar at
    // 1/6.
    ASSERT_EQ(shown.size(), 1u);
    screen->_allLoadingDone = true;

    // The saver holds the start-up at the third sixth.
    Frames(10.0f);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back().text, "Fighting zombies...");
    EXPECT_NE(PlayerSetup::Instance.Get(), nullptr);
    saver->hold = false;

    ASSERT_TRUE(FramesUntil([&] { return Game()->IsStartupDone(); }, 20.0f));
    // The last two entries both have the bar at 1 and differ by text only, which is why there are
    // seven entries for six sixths.
    const std::vector<std::pair<float, std::string>> expected{
        {1.0f / 6.0f, "Initializing zombie virus..."}, {2.0f / 6.0f, "Generating zombie outbreak..."},
        {3.0f / 6.0f, "Fighting zombies..."},          {4.0f / 6.0f, "Losing against zombie outbreak..."},
        {5.0f / 6.0f, "Setting up Quorvale world..."}, {6.0f / 6.0f, "Finishing up..."},
        {1.0f, "Let's go!"},
    };
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(shown[i].bar, expected[i].first, 1e-5f) << i;
        EXPECT_EQ(shown[i].text, expected[i].second) << i;
    }
    EXPECT_FALSE(screen) << "the screen has closed";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StartupRoutineTest, Saving_StaysOffUntilTheScreenHasBeenToldToClose)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    screen->_allLoadingDone = true;
    saver->hold = false;
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsStartupDone(); }, 20.0f));
    ASSERT_GT(letsGoFrame, 0);
    ASSERT_GT(savingFrame, 0);
    // Both numbers come from the same frame counter, so greater means at least one frame later.
    EXPECT_GT(savingFrame, letsGoFrame);
    EXPECT_EQ(*saves, 0) << "nothing written during the start-up";
    hub->SaveAll();
    EXPECT_EQ(*saves, 1) << "and saving works once it is on";
}

struct TimeOutCase {
    const char* name;
    bool sceneLoadEnds;
    bool saverEnds;
    const char* world;
    const char* message;
};

class StartupTimeOutTest : public StartupRoutineTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(StartupTimeOutTest, ClosesTheScreenAndGoesToTheMenuNamingWhatDidNotFinish)
{
    const TimeOutCase& c = GetParam();
    Enter(c.world);
    ASSERT_FALSE(HasFatalFailure());
    // Exactly one gate is shut in each case: SceneLoad never reports the scenes done, Savers never
    // releases the saver.
    screen->_allLoadingDone = c.sceneLoadEnds;
    saver->hold = !c.saverEnds;

    // Slow is not stuck: well inside the limit everything still waits in the game scene.
    Frames(20.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GameScene);
    EXPECT_TRUE(screen);

    // Together with the 20 seconds above, the limit must strike after 20 and within 60 seconds in
    // all.
    ASSERT_TRUE(FramesUntil([&] { return !screen; }, 40.0f)) << "the screen of the stuck load closes";
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Loading stopped"));
    // The way to the menu is a load too, so the scene index alone is not enough: its screen must
    // be gone as well.
    ASSERT_TRUE(FramesUntil(
        [&] { return SceneManager::GetActiveScene().buildIndex == 1 && !SceneLoader::Instance->CurrentScreen(); },
        15.0f));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(savingFrame, -1) << "saving never came on";
    EXPECT_EQ(*saves, 0);
    EXPECT_FALSE(GameSavingManager::Instance) << "the game scene's hub is gone with its scene";
    const GameObject* message = GameObject::Find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetComponent<Text>()->text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, StartupTimeOutTest,
    ::testing::Values(
        TimeOutCase{"SceneLoad", false, true, "Survivor", "Loading stopped: the load of the game scene did not finish."},
        TimeOutCase{"Savers", true, false, "Survivor", "Loading stopped: the load of the saved game did not finish."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
