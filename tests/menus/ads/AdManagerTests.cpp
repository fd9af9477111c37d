/*
 * Drives AdManager against a scripted backend, through consent, interstitials, rewarded ads,
 * banners and start-up. A test creates the service, steps frames so that pending callbacks can
 * run, then reads the outcome from the backend's load and show counts, the printed lines, the
 * preferences and the tool tip. Table tests rebuild everything for each row, because the runtime,
 * the ads layer and the preferences are static state. Failures at first load must be scripted
 * before the service gets its consent, since that is when it requests its ads.
 */
#include "AdsTestSupport.h"

#include "engine/core/Lifetime.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/ads/AdGDPRConsent.h"
#include "menus/ads/SupportGiftAd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Engine;
using AdsTests::AdsFixture;
using Reward = RewardType::Reward;

// Walks the loads in recorded order and keeps the latest match, or null when the format was not
// requested. The pointer refers to an element of the backend's own list, so read it before further
// loads are recorded.
const ScriptedAdsBackend::LoadRecord* LastLoad(const ScriptedAdsBackend& backend, AdFormat format)
{
    const ScriptedAdsBackend::LoadRecord* last = nullptr;
    for (const auto& load : backend.loads()) {
        if (load.format == format) last = &load;
    }
    return last;
}

class AdManagerTest : public AdsFixture {};

// --- Consent ---

struct ConsentCase {
    const char* name;
    // Empty means the key is absent, which is a different case from a stored 0.
    std::optional<int> stored;
    bool popup;
    // Expected "npa" extra on each request: "0" with consent, "1" without, and null in the row
    // where no request may be made.
    const char* npa;
    bool consent;   // the flags handed to the networks
};

// A stored answer goes straight to the ad requests and the three mediation networks; a missing one
// opens the popup and holds both back.
TEST_F(AdManagerTest, StoredConsentIsAppliedAtOnceAndAMissingOneAsksFirst)
{
    const ConsentCase cases[] = {
        {"missing", std::nullopt, true, nullptr, false},
        {"accepted", 1, false, "0", true},
        {"declined", 0, false, "1", false},
        {"damaged", 7, false, "1", false},   // neither 0 nor 1: declined, not asked again
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime goes down first, so the previous row's service is gone before the layer is
        // reset and its backend replaced.
        Runtime::Shutdown();
        MobileAds::ResetForTesting();
        backend = std::make_shared<ScriptedAdsBackend>();
        MobileAds::SetBackend(backend);
        PlayerPrefs::DeleteAll();
        printed.clear();
        if (c.stored) PlayerPrefs::SetInt("AcceptDataCollection_GDPR", *c.stored);
        AdManager* ads = MakeService();
        ads->SetupAdsBegin();
        Step(6);
        EXPECT_EQ(ads->ConsentPopup() != nullptr, c.popup);
        if (c.popup) {
            EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 0) << "nothing is requested before an answer";
            EXPECT_EQ(backend->LoadCount(AdFormat::Rewarded), 0);
            // The network's consent is optional: before an answer it must be unset, not false.
            EXPECT_FALSE(MediationNetworkA::HasUserConsent().has_value());
            // There are no requests to inspect in this row, and its expected "npa" is null.
            continue;
        }
        ASSERT_EQ(backend->LoadCount(AdFormat::Interstitial), 1);
        // There are two rewarded units, the support gift and the military occupation, each loaded
        // once.
        ASSERT_EQ(backend->LoadCount(AdFormat::Rewarded), 2);
        for (const auto& load : backend->loads()) {
            EXPECT_EQ(load.request.extras.at("npa"), c.npa);
            EXPECT_EQ(load.request.keywords, std::vector<std::string>{"game"});
        }
        EXPECT_EQ(MediationNetworkA::HasUserConsent(), c.consent);
        // Do-not-sell is the inverse of consent. Network B takes the same flag as the text "true"
        // or "false", so an accepted answer is expected there as "false".
        EXPECT_EQ(MediationNetworkA::DoNotSell(), !c.consent);
        EXPECT_EQ(MediationNetworkB::Consent(), c.consent);
        EXPECT_EQ(MediationNetworkB::MetaData("do_not_sell"), std::string(c.consent ? "false" : "true"));
        EXPECT_EQ(MediationNetworkC::ConsentMetaData("gdpr.consent"), c.consent);
        EXPECT_EQ(ads->IsDataCollectionAccepted(), c.consent);
        if (c.stored == 7) {
            EXPECT_TRUE(Printed("The stored data collection answer is neither 0 nor 1; it is read as declined."));
        }
        EXPECT_TRUE(Printed("Interstitial ad loaded."));
        EXPECT_EQ(PrintedCount("Reward ad loaded."), 2);
    }
}

