/*
 * Provides the three-float vector that Ray and Quaternion build on, with component arithmetic
 * inline and the longer geometric operations in Vector3.cpp. Normalisation yields zero for very
 * short input, and other functions test for that result to choose a fallback direction.
 * Conversions to and from Vector2 are explicit, so a lost or added z is visible at the call. The
 * Vector2 side of that conversion is defined at the end, where both types are complete, so code
 * that uses it must include this header.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <stdexcept>

namespace Engine {

// Left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Leaves z at its default of 0.
    constexpr Vector3(float inX, float inY) : x(inX), y(inY) {}
    // z = 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Throws std::out_of_range for an index outside 0..2.
    float& operator[](int index)
    {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }
    // Shares the switch and the exception of the non-const overload; nothing is written through
    // the cast.
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    // Skips the square root, so length comparisons can use it against a squared limit, as
    // ClampMagnitude does.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero.
    Vector3 normalized() const
    {
        const float m = magnitude();
        // Also covers the zero vector, which would otherwise be divided by zero.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    // May leave the vector zero, so code that needs a direction afterwards has to check, as
    // OrthoNormalize does.
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Component formula; in these left-handed axes Cross(up, forward) == right.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        // Swapping a and b flips the sign of the result, and parallel inputs give zero.
        // SignedAngle depends on this sign.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Distance(const Vector3& a, const Vector3& b)
    {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // Clamping t keeps the result between a and b; use LerpUnclamped to go beyond them.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b)
    {
        // Taken per component, so the result is the low corner of the box spanned by a and b, not
        // the shorter vector.
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    // Returns target itself once it is within maxDistanceDelta, so repeated calls arrive exactly
    // instead of circling around it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Shorter vectors come back unchanged; longer ones keep their direction, so (0, 6, 8) limited
    // to 5 becomes (0, 3, 4).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Signed like AngleAxis about axis (left-hand rule): SignedAngle(forward, right, up) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // A zero onNormal gives zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along planeNormal, which may have any length. A zero planeNormal
    // returns v unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Expects a unit normal: (1, -1, 0) against up gives (1, 1, 0), while a longer normal would
    // distort the result.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Interpolates direction along the arc and length linearly.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // A t beyond 1 keeps turning and keeps changing the length: for vectors 90 degrees apart with
    // lengths 1 and 2, a t of 2 turns 180 degrees and gives length 3.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Both arguments are overwritten. The normal keeps its direction and the tangent is adjusted
    // to it, so pass the vector that matters most first.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Priority follows argument order. The binormal stays on its own side of the plane of the
    // other two, so the handedness of the input is preserved.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
    // Pass the same currentVelocity back on the next step; resetting it makes the motion start
    // again from rest. A deltaTime of zero or less changes nothing.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
inline Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
// Does not check for zero, so callers test the length first, as SlerpUnclamped does.
inline Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// Approximate: true when the squared distance is below 1e-10.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Inline because the definition sits in a header that several source files may include.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

} // namespace Engine
