/*
 * Checks the random number functions with two kinds of source. With the built-in generator, seeded
 * the same way for each test, it checks bounds, repeatability and distribution over many draws.
 * With a scripted source it queues exact draws and checks what they turn into, which also pins
 * down how many draws a call takes and in what order. The source is global, so the fixture removes
 * a scripted one before and after each test.
 */
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace Engine {
namespace {

using Testing::LogCapture;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the scripted source and fixing the seed makes the statistical tests give the
        // same result on each run.
        Random::SetSource(nullptr);
        Random::InitState(12345);
    }
    void TearDown() override { Random::SetSource(nullptr); }
};

TEST_F(RandomTest, IntRange_ExcludesUpperBoundAndReachesEveryValue)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven values, and with 2000 draws missing one is
    // practically impossible.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(RandomTest, IntRange_EmptyOrReversedGivesLowerArgument)
{
    // With no value to choose from, the first argument comes back even when it is the larger one:
    // Range(5, 2) gives 5.
    const std::pair<int, int> cases[] = {{5, 5}, {5, 2}, {0, -1}, {std::numeric_limits<int>::max(), 0}};
    for (const auto& [a, b] : cases)
        EXPECT_EQ(Random::Range(a, b), a) << a << ", " << b;
}

TEST_F(RandomTest, IntRange_FullWidthDoesNotOverflow)
{
    for (int i = 0; i < 100; ++i) {
        // The width is 4294967295, which does not fit in an int, so the subtraction has to be done
        // in a wider or unsigned type.
        const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST_F(RandomTest, FloatRangeAndValue_StayInsideInclusiveBounds)
{
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // Reversed float bounds still give a value between them, while the int version returns its
        // first argument.
        const float reversed = Random::Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, FloatRange_IncludesBothEnds)
{
    auto script = std::make_shared<ScriptedRandomSource>();
    // Draws of 0 and 1 must hit the ends exactly. Interpolation can miss the upper end by a
    // rounding step, so these checks use strict equality.
    script->QueueFloats({0.0f, 1.0f, 1.0f});
    Random::SetSource(script);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);
    EXPECT_EQ(Random::value(), 1.0f);
}

TEST_F(RandomTest, SameSeed_GivesSameSequence)
{
    // Mixes int and float draws, so the seed has to reproduce both kinds in their order.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::value());
        }
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, ScriptedInts_AreReturnedExactlyByRange)
{
    auto script = std::make_shared<ScriptedRandomSource>();
    // Queued ints are the results themselves, not raw numbers to be scaled into the range.
    script->QueueInts({3, 0, 9});
    Random::SetSource(script);
    EXPECT_EQ(Random::Range(0, 10), 3);
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(script->QueuedInts(), 0u);
    EXPECT_EQ(script->Underflows(), 0);
}

TEST_F(RandomTest, ScriptedIntOutsideRange_IsReportedAndClamped)
{
    LogCapture log;
    auto script = std::make_shared<ScriptedRandomSource>();
    // 10 is the excluded upper bound and becomes 9, while -5 becomes 0. Each one logs its own
    // error.
    script->QueueInts({10, -5});
    Random::SetSource(script);
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(RandomTest, EmptyScript_IsReportedAndGivesSafeValues)
{
    LogCapture log;
    auto script = std::make_shared<ScriptedRandomSource>();
    Random::SetSource(script);
    // An empty queue gives the lower bound for ints and 0.5 for floats, so code under test can
    // carry on.
    EXPECT_EQ(Random::Range(4, 8), 4);
    EXPECT_EQ(Random::value(), 0.5f);
    const auto p = Random::insideUnitCircle();
    EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
    // One underflow from Range, one from value and two from insideUnitCircle, which takes an angle
    // and a radius.
    EXPECT_EQ(script->Underflows(), 4);
    EXPECT_GE(log.Count(LogLevel::Error), 4);
}

TEST_F(RandomTest, ReplacingSource_AndResettingToBuiltIn)
{
    auto script = std::make_shared<ScriptedRandomSource>();
    script->QueueFloat(0.25f);
    Random::SetSource(script);
    Random::InitState(7); // seeds the built-in generator; the scripted source stays
    EXPECT_EQ(Random::value(), 0.25f);

    Random::SetSource(nullptr);
    Random::InitState(7);
    const float builtIn = Random::value();
    Random::InitState(7);
    EXPECT_EQ(Random::value(), builtIn);
}

TEST_F(RandomTest, ScriptedPoints_LandWhereTheDrawsSay)
{
    auto script = std::make_shared<ScriptedRandomSource>();
    Random::SetSource(script);

    script->QueueFloats({0.25f, 1.0f}); // a quarter turn, full radius
    const auto circle = Random::insideUnitCircle();
    EXPECT_NEAR(circle.x, 0.0f, 1e-6f);
    EXPECT_NEAR(circle.y, 1.0f, 1e-6f);

    // The first draw sets the height, with 1.0 at the pole and 0.5 at the equator; the second is
    // the angle, which has no effect at the pole.
    script->QueueFloats({1.0f, 0.0f}); // z = 1
    const auto pole = Random::onUnitSphere();
    EXPECT_NEAR(pole.z, 1.0f, 1e-6f);
    EXPECT_NEAR(pole.x, 0.0f, 1e-6f);

    // The radius is the cube root of the last draw, 0.125 giving 0.5, which spreads points evenly
    // by volume.
    script->QueueFloats({0.5f, 0.0f, 0.125f}); // equator, angle 0, radius 0.5
    const auto inside = Random::insideUnitSphere();
    EXPECT_NEAR(inside.x, 0.5f, 1e-6f);
    EXPECT_NEAR(inside.y, 0.0f, 1e-6f);
    EXPECT_NEAR(inside.z, 0.0f, 1e-6f);
}

TEST_F(RandomTest, Points_StayInsideOrOnTheUnitShapes)
{
    for (int i = 0; i < 2000; ++i) {
        const auto c = Random::insideUnitCircle();
        // The small margin allows for float rounding on points that lie at the edge.
        ASSERT_LE(std::hypot(c.x, c.y), 1.0f + 1e-6f);
        const auto s = Random::insideUnitSphere();
        ASSERT_LE(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 1.0f + 1e-6f);
        const auto o = Random::onUnitSphere();
        ASSERT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), 1.0f, 1e-5f);
    }
}

TEST_F(RandomTest, InsideUnitCircle_IsUniformOverTheArea)
{
    // Uniform by area: about a quarter of the points fall within radius 0.5.
    int inner = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const auto p = Random::insideUnitCircle();
        // Compares squared lengths, so 0.25 stands for radius 0.5. Using the draw directly as the
        // radius would put about half of the points in here.
        inner += p.x * p.x + p.y * p.y <= 0.25f ? 1 : 0;
    }
    // The expected spread for 20000 points is about 0.003, so a tolerance of 0.02 leaves ample
    // room yet still catches a wrong distribution.
    EXPECT_NEAR(static_cast<double>(inner) / count, 0.25, 0.02);
}

} // namespace
} // namespace Engine
