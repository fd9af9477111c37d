/*
 * Computes how much fog covers a point at a given distance, and restores the scene-wide settings
 * to their defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

#include <cmath>

namespace Engine {

float RenderSettings::FogFactor(float distance)
{
    if (!fog) return 0.0f;
    float visible = 1.0f;
    switch (fogMode) {
    case FogMode::Linear: {
        const float span = fogEndDistance - fogStartDistance;
        // From 0 to 300, distance 75 leaves 225 / 300 = 0.75 visible, so the fog is 0.25. An empty
        // or reversed span becomes a hard step at the end distance instead of a division by zero.
        visible = span <= 0.0f ? (distance >= fogEndDistance ? 0.0f : 1.0f) : (fogEndDistance - distance) / span;
        break;
    }
    case FogMode::Exponential: visible = std::exp(-fogDensity * distance); break;
    case FogMode::ExponentialSquared: {
        const float d = fogDensity * distance;
        visible = std::exp(-d * d);
        break;
    }
    }
    return 1.0f - Mathf::Clamp01(visible);
}

// Repeats the initial values from the class declaration; change both together.
void RenderSettings::Reset()
{
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientIntensity = 1.0f;
    skybox.reset();
    sun.Reset();
}

} // namespace Engine
