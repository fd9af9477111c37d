/*
 * Sends a value and its limits to one slider and keeps copies that can be read back.
 */
#include "combat/health/Health_UiBinder.h"

Health_UiBinder::Health_UiBinder(Engine::Slider* slider, float maximum) : Health_UiBinder(slider, 0.0f, maximum) {}

Health_UiBinder::Health_UiBinder(Engine::Slider* slider, float minimum, float maximum)
{
    // The range stays 0 to 0 when there is no slider.
    if (slider == nullptr) return;
    ScrollBar = slider;
    SetMinValue(minimum);
    SetMaxValue(maximum);
}

void Health_UiBinder::SetMinValue(float value)
{
    _minValue = value;
    if (Engine::Slider* bar = ScrollBar.Get()) bar->SetMinValue(value);
}

void Health_UiBinder::SetMaxValue(float value)
{
    _maxValue = value;
    if (Engine::Slider* bar = ScrollBar.Get()) bar->SetMaxValue(value);
}

void Health_UiBinder::SetValue(float Value)
{
    Engine::Slider* bar = ScrollBar.Get();
    // Returning before the store means Value() keeps the last number that reached a slider.
    if (bar == nullptr) return;
    _value = Value;
    bar->SetValue(Value);
}
