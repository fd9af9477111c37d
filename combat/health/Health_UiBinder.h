#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

// Ties one value to one head-up slider; without a slider it keeps nothing.
class Health_UiBinder {
public:
    Health_UiBinder() = default;
    Health_UiBinder(Engine::Slider* slider, float maximum);
    Health_UiBinder(Engine::Slider* slider, float minimum, float maximum);

    Engine::Ref<Engine::Slider> ScrollBar;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetValue(float Value);
    float Value() const { return _value; }

private:
    float _value = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 0.0f;
};
