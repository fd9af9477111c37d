/*
 * Implements the Vector3 operations that need several steps, from projection and angles to arc
 * interpolation and smoothing. The turning functions split a vector into direction and length,
 * handle each separately and multiply them back together. They share the private helpers, which
 * find a perpendicular direction in the plane of two unit vectors and rotate within that plane.
 * When the inputs define no plane or direction, a fallback is chosen so that no division by zero
 * results.
 */
#include "engine/math/Vector3.h"

#include <cmath>

namespace Engine {

namespace {

Vector3 AnyPerpendicular(const Vector3& unit)
{
    // The helper axis must not be nearly parallel to unit, or the cross product would shrink
    // towards zero. For unit (1, 0, 0) it is up, giving (0, 0, 1).
    const Vector3 other = Mathf::Abs(unit.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(unit, other).normalized();
}

// Unit vector in the plane of a and b, perpendicular to a and on b's side; a and b are unit length.
Vector3 PerpendicularTowards(const Vector3& a, const Vector3& b)
{
    const Vector3 w = (b - a * Vector3::Dot(a, b)).normalized();
    // Parallel or opposite inputs define no plane, so any perpendicular will do; this lets a turn
    // between opposite directions proceed.
    return w == Vector3::zero() ? AnyPerpendicular(a) : w;
}

// Keeps unit length only if a and w are perpendicular unit vectors. Zero radians gives a, and a
// quarter turn gives w.
Vector3 RotateInPlane(const Vector3& a, const Vector3& w, float radians)
{
    return a * std::cos(radians) + w * std::sin(radians);
}

} // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 diff = target - current;
    const float sqr = diff.sqrMagnitude();
    // The zero test guards the division below; a negative delta moves away from target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength)
{
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / Mathf::Sqrt(sqr) * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, unlike acos.
    return Mathf::Atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal)
{
    const float sqr = onNormal.sqrMagnitude();
    if (sqr == 0.0f) return zero();
    // Dividing by the squared length means onNormal need not be unit: (2, 3, 0) onto (0, 2, 0)
    // gives (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal)
{
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // A vector this short has no usable direction, so the blend is a straight line.
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);

    const Vector3 ua = a / lengthA;
    const Vector3 ub = b / lengthB;
    const float angle = Angle(ua, ub) * Mathf::Deg2Rad;
    const float length = lengthA + (lengthB - lengthA) * t;
    // Nearly equal directions give no reliable plane to rotate in, and a straight blend is
    // indistinguishable at this angle.
    if (angle < 1e-6f) return LerpUnclamped(ua, ub, t).normalized() * length;
    return RotateInPlane(ua, PerpendicularTowards(ua, ub), angle * t) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    const float lengthA = current.magnitude();
    const float lengthB = target.magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3 ua = current / lengthA;
    const Vector3 ub = target / lengthB;
    const float angle = Angle(ua, ub) * Mathf::Deg2Rad;
    const float length = Mathf::MoveTowards(lengthA, lengthB, maxMagnitudeDelta);
    // Lands exactly on the target direction, so a large delta cannot overshoot.
    if (maxRadiansDelta >= angle) return ub * length;
    // A negative delta turns away, but no further than straight opposite.
    const float turn = Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    // For vectors 60 degrees apart, a large negative delta is held at -120 degrees, directly
    // opposite target.
    return RotateInPlane(ua, PerpendicularTowards(ua, ub), turn) * length;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    normal.Normalize();
    // The projection below needs a unit normal, so a zero one is replaced.
    if (normal == zero()) normal = right();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal)
{
    // Must come first: the subtraction below leaves a perpendicular remainder only if normal and
    // tangent are already perpendicular unit vectors.
    OrthoNormalize(normal, tangent);
    binormal = binormal - Project(binormal, normal) - Project(binormal, tangent);
    binormal.Normalize();
    // Reached when binormal was zero or lay in the plane of the other two. For right and up this
    // gives forward.
    if (binormal == zero()) binormal = Cross(normal, tangent);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    // No time passing means no movement; the usual formula would divide by zero here.
    if (!(deltaTime > 0.0f)) return current;

    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power -x without calling exp: at x = 1 it gives about 0.3683 against
    // 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTo = target;

    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.sqrMagnitude();
    // Limits the distance that drives the motion: maxSpeed 10 and smoothTime 0.5 allow at most 5.
    if (sqr > maxChange * maxChange) change = change / Mathf::Sqrt(sqr) * maxChange;
    // Moves the working target to match the limited change; originalTo still holds the real one
    // for the overshoot test.
    target = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Never pass the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

} // namespace Engine
