#pragma once

#include "engine/platform/Random.h"

#include <cstddef>
#include <deque>
#include <initializer_list>

namespace Engine {

// A random source for tests that hands out queued values in order.
//
// Ints: Random::Range(a, b) returns the next queued int itself when it lies in [a, b); one
// outside is reported and clamped into the range. NextUInt takes the same queue as raw bits.
// Floats: value() returns the next queued float; Range(a, b) returns a + (b - a) * t for the
// queued t; insideUnitCircle takes (angle fraction, radius squared), onUnitSphere takes
// (z as 2t - 1, angle fraction) and insideUnitSphere takes those two then (radius cubed).
// An empty queue is reported and gives the low end of a range, or 0.5 for floats.
class ScriptedRandomSource final : public IRandomSource {
public:
    void QueueInt(int value);
    void QueueInts(std::initializer_list<int> values);
    void QueueFloat(float value);
    void QueueFloats(std::initializer_list<float> values);

    std::size_t QueuedInts() const { return m_ints.size(); }
    std::size_t QueuedFloats() const { return m_floats.size(); }
    // How many draws found their queue empty.
    int Underflows() const { return m_underflows; }

    std::uint32_t NextUInt() override;
    float NextFloat01() override;
    int NextRange(int a, int b) override;

private:
    std::deque<int> m_ints;
    std::deque<float> m_floats;
    int m_underflows = 0;
};

} // namespace Engine
