#pragma once

#include "engine/ads/Ads.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "menus/ads/RewardType.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class AdGDPRConsent;

// The ads service: starts the ads layer, asks once for data-collection consent, keeps an
// interstitial and one rewarded ad per reward loaded, shows the top banner on request and turns
// an earned reward into its effect. Ad callbacks may come from any thread: everything they do
// is posted to the main thread.
class AdManager : public Engine::MonoBehaviour {
    QV_COMPONENT(AdManager)

public:
    using RewardAdSuccess = std::function<void(RewardType::Reward)>;

    static Engine::Ref<AdManager> Instance;
    static constexpr std::string_view LogTitle = "Ads";
    static constexpr bool Release = true;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

    Engine::Ref<Engine::GameObject> DataCollectionConsentPrefab;

    std::string test_appID = "sample-app";
    std::string test_bannerID = "sample-banner";
    std::string test_interstitialId = "sample-interstitial";
    std::string test_rewardedID_SupportGift = "sample-rewarded";
    std::string test_rewardedID_MilitaryOccupation = "sample-rewarded";
    std::string release_appID;
    std::string release_bannerID;
    std::string release_interstitialId;
    std::string release_rewardedID_SupportGift;
    std::string release_rewardedID_MilitaryOccupation;

    Engine::Event<RewardType::Reward> OnRewardAdSuccess;
    Engine::Event<> OnAdLoadedEvent;
    Engine::Event<> OnAdFailedToLoadEvent;
    Engine::Event<> OnAdOpeningEvent;
    Engine::Event<> OnAdFailedToShowEvent;
    Engine::Event<> OnUserEarnedRewardEvent;
    Engine::Event<> OnAdClosedEvent;

    std::chrono::system_clock::time_point appOpenExpireTime{};
    std::shared_ptr<Engine::AppOpenAd> appOpenAd;
    std::shared_ptr<Engine::BannerView> bannerView;
    std::shared_ptr<Engine::InterstitialAd> interstitialAd;
    std::shared_ptr<Engine::RewardedInterstitialAd> rewardedInterstitialAd;
    std::map<RewardType::Reward, std::shared_ptr<Engine::RewardedAd>> rewardedAds;
    bool isShowingAppOpenAd = false;
    int bannerCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetupAdsBegin();
    void SetupAdsInvoke(bool DataCollectionAccept);

    void Show_Banner();
    void Show_Banner(int timeInSeconds);
    void Close_Banner();
    // True only when a loaded interstitial was shown; never throws.
    bool Show_Interstitial();
    void Show_Banner_Or_Interstitial();
    void ShowRewardedAd(RewardType::Reward Reward);
    void Show_Rewarded(RewardType::Reward Reward) { ShowRewardedAd(Reward); }

    void Request_Interstitial() { RequestAndLoadInterstitialAd(); }
    void Request_RewardAd();
    void Close_Interstitial() { DestroyInterstitialAd(); }
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void OpenAdInspector();

    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd(RewardType::Reward Reward);
    Engine::AdRequest CreateAdRequest() const;
    // The earned-reward effect, picked by the reported type text.
    void HandleEarnedReward(const Engine::AdReward& reward);
    void PrintStatus(const std::string& message);

    bool IsDataCollectionAccepted() const { return _isDataCollectionAccepted; }
    bool IsBannerShown() const { return bannerView != nullptr; }
    bool IsInterstitialRequested() const { return interstitialAd != nullptr; }
    // The consent popup this service opened, while it is open.
    AdGDPRConsent* ConsentPopup() const;

private:
    void RequestBannerAd();
    bool ShowInterstitialAd();
    void OnAppStateChanged(Engine::AppState state);
    Engine::Routine TimedBanner(int timeInSeconds);
    // Runs on the main thread at its next drain, while this service lives.
    void OnMain(std::function<void(AdManager&)> action);
    void Attach(Engine::AdObject& ad, std::string_view kind, std::string_view paidName);

    bool _isDataCollectionAccepted = false;
    Engine::Coroutine _timedBannerEnum;
    Engine::Ref<AdGDPRConsent> _consentPopup;
    // Kept alive until their load reports; the loaded one becomes the current ad.
    std::shared_ptr<Engine::RewardedInterstitialAd> m_PendingRewardedInterstitial;
    std::shared_ptr<Engine::AppOpenAd> m_PendingAppOpen;
    bool _subscribed = false;
    Engine::ListenerId _appStateListener = 0;
};
