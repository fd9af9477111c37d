#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Eases the colour of a text and an image towards a target, in scaled time, without an end.
class ColorLerper : public Engine::MonoBehaviour {
    QV_COMPONENT(ColorLerper)

public:
    Engine::Color targetColor = Engine::Color::white();
    float Speed = 1.0f;
    // Found on the object when both are unset.
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Image> image;
    bool overrideStartColor = false;
    Engine::Color startColor = Engine::Color::white();

    void Start() override;
    void Update() override;
};
