/*
 * These tests cover the two components that start ads, one when a screen is enabled and one when a
 * button is released, along with the gift counter and the loading of the ad units file. Most of
 * them build a service through the fixture, drive a component by switching its object on and off
 * or by calling its handler, step some frames, then compare what the service and the scripted
 * back-end recorded. Back-end counts keep growing within a test, so the table tests compare
 * differences. The file tests need no service and look only at the returned config and the log.
 */
#include "AdsTestSupport.h"

#include "content/HudContent.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "menus/ads/SupportGiftAd.h"
#include "menus/ads/ScreenAdTrigger.h"
#include "menus/ads/ButtonAdTrigger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace Engine;
using AdsTests::AdsFixture;
using Show = UIAdTrigger::AdToShow;
using When = UIAdTrigger::AdTriggerType;

class AdTriggerTest : public AdsFixture {};

// One row of the screen table: the settings given to the trigger, then whether the banner must be
// gone after disabling and after destroying. The two flags matter only for rows that show a
// banner, because the checks combine them with that condition.
struct ScreenCase {
    When trigger;
    Show show;
    bool closedOnDisable;
    bool closedOnDestroy;
};

TEST_F(AdTriggerTest, ScreenTriggersShowOnEnableAndCloseByTheirType)
{
    AdManager* ads = MakeServiceWithConsent(true);
    const ScreenCase cases[] = {
        {When::EnableAndDestroy, Show::Banner, false, true},
        {When::EnableAndDisable, Show::Banner, true, true},   // destroying hides first
        {When::None, Show::Banner, false, false},
        {When::EnableAndDestroy, Show::BannerOrInterstitial, false, true},
        {When::EnableAndDisable, Show::Interstitial, false, false},
        {When::EnableAndDestroy, Show::None, false, false},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(c.trigger) << " show "
                                        << static_cast<int>(c.show));
        // The service outlives the rows, and a row such as None with Banner leaves its banner up.
        // Closing it and zeroing the count keeps each row independent of the ones before.
        ads->Close_Banner();
        ads->bannerCount = 0;
        // Taken afresh in each row, so whatever the re-enabling further down shows cannot count
        // against the next row.
        const int interstitials = backend->ShowCount(AdFormat::Interstitial);
        GameObject* screen = GameObject::Create("Screen");
        // The object stays inactive while the component is added and set up, so its first enabling
        // already sees the settings of the row.
        screen->SetActive(false);
        auto* t = screen->AddComponent<UIAdTrigger>();
        t->AdTrigger = c.trigger;
        t->ShowType = c.show;
        screen->SetActive(true);
        const bool banner = c.show == Show::Banner || c.show == Show::BannerOrInterstitial;
        EXPECT_EQ(ads->IsBannerShown(), banner);
        EXPECT_EQ(backend->ShowCount(AdFormat::Interstitial) - interstitials, c.show == Show::Interstitial ? 1 : 0);
        screen->SetActive(false);
        EXPECT_EQ(ads->IsBannerShown(), banner && !c.closedOnDisable);
        // Destruction is tested from the enabled state. For EnableAndDisable with Banner the
        // banner is up, gone after disabling, requested again here, and must be gone once more
        // after the destroy.
        screen->SetActive(true);
        Destroy(screen);
        Step(8);
        EXPECT_EQ(ads->IsBannerShown(), banner && !c.closedOnDestroy);
    }
}

TEST_F(AdTriggerTest, BannerOrInterstitialScreenOpenedTwiceShowsBothAndClosesTheBanner)
{
    AdManager* ads = MakeServiceWithConsent(true);
    // The same service serves both rounds, which is what makes them differ: round 1 expects the
    // banner and 0 interstitials, round 2 no banner and 1 interstitial. AdTrigger keeps its
    // default, and that default must close the banner on destroy.
    for (int opened = 1; opened <= 2; ++opened) {
        SCOPED_TRACE(opened);
        GameObject* screen = GameObject::Create("ProgressScreen");
        screen->SetActive(false);
        screen->AddComponent<UIAdTrigger>()->ShowType = Show::BannerOrInterstitial;
        screen->SetActive(true);
        EXPECT_EQ(ads->IsBannerShown(), opened == 1);
        EXPECT_EQ(backend->ShowCount(AdFormat::Interstitial), opened == 1 ? 0 : 1);
        Destroy(screen);
        Step(8);
        EXPECT_FALSE(ads->IsBannerShown());
    }
}