// Presses a real popup button for each answer and checks the order of storing and telling, then
// starts a second service to see that the answer lasts.
TEST_F(AdManagerTest, TheAnswerIsStoredBeforeTheServiceAppliesItAndThePopupGoes)
{
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        Runtime::Shutdown();
        MobileAds::ResetForTesting();
        backend = std::make_shared<ScriptedAdsBackend>();
        MobileAds::SetBackend(backend);
        PlayerPrefs::DeleteAll();
        AdManager* ads = MakeService();
        ads->SetupAdsBegin();
        Step(2);
        AdGDPRConsent* popup = ads->ConsentPopup();
        ASSERT_NE(popup, nullptr);
        // Separates three outcomes: empty if the event did not fire, -1 if it fired before the
        // answer was stored, and the stored 0 or 1 if the order is right.
        std::optional<int> storedWhenTold;
        popup->OnAcceptDataCollection.AddListener(
            [&](bool) { storedWhenTold = PlayerPrefs::GetInt("AcceptDataCollection_GDPR", -1); });
        Button* button = accept ? popup->AcceptButton.Get() : popup->DeclineButton.Get();
        ASSERT_NE(button, nullptr);
        button->Press();
        Step(6);
        EXPECT_EQ(storedWhenTold, accept ? 1 : 0);
        EXPECT_EQ(ads->ConsentPopup(), nullptr) << "the popup is closed";
        EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 1);
        EXPECT_EQ(LastLoad(*backend, AdFormat::Rewarded)->request.extras.at("npa"), accept ? "0" : "1");

        // The next start asks nothing.
        Destroy(ads->gameObject());
        // The first service needs this frame to be gone. A second one created while it still
        // exists would remove itself as a duplicate.
        Step(1);
        AdManager* again = MakeService();
        again->SetupAdsBegin();
        Step(2);
        EXPECT_EQ(again->ConsentPopup(), nullptr);
        EXPECT_EQ(again->IsDataCollectionAccepted(), accept);
    }
}

// The popup is created from a template, and its consent component is looked up on the result. When
// that is missing no answer can come, so the service prints its error lines and requests no
// interstitial or rewarded ad.
TEST_F(AdManagerTest, AConsentTemplateWithoutItsComponentLeavesAdsOff)
{
    Resources::RegisterTemplate("Ads/Broken", [] { return GameObject::Create("NotAPopup"); });
    AdManager* ads = MakeService();
    // The prefab has to be swapped before SetupAdsBegin, which is where it gets opened.
    ads->DataCollectionConsentPrefab = Resources::Load<GameObject>("Ads/Broken");
    ads->SetupAdsBegin();
    Step(4);
    EXPECT_EQ(ads->ConsentPopup(), nullptr);
    EXPECT_TRUE(Printed("Cannot open data collection consent"));
    EXPECT_TRUE(Printed("Data collection consent form prefab does not exist"));
    EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(backend->LoadCount(AdFormat::Rewarded), 0);
}

// Unlike interstitials and rewarded ads, a banner does not wait for the answer. It is requested
// while consent is still open, with "npa" set to "1".
TEST_F(AdManagerTest, BannersBeforeConsentAreNonPersonalised)
{
    AdManager* ads = MakeService();
    ads->SetupAdsBegin();
    ads->Show_Banner();
    Step(4);
    ASSERT_NE(LastLoad(*backend, AdFormat::Banner), nullptr);
    EXPECT_EQ(LastLoad(*backend, AdFormat::Banner)->request.extras.at("npa"), "1");
}

// --- Interstitial ---

