#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// Fades an image from one colour to another each time its object is enabled, in scaled time
// unless UnscaledTime is set.
class UiImageFade : public Engine::MonoBehaviour {
    QV_COMPONENT(UiImageFade)

public:
    Engine::Color InitialColor{1.0f, 1.0f, 1.0f, 0.0f};
    Engine::Color FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float FadeSpeed = 1.0f;
    bool RunOnce = false;
    bool DeleteAfterFade = false;
    bool UnscaledTime = false;
    Engine::Ref<Engine::Image> _target;

    void OnEnable() override;

private:
    Engine::Routine FadeRoutine();

    Engine::Coroutine _imageFadeEnum;
    bool _fadeStarted = false;
};
