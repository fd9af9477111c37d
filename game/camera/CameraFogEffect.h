#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

// The scene fog of one camera effect set (under water, rain, snow): set while the object is
// active, the fog before it restored when it goes off.
class CameraFogEffect : public Engine::MonoBehaviour {
    QV_COMPONENT(CameraFogEffect)

public:
    Engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.05f;

    void OnEnable() override;
    void OnDisable() override;

    bool IsApplied() const { return m_Applied; }

private:
    bool m_Applied = false;
    bool m_FogBefore = false;
    Engine::Color m_ColorBefore;
    Engine::FogMode m_ModeBefore = Engine::FogMode::ExponentialSquared;
    float m_DensityBefore = 0.0f;
};