TEST_F(AdTriggerTest, ThePauseScreenCarriesABannerUntilItIsDestroyed)
{
    Content::RegisterHudContent();
    // Only the bare service is made, with no stored consent answer and no SetupAdsBegin, and the
    // banner is still expected. It must exist before the pause screen is instantiated, because the
    // screen asks for its banner as it comes up.
    AdManager* ads = MakeService();
    GameObject* pause = Instantiate(Resources::Load<GameObject>(Content::HudPaths::PauseScreen));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(ads->IsBannerShown());
    // Hiding the pause screen must not close the banner; only the destroy below does.
    pause->SetActive(false);
    EXPECT_TRUE(ads->IsBannerShown());
    Destroy(pause);
    Step(2);
    EXPECT_FALSE(ads->IsBannerShown());
}

TEST_F(AdTriggerTest, ButtonTriggersShowTheirAdOnRelease)
{
    // The expected growth of each back-end counter after one release. Banners are counted by
    // loads, the two full-screen formats by shows.
    struct Case {
        UiAdTrigger::AdType type;
        int banners;
        int interstitials;
        int rewarded;
    };
    const Case cases[] = {
        {UiAdTrigger::AdType::None, 0, 0, 0},
        {UiAdTrigger::AdType::Banner, 1, 0, 0},
        {UiAdTrigger::AdType::Interstitial, 0, 1, 0},
        {UiAdTrigger::AdType::Rewarded, 0, 0, 1},
    };
    // The variable is not used afterwards, but the call is needed: without a service the triggers
    // request nothing, as TriggersDoNothingWithoutTheService checks.
    AdManager* ads = MakeServiceWithConsent(true);
    (void)ads;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int banners = backend->LoadCount(AdFormat::Banner);
        const int interstitials = backend->ShowCount(AdFormat::Interstitial);
        const int rewarded = backend->ShowCount(AdFormat::Rewarded);
        auto* trigger = GameObject::Create("Button")->AddComponent<UiAdTrigger>();
        trigger->AdTriggerType = c.type;
        trigger->RewardType = RewardType::Reward::SupportGift;
        // The handler is called directly with default event data, so no event system or hit test
        // takes part.
        PointerEventData data;
        trigger->OnPointerUp(data);
        Step(8);
        EXPECT_EQ(backend->LoadCount(AdFormat::Banner) - banners, c.banners);
        EXPECT_EQ(backend->ShowCount(AdFormat::Interstitial) - interstitials, c.interstitials);
        EXPECT_EQ(backend->ShowCount(AdFormat::Rewarded) - rewarded, c.rewarded);
    }
}

TEST_F(AdTriggerTest, TriggersDoNothingWithoutTheService)
{
    // No service is made here. Enabling, releasing and destroying must all pass without one, and
    // an empty load list shows that none of them reached the back-end.
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<UIAdTrigger>()->ShowType = Show::BannerOrInterstitial;
    auto* button = screen->AddComponent<UiAdTrigger>();
    button->AdTriggerType = UiAdTrigger::AdType::Rewarded;
    PointerEventData data;
    button->OnPointerUp(data);
    Destroy(screen);
    Step(4);
    EXPECT_TRUE(backend->loads().empty());
}

