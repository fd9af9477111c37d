/*
 * Builds, decodes and blends rotations stored as x, y, z, w, doing the arithmetic in double and
 * rounding back through ToF. Directions too short to normalise come back as exact zeros, which the
 * builders test for and answer with identity. LookRotation uses FromToRotation as its fallback,
 * and RotateTowards combines Angle with SlerpUnclamped. Euler and eulerAngles must keep the same
 * axis order, z then x then y, or angles no longer survive the round trip.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Conversions run in double so angles near gimbal lock and nearly opposite directions keep their
// precision before the result is rounded back to float.
struct QuatD {
    double x, y, z, w;
};

QuatD ToD(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToF(const QuatD& q)
{
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Hamilton product: the result applies b first, then a, so operand order matters.
QuatD Multiply(const QuatD& a, const QuatD& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD NormalizeD(const QuatD& q)
{
    const double m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (m < 1e-15) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float WrapDegrees(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so -30 becomes 330 here. A value just under 360 can round up to 360 as
    // a float, which the last line turns into 0.
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r + 0.0); // + 0.0 turns -0 into 0
    return f >= 360.0f ? 0.0f : f;
}

// Rotation whose matrix has the given orthonormal columns (Shepperd's method).
QuatD FromBasis(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                double m22)
{
    // In each branch s is four times the component set to 0.25 * s. The branches pick a component
    // that is not small, so the divisions stay accurate: a half turn about x has trace -1, takes
    // the second branch with s 4 and gives (1, 0, 0, 0).
    const double trace = m00 + m11 + m22;
    QuatD q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return NormalizeD(q);
}

struct Vec3D {
    double x, y, z;
};

Vec3D NormalizedD(const Vector3& v)
{
    const double x = v.x, y = v.y, z = v.z;
    const double m = std::sqrt(x * x + y * y + z * z);
    if (m < 1e-5) return {0.0, 0.0, 0.0};
    return {x / m, y / m, z / m};
}

Vec3D CrossD(const Vec3D& a, const Vec3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double LengthD(const Vec3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    const double hx = xDegrees * kDeg2Rad * 0.5;
    const double hy = yDegrees * kDeg2Rad * 0.5;
    const double hz = zDegrees * kDeg2Rad * 0.5;
    const QuatD qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    const QuatD qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    const QuatD qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    return ToF(Multiply(Multiply(qy, qx), qz));
}

Vector3 Quaternion::eulerAngles() const
{
    const QuatD q = NormalizeD(ToD(*this));
    // Entries of R = Ry * Rx * Rz; row 1 and column 2 isolate the pitch.
    const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double r01 = 2.0 * (q.x * q.y - q.w * q.z);
    const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    const double sinPitch = -r12;
    // The root is not negative, so pitch stays within -90 to 90 before wrapping: Euler(120, 0, 0)
    // reads back as about (60, 180, 180), the same rotation.
    const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // r02, r22, r10 and r11 all carry the cosine of the pitch as a factor, so near zero their
    // atan2 would return noise. Euler(90, 50, 20) therefore reads back as about (90, 30, 0).
    if (cosPitch > 1e-6) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else if (sinPitch > 0.0) {
        // Looking straight down or up only yaw - roll (or yaw + roll) is defined; report it all as yaw.
        yaw = std::atan2(r01, r00);
    } else {
        yaw = std::atan2(-r01, r00);
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis)
{
    const Vec3D a = NormalizedD(axis);
    if (a.x == 0.0 && a.y == 0.0 && a.z == 0.0) return identity();
    const double half = degrees * kDeg2Rad * 0.5;
    const double s = std::sin(half);
    return ToF({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const
{
    const QuatD q = NormalizeD(ToD(*this));
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // s is not negative, so the angle runs from 0 to 360 and exceeds 180 when w is negative. It is
    // set before the early return, which only has to supply an axis.
    degrees = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
    if (s < 1e-9) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vec3D f = NormalizedD(forward);
    if (f.x == 0.0 && f.y == 0.0 && f.z == 0.0) return identity();
    const Vec3D u0 = NormalizedD(up);
    Vec3D r = CrossD(u0, f);
    const double rLength = LengthD(r);
    // up is zero or parallel to forward and cannot fix the roll, so take the direct turn onto
    // forward.
    if (rLength < 1e-6) return FromToRotation(Vector3::forward(), forward);
    r = {r.x / rLength, r.y / rLength, r.z / rLength};
    // Replaces up, which may lean towards forward. f and r are perpendicular unit vectors, so u
    // needs no normalising.
    const Vec3D u = CrossD(f, r);
    return ToF(FromBasis(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vec3D a = NormalizedD(from);
    const Vec3D b = NormalizedD(to);
    if ((a.x == 0.0 && a.y == 0.0 && a.z == 0.0) || (b.x == 0.0 && b.y == 0.0 && b.z == 0.0)) return identity();
    const double d = a.x * b.x + a.y * b.y + a.z * b.z;
    // For opposite directions the cross product and 1 + d both vanish, and any perpendicular axis
    // serves. other is chosen well away from a so that the new cross product is not tiny; w 0
    // means a half turn.
    if (d < -1.0 + 1e-12) {
        const Vec3D other = std::fabs(a.x) < 0.9 ? Vec3D{1.0, 0.0, 0.0} : Vec3D{0.0, 1.0, 0.0};
        Vec3D axis = CrossD(a, other);
        const double l = LengthD(axis);
        return ToF({axis.x / l, axis.y / l, axis.z / l, 0.0});
    }
    // c has length sin(angle) and w is 1 + cos(angle), which is the half-angle quaternion times 2
    // cos(angle / 2). Normalising removes that factor without any trigonometry.
    const Vec3D c = CrossD(a, b);
    return ToF(NormalizeD({c.x, c.y, c.z, 1.0 + d}));
}

Quaternion Quaternion::Inverse(const Quaternion& q)
{
    const double n = static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                     static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w;
    if (n < 1e-30) return identity();
    // Conjugate over squared length, so this also inverts quaternions that are not unit length:
    // one of length 2 gives one of length 0.5.
    return ToF({-q.x / n, -q.y / n, -q.z / n, q.w / n});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    // The relative rotation's vector and scalar parts give the angle without acos's loss near 0.
    const QuatD conjA{-static_cast<double>(a.x), -static_cast<double>(a.y), -static_cast<double>(a.z), a.w};
    const QuatD r = Multiply(conjA, ToD(b));
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (s == 0.0 && r.w == 0.0) return 0.0f;
    // The inputs' lengths cancel in atan2, so they need no normalising. fabs treats q and -q as
    // the same rotation and keeps the result within 0 to 180.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    const QuatD qa = NormalizeD(ToD(a));
    QuatD qb = NormalizeD(ToD(b));
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    // q and -q are the same rotation, so flipping one selects the shorter arc.
    if (d < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly equal inputs make sin(theta) almost 0, so they keep the linear weights. At theta 60
    // degrees and t 0.5 both weights are 0.5 / 0.866 = 0.577.
    if (d < 0.9999999) {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return ToF(NormalizeD({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                           qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    // The sign flip selects the shorter arc. Blending straight and renormalising avoids
    // trigonometry, but the turning speed varies with t.
    const double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
    const double wa = 1.0 - t;
    const double wb = sign * t;
    return ToF(NormalizeD({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    // A negative maxDegreesDelta turns away from the goal, and the second term stops it 180
    // degrees off. With angle 60 and a delta of -200, -3.33 is limited to -2, which is 120 degrees
    // back.
    const float t = Mathf::Max(maxDegreesDelta / angle, (angle - 180.0f) / angle);
    return SlerpUnclamped(from, to, t);
}

Quaternion Quaternion::Normalize(const Quaternion& q) { return ToF(NormalizeD(ToD(q))); }

} // namespace Engine
