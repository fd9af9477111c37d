/*
 * Runs the game's ads from the consent question to the reward. SetupAdsBegin finds the player's
 * answer or asks for it, and SetupAdsInvoke passes it to the mediation networks before loading an
 * interstitial and two rewarded ads. A request builds the ad, attaches its listeners and then
 * starts the load; interstitial and rewarded ads are requested again once closed. The ads'
 * callbacks do their work through OnMain, which queues it for the executor's update and skips it
 * if the manager has gone by then.
 */
#include "menus/ads/AdManager.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "menus/ads/AdGDPRConsent.h"
#include "menus/ads/SupportGiftAd.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/UIExtrasController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>

using namespace Engine;
using Global::Debugging;
using UiClickType = UiClickSoundEffectManager::UiClickType;

Ref<AdManager> AdManager::Instance;

namespace {

// The SDK's sample units for the formats nothing in the game requests.
constexpr const char* SampleAppOpenUnit = "sample-app-open";
constexpr const char* SampleRewardedInterstitialUnit = "sample-rewarded-interstitial";

// Drops whitespace and lowers the case, so "Support Gift" becomes "supportgift". The casts matter
// because isspace and tolower are undefined for negative values other than EOF, which a plain char
// can hold.
std::string Normalised(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string PaidLine(std::string_view what, const AdValue& value)
{
    return fmt::format("{0} (currency: {1}, value: {2}", what, value.currencyCode, value.value);
}

// Does nothing while there is no tooltip manager, so an ad event does not depend on the interface
// being up. The overload below passes no duration.
void Tooltip(std::string_view title, std::string_view body, float seconds, UiClickType sound)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, body, seconds, sound);
}

void Tooltip(std::string_view title, std::string_view body, UiClickType sound)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, body, sound);
}

} // namespace

// The first manager keeps the slot and a later one destroys its whole game object. The Instance
// checks in Start and OnDestroy keep such a duplicate from setting up the SDK or clearing the
// first one's slot.
void AdManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
}

void AdManager::Start()
{
    if (Instance.Get() != this) return;
    MobileAds::SetiOSAppPauseOnBackground(true);
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = false;
    configuration.testDeviceIds = {"SIMULATOR"};
    // Handed over before Initialize, so the SDK starts with these settings in place.
    MobileAds::SetRequestConfiguration(configuration);
    MobileAds::Initialize([] {
        MobileAdsEventExecutor::ExecuteInUpdate(
            [] { Debugging::Print(Debugging::MessageLevel::Log, LogTitle, "Initialization complete."); });
    });
    Ref<AdManager> self = this;
    // The returned token is kept because OnDestroy needs it to remove this listener.
    _appStateListener = AppStateEventNotifier::AppStateChanged().AddListener([self](AppState state) {
        if (AdManager* ads = self.Get()) ads->OnAppStateChanged(state);
    });
    _subscribed = true;
}

void AdManager::OnDestroy()
{
    // Comes before the Instance check but does nothing for a duplicate, whose Start returned
    // before subscribing.
    if (_subscribed) AppStateEventNotifier::AppStateChanged().RemoveListener(_appStateListener);
    _subscribed = false;
    if (Instance.Get() != this) return;
    Instance.Reset();
    // The ads go with their service.
    DestroyBannerAd();
    DestroyInterstitialAd();
    for (auto& [reward, ad] : rewardedAds) {
        if (ad) ad->Destroy();
    }
    rewardedAds.clear();
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    // The pending slots hold ads whose load may not have finished, so those are ended as well as
    // the loaded ones.
    if (m_PendingRewardedInterstitial) m_PendingRewardedInterstitial->Destroy();
    m_PendingRewardedInterstitial.reset();
    if (m_PendingAppOpen) m_PendingAppOpen->Destroy();
    m_PendingAppOpen.reset();
}

AdGDPRConsent* AdManager::ConsentPopup() const { return _consentPopup.Get(); }

// Queues the action for the executor's update instead of running it inside the SDK callback. The
// manager is looked up again when the action runs, and the action is dropped if it has been
// destroyed. Actions therefore take the manager as a parameter and copy whatever else they need.
void AdManager::OnMain(std::function<void(AdManager&)> action)
{
    Ref<AdManager> self = this;
    MobileAdsEventExecutor::ExecuteInUpdate([self, action = std::move(action)] {
        if (AdManager* ads = self.Get()) action(*ads);
    });
}