struct InterstitialCase {
    const char* name;
    bool setUp;          // consent given, so one was requested
    bool failLoad;
    bool throwOnShow;
    bool expected;
    const char* line;    // printed after the show
};

// Show_Interstitial answers at once whether an ad was shown, and each way of failing has its own
// printed line.
TEST_F(AdManagerTest, ShowInterstitialReportsWhetherItShowed)
{
    const Content::AdsConfig& config = Content::GameAdsConfig();
    const InterstitialCase cases[] = {
        {"loaded", true, false, false, true, "Interstitial ad opening."},
        {"not requested", false, false, false, false, "Interstitial ad not yet requested."},
        {"failed load", true, true, false, false, "Interstitial ad is not ready yet."},
        {"show throws", true, false, true, false, "Cannot show Insterstitial Ad"},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Shutdown();
        MobileAds::ResetForTesting();
        backend = std::make_shared<ScriptedAdsBackend>();
        MobileAds::SetBackend(backend);
        // MakeServiceWithConsent already loads the interstitial, so a failure scripted after it
        // would come too late for that load.
        if (c.failLoad) backend->FailLoads(config.interstitialId, "no fill");
        if (c.throwOnShow) backend->ThrowOnShow(config.interstitialId, "presenter gone");
        PlayerPrefs::DeleteAll();
        printed.clear();
        AdManager* ads = c.setUp ? MakeServiceWithConsent(true) : MakeService();
        EXPECT_EQ(ads->Show_Interstitial(), c.expected);
        Step(4);
        EXPECT_TRUE(Printed(c.line));
        if (c.failLoad) {
            EXPECT_TRUE(Printed("Interstitial ad failed to load with error: no fill"));
            // Leaves time for a retry to happen. The count stays at 1 even after another show
            // attempt, so a failed ad is treated differently from one that was not requested yet.
            Step(30);
            EXPECT_FALSE(ads->Show_Interstitial()) << "a failed load is not retried";
            EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 1);
        }
        if (c.throwOnShow) {
            EXPECT_TRUE(Printed("An error has occured while showing insterstitial Ad. presenter gone"));
        }
        // Nothing was set up in this row, so the single load counted here was started by the show
        // call itself.
        if (!c.setUp) {
            EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 1) << "the missing one is requested";
        }
    }
}

// Closing an interstitial triggers a reload, while a failed load stays failed until set-up runs
// again.
TEST_F(AdManagerTest, AClosedInterstitialIsReloadedAndAFailedOneWaitsForTheNextSetUp)
{
    const Content::AdsConfig& config = Content::GameAdsConfig();
    AdManager* ads = MakeServiceWithConsent(true);
    ASSERT_TRUE(ads->Show_Interstitial());
    Step(6);
    EXPECT_TRUE(Printed("Interstitial ad closed."));
    // One load from the set-up and one after the close.
    EXPECT_EQ(backend->LoadCount(AdFormat::Interstitial), 2);
    EXPECT_TRUE(ads->Show_Interstitial()) << "the reloaded one shows";
    Step(6);

    backend->FailLoads(config.interstitialId, "no fill");
    // Running the set-up again makes a new request, which now meets the scripted failure.
    ads->SetupAdsInvoke(true);
    Step(6);
    EXPECT_FALSE(ads->Show_Interstitial());
    // A new backend carries no scripted failure and counts from zero, while the service itself
    // stays the same.
    backend = std::make_shared<ScriptedAdsBackend>();
    MobileAds::SetBackend(backend);
    ads->SetupAdsBegin();
    Step(6);
    EXPECT_TRUE(ads->Show_Interstitial()) << "the next set-up requests it again";
}

// --- Rewarded ---

