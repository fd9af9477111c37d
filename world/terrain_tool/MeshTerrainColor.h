#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

// One stop of a colour ramp: a height in metres on the height ramp, a slope in degrees on the
// slope ramp. Sampling expects the stops in ascending order.
struct MeshTerrainColor {
    enum class ColorType : std::int32_t { ByHeight = 0, BySlope = 1 };

    Engine::Color Color;
    float StartAtValue = 0.0f;
    ColorType ColorFadeType = ColorType::ByHeight;

    // The ramp's colour at Value: the first colour below the first stop, the last beyond the
    // last, a linear blend between. An empty ramp gives white.
    static Engine::Color SampleColor(const std::vector<MeshTerrainColor>& Colors, float Value);
    // ColorToOverride until the ramp applies; over the first interval it fades toward the first
    // stop's colour, then follows the ramp.
    static Engine::Color SampleColor(const Engine::Color& ColorToOverride, const std::vector<MeshTerrainColor>& Colors,
                                     float Value);
    // ColorA blended toward ColorB by Value clamped to 0..1.
    static Engine::Color SampleColor(const Engine::Color& ColorA, const Engine::Color& ColorB, float Value);
};
