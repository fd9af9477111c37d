/*
 * Fixes the rotation conventions and edge cases of the quaternion type. Known turns of the basis
 * vectors settle the signs first, then Euler angles, axis-angle, look and from-to rotations are
 * converted and compared, partly over tables and partly over seeded random input. Since q and -q
 * are the same rotation, results are mostly compared by the angle between them rather than by
 * component. Degenerate input such as zero vectors or a zero quaternion has to give a defined
 * rotation, often identity.
 */
#include "MathTestUtil.h"

#include <random>
#include <vector>

using namespace Engine;
using MathTest::Near;
using MathTest::SameRotation;

namespace {

struct Turn {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

TEST(Quaternion, SignConventions_LeftHandedYawPitchRoll)
{
    // Euler takes pitch, yaw and roll in degrees about x, y and z. Positive pitch looks down, so
    // the last row has y = -sin 30 = -0.5, while x and z are each cos 30 * sin 45 = 0.612.
    const std::vector<Turn> cases = {
        {"yaw +90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw +90 turns right to back", Quaternion::Euler(0, 90, 0), Vector3::right(), Vector3::back()},
        {"pitch +90 turns forward down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {"pitch +90 turns up forward", Quaternion::Euler(90, 0, 0), Vector3::up(), Vector3::forward()},
        {"roll +90 turns up to -x", Quaternion::Euler(0, 0, 90), Vector3::up(), Vector3::left()},
        {"roll +90 turns x to y", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {"AngleAxis(90, up)", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {"AngleAxis(90, right)", Quaternion::AngleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
        {"AngleAxis(90, forward)", Quaternion::AngleAxis(90, Vector3::forward()), Vector3::up(), Vector3::left()},
        {"AngleAxis with unnormalised axis", Quaternion::AngleAxis(90, {0, 5, 0}), Vector3::forward(),
         Vector3::right()},
        {"yaw 45 pitch 30", Quaternion::Euler(30, 45, 0), Vector3::forward(),
         {0.6123724f, -0.5f, 0.6123724f}}, // looks down-right
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.rotation * c.input, c.expected, 1e-5f)) << c.name;
}

TEST(Quaternion, Euler_AppliesRollThenPitchThenYaw)
{
    const std::vector<Vector3> angles = {{30, 60, 90}, {-45, 170, 10}, {90, 20, -35}, {200, -300, 45}, {12, 0, 77}};
    for (const auto& a : angles) {
        // In a product the right factor acts first, so reading from the right gives roll, pitch,
        // yaw. Reordering the factors gives a different rotation whenever more than one angle is
        // involved.
        const Quaternion composed = Quaternion::Euler(0, a.y, 0) * Quaternion::Euler(a.x, 0, 0) *
                                    Quaternion::Euler(0, 0, a.z);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(a), composed, 1e-4f)) << a.x << ", " << a.y << ", " << a.z;
        // And applied to a vector: roll first, then pitch, then yaw.
        const Vector3 v(0.3f, -0.5f, 0.8f);
        const Vector3 stepwise =
            Quaternion::Euler(0, a.y, 0) * (Quaternion::Euler(a.x, 0, 0) * (Quaternion::Euler(0, 0, a.z) * v));
        EXPECT_TRUE(Near(Quaternion::Euler(a) * v, stepwise, 1e-5f));
    }
}

TEST(Quaternion, EulerAngles_ReportsCanonicalTripleInZeroTo360)
{
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    // A pitch of 120 comes back as 180 - 120 = 60 with yaw and roll each turned by 180, which is
    // the same rotation. At a pitch of 90 or -90 yaw and roll turn about the same line, so roll is
    // reported as 0 and yaw carries both: 30 - 20 = 10 looking down, 30 + 20 = 50 looking up.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{120, 0, 0}, {60, 180, 180}},      // pitch past vertical folds back into [-90, 90]
        {{-120, 10, 0}, {300, 190, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{90, 30, 0}, {90, 30, 0}},         // gimbal lock: all turn reported as yaw
        {{90, 30, 20}, {90, 10, 0}},        // looking down, yaw and roll combine as yaw - roll
        {{-90, 30, 20}, {270, 50, 0}},      // looking up, as yaw + roll
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Compared around the circle, so a result of 359.999 still matches an expected 0.
            const float diff = Mathf::Abs(Mathf::DeltaAngle(e[i], c.expected[i]));
            EXPECT_LT(diff, 2e-3f) << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", " << c.in.z
                                    << ") gave " << e[i];
        }
    }
}

// Converts angles to a quaternion, back to angles and to a quaternion again. The two quaternions
// are compared, not the angles, because many triples describe one rotation. The triple in between
// must still be in canonical form.
void ExpectRoundTrip(const Vector3& angles)
{
    const Quaternion q = Quaternion::Euler(angles);
    const Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        // Strictly below 360: adding 360 to a tiny negative angle such as -1e-6 rounds to exactly
        // 360 in float, so the wrap has to handle that case.
        EXPECT_LT(e[i], 360.0f);
    }
    // Pitch stays within a quarter turn of level, and its negative half is reported as 270 to 360.
    EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
    const Quaternion back = Quaternion::Euler(e);
    EXPECT_TRUE(SameRotation(back, q, 2e-3f)) << angles.x << ", " << angles.y << ", " << angles.z;
    // The dot product of equal rotations is near 1 or -1, depending on the sign of the quaternion,
    // so only its size counts.
    EXPECT_GT(Mathf::Abs(Quaternion::Dot(back, q)), 1.0f - 1e-6f);
}

TEST(Quaternion, EulerRoundTrip_IncludingGimbalLock)
{
    // Includes pitches exactly at, just before and just past vertical, where the usual formulas
    // lose yaw and roll, along with angles over a full turn and tiny negative ones that test the
    // wrap.
    const std::vector<Vector3> table = {
        {0, 0, 0},        {90, 0, 0},        {-90, 0, 0},       {90, 45, 30},     {-90, 45, 30},
        {270, 10, 350},   {89.999f, 10, 20}, {90.001f, 10, 20}, {-89.99f, 200, 5}, {89.9f, 170, -170},
        {45, 45, 45},     {179, -179, 359},  {-45, 200, -30},   {120, 10, 20},    {360, 720, -360},
        {0.001f, 0, 0},   {30, 0, 180},      {180, 180, 180},   {-0.0001f, 359.9999f, 0}, {0, 0, -1e-6f},
    };
    for (const auto& a : table) ExpectRoundTrip(a);

    // The fixed seed repeats the same samples on each run, so a failure can be reproduced. The
    // range covers two full turns either way.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 2000; ++i) ExpectRoundTrip({angle(rng), angle(rng), angle(rng)});
}

TEST(Quaternion, EulerAngles_OfArbitraryQuaternionRoundTrips)
{
    std::mt19937 rng(99);
    std::normal_distribution<float> component(0.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        // Four independent normal components, once normalised, give rotations spread evenly over
        // all orientations, which evenly spread Euler angles do not.
        const Quaternion q = Quaternion(component(rng), component(rng), component(rng), component(rng)).normalized();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-3f));
    }
}