// The log line is written at once, in the caller's context, while the Debugging message waits for
// the executor's update. The text is captured by value because the caller's string may be gone by
// then.
void AdManager::PrintStatus(const std::string& message)
{
    Log::Info(message);
    MobileAdsEventExecutor::ExecuteInUpdate(
        [message] { Debugging::Print(Debugging::MessageLevel::Log, LogTitle, message); });
}

// Entry point for ads. With a stored answer it goes straight to SetupAdsInvoke; otherwise it opens
// the popup and requests nothing until the player has chosen.
void AdManager::SetupAdsBegin()
{
    const std::string key(AdGDPRConsent::PlayerPrefsID_AcceptDataCollect);
    if (PlayerPrefs::HasKey(key)) {
        const int stored = PlayerPrefs::GetInt(key, -1);
        if (stored != 0 && stored != 1) {
            // An answer was given once; a damaged one counts as the safer refusal.
            Debugging::Print(Debugging::MessageLevel::Warning, LogTitle,
                             "The stored data collection answer is neither 0 nor 1; it is read as declined.", {},
                             gameObject()->name);
        }
        // Only 1 means accepted: 0 declines, and a stored 7 gives the warning above and declines
        // too.
        SetupAdsInvoke(stored == 1);
        return;
    }
    if (_consentPopup.Get()) return;   // already asking
    Transform* parent = nullptr;
    if (UIExtrasController* extras = UIExtrasController::Instance()) parent = extras->Canvas.Get();
    // Before the message-box canvas exists the question goes on the ads overlay.
    if (parent == nullptr) parent = MobileAds::OverlayCanvas();
    // A missing prefab leaves made null, and an object without the component leaves consent null.
    // Both end in the error below with no answer stored, so a later call tries again.
    GameObject* made = nullptr;
    if (GameObject* prefab = DataCollectionConsentPrefab.Get()) made = Instantiate(prefab, parent, false);
    AdGDPRConsent* consent = made != nullptr ? made->GetComponent<AdGDPRConsent>() : nullptr;
    if (consent == nullptr) {
        if (made != nullptr) Destroy(made);
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot open data collection consent",
                         "Data collection consent form prefab does not exist", {}, gameObject()->name);
        return;
    }
    _consentPopup = consent;
    Ref<AdManager> self = this;
    // The popup raises this after storing the answer and before closing, so the first ad requests
    // go out while it still exists.
    consent->OnAcceptDataCollection.AddListener([self](bool accept) {
        if (AdManager* ads = self.Get()) ads->SetupAdsInvoke(accept);
    });
}

void AdManager::SetupAdsInvoke(bool DataCollectionAccept)
{
    // Set first, because CreateAdRequest reads it for the three loads at the end.
    _isDataCollectionAccepted = DataCollectionAccept;
    MediationNetworkA::SetHasUserConsent(DataCollectionAccept);
    MediationNetworkB::SetConsent(DataCollectionAccept);
    MediationNetworkC::SetConsentMetaData("gdpr.consent", DataCollectionAccept);
    // The do-not-sell settings are the opposite of consent: accepting sends false and declining
    // sends true.
    MediationNetworkA::SetDoNotSell(!DataCollectionAccept);
    MediationNetworkB::SetMetaData("do_not_sell", DataCollectionAccept ? "false" : "true");
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd(RewardType::Reward::SupportGift);
    RequestAndLoadRewardedAd(RewardType::Reward::MilitaryOccupation);
}

// Builds a fresh request from the current answer: npa is "0" after acceptance and "1" otherwise. A
// changed answer reaches only requests built after the change.
AdRequest AdManager::CreateAdRequest() const
{
    AdRequest request;
    request.keywords.push_back("game");
    request.extras["npa"] = _isDataCollectionAccepted ? "0" : "1";
    return request;
}

// Banner

void AdManager::Show_Banner() { RequestBannerAd(); }

