/*
 * Checks the arithmetic of Vector2, Vector3 and Vector4 through small, independent tests that
 * build their inputs, call one operation and compare the result with values worked out by hand.
 * EXPECT_EQ on vectors uses their own operator==, which is approximate, so those checks are only
 * as strict as the equality test below shows. Where another tolerance matters, the tests use Near
 * or EXPECT_NEAR on a length, an angle or a dot product instead. Tables of cases are used where
 * many inputs share the same assertions.
 */
#include "MathTestUtil.h"

#include <stdexcept>
#include <vector>

using namespace Engine;
using MathTest::Near;

namespace {

// The cut-off is a length, not exact zero: 9e-6 collapses to the zero vector while 2e-5 still
// becomes a full unit vector.
TEST(Vector3, Normalize_VeryShortVectorsBecomeZero)
{
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{9e-6f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(c.in.normalized(), c.expected, 1e-6f));
        // normalized() returns a new vector and Normalize() changes the vector itself, so the
        // const case is copied first; both forms must agree on the cut-off.
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected, 1e-6f));
    }
    // The input already compares equal to zero, but a wrongly normalised (1, 0) would not, so this
    // still tells the two outcomes apart.
    EXPECT_EQ(Vector2(5e-6f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector4(0, 0, 0, 5e-6f).normalized(), Vector4::zero());
}

// The two z offsets bracket the threshold between squared distances of 2.5e-11 and 4e-10.
TEST(Vector3, Equality_IsApproximateBySquaredDistance)
{
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000005f));   // distance 5e-6, squared 2.5e-11
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f));    // squared 4e-10
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000005f, 2));
    // Only w differs, which shows that the fourth component counts towards the distance (squared
    // 1e-8).
    EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 1e-4f));
}

// The three products are the cyclic orderings of one rule. Swapping the operands of a cross
// product flips its sign, so the argument order matters in each line.
TEST(Vector3, Cross_FollowsLeftHandedAxes)
{
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Vector3, AngleAndSignedAngle)
{
    // The axis is used by SignedAngle alone; Angle ignores it and is never negative.
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float angle;
        float signedAngle;
    };
    // Lengths do not matter: (2, 0, 0) to (5, 5, 0) is 45 degrees. Opposite vectors have a zero
    // cross product, so the axis cannot pick a sign and +180 is expected. The tiny case is 1e-4
    // radians, about 0.0057 degrees; an arccosine of a float dot product would round to 0 there
    // and miss the 1e-4 tolerance. A zero vector gives 0, not NaN.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90, 90},  // same sense as AngleAxis(90, up)
        {Vector3::forward(), Vector3::left(), Vector3::up(), 90, -90},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90, 90}, // positive pitch looks down
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180, 180},
        {{2, 0, 0}, {5, 5, 0}, Vector3::forward(), 45, 45},
        {{1, 0, 0}, {1, 1e-4f, 0}, Vector3::forward(), 0.0057296f, 0.0057296f}, // tiny angles stay accurate
        {Vector3::zero(), Vector3::up(), Vector3::up(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2(1, -1)), 135.0f, 1e-4f);
}

TEST(Vector3, ProjectReflectAndClamp)
{
    // The dot product 8 over the squared length 4 gives 2, and 2 * (0, 2, 0) is (0, 4, 0), so the
    // axis need not be a unit vector. A zero axis must yield zero instead of dividing by zero.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    // Clamping only shortens: length 10 is cut to 2, while length 1 stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 1}, 2), Vector3(0, 0, 1));
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), Vector2(1, 1));
}

TEST(Vector3, MoveTowards_StopsAtTarget)
{
    // A step of 3 moves part of the way and a step of 30 lands on the target. With start and
    // target equal the distance is 0, and the result must not come from dividing by it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), Vector3(1, 1, 1));
    // The distance is 5 (a 3-4-5 triangle), so 2.5 is exactly half way.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2(1.5f, 2.0f));
}

TEST(Vector3, Slerp_FollowsTheArcAndBlendsLength)
{
    // Direction and length are blended separately: 45 degrees between +z and +x, and a length half
    // way between 1 and 2. A straight lerp would give (1, 0, 0.5), about 1.12 long.
    const Vector3 mid = Vector3::Slerp({0, 0, 1}, {2, 0, 0}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 1}), 0.0f, 1e-3f);
    // Opposite directions still turn through some perpendicular.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    // A zero dot product means a quarter turn from forward; which perpendicular is taken is left
    // open.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-5f);
    // The blend factor is clamped, so 2 gives the end vector and does not turn past it.
    EXPECT_EQ(Vector3::Slerp({0, 0, 1}, {1, 0, 0}, 2.0f), Vector3(1, 0, 0));
}

