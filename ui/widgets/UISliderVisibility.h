#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

// Shows its object while a slider is not full, or while it is at or below a value; bound to
// the slider's change event.
class UISliderVisibility : public Engine::MonoBehaviour {
    QV_COMPONENT(UISliderVisibility)

public:
    enum class VisibilityCheckType : std::int32_t {
        ShowIfNotFull = 0,
        ShowIfLessThanValue = 1,
    };

    VisibilityCheckType CheckType = VisibilityCheckType::ShowIfNotFull;
    float InputValue = 40.0f;

    void OnValueChanged(const Engine::Slider& slider);
};
