#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

// A saw-tooth blink: the alpha falls from opaque to clear in 1 / BlinkSpeed seconds of scaled
// time and jumps back. Works on the object's image, or else on its sprite renderer.
class UIAnimationImageBlinker : public Engine::MonoBehaviour {
    QV_COMPONENT(UIAnimationImageBlinker)

public:
    float BlinkSpeed = 1.0f;
    Engine::Ref<Engine::Image> _targetImage;
    Engine::Ref<Engine::SpriteRenderer> _targetSprite;
    Engine::Color _targetColor = Engine::Color::white();
    float _blinker = 0.0f;

    void Awake() override;
    void Update() override;
};
