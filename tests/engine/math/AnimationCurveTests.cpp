/*
 * Checks curve evaluation, wrapping and key editing, and then colour gradients. The curve values
 * come from two tables of named cases, each run through one parameterised test, so a new case is
 * one more row. The remaining tests edit keys or evaluate gradients directly, and need no running
 * engine.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {

struct EvalCase {
    // Also what PrintTo writes, so it should tell the rows apart.
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.name; }


class CurveEvaluateTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluateTest, Evaluate_MatchesHermiteValues)
{
    const EvalCase& k = GetParam();
    EXPECT_NEAR(k.curve.Evaluate(k.time), k.expected, 1e-5f) << k.name;
}

const float kInf = std::numeric_limits<float>::infinity();

// With flat tangents a segment follows 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. In
// the bulge row, the tangents 1 and -1 each add 0.125 at the middle. They are multiplied by the
// segment's length, so the row that is 2 long gives 0.5 instead of 0.25.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, CurveEvaluateTest,
    ::testing::Values(
        EvalCase{"flat tangents ease at the middle", AnimationCurve{Keyframe(0, 0), Keyframe(1, 1)}, 0.5f, 0.5f},
        EvalCase{"flat tangents ease at a quarter", AnimationCurve{Keyframe(0, 0), Keyframe(1, 1)}, 0.25f, 0.15625f},
        EvalCase{"linear helper is a straight line", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        EvalCase{"tangents bulge a flat segment", AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)}, 0.5f, 0.25f},
        EvalCase{"tangents scale with segment length", AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)}, 1.0f, 0.5f},
        EvalCase{"infinite tangent holds the value", AnimationCurve{Keyframe(0, 3, 0, kInf), Keyframe(1, 7)}, 0.99f, 3.0f},
        EvalCase{"exact key time gives the key", AnimationCurve{Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 1)}, 1.0f, 5.0f},
        EvalCase{"no keys give zero", AnimationCurve{}, 0.3f, 0.0f},
        EvalCase{"one key gives its value everywhere", AnimationCurve{Keyframe(1, 4)}, -10.0f, 4.0f},
        EvalCase{"keys are sorted on construction", AnimationCurve{Keyframe(1, 1), Keyframe(0, 0)}, 0.5f, 0.5f}));

struct WrapCase {
    const char* name;
    // Applies to times before the first key, as post does to times after the last.
    WrapMode pre;
    WrapMode post;
    float time;
    float expected;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }


class CurveWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrapTest, Evaluate_OutsideKeysFollowsWrapMode)
{
    const WrapCase& k = GetParam();
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);   // value = time - 1 on [1, 3]
    curve.preWrapMode = k.pre;
    curve.postWrapMode = k.post;
    EXPECT_NEAR(curve.Evaluate(k.time), k.expected, 1e-5f) << k.name;
}

// The keys span 2 units from time 1. Looping 9.25 leaves 8.25 mod 2 = 0.25 into the curve. Looping
// 0.5 goes back from the end to time 2.5, value 1.5. With ping-pong, 3.5 is 0.5 past the end and
// runs back to 1.5, while 5.5 is in the next forward pass at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, CurveWrapTest,
    ::testing::Values(WrapCase{"clamp after", WrapMode::Clamp, WrapMode::Clamp, 10.0f, 2.0f},
                      WrapCase{"clamp before", WrapMode::Clamp, WrapMode::Clamp, -4.0f, 0.0f},
                      WrapCase{"clamp forever after", WrapMode::Clamp, WrapMode::ClampForever, 10.0f, 2.0f},
                      WrapCase{"loop after", WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},
                      WrapCase{"loop many passes after", WrapMode::Clamp, WrapMode::Loop, 9.25f, 0.25f},
                      WrapCase{"loop before", WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},
                      WrapCase{"ping-pong after goes back", WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f},
                      WrapCase{"ping-pong second pass goes forward", WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f},
                      WrapCase{"ping-pong before", WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f},
                      WrapCase{"post wrap leaves before alone", WrapMode::Clamp, WrapMode::Loop, 0.0f, 0.0f}));

TEST(AnimationCurveKeys, AddKey_KeepsTimeOrderAndRefusesATakenTime)
{
    AnimationCurve curve;
    // The result is the index where the key landed, so adding time 0 after time 2 gives 0 again.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    // NaN has no place in a sorted order, so it is refused in the same way as a taken time.
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve[1].value, 10.0f);
    EXPECT_FLOAT_EQ(curve[2].time, 2.0f);
    EXPECT_FLOAT_EQ(curve.Duration(), 2.0f);
}

TEST(AnimationCurveKeys, MoveKey_ResortsAndRestoresOnATakenTime)
{
    AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)};
    // Moving the first key to time 3 puts it last, hence the new index 2. The keys are then at 1,
    // 2 and 3.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 3)), 2);
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 5)), -1);   // taken: the key stays as it was
    EXPECT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    // An index past the end is ignored.
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 3u);
}

TEST(GradientEvaluate, Blend_InterpolatesColourAndAlphaSeparately)
{
    Gradient g;
    g.SetKeys({GradientColorKey(Color(1, 0, 0), 0.0f), GradientColorKey(Color(0, 0, 1), 1.0f)},
              {GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(0.0f, 0.5f)});
    // Colour is a quarter of the way from red to blue. The alpha keys span only 0 to 0.5, so alpha
    // is already halfway at 0.5.
    const Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    // Past the last alpha key its value holds, and times outside 0 to 1 take the end colours.
    EXPECT_NEAR(g.Evaluate(0.9f).a, 0.0f, 1e-5f);
    EXPECT_NEAR(g.Evaluate(-3.0f).r, 1.0f, 1e-5f);
    EXPECT_NEAR(g.Evaluate(7.0f).b, 1.0f, 1e-5f);
}

TEST(GradientEvaluate, Fixed_TakesTheNextKeyAndEmptyGradientIsWhite)
{
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.4f), Color::white());
    g.mode = GradientMode::Fixed;
    g.SetKeys({GradientColorKey(Color(1, 0, 0), 0.2f), GradientColorKey(Color(0, 1, 0), 0.6f)}, {});
    // 0.4 lies between the keys at 0.2 and 0.6 and takes the later one, with no mixing.
    EXPECT_EQ(g.Evaluate(0.4f), Color(0, 1, 0));
    EXPECT_EQ(g.Evaluate(0.1f), Color(1, 0, 0));
}

} // namespace
