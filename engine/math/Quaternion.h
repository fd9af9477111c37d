#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// Rotation in the left-handed world (x right, y up, z forward). Positive angles follow the left-hand
// rule: AngleAxis(90, up) * forward == right, a positive pitch (x) turns forward downwards and a
// positive roll (z) turns up towards -x. Euler angles are degrees applied roll (z), then pitch (x),
// then yaw (y): Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360); pitch is taken in [-90, 90] (so x lies in [0, 90] or [270, 360)), and in
    // gimbal lock the whole turn about the vertical is reported as yaw with zero roll.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in degrees in [0, 360]; an identity rotation gives axis (1, 0, 0).
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Looks along forward with the given up as close to up as possible. A zero forward gives identity;
    // when forward is parallel to up (or up is zero) the shortest turn from (0, 0, 1) is used instead.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking the direction from onto to; opposite directions turn 180 degrees about
    // some perpendicular axis.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

    // A zero quaternion inverts (and normalises) to identity.
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, in [0, 180]; q and -q are 0 apart.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Both take the shorter way round.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // A negative maxDegreesDelta turns away, up to the opposite rotation.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Quaternions too short to normalise become identity.
    static Quaternion Normalize(const Quaternion& q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }
};

// Applies b first, then a.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vector3 operator*(const Quaternion& q, const Vector3& v)
{
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Approximate and sign-sensitive: true when the dot product exceeds 1 - 1e-6, so q and -q (the same
// rotation) compare unequal; use Quaternion::Angle to compare rotations.
inline bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace Engine
