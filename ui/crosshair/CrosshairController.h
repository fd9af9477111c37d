#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The crosshair's scale as movement asks for it.
class CrosshairController : public Engine::MonoBehaviour {
    QV_COMPONENT(CrosshairController)

public:
    static Engine::Ref<CrosshairController> Instance;

    float scaleMultiplier = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    // Nothing when the target is already this scale.
    void ChangeScale(float TargetScale);
    float TargetScale() const { return m_Target; }

private:
    float m_Target = 1.0f;
};
