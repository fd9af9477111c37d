/*
 * Implements the longer Vector2 operations: stepping towards a target, limiting length, mirroring,
 * measuring angles and damped smoothing. They work on values and keep no state, except that
 * SmoothDamp updates the velocity its caller passes in.
 */
#include "engine/math/Vector2.h"

namespace Engine {

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    const Vector2 diff = target - current;
    const float sqr = diff.sqrMagnitude();
    // The zero test prevents a division by zero below. A negative delta skips the arrival test and
    // moves away from target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From (0, 0) to (3, 4) with a delta of 2 this gives (1.2, 1.6).
    return current + diff / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength)
{
    const float sqr = v.sqrMagnitude();
    // A zero vector never gets here, so the division has a nonzero length.
    if (sqr > maxLength * maxLength) return v / Mathf::Sqrt(sqr) * maxLength;
    return v;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal)
{
    return direction - 2.0f * Dot(normal, direction) * normal;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) { return Mathf::Abs(SignedAngle(from, to)); }

float Vector2::SignedAngle(const Vector2& from, const Vector2& to)
{
    // atan2 of cross and dot stays accurate for nearly parallel vectors, unlike acos.
    const float cross = from.x * to.y - from.y * to.x;
    return Mathf::Atan2(cross, Dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    if (!(deltaTime > 0.0f)) return current;

    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Kept because target is replaced below, while the overshoot test needs the real one.
    const Vector2 originalTo = target;

    Vector2 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.sqrMagnitude();
    if (sqr > maxChange * maxChange) change = change / Mathf::Sqrt(sqr) * maxChange;
    target = current - change;

    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector2 output = target + (change + temp) * exp;

    // A positive dot means output lies beyond the target, so it snaps there and stops.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

} // namespace Engine
