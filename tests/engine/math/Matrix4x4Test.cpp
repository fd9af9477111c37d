/*
 * Checks how 4x4 matrices are built, stored, inverted and taken apart. A small set of poses runs
 * through several tests, which compare the matrix with the same transform done by quaternion and
 * vector arithmetic, then undo it or split it again. The projection tests instead map chosen
 * view-space points and compare them with normalised device coordinates. Together they fix the
 * conventions that callers depend on: column vectors, column-major storage and +z as forward.
 */
#include "MathTestUtil.h"

#include <stdexcept>
#include <vector>

using namespace Engine;
using MathTest::Near;
using MathTest::SameRotation;

namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The poses get harder down the list: identity, a plain yaw with an offset, a mixed rotation with
// uneven scale, and a pitch near vertical with tiny scale and a large offset, which strains float
// precision. The scales are positive, so splitting a matrix can return them unchanged.
const std::vector<Pose> kPoses = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 70}, {2, 0.5f, 3}},
    {{100, -200, 300}, {89, 10, -10}, {0.01f, 0.01f, 0.01f}},
};

TEST(Matrix4x4, TRS_MatchesScaleThenRotateThenTranslate)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const auto& pose : kPoses) {
        const Quaternion q = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        for (const auto& p : points) {
            const Vector3 expected = pose.position + q * Vector3::Scale(pose.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
            // Vectors are directions, so they take scale and rotation but no translation.
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(pose.scale, p), 1e-4f));
        }
        // The rightmost factor acts first on a column vector, so this product scales, then
        // rotates, then translates.
        const Matrix4x4 composed = Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(q) *
                                   Matrix4x4::Scale(pose.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed[i], m[i], 1e-4f);
        // A rotation has determinant 1 and translation adds nothing, which leaves the product of
        // the three scales.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4, Layout_IsColumnMajorWithTranslationInLastColumn)
{
    const Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // Element (row, column) is stored at column * 4 + row, so the last column starts at index 12.
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    EXPECT_EQ(m.GetPosition(), Vector3(7, 8, 9));
    EXPECT_EQ(m.transpose().GetColumn(0), Vector4(1, 0, 0, 7));
    // A default matrix is all zeros, not identity: after setting row 1, column 2 holds just the 3,
    // whereas an identity would also have a 1 in row 2.
    Matrix4x4 n;
    n.SetRow(1, {1, 2, 3, 4});
    EXPECT_EQ(n.GetColumn(2), Vector4(0, 3, 0, 0));
    // Four rows and columns give valid indices 0 to 3, and 0 to 15 for the flat index. Anything
    // outside throws instead of reading past the storage.
    EXPECT_THROW(n(4, 0), std::out_of_range);
    EXPECT_THROW(n.GetColumn(-1), std::out_of_range);
    EXPECT_THROW(n[16], std::out_of_range);
}

TEST(Matrix4x4, Inverse_UndoesTheTransform)
{
    for (const auto& pose : kPoses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 product = m.inverse() * m;
        // The translation column cancels terms as large as |position| / scale, so allow float rounding of those.
        const float minScale = Mathf::Min({pose.scale.x, pose.scale.y, pose.scale.z});
        // For the last pose the position is about 374 long and the scale 0.01, so the tolerance
        // grows to roughly 0.0375. With a fixed 1e-4 plain rounding could fail the test.
        const float translationTolerance = 1e-4f + 1e-6f * pose.position.magnitude() / minScale;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], Matrix4x4::identity()[i], i >= 12 ? translationTolerance : 1e-4f) << i;
        const Vector3 p(3, -1, 2);
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, translationTolerance));
    }
    // A projection does not end in the row (0, 0, 0, 1), so this needs a full 4x4 inverse; a
    // shortcut for affine matrices would fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    const Matrix4x4 product = projection * projection.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], Matrix4x4::identity()[i], 1e-4f) << i;
}

TEST(Matrix4x4, Inverse_OfSingularMatrixIsZero)
{
    // Scaling y by 0 flattens space, which cannot be undone. The zero matrix marks this case,
    // where dividing by the determinant would give infinities or NaN.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, Perspective_MapsNearAndFarToGLDepthRangeLookingAlongPlusZ)
{
    // Half of 90 degrees has tangent 1, so the view is as far up as it is deep, and an aspect of 2
    // doubles that sideways. At depth 100 the right edge is x = 200, so x = -100 maps to -0.5.
    const float fov = 90.0f, aspect = 2.0f, zNear = 0.5f, zFar = 100.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    const std::vector<Case> cases = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{0, zNear, zNear}, {0, 1, -1}},          // top edge at 45 degrees up
        {{2 * zFar, 0, zFar}, {1, 0, 1}},         // right edge: aspect widens it
        {{-zFar, -zFar, zFar}, {-0.5f, -1, 1}},   // left is -x, down is -y
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f));
    // MultiplyPoint divides by this w to get the perspective effect. It equals +z, so points ahead
    // of the camera have a positive w.
    EXPECT_EQ((p * Vector4(1, 2, 7, 1)).w, 7.0f); // clip w is view depth
}

TEST(Matrix4x4, Ortho_MapsBoxToUnitCube)
{
    // The arguments run left, right, bottom, top, near, far. Depth maps linearly from 1..11 to
    // -1..1, which puts the middle depth, 6, at 0.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}, 1e-5f));
}

TEST(Matrix4x4, RotationAndLossyScale_DecomposeTRS)
{
    for (const auto& pose : kPoses) {
        const Quaternion q = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        EXPECT_TRUE(SameRotation(m.rotation(), q, 1e-2f));
        EXPECT_TRUE(Near(m.lossyScale(), pose.scale, 1e-4f));
    }
    // A mirrored matrix reports the mirror in x so that TRS rebuilds it.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // One negative scale makes the determinant negative, and a rotation alone cannot express that.
    // The mirror moves to x, so rotation and scale may differ from the ones given here, and only
    // the rebuilt matrix is compared.
    const Matrix4x4 mirrored = Matrix4x4::TRS({1, 2, 3}, q, {2, -3, 4});
    const Matrix4x4 rebuilt = Matrix4x4::TRS(mirrored.GetPosition(), mirrored.rotation(), mirrored.lossyScale());
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt[i], mirrored[i], 1e-4f) << i;
}

TEST(Matrix4x4, LookAt_PlacesObjectFacingTarget)
{
    const Vector3 from(1, 2, 3);
    const Vector3 to(4, 2, 3);
    // The result is the object's placement in the world, not a view matrix; its inverse is the
    // view. The target is 3 units along +x, so forward turns to right and the target appears at z
    // = 3 in view space.
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.GetPosition(), from, 1e-6f));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::right(), 1e-5f));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(to), {0, 0, 3}, 1e-5f)); // in view space it lies ahead
}

} // namespace
