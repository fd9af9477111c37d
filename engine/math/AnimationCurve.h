#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

// One key of a curve. Tangents are slopes (value per unit of time); an infinite tangent holds
// the key's value until the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// How a curve reads before its first key and after its last. Once, Clamp, ClampForever and
// Default all hold the end value.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// Keyframed curve with cubic Hermite segments. A value type: share one through a pointer when
// several users must see the same edits.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys; the key's value with one key.
    float Evaluate(float time) const;

    // Keys stay sorted by time. Adding a key at the time of an existing one is refused (-1).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and answers its new index (-1 for a bad index or a taken time).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return m_Keys; }
    std::size_t length() const { return m_Keys.size(); }
    const Keyframe& operator[](std::size_t index) const { return m_Keys[index]; }

    // Time of the last key minus time of the first; 0 with fewer than two keys.
    float Duration() const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float WrapTime(float time) const;
    float EvaluateSegment(float time) const;

    std::vector<Keyframe> m_Keys;
};

} // namespace Engine