// Also serves as the show call, since a banner has no separate show step here. The old banner goes
// first, so the manager holds one at most.
void AdManager::RequestBannerAd()
{
    PrintStatus("Requesting Banner ad.");
    DestroyBannerAd();
    bannerView = std::make_shared<BannerView>(release_bannerID, AdSize::Banner, AdPosition::Top);
    // The listeners are attached before LoadAd, so an early result is not missed. Those with an
    // error or value copy it into the queued action, which runs after the callback has returned.
    bannerView->OnAdLoaded.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Banner ad loaded.");
            m.OnAdLoadedEvent.Raise();
        });
    });
    bannerView->OnAdFailedToLoad.AddListener([this](AdError error) {
        OnMain([error](AdManager& m) {
            m.PrintStatus("Banner ad failed to load with error: " + error.message);
            m.OnAdFailedToLoadEvent.Raise();
        });
    });
    bannerView->OnAdOpening.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Banner ad opening.");
            m.OnAdOpeningEvent.Raise();
        });
    });
    bannerView->OnAdClosed.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Banner ad closed.");
            m.OnAdClosedEvent.Raise();
        });
    });
    bannerView->OnAdPaid.AddListener([this](AdValue value) {
        OnMain([value](AdManager& m) { m.PrintStatus(PaidLine("Banner ad received a paid event.", value)); });
    });
    bannerView->LoadAd(CreateAdRequest());
}

void AdManager::Close_Banner() { DestroyBannerAd(); }

// May be called with no banner. Destroy comes before the reset because dropping the pointer alone
// would not tell the SDK to remove the view.
void AdManager::DestroyBannerAd()
{
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// The time runs from the request, not from the moment the banner has loaded, so a slow load
// shortens the time on screen.
Routine AdManager::TimedBanner(int timeInSeconds)
{
    Show_Banner();
    co_await WaitForSeconds(static_cast<float>(timeInSeconds));
    DestroyBannerAd();
}

void AdManager::Show_Banner(int timeInSeconds)
{
    try {
        // Ends the previous timer, which would otherwise close the new banner too early. With 10
        // seconds asked at 0 and 30 at 5, the old timer would close it at 10 instead of 35.
        StopCoroutine(_timedBannerEnum);
        _timedBannerEnum = StartCoroutine(TimedBanner(timeInSeconds));
    } catch (...) {
        // A banner that cannot be timed is simply not shown.
    }
}

// Interstitial

void AdManager::RequestAndLoadInterstitialAd()
{
    PrintStatus("Requesting Interstitial ad.");
    // Whatever was loaded before is given up here, even if it was never shown.
    DestroyInterstitialAd();
    interstitialAd = std::make_shared<InterstitialAd>(release_interstitialId);
    interstitialAd->OnAdLoaded.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Interstitial ad loaded.");
            m.OnAdLoadedEvent.Raise();
        });
    });
    interstitialAd->OnAdFailedToLoad.AddListener([this](AdError error) {
        OnMain([error](AdManager& m) {
            m.PrintStatus("Interstitial ad failed to load with error: " + error.message);
            m.OnAdFailedToLoadEvent.Raise();
        });
    });
    interstitialAd->OnAdOpening.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Interstitial ad opening.");
            m.OnAdOpeningEvent.Raise();
        });
    });
    // Only logged; the failed-to-show event is raised for rewarded ads, not for this format.
    interstitialAd->OnAdFailedToShow.AddListener(
        [this](AdError) { OnMain([](AdManager& m) { m.PrintStatus("Interstitial ad failed to show."); }); });
    interstitialAd->OnAdClosed.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Interstitial ad closed.");
            m.OnAdClosedEvent.Raise();
            // Loads the next ad for a later show. This replaces the ad that has just closed, which
            // happens in the queued action and not inside that ad's own callback.
            m.RequestAndLoadInterstitialAd();
        });
    });
    interstitialAd->OnAdImpressionRecorded.AddListener(
        [this] { OnMain([](AdManager& m) { m.PrintStatus("Interstitial ad recorded an impression."); }); });
    interstitialAd->OnAdPaid.AddListener([this](AdValue value) {
        OnMain([value](AdManager& m) { m.PrintStatus(PaidLine("Interstitial ad received a paid event.", value)); });
    });
    interstitialAd->LoadAd(CreateAdRequest());
}

// True means Show was called, not that the ad appeared; a failure after that arrives through
// OnAdFailedToShow. An ad that is not ready is left as it is, and only a missing one is requested.
// Neither case waits for the load, so both return false.
bool AdManager::ShowInterstitialAd()
{
    if (interstitialAd && interstitialAd->CanShowAd()) {
        interstitialAd->Show();
        return true;
    }
    if (interstitialAd) {
        PrintStatus("Interstitial ad is not ready yet.");
        return false;
    }
    RequestAndLoadInterstitialAd();
    PrintStatus("Interstitial ad not yet requested.");
    return false;
}

