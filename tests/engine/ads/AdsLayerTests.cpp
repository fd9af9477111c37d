/*
 * Drives the ads layer through a placeholder backend and checks what an ad reports, frame by
 * frame. The fixture puts in a manual clock and a new backend before a test, so time moves only
 * when Step advances it. The load and panel tests attach Record to an ad, act on it, step frames,
 * and compare the collected lines with the expected order of events. Loading takes effect a frame
 * after the call, so a Step comes between LoadAd and the checks on its result.
 */
#include "engine/ads/Ads.h"
#include "engine/ads/PlaceholderAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Engine;

class AdsLayerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
        // The reset comes before SetBackend, so the new placeholder goes into a layer that holds
        // nothing from an earlier test.
        MobileAds::ResetForTesting();
        placeholder = std::make_shared<PlaceholderAdsBackend>();
        MobileAds::SetBackend(placeholder);
    }
    void TearDown() override
    {
        // The placeholder is still installed while the base fixture tears down; the ads layer is
        // reset last.
        EngineFixture::TearDown();
        MobileAds::ResetForTesting();
    }
    // Moves the clock first, so that the frame which follows already sees the new time. At the
    // default dt, 60 frames make about one second.
    void Step(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(dt);
            Runtime::Step(dt);
        }
    }
    // Every event of one ad, as lines.
    static void Record(AdObject& ad, std::vector<std::string>& lines)
    {
        // The listeners hold a reference to the vector, so it has to outlive the last event the ad
        // raises.
        ad.OnAdLoaded.AddListener([&lines] { lines.push_back("loaded"); });
        ad.OnAdFailedToLoad.AddListener([&lines](AdError e) { lines.push_back("failed: " + e.message); });
        ad.OnAdOpening.AddListener([&lines] { lines.push_back("opening"); });
        ad.OnAdClosed.AddListener([&lines] { lines.push_back("closed"); });
        // The amount is cut to an int so the line has no decimals, as in "reward supportgift 1".
        ad.OnUserEarnedReward.AddListener(
            [&lines](AdReward r) { lines.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<PlaceholderAdsBackend> placeholder;
};

TEST_F(AdsLayerTest, PostsFromAnyThreadRunOnTheMainThreadNextFrame)
{
    MobileAdsEventExecutor::Install();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MobileAdsEventExecutor::ExecuteInUpdate([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first means all three posts are in the queue, which makes the count below exact. The
    // actions write to ranOn without a lock, since they run later on this thread.
    worker.join();
    EXPECT_TRUE(ranOn.empty()) << "nothing runs before the frame";
    EXPECT_EQ(MobileAdsEventExecutor::Pending(), 3u);
    Step(1);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, main);
    // What is posted while draining waits for the next frame; a throwing action does not stop the rest.
    int later = 0;
    MobileAdsEventExecutor::ExecuteInUpdate([&] {
        MobileAdsEventExecutor::ExecuteInUpdate([&] { ++later; });
        throw std::runtime_error("bad callback");
    });
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ++later; });
    Step(1);
    // The count is 1 because the second outer action ran although the first one threw; the nested
    // action adds its own 1 a frame later.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(LogContains("bad callback"));
    Step(1);
    EXPECT_EQ(later, 2);
    Step(1);
    EXPECT_EQ(MobileAdsEventExecutor::Pending(), 0u);
}

TEST_F(AdsLayerTest, PlaceholderLoadsAFrameLaterUnlessTheUnitIsEmpty)
{
    struct Case {
        const char* unit;
        const char* line;
    };
    // The empty unit id is refused through the failure event rather than by a throw from LoadAd.
    const Case cases[] = {{"unit-a", "loaded"}, {"", "failed: No ad unit id"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        auto ad = std::make_shared<InterstitialAd>(c.unit);
        std::vector<std::string> lines;
        Record(*ad, lines);
        ad->LoadAd({});
        EXPECT_TRUE(lines.empty());
        Step(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(ad->CanShowAd(), std::string(c.unit) == "unit-a");
    }
}

TEST_F(AdsLayerTest, PlaceholderBannerIsAStripAtTheTopUntilDestroyed)
{
    auto banner = std::make_shared<BannerView>("banner", AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    Step(1);
    GameObject* strip = placeholder->BannerStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->transform()->parent(), static_cast<Transform*>(MobileAds::OverlayCanvas()));
    banner->Destroy();
    // The backend is asked again only after a full frame has followed Destroy.
    Step(1);
    EXPECT_EQ(placeholder->BannerStrip(), nullptr);
}

// One run of a panel: it is ended by its button (press) or left to real time (seconds), and lines
// holds the full list of events expected by then.
struct PanelCase {
    const char* name;
    bool rewarded;
    bool press;
    float seconds;   // real time stepped after the show
    std::vector<std::string> lines;
};

TEST_F(AdsLayerTest, PlaceholderPanelsCloseOnTheirButtonOrAfterTheirTimeInRealTime)
{
    const PanelCase cases[] = {
        {"interstitial times out", false, false, 3.2f, {"loaded", "opening", "closed"}},
        {"interstitial closed", false, true, 0.0f, {"loaded", "opening", "closed"}},
        {"interstitial still open", false, false, 2.5f, {"loaded", "opening"}},
        {"rewarded counts down", true, false, 3.2f, {"loaded", "opening", "reward supportgift 1", "closed"}},
        {"rewarded skipped", true, true, 0.0f, {"loaded", "opening", "closed"}},
    };
    // The reward type is set per ad unit id, and this id matches the one given to RewardedAd
    // below.
    placeholder->SetRewardType("rewarded", "supportgift");
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With scaled time at zero, a panel that counted game time would never close, so the timed
        // cases prove that real time is used.
        Time::SetTimeScale(0.0f);   // the game is paused under the ad
        std::shared_ptr<AdObject> ad;
        if (c.rewarded) ad = std::make_shared<RewardedAd>("rewarded");
        else ad = std::make_shared<InterstitialAd>("interstitial");
        std::vector<std::string> lines;
        Record(*ad, lines);
        ad->LoadAd({});
        Step(1);
        ad->Show();
        ASSERT_NE(placeholder->OpenPanel(), nullptr);
        if (c.press) placeholder->PressPanelButton();
        // 3.2 s gives 192 frames and 2.5 s gives 150. The pressed cases step no frames, so the
        // button has to close the panel within the call.
        Step(static_cast<int>(c.seconds * 60.0f));
        EXPECT_EQ(lines, c.lines);
        // The expected panel state is read off the case: it is open exactly when the last expected
        // line is not "closed".
        EXPECT_EQ(placeholder->OpenPanel() != nullptr, c.lines.back() != "closed");
        // Destroy also takes away a panel that is still open, as in the 2.5 s case, so the next
        // case starts without one.
        ad->Destroy();
        Step(1);
        EXPECT_EQ(placeholder->OpenPanel(), nullptr);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AdsLayerTest, AShownAdCannotShowAgainAndADestroyedOneReportsNothing)
{
    auto ad = std::make_shared<RewardedAd>("rewarded");
    std::vector<std::string> lines;
    Record(*ad, lines);
    EXPECT_THROW(ad->Show(), std::runtime_error) << "not loaded";
    ad->LoadAd({});
    Step(1);
    ad->Show();
    // Showing uses up the loaded ad, even while its panel is still open.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_THROW(ad->Show(), std::runtime_error);
    ad->Destroy();
    // 240 frames are 4 s, longer than the 3.2 s after which a rewarded panel pays out and closes,
    // so a missing "reward" and "closed" come from Destroy and not from too short a wait.
    Step(240);
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(AdsLayerTest, MediationConsentIsKeptAndReadable)
{
    // Consent that was never set reads as empty, which is distinct from a refusal.
    EXPECT_FALSE(MediationNetworkA::HasUserConsent().has_value());
    MediationNetworkA::SetHasUserConsent(true);
    MediationNetworkA::SetDoNotSell(false);
    MediationNetworkB::SetConsent(false);
    MediationNetworkB::SetMetaData("do_not_sell", "true");
    MediationNetworkC::SetConsentMetaData("gdpr.consent", true);
    EXPECT_EQ(MediationNetworkA::HasUserConsent(), true);
    // An empty optional does not equal false, so this passes only if the refusal itself was
    // stored.
    EXPECT_EQ(MediationNetworkA::DoNotSell(), false);
    EXPECT_EQ(MediationNetworkB::Consent(), false);
    EXPECT_EQ(MediationNetworkB::MetaData("do_not_sell"), std::string("true"));
    EXPECT_FALSE(MediationNetworkB::MetaData("other").has_value());
    EXPECT_EQ(MediationNetworkC::ConsentMetaData("gdpr.consent"), true);
}

} // namespace
