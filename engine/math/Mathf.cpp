/*
 * Scalar helpers for angles, easing, rounding, powers of two and noise. The angle functions rest
 * on Repeat, which wraps a difference into one turn; the stepping and damping variants then aim at
 * current plus the shortest delta and hand over to their linear counterparts. Float-to-int
 * conversion rounds first, then saturates through one shared helper. No mutable state is kept:
 * SmoothDamp stores its velocity in the caller's variable, and PerlinNoise reads a table built at
 * compile time.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <climits>
#include <cstdint>

namespace Engine {

namespace {

int ToIntSaturated(float integral)
{
    // The checks must precede the cast, which is undefined for NaN and out-of-range floats.
    // INT_MAX has no exact float, so the upper test uses 2^31 with >=, while -2^31 is exact and
    // may pass through.
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return INT_MAX;
    if (integral < -2147483648.0f) return INT_MIN;
    return static_cast<int>(integral);
}

// Fixed shuffle of 0..255 so the noise field is the same on every machine and every run.
constexpr std::array<std::uint8_t, 512> MakePermutation()
{
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
        const auto k = static_cast<std::size_t>(i);
        const std::uint8_t tmp = p[k];
        p[k] = p[j];
        p[j] = tmp;
    }
    // Two copies back to back let PerlinNoise add offsets without wrapping: its largest index is
    // 255 + 255 + 1 = 511.
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Eight unit gradients; with unit gradients 2D gradient noise stays within +-sqrt(1/2).
double Gradient(std::uint8_t hash, double x, double y)
{
    constexpr double d = 0.70710678118654752440;
    switch (hash & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return (x + y) * d;
    case 5: return (x - y) * d;
    case 6: return (-x + y) * d;
    default: return (-x - y) * d;
    }
}

// First and second derivatives are zero at t 0 and 1, so neighbouring noise cells join without
// creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double LerpD(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

float Mathf::Min(std::initializer_list<float> values)
{
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Min(m, v);
    return m;
}

int Mathf::Min(std::initializer_list<int> values)
{
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = Min(m, v);
    return m;
}

float Mathf::Max(std::initializer_list<float> values)
{
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Max(m, v);
    return m;
}

int Mathf::Max(std::initializer_list<int> values)
{
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = Max(m, v);
    return m;
}

float Mathf::LerpAngle(float a, float b, float t)
{
    // From 350 to 10, b - a is -340, which wraps to 20. Halfway gives 360: the result is not
    // wrapped back into one turn.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    // Within reach the caller's own target comes back, not current + delta. From 350 towards 10, a
    // step of 30 gives 10 and a step of 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length)
{
    if (!(length > 0.0f)) return 0.0f;
    // Floor, unlike truncation, wraps negatives upwards: t -1 with length 360 gives -1 + 360 =
    // 359. The clamp absorbs rounding at the ends.
    return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // No time passing means no movement; the usual formula would divide by zero here.
    if (!(deltaTime > 0.0f)) return current;

    // The floor keeps omega finite, and keeps an infinite maxSpeed times smoothTime from becoming
    // NaN.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;

    // Capping the gap caps the speed. target is pulled in to a nearer point, so originalTo keeps
    // the real one for the final check.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // Uses the old velocity, so it must run before the next line. From 0 to 10 at rest, with
    // smoothTime 1, deltaTime 0.1 and no speed limit, temp is -2, velocity becomes about 3.28 and
    // output about 0.17.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Never pass the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Round(float f)
{
    const float lower = std::floor(f);
    const float fraction = f - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // An exact half goes to the even side: -2.5 has lower -3, which is odd, so it becomes -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }

int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

int Mathf::RoundToInt(float f) { return ToIntSaturated(Round(f)); }

int Mathf::NextPowerOfTwo(int value)
{
    if (value <= 1) return 1;
    if (value > (1 << 30)) return 1 << 30;
    // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into
    // every lower one: 17 gives 16, then 31, then 32.
    auto v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value)
{
    const int next = NextPowerOfTwo(value);
    const int previous = next > 1 ? next >> 1 : 1;
    // Ties go up.
    return (value - previous < next - value) ? previous : next;
}

float Mathf::Gamma(float value, float absmax, float gamma)
{
    // The curve works on the magnitude because pow of a negative base with a fractional exponent
    // is NaN. With absmax 2 and gamma 2, -1 becomes -(0.5^2 * 2) = -0.5.
    const bool negative = value < 0.0f;
    const float absValue = Abs(value);
    if (absValue > absmax) return negative ? -absValue : absValue;
    const float result = Pow(absValue / absmax, gamma) * absmax;
    return negative ? -result : result;
}

float Mathf::PerlinNoise(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;

    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    // Only the lattice cell modulo 256 matters, so wrap before converting to avoid int overflow.
    const auto xi = static_cast<std::size_t>(static_cast<long long>(std::fmod(fx, 256.0)) & 255);
    // The mask also fixes fmod's negative remainders: cell -1 becomes 255.
    const auto yi = static_cast<std::size_t>(static_cast<long long>(std::fmod(fy, 256.0)) & 255);
    const double xf = static_cast<double>(x) - fx;
    const double yf = static_cast<double>(y) - fy;

    const auto& p = kPermutation;
    const std::uint8_t aa = p[p[xi] + yi];
    const std::uint8_t ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi];
    const std::uint8_t bb = p[p[xi + 1] + yi + 1];

    const double u = Fade(xf);
    const double v = Fade(yf);
    const double x1 = LerpD(Gradient(aa, xf, yf), Gradient(ba, xf - 1.0, yf), u);
    const double x2 = LerpD(Gradient(ab, xf, yf - 1.0), Gradient(bb, xf - 1.0, yf - 1.0), u);
    const double n = LerpD(x1, x2, v); // within +-sqrt(1/2)

    // Scaling a range of +-sqrt(1/2) by sqrt(1/2) gives +-0.5, which the offset moves to 0..1; the
    // clamp removes rounding excess.
    return Clamp01(static_cast<float>(0.5 + n * 0.70710678118654752440));
}

} // namespace Engine
