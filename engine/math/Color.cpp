/*
 * Blends 8-bit colours channel by channel and converts between RGB and HSV. Both conversions
 * divide the hue circle into six sectors, with red at 0, green at 2 and blue at 4.
 */
#include "engine/math/Color.h"

namespace Engine {

namespace {

std::uint8_t LerpChannel(std::uint8_t a, std::uint8_t b, float t)
{
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // The clamp matters when t lies outside 0 to 1: from 200 to 250 at t = 2 gives 300, stored as
    // 255, where a bare cast would wrap to 44.
    return static_cast<std::uint8_t>(Mathf::Clamp(Mathf::RoundToInt(v), 0, 255));
}

} // namespace

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t)
{
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t)};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v)
{
    const float max = Mathf::Max({rgb.r, rgb.g, rgb.b});
    const float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and delta is the divisor below, so they answer 0 here.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector = 0.0f;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sector = (rgb.b - rgb.r) / delta + 2.0f;
    else
        sector = (rgb.r - rgb.g) / delta + 4.0f;
    // Reds leaning to blue give a negative sector: (1, 0, 0.5) gives -0.5, which wraps to about
    // 0.917.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    // Rounding can turn a tiny negative hue into exactly 1, which is the same hue as 0.
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr)
{
    Color c(v, v, v, 1.0f);
    if (s > 0.0f) {
        const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        // The clamp guards against h6 rounding up to 6.
        const int sector = Mathf::Clamp(Mathf::FloorToInt(h6), 0, 5);
        const float f = h6 - static_cast<float>(sector);
        // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 at full s and v
        // gives sector 1, f 0.5 and the colour (0.5, 1, 0).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
        case 0: c = {v, t, p, 1.0f}; break;
        case 1: c = {q, v, p, 1.0f}; break;
        case 2: c = {p, v, t, 1.0f}; break;
        case 3: c = {p, q, v, 1.0f}; break;
        case 4: c = {t, p, v, 1.0f}; break;
        default: c = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

} // namespace Engine
