/*
 * Pins down the scalar helpers: rounding, integer conversion, angles, wrapping, damping, powers of
 * two and noise. Simple functions are checked row by row from tables, and those taking three
 * floats share one table runner. The damping tests work differently: they feed each result back in
 * as the next input, together with a velocity that the call updates by reference, and check the
 * motion frame by frame.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using Engine::Mathf;

namespace {

struct Binary {
    float a;
    float b;
    bool expected;
};

TEST(Mathf, Approximately_UsesRelativeToleranceWithDenormalFloor)
{
    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001, so a gap of
    // 0.0005 passes and one of 0.01 fails. Near zero a relative tolerance vanishes, leaving a
    // floor of a few denormal steps; 1e-44 is about 7 of them.
    const std::vector<Binary> cases = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},       // below 1e-6 relative
        {1.0f, 1.0f + 3e-6f, false},      // above it
        {1000.0f, 1000.0005f, true},      // scales with magnitude
        {1000.0f, 1000.01f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},             // within 8 denormals
        {0.0f, 1e-30f, false},            // no absolute FLT_EPSILON-sized slack near zero
        {-1.0f, 1.0f, false},
        {-2.0f, -2.0000010f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Mathf, Round_HalvesGoToEven)
{
    struct Case {
        float in;
        float expected;
    };
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last row catches
    // rounding done as floor(x + 0.5): at that size the sum is not representable and would become
    // 8388610. For -0.5 a result of -0 is accepted, since it compares equal to 0.
    const std::vector<Case> cases = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},  {3.5f, 4.0f},  {-0.5f, 0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {0.49f, 0.0f},  {0.51f, 1.0f}, {-0.51f, -1.0f}, {2.0f, 2.0f}, {-7.25f, -7.0f},
        {8388609.0f, 8388609.0f}, // already integral beyond 2^23
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.expected) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << c.in;
    }
}

TEST(Mathf, ToInt_SaturatesOutOfRangeAndNaN)
{
    // Casting a float outside the range of int is undefined behaviour in C++, so the conversion
    // has to clamp before it casts. NaN has no nearest limit and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

TEST(Mathf, Sign_TreatsZeroAsPositive)
{
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive although its sign bit is set.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

struct Ternary {
    float a;
    float b;
    float c;
    float expected;
};

// Runs a three-argument function over a table whose last column is the expected result. The exact
// pointer type also picks the float version should the name be overloaded.
void ExpectTable(const char* name, float (*f)(float, float, float), const std::vector<Ternary>& cases)
{
    for (const auto& c : cases)
        EXPECT_NEAR(f(c.a, c.b, c.c), c.expected, 1e-4f) << name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
}

TEST(Mathf, MoveTowards_StepsByMaxDeltaAndStopsAtTarget)
{
    // A step larger than the remaining distance lands on the target. A negative step moves away
    // from it, so 0 towards 10 by -2 gives -2.
    ExpectTable("MoveTowards", Mathf::MoveTowards,
                {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f}, {0, 10, -2, -2}});
}

TEST(Mathf, AngleHelpers_TakeTheShortWayRound)
{
    // Results are not wrapped back into 0..360: from 350 to 10 the short way is +20, so halfway is
    // 360. From 0 to 270 it is -90, so halfway is -45. The blend factor is clamped, which makes 2
    // act as 1.
    ExpectTable("LerpAngle", Mathf::LerpAngle,
                {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45}, {0, 270, 0.5f, -45}, {0, 90, 2.0f, 90},
                 {-720, 10, 1.0f, -710}});
    // With 20 degrees left, a step of 30 returns the target as it was given, 10 and not 370.
    ExpectTable("MoveTowardsAngle", Mathf::MoveTowardsAngle,
                {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 180, 90, 90}});

    struct Case {
        float current;
        float target;
        float expected;
    };
    // Differences fall in (-180, 180], so half a turn is +180 whichever way it is asked for. Whole
    // turns drop out: 1080 to -1070 is -2150, and adding six turns leaves 10.
    const std::vector<Case> deltas = {{0, 90, 90},    {0, 270, -90},  {350, 10, 20},  {10, 350, -20},
                                      {0, 180, 180},  {180, 0, 180},  {0, -180, 180}, {720, 45, 45},
                                      {-30, 330, 0},  {1080, -1070, 10}};
    for (const auto& c : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
}

TEST(Mathf, RepeatAndPingPong_WrapIntoRange)
{
    struct Case {
        float t;
        float length;
        float repeat;
        float pingPong;
    };
    // Repeat never returns the length itself, so 3 wraps to 0, while PingPong does reach 3 and
    // then runs back: 4 gives 2. Negative input continues the same pattern, so -1 repeats to 2 and
    // bounces to 1.
    const std::vector<Case> cases = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 0.0f, 3.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
        {-1.0f, 3.0f, 2.0f, 1.0f}, {7.5f, 3.0f, 1.5f, 1.5f}, {-4.0f, 3.0f, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
    // A zero or negative length has no range to wrap into.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::Repeat(5.0f, -2.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

TEST(Mathf, InverseLerp_ClampsAndHandlesEqualEnds)
{
    // The ends may be given in descending order: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would
    // divide by zero and give 0 instead.
    ExpectTable("InverseLerp", Mathf::InverseLerp,
                {{0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {3, 3, 3, 0}});
}

TEST(Mathf, SmoothDamp_ConvergesWithoutOvershoot)
{
    // The longest step exceeds the smoothing time of 0.3, where a plain spring integration could
    // shoot past the target.
    for (float dt : {1.0f / 60.0f, 1.0f / 10.0f, 0.5f}) {
        float current = 0.0f;
        float velocity = 0.0f;
        for (int frame = 0; frame < 2000; ++frame) {
            current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, dt);
            // Checked on every frame, because an overshoot that later settles would not show in
            // the final value.
            ASSERT_LE(current, 10.0f) << "dt " << dt << " frame " << frame;
        }
        EXPECT_NEAR(current, 10.0f, 1e-3f) << "dt " << dt;
        EXPECT_NEAR(velocity, 0.0f, 1e-2f) << "dt " << dt;
    }
}

TEST(Mathf, SmoothDamp_RespectsMaxSpeed)
{
    const float dt = 1.0f / 60.0f;
    const float maxSpeed = 2.0f;
    float current = 0.0f;
    float velocity = 0.0f;
    // 600 frames are 10 seconds, enough for at most about 20 units at this speed. The target at
    // 100 stays far off, so the motion is still cruising when the loop ends.
    for (int frame = 0; frame < 600; ++frame) {
        const float before = current;
        current = Mathf::SmoothDamp(current, 100.0f, velocity, 0.5f, maxSpeed, dt);
        // The limit must hold for the distance actually moved as well as for the reported
        // velocity. The extra 0.1% absorbs float rounding.
        ASSERT_LE((current - before) / dt, maxSpeed * 1.001f) << "frame " << frame;
        ASSERT_LE(velocity, maxSpeed * 1.001f) << "frame " << frame;
    }
    // After settling it cruises at the limit.
    EXPECT_NEAR(velocity, maxSpeed, 0.05f);
}

TEST(Mathf, SmoothDamp_ZeroDeltaTimeChangesNothing)
{
    float velocity = 1.5f;
    // Deriving a velocity from movement divided by time would be 0 / 0 here. At the target the
    // velocity must stay as it was; away from it, the second call must hold the position and keep
    // the velocity from becoming NaN.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 1.5f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(Mathf, SmoothDampAngle_TurnsThroughTheShortSide)
{
    float current = 350.0f;
    float velocity = 0.0f;
    current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 30.0f);
    // The short way from 350 to 10 leads up through 360, so the first step has to increase the
    // angle.
    EXPECT_GT(current, 350.0f);
    for (int i = 0; i < 300; ++i)
        current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 30.0f);
    // Compared as an angle difference, because the value may settle near 370, which is the same
    // direction as 10.
    EXPECT_NEAR(Mathf::DeltaAngle(current, 10.0f), 0.0f, 1e-3f);
}

TEST(Mathf, PowersOfTwo)
{
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Ties go to the larger power: 3 lies midway between 2 and 4 and gives 4, and 6 gives 8, but 5
    // is nearer to 4. Values below 1 give 1. For INT_MAX the next power, 2^31, does not fit in an
    // int, so the result stays at 2^30.
    const std::vector<Case> cases = {
        {-5, false, 1, 1}, {0, false, 1, 1},   {1, true, 1, 1},       {2, true, 2, 2},
        {3, false, 4, 4},  {5, false, 8, 4},   {6, false, 8, 8},      {7, false, 8, 8},
        {1000, false, 1024, 1024}, {1024, true, 1024, 1024}, {1 << 30, true, 1 << 30, 1 << 30},
        {INT_MAX, false, 1 << 30, 1 << 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Mathf, MinMaxOfList_EmptyGivesZero)
{
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, -1, 7}), 7);
    // The list type is spelled out because empty braces have no elements from which to tell the
    // float and int versions apart.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(Mathf, PerlinNoise_StaysInUnitRangeAndIsSmoothAndDeterministic)
{
    // The bounds start crossed over, so the first samples pull them to real values.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // The fractional steps avoid sampling only whole coordinates, where gradient noise has
            // the same value everywhere, and the offsets include negative coordinates.
            const float x = static_cast<float>(i) * 0.0731f - 7.0f;
            const float y = static_cast<float>(j) * 0.0619f - 11.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
            // A step of 0.001 may change the value by less than 0.01, which would expose a jump at
            // a cell border.
            ASSERT_LT(Mathf::Abs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f) << x << ", " << y;
        }
    }
    // Not flat: it uses a good part of the range.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_EQ(Mathf::PerlinNoise(3.7f, -1.2f), Mathf::PerlinNoise(3.7f, -1.2f));
    // Swapping the coordinates must change the value, or the noise would be mirrored about the
    // diagonal.
    EXPECT_NE(Mathf::PerlinNoise(3.7f, -1.2f), Mathf::PerlinNoise(-1.2f, 3.7f));
}

TEST(Mathf, PerlinNoise_HugeOrNonFiniteInputsAreSafe)
{
    // These coordinates are far beyond the range of int, so finding the cell must not rely on a
    // plain cast. Only the output range is required here; NaN and infinity must give the midpoint,
    // 0.5.
    const float n = Mathf::PerlinNoise(3e12f, -5e15f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.0f, Mathf::Infinity), 0.5f);
}

} // namespace
