#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// Fades an image's alpha in real time (it keeps going while the game is paused). A one-shot
// flash jumps to an alpha and eases back to the fade target while the ordinary fade waits.
class UIAnimationImageFader : public Engine::MonoBehaviour {
    QV_COMPONENT(UIAnimationImageFader)

public:
    float FadeSpeed = 1.0f;
    bool _isOneShotRunning = false;
    float _targetOpacity = 0.0f;
    Engine::Ref<Engine::Image> _target;

    void Awake() override;
    // Routines end with the object; a flash cut short must not hold the fade forever.
    void OnDisable() override { _isOneShotRunning = false; }

    void Fade(float Opacity);
    void OneShotFade(float Opacity);
    // The target's colour; (0, 0, 0, 0) with a report without a target.
    Engine::Color CurrentColor();

    bool IsFading() const { return _imageFadeEnum.IsRunning(); }

private:
    Engine::Routine FadeRoutine();
    Engine::Routine OneShotRoutine(float Opacity);

    Engine::Coroutine _imageFadeEnum;
    Engine::Coroutine _imageOneShotFadeEnum;
};