// Turns an exception into a false result, so a caller such as SceneLoader carries on with its own
// work when the ad fails.
bool AdManager::Show_Interstitial()
{
    try {
        return ShowInterstitialAd();
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot show Insterstitial Ad",
                         std::string("An error has occured while showing insterstitial Ad. ") + e.what(),
                         std::string("exception: ") + e.what(), gameObject()->name);
    } catch (...) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot show Insterstitial Ad",
                         "An error has occured while showing insterstitial Ad. ", {}, gameObject()->name);
    }
    return false;
}

void AdManager::DestroyInterstitialAd()
{
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// Alternates between the two formats. At count 0 the call shows a banner and sets 1; the next call
// sets 0 and tries the interstitial. If that is not ready a banner fills in without being counted,
// so the call after it shows a banner again.
void AdManager::Show_Banner_Or_Interstitial()
{
    if (bannerCount <= 0) {
        ++bannerCount;
        Show_Banner();
        return;
    }
    bannerCount = 0;
    if (!Show_Interstitial()) Show_Banner();
}

// Rewarded

void AdManager::Request_RewardAd()
{
    RequestAndLoadRewardedAd(RewardType::Reward::SupportGift);
    RequestAndLoadRewardedAd(RewardType::Reward::MilitaryOccupation);
}

void AdManager::RequestAndLoadRewardedAd(RewardType::Reward Reward)
{
    PrintStatus("Requesting Rewarded ad.");
    std::string unit;
    // Each of the two rewards has its own ad unit and its own entry in rewardedAds, so loading one
    // leaves the other untouched.
    if (Reward == RewardType::Reward::SupportGift) unit = release_rewardedID_SupportGift;
    else if (Reward == RewardType::Reward::MilitaryOccupation) unit = release_rewardedID_MilitaryOccupation;
    auto ad = std::make_shared<RewardedAd>(unit);
    // The old ad for this reward is destroyed before its entry is overwritten, since the map holds
    // the manager's reference to it.
    if (auto old = rewardedAds.find(Reward); old != rewardedAds.end() && old->second) old->second->Destroy();
    rewardedAds[Reward] = ad;
    ad->OnAdLoaded.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Reward ad loaded.");
            m.OnAdLoadedEvent.Raise();
        });
    });
    ad->OnAdFailedToLoad.AddListener([this](AdError) {
        OnMain([](AdManager& m) {
            m.PrintStatus("Reward ad failed to load.");
            m.OnAdFailedToLoadEvent.Raise();
        });
    });
    ad->OnAdOpening.AddListener([this] {
        OnMain([](AdManager& m) {
            m.PrintStatus("Reward ad opening.");
            m.OnAdOpeningEvent.Raise();
        });
    });
    ad->OnAdFailedToShow.AddListener([this](AdError error) {
        OnMain([error](AdManager& m) {
            m.PrintStatus("Reward ad failed to show with error: " + error.message);
            m.OnAdFailedToShowEvent.Raise();
        });
    });
    // The reward is captured by value, so closing an ad reloads the same entry.
    ad->OnAdClosed.AddListener([this, Reward] {
        OnMain([Reward](AdManager& m) {
            m.PrintStatus("Reward ad closed.");
            m.OnAdClosedEvent.Raise();
            m.RequestAndLoadRewardedAd(Reward);
        });
    });
    ad->OnAdImpressionRecorded.AddListener(
        [this] { OnMain([](AdManager& m) { m.PrintStatus("Reward ad recorded an impression."); }); });
    ad->OnAdPaid.AddListener([this](AdValue value) {
        OnMain([value](AdManager& m) { m.PrintStatus(PaidLine("Rewarded ad received a paid event.", value)); });
    });
    // The reward is handled when it is reported as earned, not when the ad closes, so closing an
    // ad by itself grants nothing.
    ad->OnUserEarnedReward.AddListener(
        [this](AdReward reward) { OnMain([reward](AdManager& m) { m.HandleEarnedReward(reward); }); });
    ad->LoadAd(CreateAdRequest());
}

// Shows the ad loaded for this reward. If none is ready, the player sees a tooltip for two seconds
// and no new request is made. An exception from Show raises the same event as a failure reported
// by the SDK.
void AdManager::ShowRewardedAd(RewardType::Reward Reward)
{
    auto it = rewardedAds.find(Reward);
    if (it != rewardedAds.end() && it->second && it->second->CanShowAd()) {
        try {
            it->second->Show();
        } catch (const std::exception& e) {
            PrintStatus(std::string("Reward ad failed to show with error: ") + e.what());
            OnAdFailedToShowEvent.Raise();
        }
        return;
    }
    Tooltip("Rewarded ad", "Ad is not yet ready.", 2.0f, UiClickType::None);
    PrintStatus("Rewarded ad is not ready yet.");
}

