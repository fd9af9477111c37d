#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <memory>

namespace Engine {

class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting, fog and sky.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    // The ambient (sky) light added to every lit surface.
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    // A material of the "Skybox" shader; null draws the camera's background colour.
    static inline std::shared_ptr<Material> skybox;
    // The light the sky follows; when unset the brightest directional light is used.
    static inline Ref<Light> sun;

    // Alias kept for code written against the other name of the ambient colour.
    static Color ambientSkyColor() { return ambientLight; }
    static void SetAmbientSkyColor(const Color& c) { ambientLight = c; }

    // Fog amount in [0, 1] at a view distance, as the back-ends apply it.
    static float FogFactor(float distance);
    static void Reset();
};

} // namespace Engine
