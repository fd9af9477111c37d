/*
 * Reads and edits a keyframed curve. The constructors and SetKeys pass their keys through
 * Normalise, and AddKey inserts in order, so m_Keys stays sorted with finite, distinct times,
 * which the lookup depends on. Evaluate settles empty, single-key and non-finite cases first, then
 * WrapTime brings the time into the key range and EvaluateSegment blends the two keys around it.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

bool IsLoopLike(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

// Drops keys with non-finite times and later keys that repeat a time.
void Normalise(std::vector<Keyframe>& keys)
{
    // This goes before the sort because a NaN time compares false with everything and would break
    // the ordering the sort requires.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stable, so among equal times the key given first stays first and is the one unique keeps.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : m_Keys(keys) { Normalise(m_Keys); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) { Normalise(m_Keys); }

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // With both inner tangents equal to this slope the cubic becomes a straight line: (0, 10) to
    // (2, 20) gives 5. The early return above avoids dividing by zero.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // These keys have zero tangents, so the curve leaves and arrives flat: from 0 to 1, a quarter
    // of the way along reads 0.15625.
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float AnimationCurve::Duration() const
{
    if (m_Keys.size() < 2) return 0.0f;
    return m_Keys.back().time - m_Keys.front().time;
}

float AnimationCurve::WrapTime(float time) const
{
    // Needs at least one key; Evaluate calls this with two or more, so span is above zero.
    const float first = m_Keys.front().time;
    const float last = m_Keys.back().time;
    const float span = last - first;
    if (time < first) {
        if (!IsLoopLike(preWrapMode)) return first;
        return preWrapMode == WrapMode::Loop ? first + Mathf::Repeat(time - first, span)
                                             : first + Mathf::PingPong(time - first, span);
    }
    // A time exactly on the last key is not wrapped, so a looping curve still reads its last value
    // there. Offsets count from the first key: with keys from 1 to 3 and Loop, 3.5 is offset 2.5,
    // which wraps to 0.5 and reads at 1.5.
    if (time > last) {
        if (!IsLoopLike(postWrapMode)) return last;
        return postWrapMode == WrapMode::Loop ? first + Mathf::Repeat(time - first, span)
                                              : first + Mathf::PingPong(time - first, span);
    }
    return time;
}

float AnimationCurve::EvaluateSegment(float time) const
{
    // Finds the first key strictly after time, so a time equal to a key's starts that key's
    // segment and gives its exact value.
    auto upper = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    if (upper == m_Keys.begin()) return m_Keys.front().value;
    if (upper == m_Keys.end()) return m_Keys.back().value;
    const Keyframe& k0 = *(upper - 1);
    const Keyframe& k1 = *upper;
    const float dt = k1.time - k0.time;
    // An infinite tangent on either side makes the segment a step; in the sum below it would yield
    // infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty()) return 0.0f;
    if (m_Keys.size() == 1 || std::isnan(time)) return m_Keys.front().value;
    // Infinity has no place within a loop, so it holds an end value whatever the wrap modes are.
    if (std::isinf(time)) return time < 0.0f ? m_Keys.front().value : m_Keys.back().value;
    return EvaluateSegment(WrapTime(time));
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key)
{
    if (!std::isfinite(key.time)) {
        Log::Warning("AnimationCurve: a key needs a finite time");
        return -1;
    }
    auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key, ByTime);
    // The search stops at the first key not earlier than the new one, so only that key can share
    // its time.
    if (at != m_Keys.end() && at->time == key.time) return -1;
    at = m_Keys.insert(at, key);
    return static_cast<int>(at - m_Keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Keys.size()) return -1;
    const Keyframe old = m_Keys[static_cast<std::size_t>(index)];
    // The old key goes first so that the new one may keep the same time. If AddKey refuses, the
    // old key returns to its former place. With keys at 0, 1 and 2, moving index 0 to 1.5 answers
    // 1; moving it to 2 answers -1 and changes nothing.
    m_Keys.erase(m_Keys.begin() + index);
    const int placed = AddKey(key);
    if (placed < 0) AddKey(old);
    return placed;
}

void AnimationCurve::RemoveKey(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Keys.size()) return;
    m_Keys.erase(m_Keys.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    m_Keys = std::move(keys);
    Normalise(m_Keys);
}

} // namespace Engine
