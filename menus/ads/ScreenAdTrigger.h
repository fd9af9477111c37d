#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

// Shows an ad while the screen it sits on is open. (The file is not named after the class:
// `UiAdTrigger` differs from it only by case, and the two files must live side by side
// on case-insensitive file systems.)
class UIAdTrigger : public Engine::MonoBehaviour {
    QV_COMPONENT(UIAdTrigger)

public:
    enum class AdTriggerType : std::int32_t { None = 0, EnableAndDisable = 1, EnableAndDestroy = 2 };
    enum class AdToShow : std::int32_t { None = 0, Banner = 1, Interstitial = 2, BannerOrInterstitial = 3 };

    AdTriggerType AdTrigger = AdTriggerType::EnableAndDestroy;
    AdToShow ShowType = AdToShow::Banner;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowAd();
    void HideAd();
};
