/*
 * Provides a two-float vector with component arithmetic, interpolation and geometric helpers.
 * Short operations are inline here, and those that need several steps are in Vector2.cpp. Lengths
 * all come from sqrMagnitude(), and normalisation turns very short vectors into zero instead of
 * dividing by a tiny length. Equality is approximate, so it suits comparing computed positions but
 * not hashing or exact change detection.
 */
#pragma once

#include "engine/math/Mathf.h"

#include <stdexcept>

namespace Engine {

// A declaration is enough for the constructor below, and Vector3.h includes this header, so
// including it here would be circular.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}
    // Drops z; defined in Vector3.h.
    explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // Throws std::out_of_range for an index other than 0 or 1.
    float& operator[](int index)
    {
        switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    // Reuses the bounds check of the non-const overload; the cast is only read through, so a const
    // vector is not modified.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    void Set(float newX, float newY) { x = newX; y = newY; }

    // Needs no square root, so prefer it for comparing lengths, against a squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero.
    Vector2 normalized() const
    {
        const float m = magnitude();
        // The threshold also keeps a zero vector from being divided by zero, so callers can test
        // the result against zero().
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    Vector2& operator/=(float d) { x /= d; y /= d; return *this; }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t)
    {
        // Values of t outside [0, 1] extrapolate: from 2 to 4, a t of 1.5 gives 5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Rotated 90 degrees counter-clockwise.
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Expects a unit normal, since its length is not divided out: (1, -1) against (0, 1) gives (1,
    // 1).
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Unsigned angle in degrees, in [0, 180].
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to is counter-clockwise from from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The caller must keep currentVelocity between calls, with a separate one for each smoothed
    // value, because it carries the motion from step to step.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
inline Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
inline Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
// The divisor is not checked, so callers must rule out zero.
inline Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// Approximate: true when the squared distance is below 1e-10.
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Defined through == so that both share one tolerance.
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

} // namespace Engine
