/*
 * Pairs a pointer-up handler with the fields that choose its ad; the reward field matters only for
 * Rewarded, and the default type None shows nothing.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "menus/ads/RewardType.h"

#include <cstdint>
#include <string>

// Shows an ad when the button it sits on is released.
class UiAdTrigger : public Engine::MonoBehaviour, public Engine::IPointerUpHandler {
    QV_COMPONENT(UiAdTrigger)

public:
    enum class AdType : std::int32_t { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };

    AdType AdTriggerType = AdType::None;
    ::RewardType::Reward RewardType = ::RewardType::Reward::SupportGift;
    std::string AdName;

    void OnPointerUp(Engine::PointerEventData& e) override;
    void Trigger();
};
