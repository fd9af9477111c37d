#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace Engine {

using RandomPoint2 = Vector2;
using RandomPoint3 = Vector3;

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual std::uint32_t NextUInt() = 0;
    // In [0, 1], both ends included.
    virtual float NextFloat01() = 0;
    // An int in [a, b) for a < b. The default draws NextUInt without modulo bias; a scripted
    // source overrides it to hand out exact results.
    virtual int NextRange(int a, int b);
};

// xorshift128, seeded through a splitmix step so nearby seeds give unrelated sequences.
class XorShift128Source final : public IRandomSource {
public:
    explicit XorShift128Source(std::uint32_t seed);
    std::uint32_t NextUInt() override;
    float NextFloat01() override;

private:
    std::uint32_t m_x, m_y, m_z, m_w;
};

// The game's random numbers. Main thread only, like the rest of the frame.
class Random {
public:
    // Seeds the built-in generator. A source installed with SetSource stays in use.
    static void InitState(std::uint32_t seed);
    // nullptr returns to the built-in generator.
    static void SetSource(std::shared_ptr<IRandomSource> source);

    // [a, b); b <= a gives a.
    static int Range(int a, int b);
    // [a, b] inclusive; either order of a and b.
    static float Range(float a, float b);
    // [0, 1] inclusive.
    static float value();

    // Uniform over the disc / ball; each uses a fixed number of draws (2, 3 and 2 floats), so a
    // scripted source can place a point exactly.
    static RandomPoint2 insideUnitCircle();
    static RandomPoint3 insideUnitSphere();
    static RandomPoint3 onUnitSphere();
};

} // namespace Engine
