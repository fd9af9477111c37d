#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "menus/ads/RewardType.h"

// The ads service. No ads network is reachable from this build, so requests are kept as state
// and nothing is ever shown; the service's own work completes it.
class AdManager : public Engine::MonoBehaviour {
    QV_COMPONENT(AdManager)

public:
    static Engine::Ref<AdManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    void SetupAdsBegin();
    void Show_Banner();
    void Close_Banner();
    // True only when an interstitial was loaded and shown; otherwise one is requested.
    bool Show_Interstitial();
    // Asks for a rewarded ad of that kind; the reward, when earned, raises OnRewardAdSuccess.
    void ShowRewardedAd(RewardType::Reward Reward);
    Engine::Event<RewardType::Reward> OnRewardAdSuccess;
    int RewardedAdsRequested() const { return m_RewardedRequested; }

    bool IsSetUp() const { return m_SetUp; }
    bool IsBannerShown() const { return m_Banner; }
    bool IsInterstitialRequested() const { return m_InterstitialRequested; }

private:
    bool m_SetUp = false;
    bool m_Banner = false;
    bool m_InterstitialRequested = false;
    int m_RewardedRequested = 0;
};
