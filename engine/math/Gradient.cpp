/*
 * Samples colour and alpha from two independent key lists, which may differ in length and times.
 * SetKeys keeps both lists non-empty, sorted and within 0 to 1, and Sample relies on this when it
 * reads the first and last keys unchecked.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

template <class Key>
void Prepare(std::vector<Key>& keys)
{
    // NaN is replaced first, as it would upset the sort.
    for (auto& k : keys) k.time = std::isnan(k.time) ? 0.0f : Mathf::Clamp01(k.time);
    // Stable, so two keys at one time keep their given order and form a hard edge.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Answers the two keys around t and the blend between them.
template <class Key, class Lerp>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Lerp&& lerp)
{
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    if (t <= keys.front().time) return lerp(keys.front(), keys.front(), 0.0f);
    if (t >= keys.back().time) return lerp(keys.back(), keys.back(), 0.0f);
    // Here t lies strictly between the first and last times, so the search ends on a valid key.
    // With keys at 0, 0.5 and 1, t = 0.25 stops at index 1 and blends by 0.5.
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (mode == GradientMode::Fixed) return lerp(b, b, 0.0f);
    const float span = b.time - a.time;
    return lerp(a, b, span > 0.0f ? (t - a.time) / span : 1.0f);
}

} // namespace

Gradient::Gradient() { SetKeys({}, {}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    if (colorKeys.empty()) colorKeys.emplace_back(Color::white(), 0.0f);
    if (alphaKeys.empty()) alphaKeys.emplace_back(1.0f, 0.0f);
    Prepare(colorKeys);
    Prepare(alphaKeys);
    m_ColorKeys = std::move(colorKeys);
    m_AlphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const
{
    Color c = Sample(m_ColorKeys, time, mode, [](const GradientColorKey& a, const GradientColorKey& b, float s) {
        return Color(Mathf::LerpUnclamped(a.color.r, b.color.r, s), Mathf::LerpUnclamped(a.color.g, b.color.g, s),
                     Mathf::LerpUnclamped(a.color.b, b.color.b, s), 1.0f);
    });
    // The alpha stored in a colour key has no effect on the result; only the alpha keys set it.
    c.a = Sample(m_AlphaKeys, time, mode, [](const GradientAlphaKey& a, const GradientAlphaKey& b, float s) {
        return Mathf::LerpUnclamped(a.alpha, b.alpha, s);
    });
    return c;
}

} // namespace Engine
