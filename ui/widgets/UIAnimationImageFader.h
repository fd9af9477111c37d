#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// A full-screen image that fades its alpha towards a target, with an optional one-shot flash
// that falls back to the target.
class UIAnimationImageFader : public Engine::MonoBehaviour {
    QV_COMPONENT(UIAnimationImageFader)

public:
    Engine::Ref<Engine::Image> image;
    // Alpha per second.
    float FadeSpeed = 2.0f;

    void Awake() override;
    void Update() override;

    // Clamped to 0..1; a request equal to the current target is ignored.
    void Fade(float Opacity);
    // Jumps to the opacity (clamped) and fades back to the target.
    void OneShotFade(float Opacity);
    Engine::Color CurrentColor() const;
    float TargetOpacity() const { return m_Target; }

private:
    float m_Target = 0.0f;
};