TEST_F(AdTriggerTest, TheGiftCountIsStoredAndShown)
{
    GameObject* go = GameObject::Create("SupportGiftCount");
    auto* text = go->AddComponent<Text>();
    text->text = "Be the first!";
    auto* gift = go->AddComponent<SupportGiftAd>();
    gift->SupportGiftCounter = text;
    // One frame lets the component start, which sets Instance and reads the stored count. The
    // fixture emptied the preferences, so there is no key yet and the label is left alone.
    Step(1);
    EXPECT_EQ(SupportGiftAd::Instance.Get(), gift);
    EXPECT_EQ(text->text, "Be the first!") << "without the key the designer's text stays";
    gift->AddCounter();
    EXPECT_EQ(PlayerPrefs::GetInt("SupportGift", 0), 1);
    EXPECT_EQ(text->text, "1");
    // Two more calls take the stored value from 1 to 3, and the label must follow it.
    gift->AddCounter();
    gift->AddCounter();
    EXPECT_EQ(PlayerPrefs::GetInt("SupportGift", 0), 3);
    EXPECT_EQ(text->text, "3");

    // A later screen reads the stored count.
    GameObject* later = GameObject::Create("Later");
    auto* laterText = later->AddComponent<Text>();
    auto* laterGift = later->AddComponent<SupportGiftAd>();
    laterGift->SupportGiftCounter = laterText;
    Step(1);
    EXPECT_EQ(SupportGiftAd::Instance.Get(), laterGift) << "the last to start wins";
    EXPECT_EQ(laterText->text, "3");
    EXPECT_EQ(laterGift->Counter(), 3);
}

// --- The ad units file ---

TEST_F(AdTriggerTest, TheGameShipsNonEmptyUnitsWithTheirRewardTexts)
{
    // This reads the data file shipped with the game, not a test copy. The loader names the file
    // in its log line when it has something to report, so no mention of it means a clean load.
    const Content::AdsConfig config =
        Content::LoadAdsConfig(std::filesystem::path(QUORVALE_GAME_DATA_DIR) / "ads.json");
    EXPECT_FALSE(LogContains("ads.json"));
    for (const std::string* unit : {&config.appId, &config.bannerId, &config.interstitialId, &config.supportGiftId,
                                    &config.militaryId})
        EXPECT_FALSE(unit->empty());
    EXPECT_EQ(config.supportGiftType, "supportgift");
    EXPECT_EQ(config.militaryType, "militaryoccupation");
    // Reward types are attached to unit ids, so equal ids could not tell the two rewards apart.
    EXPECT_NE(config.supportGiftId, config.militaryId);
}

TEST_F(AdTriggerTest, AMissingOrDamagedUnitsFileGivesDefaultsAndOneReport)
{
    struct Case {
        const char* name;
        const char* text;   // null: no file
        const char* interstitial;
    };
    // Must outlive the table below, whose rows point into its strings. The partial row shows that
    // fields are judged one by one: the interstitial becomes "mine", while the empty bannerId
    // falls back to the default and still costs one report.
    const Content::AdsConfig defaults;
    const Case cases[] = {
        {"missing", nullptr, defaults.interstitialId.c_str()},
        {"damaged", "{ \"bannerId\": ", defaults.interstitialId.c_str()},
        {"not an object", "[1, 2]", defaults.interstitialId.c_str()},
        {"partial", "{ \"interstitialId\": \"mine\", \"bannerId\": \"\" }", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        const std::filesystem::path file = folder / (std::string(c.name) + ".json");
        // The temporary stream is destroyed at the end of the statement, so the text is flushed
        // and the file closed before it is loaded.
        if (c.text != nullptr) std::ofstream(file) << c.text;
        const Content::AdsConfig config = Content::LoadAdsConfig(file);
        EXPECT_EQ(config.interstitialId, c.interstitial);
        EXPECT_EQ(config.bannerId, defaults.bannerId);
        EXPECT_FALSE(config.supportGiftId.empty());
        int reports = 0;
        // Counts the log lines that name this file. The log is cleared at the top of each round,
        // so exactly one report per bad file is required, not one per field.
        for (const auto& line : logLines) reports += line.find(file.filename().string()) != std::string::npos ? 1 : 0;
        EXPECT_EQ(reports, 1);
    }
}

} // namespace
