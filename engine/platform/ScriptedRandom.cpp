/*
 * Hands out queued ints and floats in first-in, first-out order, so that code drawing random
 * numbers gets a known sequence. Ints and floats wait in separate queues, and each successful draw
 * removes the front value. A draw that needs a value and finds its queue empty counts an
 * underflow, logs an error and returns a fixed fallback.
 */
#include "engine/platform/ScriptedRandom.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

void ScriptedRandomSource::QueueInt(int value) { m_ints.push_back(value); }

void ScriptedRandomSource::QueueInts(std::initializer_list<int> values)
{
    m_ints.insert(m_ints.end(), values.begin(), values.end());
}

void ScriptedRandomSource::QueueFloat(float value) { m_floats.push_back(value); }

void ScriptedRandomSource::QueueFloats(std::initializer_list<float> values)
{
    m_floats.insert(m_floats.end(), values.begin(), values.end());
}

std::uint32_t ScriptedRandomSource::NextUInt()
{
    if (m_ints.empty()) {
        ++m_underflows;
        Log::Error("ScriptedRandomSource: no int queued; using 0");
        return 0;
    }
    const int value = m_ints.front();
    m_ints.pop_front();
    return static_cast<std::uint32_t>(value);
}

float ScriptedRandomSource::NextFloat01()
{
    if (m_floats.empty()) {
        ++m_underflows;
        Log::Error("ScriptedRandomSource: no float queued; using 0.5");
        return 0.5f;
    }
    const float value = m_floats.front();
    m_floats.pop_front();
    // The negated test also catches NaN, which fails both comparisons and so comes out as 0.
    if (!(value >= 0.0f && value <= 1.0f)) {
        Log::Errorf("ScriptedRandomSource: queued float {} is outside [0, 1]; clamped", value);
        return value > 1.0f ? 1.0f : 0.0f;
    }
    return value;
}

int ScriptedRandomSource::NextRange(int a, int b)
{
    // An empty or reversed range takes nothing from the queue and counts no underflow.
    if (b <= a)
        return a;
    if (m_ints.empty()) {
        ++m_underflows;
        Log::Errorf("ScriptedRandomSource: no int queued for Range({}, {}); using {}", a, b, a);
        return a;
    }
    const int value = m_ints.front();
    m_ints.pop_front();
    if (value < a || value >= b) {
        // b is exclusive, so 9 in Range(0, 5) becomes 4.
        const int clamped = std::clamp(value, a, b - 1);
        Log::Errorf("ScriptedRandomSource: queued int {} is outside Range({}, {}); using {}", value, a, b, clamped);
        return clamped;
    }
    return value;
}

} // namespace Engine
