/*
 * Holds colours in two forms: Color32 with a byte per channel and Color in floating point. Going
 * from Color32 to Color is implicit, while the way back must be written out because it clamps and
 * rounds. Arithmetic exists for Color only and works on all four channels without clamping, so
 * results may leave 0 to 1 until they are converted to Color32.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <stdexcept>

namespace Engine {

// Color32 names Color in a constructor before Color is defined. That constructor's body stands at
// the end of the header, where Color's members are known.
struct Color;

// 8 bits per channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    // A default Color32 is fully transparent black, whereas a default Color is opaque black.
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t inR, std::uint8_t inG, std::uint8_t inB, std::uint8_t inA)
        : r(inR), g(inG), b(inB), a(inA)
    {
    }
    // Channels are clamped to [0, 1] and rounded to the nearest step; NaN gives 0.
    explicit Color32(const Color& c);

    static Color32 Lerp(const Color32& a, const Color32& b, float t);
    // t is not limited here, but each resulting channel is still clamped to 0 to 255.
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);
};

inline bool operator==(const Color32& x, const Color32& y)
{
    // Compares bytes exactly, unlike the comparison of Color.
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

// Floating-point RGBA; channels are not clamped, so HDR values pass through.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    // Leaving out alpha gives an opaque colour.
    constexpr Color(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
    // Lossless, so implicit.
    constexpr Color(const Color32& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f)
    {
    }
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    // These are functions because a static constexpr data member cannot have the type of the class
    // still being defined.
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow (255, 235, 4), not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    // Differs from black() only in alpha, so blending from it towards a bright colour passes
    // through darker tones.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Throws std::out_of_range for an index outside 0..3.
    float& operator[](int index)
    {
        switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color index must be 0 to 3");
        }
    }
    // Reuses the overload above, including its exception. The cast does not lead to a write, since
    // the channel is returned by value.
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // Perceived brightness (Rec. 601 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out; the result exceeds 1 for HDR colours.
    float maxColorComponent() const { return Mathf::Max({r, g, b}); }
    Vector4 ToVector4() const { return {r, g, b, a}; }

    static Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0 to 1 extrapolates: a channel going from 0.2 to 0.5 gives 0.8 at t = 2. Lerp
    // limits t first and so stays between the two colours.
    static Color LerpUnclamped(const Color& x, const Color& y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Hue, saturation and value each in [0, 1]; alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Hue wraps; with hdr false the channels are clamped to [0, 1]. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

// Alpha takes part too: the sum of two opaque colours has alpha 2.
inline Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scaling also changes alpha, so white() * 0.5f is a half-transparent grey. To dim a colour and
// keep it opaque, restore alpha afterwards.
inline Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
inline Color operator*(float d, const Color& x) { return x * d; }
// There is no check for zero; floating-point division then gives infinities or NaN.
inline Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
// Approximate, as for Vector4.
inline bool operator==(const Color& x, const Color& y) { return x.ToVector4() == y.ToVector4(); }
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Clamping before scaling keeps each product within 0 to 255, so the cast to a byte cannot wrap.
// For example 0.5 becomes 127.5 and is stored as 128, and an HDR value of 3 is stored as 255.
inline Color32::Color32(const Color& c)
    : r(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.r) * 255.0f))),
      g(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.g) * 255.0f))),
      b(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.b) * 255.0f))),
      a(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.a) * 255.0f)))
{
}

} // namespace Engine