// Works in two stages: the general event and tooltip come for any earned reward, then the reward's
// text selects a specific effect. A text that matches neither name gets the first stage only.
void AdManager::HandleEarnedReward(const AdReward& reward)
{
    PrintStatus("User earned Reward ad reward: " + fmt::format("{}", reward.amount));
    OnUserEarnedRewardEvent.Raise();
    Tooltip("Reward ad finished", reward.type, 5.0f, UiClickType::None);
    // The reported text picks the effect; it is the one configured for the unit.
    const std::string kind = Normalised(reward.type);
    // "Support Gift" and "supportgift" both land here. The thank-you is shown even if no
    // SupportGiftAd exists to count it.
    if (kind == "supportgift") {
        Tooltip("[Developer]: Thank you!", "Thank you for your gift!", UiClickType::Info);
        if (SupportGiftAd* gift = SupportGiftAd::Instance.Get()) gift->AddCounter();
    } else if (kind == "militaryoccupation") {
        Tooltip("Unlocked!", "<b>Unlocked Military Occupation</b> for this new character creation session!",
                UiClickType::Info);
        // Raised for this reward only; the gift is counted through SupportGiftAd instead.
        OnRewardAdSuccess.Raise(RewardType::Reward::MilitaryOccupation);
    }
}

// Rewarded interstitial and app-open ads: nothing in the game asks for them.

void AdManager::RequestAndLoadRewardedInterstitialAd()
{
    PrintStatus("Requesting Rewarded Interstitial ad.");
    auto ad = std::make_shared<RewardedInterstitialAd>(SampleRewardedInterstitialUnit);
    // The listener belongs to the ad, so a shared pointer inside it would keep the ad alive
    // through itself. A weak one also lets a load be ignored if its ad has been released before
    // the queued action runs.
    std::weak_ptr<RewardedInterstitialAd> weak = ad;
    ad->OnAdLoaded.AddListener([this, weak] {
        OnMain([weak](AdManager& m) {
            auto loaded = weak.lock();
            if (!loaded) return;
            // From here ShowRewardedInterstitialAd can find the ad. Its show-time listeners are
            // attached now, so an ad that fails to load does not get them.
            m.rewardedInterstitialAd = loaded;
            m.PrintStatus("Rewarded Interstitial ad loaded.");
            loaded->OnAdOpening.AddListener(
                [&m] { m.OnMain([](AdManager& a) { a.PrintStatus("Rewarded Interstitial ad presented."); }); });
            loaded->OnAdClosed.AddListener([&m] {
                m.OnMain([](AdManager& a) {
                    a.PrintStatus("Rewarded Interstitial ad dismissed.");
                    a.rewardedInterstitialAd.reset();
                });
            });
            loaded->OnAdFailedToShow.AddListener([&m](AdError error) {
                m.OnMain([error](AdManager& a) {
                    a.PrintStatus("Rewarded Interstitial ad failed to present with error: " + error.message);
                    a.rewardedInterstitialAd.reset();
                });
            });
            loaded->OnAdImpressionRecorded.AddListener([&m] {
                m.OnMain([](AdManager& a) { a.PrintStatus("Rewarded Interstitial ad recorded an impression."); });
            });
            loaded->OnAdPaid.AddListener([&m](AdValue value) {
                m.OnMain([value](AdManager& a) {
                    a.PrintStatus(PaidLine("Rewarded Interstitial ad received a paid event.", value));
                });
            });
            loaded->OnUserEarnedReward.AddListener([&m](AdReward reward) {
                m.OnMain([reward](AdManager& a) {
                    a.PrintStatus("Rewarded Interstitial ad Rewarded : " + fmt::format("{}", reward.amount));
                });
            });
        });
    });
    ad->OnAdFailedToLoad.AddListener([this](AdError error) {
        OnMain([error](AdManager& m) {
            m.PrintStatus("Rewarded Interstitial ad load failed with error: " + error.message);
        });
    });
    // Keeps the ad alive while it loads, since the listener holds only a weak pointer. A new
    // request overwrites this slot.
    m_PendingRewardedInterstitial = ad;
    ad->LoadAd(CreateAdRequest());
}

void AdManager::ShowRewardedInterstitialAd()
{
    // Unlike the interstitial path, a missing ad is not requested here; the caller has to request
    // it first.
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
        PrintStatus("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    try {
        rewardedInterstitialAd->Show();
    } catch (const std::exception& e) {
        PrintStatus(std::string("Rewarded Interstitial ad failed to present with error: ") + e.what());
        // An ad that threw is dropped, so the next call reports it as not ready instead of trying
        // it again.
        rewardedInterstitialAd.reset();
    }
}