TEST_F(AdManagerTest, OneRewardedKindShownTwiceInARunWorksTwice)
{
    // Shows the same gift ad twice in one run. The second show depends on the ad being reloaded
    // after the first one closes.
    AdManager* ads = MakeServiceWithConsent(true);
    GameObject* counterGo = GameObject::Create("Counter");
    auto* gift = counterGo->AddComponent<SupportGiftAd>();
    gift->SupportGiftCounter = counterGo->AddComponent<Text>();
    Step(2);
    // The loop variable is also the expected total: after pass 2 the backend's show count, the
    // stored gift counter and the label all read 2.
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        ads->Show_Rewarded(Reward::SupportGift);
        Step(8);
        EXPECT_EQ(backend->ShowCount(AdFormat::Rewarded), shown);
        EXPECT_EQ(PlayerPrefs::GetInt("SupportGift", 0), shown);
        EXPECT_EQ(gift->SupportGiftCounter->text, std::to_string(shown));
    }
    EXPECT_EQ(PrintedCount("Reward ad closed."), 2);
    // Two loads at set-up, one for each rewarded kind, plus one for the gift after each of the two
    // closes make 4.
    EXPECT_EQ(backend->LoadCount(AdFormat::Rewarded), 4) << "each kind once, then the gift after each close";
}

// Fails the load of the military unit alone and then asks for that ad. The player gets a tool tip
// instead of silence, and the backend is not asked to show anything.
TEST_F(AdManagerTest, ARewardedAdThatIsNotReadyTellsThePlayer)
{
    const Content::AdsConfig& config = Content::GameAdsConfig();
    backend->FailLoads(config.militaryId, "no fill");
    AdManager* ads = MakeServiceWithConsent(true);
    EXPECT_TRUE(Printed("Reward ad failed to load."));
    ads->ShowRewardedAd(Reward::MilitaryOccupation);
    Step(3);
    EXPECT_EQ(TipTitle(), "Rewarded ad");
    EXPECT_EQ(TipBody(), "Ad is not yet ready.");
    EXPECT_TRUE(Printed("Rewarded ad is not ready yet."));
    EXPECT_EQ(backend->ShowCount(AdFormat::Rewarded), 0);
}

struct RewardTextCase {
    // The reward type as the ad unit reports it, which decides the effect.
    const char* type;
    // Value of the stored gift counter after the show.
    int gifts;
    bool unlocks;
    const char* tipTitle;
    const char* tipBody;
};

// Each row shows the support gift ad but changes the text its unit reports, so
// "militaryoccupation" unlocks the occupation and leaves the gift counter at 0. Both names are
// accepted with and without the space and capitals. Any other text grants nothing and becomes the
// body of a general tip.
TEST_F(AdManagerTest, TheReportedRewardTextPicksTheEffect)
{
    const RewardTextCase cases[] = {
        {"supportgift", 1, false, "[Developer]: Thank you!", "Thank you for your gift!"},
        {"Support Gift", 1, false, "[Developer]: Thank you!", "Thank you for your gift!"},
        {"militaryoccupation", 0, true, "Unlocked!",
         "<b>Unlocked Military Occupation</b> for this new character creation session!"},
        {"Military Occupation", 0, true, "Unlocked!",
         "<b>Unlocked Military Occupation</b> for this new character creation session!"},
        {"", 0, false, "Reward ad finished", ""},
        {"coins", 0, false, "Reward ad finished", "coins"},
    };
    const Content::AdsConfig& config = Content::GameAdsConfig();
    for (const RewardTextCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.type + "'");
        Runtime::Shutdown();
        MobileAds::ResetForTesting();
        backend = std::make_shared<ScriptedAdsBackend>();
        MobileAds::SetBackend(backend);
        // The text comes from the unit, whichever kind of ad it is.
        backend->SetRewardType(config.supportGiftId, c.type);
        PlayerPrefs::DeleteAll();
        printed.clear();
        // The shutdown took the previous manager with it, and the tips checked below need a new
        // one.
        GameObject::Create("ToolTips")->AddComponent<ToolTipManager>();
        GameObject* counterGo = GameObject::Create("Counter");
        counterGo->AddComponent<SupportGiftAd>();
        AdManager* ads = MakeServiceWithConsent(true);
        int unlocked = 0;
        int earnedEvents = 0;
        // Counts just the unlock, so a success event for another reward leaves it at 0.
        ads->OnRewardAdSuccess.AddListener([&](Reward r) { unlocked += r == Reward::MilitaryOccupation ? 1 : 0; });
        ads->OnUserEarnedRewardEvent.AddListener([&] { ++earnedEvents; });
        ads->Show_Rewarded(Reward::SupportGift);
        Step(8);
        EXPECT_TRUE(Printed("User earned Reward ad reward: 1"));
        // Unknown and empty texts still raise the earned event once; what they lack is an effect.
        EXPECT_EQ(earnedEvents, 1);
        EXPECT_EQ(PlayerPrefs::GetInt("SupportGift", 0), c.gifts);
        EXPECT_EQ(unlocked, c.unlocks ? 1 : 0);
        EXPECT_EQ(TipTitle(), c.tipTitle);
        EXPECT_EQ(TipBody(), c.tipBody);
    }
}

