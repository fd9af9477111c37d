#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

// A row with a title and a meter. Without a meter the value setters do nothing at all.
class UIMeteredInfo : public Engine::MonoBehaviour {
    QV_COMPONENT(UIMeteredInfo)

public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Slider> MeterDisplay;
    // The last values set.
    float Value = 0.0f;
    float MinValue = 0.0f;
    float MaxValue = 0.0f;

    void SetTitle(const std::string& Value);
    void SetValue(float Value);
    void SetMinValue(float Value);
    void SetMaxValue(float Value);
};
