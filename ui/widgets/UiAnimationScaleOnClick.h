#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"

// Shrinks a button while it is pressed; the size before the first press comes back on release.
class UiAnimationScaleOnClick : public Engine::MonoBehaviour,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler {
    QV_COMPONENT(UiAnimationScaleOnClick)

public:
    float ScaleMultiplier = 0.9f;
    // (0, 0, 0) until the first press takes it.
    Engine::Vector3 _initScale;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};