// --- Banners ---

TEST_F(AdManagerTest, BannerOrInterstitialAlternates)
{
    // Calls go banner, interstitial, banner. With an interstitial loaded the banner loads run 1,
    // 1, 2; without one the second call falls back to a banner and they run 1, 2, 3.
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "interstitial loaded" : "none loaded");
        Runtime::Shutdown();
        MobileAds::ResetForTesting();
        backend = std::make_shared<ScriptedAdsBackend>();
        MobileAds::SetBackend(backend);
        if (!loaded) backend->FailLoads(Content::GameAdsConfig().interstitialId, "no fill");
        PlayerPrefs::DeleteAll();
        AdManager* ads = MakeServiceWithConsent(true);
        ads->Show_Banner_Or_Interstitial();
        EXPECT_EQ(backend->LoadCount(AdFormat::Banner), 1);
        ads->Show_Banner_Or_Interstitial();
        EXPECT_EQ(backend->ShowCount(AdFormat::Interstitial), loaded ? 1 : 0);
        EXPECT_EQ(backend->LoadCount(AdFormat::Banner), loaded ? 1 : 2) << "a banner when the interstitial fails";
        Step(6);
        ads->Show_Banner_Or_Interstitial();
        EXPECT_EQ(backend->LoadCount(AdFormat::Banner), loaded ? 2 : 3);
        // The count is back at 1 after the third call in both cases, so the interstitial turn
        // starts the cycle over even when it ends in a banner.
        EXPECT_EQ(ads->bannerCount, 1);
    }
}

// A new banner replaces the one before it, so two shows give two loads but one live banner.
// Closing is allowed when there is no banner, both before the first show and after a close.
TEST_F(AdManagerTest, AtMostOneBannerAndClosingNoneDoesNothing)
{
    AdManager* ads = MakeService();
    ads->Close_Banner();
    EXPECT_FALSE(ads->IsBannerShown());
    ads->Show_Banner();
    // Follows without a step in between, so the first banner is replaced before its loaded
    // callback can run. That is why two requests produce one loaded line.
    ads->Show_Banner();
    Step(4);
    EXPECT_EQ(backend->LoadCount(AdFormat::Banner), 2) << "each show makes a fresh one";
    EXPECT_EQ(backend->LiveCount(AdFormat::Banner), 1);
    EXPECT_EQ(PrintedCount("Requesting Banner ad."), 2);
    EXPECT_EQ(PrintedCount("Banner ad loaded."), 1) << "the replaced one reports nothing";
    ads->Close_Banner();
    EXPECT_EQ(backend->LiveCount(AdFormat::Banner), 0);
    ads->Close_Banner();
    EXPECT_FALSE(ads->IsBannerShown());
}

// The display time runs on scaled time, so pausing the game also holds the banner.
TEST_F(AdManagerTest, TheTimedBannerCountsScaledTime)
{
    AdManager* ads = MakeService();
    Step(1);
    Time::SetTimeScale(0.0f);
    ads->Show_Banner(2);
    // Far more steps than the banner lasts at normal speed, so a timer on unscaled time would have
    // closed it here.
    Step(240);
    EXPECT_TRUE(ads->IsBannerShown()) << "stands still while paused";
    Time::SetTimeScale(1.0f);
    // The two checks bracket the end: a duration of 2 outlasts 60 steps and is over by 130.
    Step(60);
    EXPECT_TRUE(ads->IsBannerShown());
    Step(70);
    EXPECT_FALSE(ads->IsBannerShown());
    ads->Show_Banner(1);
    ads->Show_Banner(5);   // replaces the running one
    // Enough steps for the first duration of 1 to run out. If its timer were still alive it would
    // close the second banner.
    Step(90);
    EXPECT_TRUE(ads->IsBannerShown());
}