TEST(Quaternion, LookRotation_PointsForwardWithUpInPlace)
{
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, -1, 1}, {0, 1, 0}}, {{-3, 2, -1}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized(), 1e-5f));
        const Vector3 right = q * Vector3::right();
        // The object's right axis stays perpendicular to the given up vector even when forward is
        // tilted.
        EXPECT_NEAR(Vector3::Dot(right, c.up), 0.0f, 1e-5f); // roll-free
        // An upside-down object would also have its right axis perpendicular to up, so the sign is
        // needed to rule that out.
        EXPECT_GT(Vector3::Dot(q * Vector3::up(), c.up), 0.0f);
    }
    // With up left out, the result is the same as for world up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
}

TEST(Quaternion, LookRotation_ParallelToUpOrZeroStaysValid)
{
    struct Case {
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // When forward and up are parallel, or one is zero, their cross product is zero and gives no
    // right axis. Looking straight up or down then becomes a pure pitch, whatever the length or
    // sign of up. A zero forward gives identity.
    const std::vector<Case> cases = {
        {Vector3::down(), Vector3::up(), Quaternion::Euler(90, 0, 0)},
        {Vector3::up(), Vector3::up(), Quaternion::Euler(-90, 0, 0)},
        {{0, 5, 0}, {0, -2, 0}, Quaternion::Euler(-90, 0, 0)},
        {Vector3::forward(), Vector3::zero(), Quaternion::identity()},
        {Vector3::back(), Vector3::forward(), Quaternion::Euler(0, 180, 0)},
        {Vector3::zero(), Vector3::up(), Quaternion::identity()},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // A unit quaternion has a dot product of 1 with itself. A failed normalisation would show
        // here as 0 or NaN.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(SameRotation(q, c.expected)) << c.forward.x << ", " << c.forward.y << ", " << c.forward.z;
    }
}

TEST(Quaternion, FromToRotation_TurnsFromOntoTo)
{
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // For opposite vectors the cross product vanishes and infinitely many half turns would do, so
    // no particular axis is expected. The row with 1e-7 comes close enough to that case to strain
    // the normal formula, and lengths must not matter.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, -1}},
        {{0, 1, 0}, {0, -3, 0}}, {{1, 0, 0}, {-1, 1e-7f, 0}}, {{2, 2, 2}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f));
        // The turn must be no larger than the angle between the vectors, which rules out an added
        // twist about the target direction.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, AngleAxis_ToAngleAxisRoundTrips)
{
    struct Case {
        float angle;
        Vector3 axis;
    };
    // 250 degrees must come back as 250 about the same axis, not as 110 about the opposite one.
    // The turn of 0.01 checks that the axis survives when the vector part is almost zero.
    const std::vector<Case> cases = {{30, {0, 1, 0}}, {170, {1, 1, 0}}, {0.01f, {0, 0, 1}}, {250, {-1, 2, 3}}};
    for (const auto& c : cases) {
        float angle = 0.0f;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 2e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-4f));
    }
    // Identity has no axis of its own, so a fixed one is reported with an angle of 0. The start
    // value of -1 shows that the angle is written.
    float angle = -1.0f;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, InverseUndoesRotation)
{
    const Quaternion q = Quaternion::Euler(20, -70, 130);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    // A zero quaternion has no inverse, and dividing by its squared length would give NaN, so
    // identity stands in.
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
}

