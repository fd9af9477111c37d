/*
 * Steps a 4D point toward a target and projects one vector onto another, returning early on zero
 * length so that neither divides by it.
 */
#include "engine/math/Vector4.h"

namespace Engine {

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta)
{
    const Vector4 diff = target - current;
    const float sqr = diff.sqrMagnitude();
    // A negative step fails this test and moves away from the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b)
{
    const float sqr = Dot(b, b);
    if (sqr == 0.0f) return zero();
    return b * (Dot(a, b) / sqr);
}

} // namespace Engine
