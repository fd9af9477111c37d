/*
 * Samples a colour ramp in two steps: Lookup finds the stops around a value, then BlendFactor and
 * Blend mix their colours. A span with equal ends needs no blending. Both ramp overloads test for
 * an empty ramp before the lookup, because Lookup returns the span 0, 0 even then and its callers
 * index the stops with it.
 */
#include "world/terrain_tool/MeshTerrainColor.h"

#include <algorithm>

namespace {

struct RampSpan {
    int lower = 0;
    int upper = 0;
};

// The scan ends at the first stop equal to or above the value, hence the need for ascending order.
// With stops at 12 and 15, 13.5 gives 0, 1 and 15 gives 1, 1; 20 starts as 1, 2 and 5 as -1, 0,
// which the clamp turns into 1, 1 and 0, 0.
RampSpan Lookup(const std::vector<MeshTerrainColor>& colors, float value)
{
    const int count = static_cast<int>(colors.size());
    int lower = count - 1, upper = count;
    for (int i = 0; i < count; ++i) {
        if (colors[static_cast<std::size_t>(i)].StartAtValue == value) {
            lower = upper = i;
            break;
        }
        if (colors[static_cast<std::size_t>(i)].StartAtValue > value) {
            lower = i - 1;
            upper = i;
            break;
        }
    }
    const int last = std::max(count - 1, 0);
    return {std::clamp(lower, 0, last), std::clamp(upper, 0, last)};
}

float BlendFactor(const std::vector<MeshTerrainColor>& colors, const RampSpan& span, float value)
{
    const float from = colors[static_cast<std::size_t>(span.lower)].StartAtValue;
    const float to = colors[static_cast<std::size_t>(span.upper)].StartAtValue;
    // Two stops at the same value: a step rather than a division by zero.
    if (to == from) return value >= to ? 1.0f : 0.0f;
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

Engine::Color Blend(const Engine::Color& p, const Engine::Color& q, float t)
{
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

} // namespace

Engine::Color MeshTerrainColor::SampleColor(const std::vector<MeshTerrainColor>& Colors, float Value)
{
    if (Colors.empty()) return Engine::Color::white();
    const RampSpan span = Lookup(Colors, Value);
    const auto& lower = Colors[static_cast<std::size_t>(span.lower)];
    if (span.lower == span.upper) return lower.Color;
    return Blend(lower.Color, Colors[static_cast<std::size_t>(span.upper)].Color, BlendFactor(Colors, span, Value));
}

Engine::Color MeshTerrainColor::SampleColor(const Engine::Color& ColorToOverride,
                                            const std::vector<MeshTerrainColor>& Colors, float Value)
{
    if (Colors.empty()) return ColorToOverride;
    const RampSpan span = Lookup(Colors, Value);
    if (span.lower == 0 && span.upper == 0) return ColorToOverride;
    const auto& lower = Colors[static_cast<std::size_t>(span.lower)];
    if (span.lower == span.upper) return lower.Color;
    const float t = BlendFactor(Colors, span, Value);
    // With stops at 7, 60 and 70, a value of 33.5 gives t = 26.5 / 53 = 0.5, half ColorToOverride
    // and half the first stop; 65 lies in the next interval and mixes the second and third stops
    // equally.
    if (span.lower == 0) return Blend(ColorToOverride, lower.Color, t);
    return Blend(lower.Color, Colors[static_cast<std::size_t>(span.upper)].Color, t);
}

Engine::Color MeshTerrainColor::SampleColor(const Engine::Color& ColorA, const Engine::Color& ColorB, float Value)
{
    return Blend(ColorA, ColorB, std::clamp(Value, 0.0f, 1.0f));
}