TEST(Quaternion, Angle_IgnoresSignAndIsAccurateForSmallTurns)
{
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    EXPECT_NE(q, negated); // == compares the dot product with its sign
    // The dot product for this turn differs from 1 by about 4e-9, less than a float can hold. An
    // arc cosine of it would return 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    // The result is the shorter way round, so 270 degrees counts as 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
}

TEST(Quaternion, SlerpAndLerp_TakeTheShortWay)
{
    // The two yaws are 20 degrees apart across zero, but their quaternions have a negative dot
    // product. Unless one is negated first, the blend goes the long way through 180.
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity()));
    // The blend factor is clamped to 1 here, while the unclamped version below extends a turn of
    // 10 degrees to 30.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), a, 3.0f), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 120), 0.25f),
                             Quaternion::Euler(0, 0, 30)));
}

TEST(Quaternion, RotateTowards_LimitsTheTurn)
{
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A limit beyond the 90 degrees left returns the target and does not overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100), to);
    // A negative limit turns away from the target. It stops at the opposite orientation, so even
    // -500 ends 180 degrees from the target instead of wrapping round.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -500), to), 180.0f, 1e-2f);
}

TEST(Quaternion, Normalize_ZeroBecomesIdentity)
{
    // Zero length leaves nothing to divide by, so identity is returned. Other lengths scale to 1:
    // (0, 2, 0, 2) becomes a yaw of 90 degrees.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    const Quaternion q = Quaternion(0, 2, 0, 2).normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
}

} // namespace
