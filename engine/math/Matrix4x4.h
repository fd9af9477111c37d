#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// 4x4 matrix for column vectors (p' = M * p, so A * B applies B first). Elements are stored
// column-major in m, element (row, col) at m[col * 4 + row]; data() can go to GL unchanged.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // Columns as given.
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }

    float& operator()(int row, int col);
    float operator()(int row, int col) const;
    // Column-major index 0..15. Out-of-range indices throw std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;
    const float* data() const { return m; }

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
    {
        *this = TRS(position, rotation, scale);
    }
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);

    // GL-style clip matrix for a left-handed view space in which the camera looks along +z: view
    // x and y map to clip x and y, near maps to NDC z = -1 and far to +1, and clip w = view z.
    // fieldOfView is the vertical angle in degrees.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    // Same conventions as Perspective: view z in [zNear, zFar] maps to NDC z in [-1, 1], w stays 1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix placed at from and looking at to (not a view matrix: invert it for one).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Full projective transform with division by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction only: upper 3x3.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // A singular matrix inverts to zero().
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
    static float Determinant(const Matrix4x4& matrix) { return matrix.determinant(); }
    bool isIdentity() const;

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3, assumed orthogonal; column scale is ignored.
    Quaternion rotation() const;
    // Column lengths; a mirrored matrix reports its mirroring as a negative x, so that
    // TRS(GetPosition(), rotation(), lossyScale()) rebuilds an orthogonal matrix.
    Vector3 lossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate, column by column as for Vector4.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace Engine