TEST(Vector3, RotateTowards_LimitsTurnAndLengthChange)
{
    // The vectors are 90 degrees apart, so the turn is cut to 30 degrees, and the length grows
    // from 1 towards 3 by at most 0.5. The angle limit is in radians.
    const Vector3 r = Vector3::RotateTowards({0, 0, 1}, {3, 0, 0}, 30 * Mathf::Deg2Rad, 0.5f);
    EXPECT_NEAR(Vector3::Angle(r, {0, 0, 1}), 30.0f, 1e-3f);
    // The sign shows that the turn goes towards +x; the plain angle alone would also accept a turn
    // away from it.
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, r, Vector3::up()), 30.0f, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1.5f, 1e-5f);
    // Both limits exceed what is needed (a quarter turn is about 1.57 radians), so the target is
    // reached and not passed.
    EXPECT_EQ(Vector3::RotateTowards({0, 0, 1}, {3, 0, 0}, 10.0f, 10.0f), Vector3(3, 0, 0));
}

TEST(Vector3, OrthoNormalize_GivesOrthonormalBasis)
{
    struct Case {
        Vector3 normal;
        Vector3 tangent;
        Vector3 binormal;
    };
    const std::vector<Case> cases = {
        {{0, 2, 0}, {1, 1, 0}, {0, 0, 5}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, // all parallel: perpendiculars are invented
        {Vector3::zero(), Vector3::zero(), Vector3::zero()},
    };
    // Each case is copied because OrthoNormalize rewrites its arguments in place. Even all-zero
    // input must come back as three unit vectors at right angles.
    for (auto c : cases) {
        Vector3::OrthoNormalize(c.normal, c.tangent, c.binormal);
        EXPECT_NEAR(c.normal.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(c.tangent.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(c.binormal.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.tangent), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.binormal), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.tangent, c.binormal), 0.0f, 1e-5f);
    }
    // The normal keeps its direction and the tangent gives way: (1, 1, 0) loses its part along up
    // and becomes (1, 0, 0).
    Vector3 n(0, 2, 0), t(1, 1, 0);
    Vector3::OrthoNormalize(n, t);
    EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(t, Vector3::right());
}

TEST(Vector3, SmoothDamp_ConvergesWithoutOvershootAndRespectsMaxSpeed)
{
    const Vector3 target(10, -4, 3);
    Vector3 current;
    // SmoothDamp reads and updates this velocity, so the same variable must be passed on every
    // frame.
    Vector3 velocity;
    const float dt = 1.0f / 30.0f;
    const float maxSpeed = 3.0f;
    // This is the starting distance because current begins at the origin. For the same reason a
    // point at distance d from the target on the segment is target * (1 - d / startDistance).
    const float startDistance = target.magnitude();
    float previousDistance = startDistance;
    for (int frame = 0; frame < 900; ++frame) {
        const Vector3 before = current;
        current = Vector3::SmoothDamp(current, target, velocity, 0.4f, maxSpeed, dt);
        // The speed is measured from the actual displacement, with 0.1% slack for float rounding.
        ASSERT_LE((current - before).magnitude() / dt, maxSpeed * 1.001f) << frame;
        const float distance = Vector3::Distance(current, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << frame;
        // Stays on the segment towards the target: no sideways drift or overshoot.
        ASSERT_LE(Vector3::Distance(current, target * (1.0f - distance / startDistance)), 1e-3f) << frame;
        previousDistance = distance;
    }
    // The way is about 11.18 long and takes at least 3.7 seconds at speed 3; 900 frames are 30
    // seconds, enough to settle.
    EXPECT_EQ(current, target);

    Vector2 current2;
    Vector2 velocity2;
    for (int frame = 0; frame < 600; ++frame)
        current2 = Vector2::SmoothDamp(current2, {1, 2}, velocity2, 0.2f, Mathf::Infinity, dt);
    EXPECT_EQ(current2, Vector2(1, 2));
}

TEST(Vector3, SmoothDamp_ZeroDeltaTimeKeepsVelocityFinite)
{
    Vector3 velocity(1, 0, 0);
    // With no time passed and no distance to go, a velocity computed as displacement over time
    // would be 0 / 0. The old velocity has to survive instead.
    EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, {1, 1, 1}, velocity, 0.3f, Mathf::Infinity, 0.0f), Vector3(1, 1, 1));
    EXPECT_EQ(velocity, Vector3(1, 0, 0));
}

TEST(Vector3, Indexing_OutOfRangeThrows)
{
    Vector3 v(1, 2, 3);
    // Indexing returns a reference, so writing through it changes z.
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    EXPECT_THROW(Vector2()[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(Vector3, Conversions_DropOrZeroTheExtraComponents)
{
    // Widening fills z with 0 and narrowing drops it; w is passed explicitly when building a
    // Vector4 from a Vector3.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(1, 2, 3, 4).xyz(), Vector3(1, 2, 3));
}

} // namespace
