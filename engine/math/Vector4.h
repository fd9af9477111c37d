/*
 * Plain four-float value type whose arithmetic is inline apart from two functions. Lengths go
 * through one chain: sqrMagnitude feeds magnitude, which feeds normalized and Distance, and
 * normalized feeds Normalize. The tolerant equality at the end also rests on sqrMagnitude, so a
 * change there shifts lengths and comparisons alike.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <stdexcept>

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // w stays at its member default of 0; the Vector2 constructor leaves z and w at 0 in the same
    // way.
    constexpr Vector4(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Explicit, so a Vector3 is not silently widened with a w of 0 where the caller may have
    // wanted 1.
    constexpr explicit Vector4(const Vector3& v, float inW = 0.0f) : x(v.x), y(v.y), z(v.z), w(inW) {}
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 positiveInfinity()
    {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector4 negativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Drop w (and z).
    Vector3 xyz() const { return {x, y, z}; }
    Vector2 xy() const { return {x, y}; }

    // Throws std::out_of_range for an index outside 0..3.
    float& operator[](int index)
    {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0 to 3");
        }
    }
    // Borrows the switch of the mutable overload so that the range check exists once. The cast is
    // confined to this line: the float is read and returned by value, and the object is not
    // written.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero.
    Vector4 normalized() const
    {
        const float m = magnitude();
        // (0, 3, 4, 0) has length 5 and gives (0, 0.6, 0.8, 0). A NaN length fails the comparison
        // and gives zero too.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

    Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    // There is no check on d: a zero divisor leaves infinities or NaN in the components, so the
    // caller has to rule it out.
    Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b)
    {
        // Written out by component because the free operator- is declared only after this struct.
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t)
    {
        // t outside 0 to 1 extrapolates: from 2 to 10 with t = 1.5 this gives 14, while Lerp
        // clamps t to 1 and gives 10.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(const Vector4& a, const Vector4& b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // A zero b gives zero.
    static Vector4 Project(const Vector4& a, const Vector4& b);
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// Approximate: true when the squared distance is below 1e-10.
inline bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Kept as the negation of == so that the two share one tolerance. A NaN component makes == false
// and therefore != true.
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

} // namespace Engine