void AdManager::RequestAndLoadAppOpenAd()
{
    PrintStatus("Requesting App Open ad.");
    auto ad = std::make_shared<AppOpenAd>(SampleAppOpenUnit, ScreenOrientation::Portrait);
    std::weak_ptr<AppOpenAd> weak = ad;
    ad->OnAdLoaded.AddListener([this, weak] {
        OnMain([weak](AdManager& m) {
            auto loaded = weak.lock();
            if (!loaded) return;
            m.PrintStatus("App Open ad loaded. Please background the app and return.");
            m.appOpenAd = loaded;
            // The lifetime counts from when the queued action runs after loading, not from the
            // request. Once it has passed, ShowAppOpenAd no longer shows this ad.
            m.appOpenExpireTime = std::chrono::system_clock::now() + APPOPEN_TIMEOUT;
        });
    });
    ad->OnAdFailedToLoad.AddListener([this](AdError error) {
        OnMain([error](AdManager& m) { m.PrintStatus("App Open ad failed to load with error: " + error.message); });
    });
    // Holds the ad until loading finishes, as with the rewarded interstitial.
    m_PendingAppOpen = ad;
    ad->LoadAd(CreateAdRequest());
}

void AdManager::ShowAppOpenAd()
{
    // Returns without a message because this runs on every return to the foreground, where having
    // no ad to show is normal. The first test stops a second show while one is under way.
    if (isShowingAppOpenAd || !appOpenAd || !appOpenAd->CanShowAd() ||
        std::chrono::system_clock::now() >= appOpenExpireTime) {
        return;
    }
    // Shared ending for a closed ad, a failed one and an exception from Show. It takes the manager
    // as a parameter and captures nothing, so it can be copied into the queued actions.
    auto forget = [](AdManager& a) {
        a.isShowingAppOpenAd = false;
        if (a.appOpenAd) a.appOpenAd->Destroy();
        a.appOpenAd.reset();
    };
    appOpenAd->OnAdOpening.AddListener([this] { OnMain([](AdManager& a) { a.PrintStatus("App Open ad opened."); }); });
    appOpenAd->OnAdClosed.AddListener([this, forget] {
        OnMain([forget](AdManager& a) {
            a.PrintStatus("App Open ad dismissed.");
            forget(a);
        });
    });
    appOpenAd->OnAdFailedToShow.AddListener([this, forget](AdError error) {
        OnMain([forget, error](AdManager& a) {
            a.PrintStatus("App Open ad failed to present with error: " + error.message);
            forget(a);
        });
    });
    appOpenAd->OnAdImpressionRecorded.AddListener(
        [this] { OnMain([](AdManager& a) { a.PrintStatus("App Open ad recorded an impression."); }); });
    appOpenAd->OnAdPaid.AddListener([this](AdValue value) {
        OnMain([value](AdManager& a) { a.PrintStatus(PaidLine("App Open ad received a paid event.", value)); });
    });
    // Set before Show, so a foreground event that arrives while the ad is opening does not start
    // it again.
    isShowingAppOpenAd = true;
    try {
        appOpenAd->Show();
    } catch (const std::exception& e) {
        PrintStatus(std::string("App Open ad failed to present with error: ") + e.what());
        // Called directly, since an exception here does not depend on a callback arriving; without
        // it the flag could stay set and block later ads.
        forget(*this);
    }
}

// Coming to the foreground is what triggers an app-open ad. The state is logged at once, but the
// show goes through OnMain; other states are only logged.
void AdManager::OnAppStateChanged(AppState state)
{
    Log::Info(std::string("App State is ") + AppStateName(state));
    OnMain([state](AdManager& m) {
        if (state == AppState::Foreground) m.ShowAppOpenAd();
    });
}

void AdManager::OpenAdInspector()
{
    PrintStatus("Open ad Inspector.");
    Ref<AdManager> self = this;
    // The callback may come after the manager has gone, so it looks it up again. An empty optional
    // means the inspector opened.
    MobileAds::OpenAdInspector([self](std::optional<AdError> error) {
        AdManager* m = self.Get();
        if (m == nullptr) return;
        if (error) m->PrintStatus("ad Inspector failed to open with error: " + error->message);
        else m->PrintStatus("Ad Inspector opened successfully.");
    });
}