// --- Start-up, state, status ---

TEST_F(AdManagerTest, StartUpConfiguresTheLayerAndASecondServiceRemovesItself)
{
    // The first service configures and initializes the ads layer once. A later one must leave that
    // to the first and take itself out of the scene.
    AdManager* ads = MakeService();
    Step(4);
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground());
    EXPECT_FALSE(MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment);
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    EXPECT_EQ(backend->initializeCalls(), 1);
    EXPECT_TRUE(Printed("Initialization complete."));
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<AdManager>();
    // The duplicate goes together with its whole game object, which is why it is looked up by name
    // afterwards.
    Step(2);
    EXPECT_EQ(AdManager::Instance.Get(), ads);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);

    // Coming back to the foreground with no app-open ad shows nothing.
    AppStateEventNotifier::Notify(AppState::Background);
    AppStateEventNotifier::Notify(AppState::Foreground);
    Step(3);
    EXPECT_TRUE(LogContains("App State is Foreground"));
    EXPECT_EQ(backend->ShowCount(AdFormat::AppOpen), 0);
}

// Covers rewarded interstitials, app-open ads and the inspector, each followed from request to
// dismissal where it has one.
TEST_F(AdManagerTest, FormatsWithoutCallersStillReportTheirLines)
{
    AdManager* ads = MakeServiceWithConsent(true);
    // Shown before anything was requested, so it must report that it is not ready; the request on
    // the next line supplies the ad for the later show.
    ads->ShowRewardedInterstitialAd();
    ads->RequestAndLoadRewardedInterstitialAd();
    ads->RequestAndLoadAppOpenAd();
    ads->OpenAdInspector();
    Step(6);
    EXPECT_TRUE(Printed("Rewarded Interstitial ad is not ready yet."));
    EXPECT_TRUE(Printed("Rewarded Interstitial ad loaded."));
    EXPECT_TRUE(Printed("App Open ad loaded. Please background the app and return."));
    EXPECT_TRUE(Printed("Ad Inspector opened successfully."));
    ads->ShowRewardedInterstitialAd();
    Step(6);
    bool rewardLine = false;
    // Matches the start of the line alone, so the reward details after it do not matter.
    for (const auto& m : printed) rewardLine |= m.content.rfind("Rewarded Interstitial ad Rewarded : ", 0) == 0;
    EXPECT_TRUE(rewardLine);
    EXPECT_TRUE(Printed("Rewarded Interstitial ad dismissed."));
    // The reference is dropped on dismissal, so an ad that has been used cannot be shown again.
    EXPECT_EQ(ads->rewardedInterstitialAd, nullptr);
    // The app-open ad has no show call here; returning to the foreground with one loaded is what
    // opens it.
    AppStateEventNotifier::Notify(AppState::Foreground);
    Step(6);
    EXPECT_EQ(backend->ShowCount(AdFormat::AppOpen), 1);
    EXPECT_TRUE(Printed("App Open ad opened."));
    EXPECT_TRUE(Printed("App Open ad dismissed."));
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    EXPECT_EQ(ads->appOpenAd, nullptr);
    // A paid event line from either format is enough.
    EXPECT_TRUE(Printed("Interstitial ad received a paid event. (currency: USD, value: 1") ||
                Printed("App Open ad received a paid event. (currency: USD, value: 1"));
}

// The backend posts its callbacks from a second thread, and the service has to bring them to the
// main thread before it acts on them. The results expected are the same as without the switch:
// loaded, shown, closed.
TEST_F(AdManagerTest, CallbacksFromAnotherThreadRunOnTheMainThread)
{
    // Switched on before the service exists, so the very first load callbacks already arrive this
    // way.
    backend->PostFromOtherThread(true);
    AdManager* ads = MakeServiceWithConsent(true);
    EXPECT_TRUE(Printed("Interstitial ad loaded."));
    EXPECT_TRUE(ads->Show_Interstitial());
    Step(6);
    EXPECT_TRUE(Printed("Interstitial ad closed."));
}

} // namespace
