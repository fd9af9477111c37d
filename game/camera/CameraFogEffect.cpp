/*
 * Saves the global fog settings and replaces them when enabled, then writes the saved ones back
 * when disabled.
 */
#include "game/camera/CameraFogEffect.h"

void CameraFogEffect::OnEnable()
{
    // A second enable without a disable between would save this effect's own fog as the earlier
    // one, and the scene's fog would be lost.
    if (m_Applied) return;
    m_Applied = true;
    m_FogBefore = Engine::RenderSettings::fog;
    m_ColorBefore = Engine::RenderSettings::fogColor;
    m_ModeBefore = Engine::RenderSettings::fogMode;
    m_DensityBefore = Engine::RenderSettings::fogDensity;
    Engine::RenderSettings::fog = true;
    Engine::RenderSettings::fogColor = fogColor;
    Engine::RenderSettings::fogMode = Engine::FogMode::ExponentialSquared;
    Engine::RenderSettings::fogDensity = fogDensity;
}

void CameraFogEffect::OnDisable()
{
    if (!m_Applied) return;
    m_Applied = false;
    Engine::RenderSettings::fog = m_FogBefore;
    Engine::RenderSettings::fogColor = m_ColorBefore;
    Engine::RenderSettings::fogMode = m_ModeBefore;
    Engine::RenderSettings::fogDensity = m_DensityBefore;
}
