/*
 * Declares the record that ties a shown status to its icon object, and the component that creates
 * and removes those icons and holds references to the sliders and damage indicators.
 */
#pragma once

#include "combat/status/CharStatus.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <vector>

class UIAnimationImageFader;

// One shown status icon.
struct UiCharStatus {
    // Shared so that the definition lives as long as its icon; Remove matches on its StatusType.
    std::shared_ptr<CharStatus> StatusIcon;
    // May become empty if the object is destroyed elsewhere, so test it before use.
    Engine::Ref<Engine::GameObject> DisplayedIcon;
};

// The head-up status icons and the vital widgets the player's health binds. The first one
// created is Instance.
class UiCharStatusDisplay : public Engine::MonoBehaviour {
    QV_COMPONENT(UiCharStatusDisplay)

public:
    using CharStatusType = CharStatus::CharStatusType;

    static Engine::Ref<UiCharStatusDisplay> Instance;

    Engine::Ref<Engine::Transform> StatusIconsContainer;
    std::vector<std::shared_ptr<CharStatus>> CharStatusList;
    // Oldest first. One type can appear more than once, and Remove relies on the newest being
    // last.
    std::vector<UiCharStatus> _activeCharStatus;
    Engine::Ref<Engine::Slider> HealthSlider, HungerSlider, ThirstSlider, StaminaSlider, OxygenSlider,
        TemperatureSlider;
    Engine::Ref<UIAnimationImageFader> DamageIndicator, FreezingIndicator, OxygenIndicator;

    void Awake() override;
    void OnDestroy() override;

    void Display(CharStatusType StatusType);
    void Remove(CharStatusType Status);
};
