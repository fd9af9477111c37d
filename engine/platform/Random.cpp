/*
 * Draws game random numbers from a replaceable source. Each Random function goes through Source,
 * which picks the custom generator when one is set and the built-in one otherwise. The float range
 * and the point functions are all built on value, so its limits on a source's output protect them
 * as well. The order and number of draws decide which results a seed gives, so changing either
 * alters existing sequences.
 */
#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

std::uint32_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

struct RandomState {
    std::shared_ptr<XorShift128Source> builtIn;
    std::shared_ptr<IRandomSource> custom;
};

RandomState& State()
{
    static RandomState state = [] {
        RandomState s;
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // Folds the high half of the tick count into the low half, since the seed keeps only 32
        // bits.
        s.builtIn = std::make_shared<XorShift128Source>(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
        return s;
    }();
    return state;
}

IRandomSource& Source()
{
    RandomState& state = State();
    if (state.custom)
        return *state.custom;
    return *state.builtIn;
}

} // namespace

int IRandomSource::NextRange(int a, int b)
{
    if (b <= a)
        return a;
    // The subtraction is done in 64 bits because the distance can exceed int: from -2147483648 to
    // 2147483647 it is 4294967295.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
    // Values below the threshold would make the low results slightly more likely.
    const std::uint32_t threshold = (0u - span) % span;
    // For a span of 10 the threshold is 2^32 mod 10 = 6, so draws 0 to 5 are repeated and the
    // remaining count divides evenly by 10. The limit of 64 repeats stops a source that keeps
    // returning low values from hanging the game.
    std::uint32_t draw = NextUInt();
    for (int tries = 0; draw < threshold && tries < 64; ++tries)
        draw = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

XorShift128Source::XorShift128Source(std::uint32_t seed)
{
    std::uint64_t state = seed;
    m_x = SplitMix(state);
    m_y = SplitMix(state);
    m_z = SplitMix(state);
    m_w = SplitMix(state);
    // An all-zero state would produce zero forever, as shifts and XORs cannot create a set bit.
    if ((m_x | m_y | m_z | m_w) == 0)
        m_w = 1;
}

std::uint32_t XorShift128Source::NextUInt()
{
    std::uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

float XorShift128Source::NextFloat01()
{
    // 23 bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

void Random::InitState(std::uint32_t seed) { State().builtIn = std::make_shared<XorShift128Source>(seed); }

void Random::SetSource(std::shared_ptr<IRandomSource> source) { State().custom = std::move(source); }

int Random::Range(int a, int b)
{
    // An empty range returns before any draw, so it does not advance the sequence.
    if (b <= a)
        return a;
    return Source().NextRange(a, b);
}

float Random::Range(float a, float b)
{
    const float t = value();
    const float result = a + (b - a) * t;
    // Rounding in the sum could step just past an end.
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

float Random::value()
{
    const float v = Source().NextFloat01();
    if (!(v >= 0.0f))
        return 0.0f; // also catches NaN from a faulty source
    return std::min(v, 1.0f);
}

RandomPoint2 Random::insideUnitCircle()
{
    const float angle = value() * 2.0f * std::numbers::pi_v<float>;
    // Area grows with the square of the radius, so the root keeps points from crowding the centre:
    // a draw of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

RandomPoint3 Random::onUnitSphere()
{
    // Slices of equal height on a sphere have equal area, so a uniform z gives a uniform surface.
    const float z = value() * 2.0f - 1.0f;
    const float angle = value() * 2.0f * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

RandomPoint3 Random::insideUnitSphere()
{
    const RandomPoint3 direction = onUnitSphere();
    // Volume grows with the cube of the radius: a draw of 0.125 gives 0.5, enclosing an eighth of
    // the ball.
    const float radius = std::cbrt(value());
    return {direction.x * radius, direction.y * radius, direction.z * radius};
}

} // namespace Engine
