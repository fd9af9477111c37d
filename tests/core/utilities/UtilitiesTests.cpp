/*
 * Tests the small helpers: tip-over rotations, range remapping, random ranges, id counters,
 * delayed destruction and the single-instance component. The pure calculations run as plain table
 * tests. MinMaxFloat tests replace the global random source with a scripted one, so each draw is
 * chosen by the test. Component tests use the engine fixture and advance game time with Frames,
 * watching objects through Ref handles that turn false once the object is gone.
 */
#include "support/EngineFixture.h"

#include "core/utilities/DestroyTime.h"
#include "core/utilities/IdIncrementer.h"
#include "core/utilities/MinMaxFloat.h"
#include "core/utilities/Network_Instantiate.h"
#include "core/utilities/NumRemap.h"
#include "core/utilities/TipOver.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using Engine::Vector3;

namespace {

// Compares exactly and per axis, so a failure shows which component differs. The expectations do
// not stop the test, and the remaining table entries still run.
void ExpectVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// The result turns the thinnest side to the vertical y axis. {1, 2, 3} is thinnest in x and rolls
// 90 degrees about z; {2, 3, 1} is thinnest in z and turns about x; {2, 1, 3} already lies flat.
// Any tie for thinnest, as in {1, 1, 2}, gives no turn.
TEST(TipOverTest, CalculateTipOverRotation_TurnsTheStrictlyThinnestSideUp)
{
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, 2, 3}, {0, 0, 90}}, {{2, 3, 1}, {90, 0, 0}}, {{2, 1, 3}, {0, 0, 0}},
        {{1, 1, 1}, {0, 0, 0}},  {{1, 1, 2}, {0, 0, 0}},  {{2, 1, 1}, {0, 0, 0}},
        {{3, 2, 2}, {0, 0, 0}},
    };
    for (const auto& [size, euler] : cases) {
        SCOPED_TRACE(testing::Message() << size.x << "," << size.y << "," << size.z);
        ExpectVector(TipOver::CalculateTipOverRotation(size), euler);
    }
}

// Here the longest side is brought onto the z axis: {3, 1, 2} turns about y, {1, 3, 2} about x,
// and {1, 2, 3} needs nothing. A tie for longest, as in {3, 3, 1}, leaves the rotation at zero.
TEST(TipOverTest, CaculateStandingRotation_TurnsTheStrictlyLongestSide)
{
    const std::pair<Vector3, Vector3> cases[] = {
        {{3, 1, 2}, {0, 90, 0}}, {{1, 3, 2}, {90, 0, 0}}, {{1, 2, 3}, {0, 0, 0}},
        {{3, 3, 1}, {0, 0, 0}},  {{1, 1, 1}, {0, 0, 0}},  {{2, 2, 1}, {0, 0, 0}},
    };
    for (const auto& [size, euler] : cases) {
        SCOPED_TRACE(testing::Message() << size.x << "," << size.y << "," << size.z);
        ExpectVector(TipOver::CaculateStandingRotation(size), euler);
    }
}

// Values outside the source range are not clamped: 15 in 0..10 becomes 150 in 0..100. For -1.5 in
// -3..3 the sum is 1.5 * 2.6 / 6 - 1.3 = -0.65.
TEST(NumRemapTest, Remap_IsLinearAndExtrapolates)
{
    struct Case {
        float value, minA, maxA, minB, maxB, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 0, 100, 50},  {15, 0, 10, 0, 100, 150}, {-5, 0, 10, 0, 100, -50},
        {0, 0, 10, 0, 100, 0},   {10, 0, 10, 0, 100, 100}, {3, -3, 3, -1.3f, 1.3f, 1.3f},
        {-1.5f, -3, 3, -1.3f, 1.3f, -0.65f}, {6, -3, 3, -1.3f, 1.3f, 2.6f},
        {2, 0, 4, 10, 0, 5},     // a falling target range
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Brindlecap::Math::NumRemap::Remap(c.value, c.minA, c.maxA, c.minB, c.maxB), c.expected)
            << c.value << " from [" << c.minA << "," << c.maxA << "] to [" << c.minB << "," << c.maxB << "]";
    }
}

TEST(NumRemapTest, Remap_ComputesInSinglePrecisionInItsOrder)
{
    const float value = 0.1f, minA = 0.0f, maxA = 0.3f, minB = 0.0f, maxB = 0.7f;
    // Multiplies before dividing, and the comparison is exact. Rearranging the formula in Remap
    // can change the last bit of the float and fail this test even though the mathematics is
    // equal.
    const float expected = (value - minA) * (maxB - minB) / (maxA - minA) + minB;
    EXPECT_EQ(Brindlecap::Math::NumRemap::Remap(value, minA, maxA, minB, maxB), expected);
}

class MinMaxFloatTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::SetSource(scripted); }
    // The random source is global, so the scripted one must be taken out again or later tests
    // would draw from it.
    void TearDown() override { Engine::Random::SetSource(nullptr); }

    std::shared_ptr<Engine::ScriptedRandomSource> scripted = std::make_shared<Engine::ScriptedRandomSource>();
};

// The end being set gives way and the other stays put. Setting min to 8 with max 5 stores 5;
// setting max to 1 with min 2 stores 2.
TEST_F(MinMaxFloatTest, Setters_KeepMinAtOrBelowMax)
{
    MinMaxFloat range;
    range.SetMax(5.0f);
    range.SetMin(8.0f);
    EXPECT_EQ(range.Min(), 5.0f);

    MinMaxFloat other;
    other.SetMax(10.0f);
    other.SetMin(2.0f);
    other.SetMax(1.0f);
    EXPECT_EQ(other.Max(), 2.0f);
    EXPECT_EQ(other.Min(), 2.0f);
}

TEST_F(MinMaxFloatTest, RandomBetweenRange_IncludesBothEndsAndOrdersReversedData)
{
    struct Case {
        float min, max, draw, expected;
    };
    const Case cases[] = {
        {2, 5, 0.0f, 2}, {2, 5, 1.0f, 5}, {2, 5, 0.5f, 3.5f},
        // Ends stored the wrong way round, as data can hold them.
        {5, 2, 0.0f, 2}, {5, 2, 1.0f, 5}, {5, 2, 0.5f, 3.5f},
        {4, 4, 0.3f, 4},
    };
    for (const auto& c : cases) {
        // One draw is queued per call and scales the sorted range: 0.5 on 2..5 gives 2 + 0.5 * 3 =
        // 3.5, also when the ends are stored as 5 and 2. Draw 0 therefore yields the lower end in
        // both orders.
        scripted->QueueFloat(c.draw);
        EXPECT_FLOAT_EQ(MinMaxFloat(c.min, c.max).RandomBetweenRange(), c.expected)
            << c.min << ".." << c.max << " at " << c.draw;
    }
    // Confirms that no call drew from an empty queue, so the results above came from the scripted
    // values.
    EXPECT_EQ(scripted->Underflows(), 0);
}

TEST_F(MinMaxFloatTest, Json_ReadsBothEndsAsWritten)
{
    MinMaxFloat range(1.0f, 2.0f);
    const auto json = nlohmann::json::parse(R"({"range": {"_min": 30.5, "_max": 20}})");
    // Reading does not go through the clamping setters: min 30.5 stays above max 20. Code that
    // uses a loaded range cannot assume that its ends are in order.
    ASSERT_TRUE(Engine::Json::Read(json, "range", range));
    EXPECT_EQ(range.Min(), 30.5f);
    EXPECT_EQ(range.Max(), 20.0f);

    // Filling an existing range keeps the end the data does not name.
    MinMaxFloat partial(1.0f, 2.0f);
    from_json(nlohmann::json::parse(R"({"_max": 9})"), partial);
    EXPECT_EQ(partial.Min(), 1.0f);
    EXPECT_EQ(partial.Max(), 9.0f);

    nlohmann::json written;
    Engine::Json::Write(written, "range", MinMaxFloat(0.1f, 0.7f));
    // The floats must be written in short form; widened to double, 0.1f would print as
    // 0.10000000149011612. The keys come out alphabetically, which puts _max before _min.
    EXPECT_EQ(Engine::Json::Dump(written, -1), R"({"range":{"_max":0.7,"_min":0.1}})");
}

// ID returns the current value and then advances, while IDNoIncrement only looks at it: after 0, 1
// and 2 it gives 3 twice. SetID names the next value to hand out, so 40 itself is returned.
TEST(IdIncrementerTest, ID_HandsOutConsecutiveValues)
{
    IdIncrementer ids;
    EXPECT_EQ(ids.ID(), 0);
    EXPECT_EQ(ids.ID(), 1);
    EXPECT_EQ(ids.ID(), 2);
    EXPECT_EQ(ids.IDNoIncrement(), 3);
    EXPECT_EQ(ids.IDNoIncrement(), 3);
    ids.SetID(40);
    EXPECT_EQ(ids.ID(), 40);
    ids.ResetIDCounter();
    EXPECT_EQ(ids.ID(), 0);
}

// The step past INT_MAX must give INT_MIN. A plain signed increment there is undefined behaviour,
// so the counter needs an addition with defined wrapping.
TEST(IdIncrementerTest, ID_WrapsAtTheTopOfTheIntRange)
{
    IdIncrementer ids;
    ids.SetID(INT_MAX);
    EXPECT_EQ(ids.ID(), INT_MAX);
    EXPECT_EQ(ids.IDNoIncrement(), INT_MIN);
}

class UtilityComponentTest : public TestSupport::EngineFixture {};

// With a delay of 0.6 the first frame is at 0.25 s, so the object is due at 0.85 s and goes in the
// fourth frame, at 1.0 s, having survived three. Steps of 0.25 are exact in binary, so no rounding
// shifts the count.
TEST_F(UtilityComponentTest, DestroyTime_DestroysAfterItsDelayInGameTime)
{
    struct Case {
        float delay;
        int framesAlive; // frames of 0.25 s after which the object still exists
    };
    // The delay runs from its first frame, at 0.25 s.
    const Case cases[] = {{0.0f, 0}, {1.0f, 4}, {0.6f, 3}, {0.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        Engine::GameObject* go = Engine::GameObject::Create("Debris");
        go->AddComponent<DestroyTime>()->destroyTime = c.delay;
        const Engine::Ref<Engine::GameObject> handle(go);
        int frames = 0;
        // The cap of 20 frames turns an object that never dies into a failed expectation instead
        // of an endless loop.
        while (handle && frames < 20) {
            Frames(1, 0.25f);
            ++frames;
        }
        EXPECT_EQ(frames - 1, c.framesAlive);
    }
}

// The first frame starts the delay at 0.1 s, making it due at 0.6 s. Fifty frames at time scale 0
// add nothing, then six normal ones bring game time to about 0.7 s, one frame past the due time.
TEST_F(UtilityComponentTest, DestroyTime_WaitsWhilePaused)
{
    Engine::GameObject* go = Engine::GameObject::Create("Debris");
    go->AddComponent<DestroyTime>()->destroyTime = 0.5f;
    const Engine::Ref<Engine::GameObject> handle(go);
    Frames(1, 0.1f);
    Engine::Time::SetTimeScale(0.0f);
    Frames(50, 0.1f);
    EXPECT_TRUE(handle);
    Engine::Time::SetTimeScale(1.0f);
    Frames(6, 0.1f);
    EXPECT_FALSE(handle);
}

// The delay set on the template is carried over to the copy, and only the copy counts it down.
// Otherwise a prefab would vanish while still needed for further copies.
TEST_F(UtilityComponentTest, DestroyTime_OnATemplateDoesNothingUntilCopied)
{
    Engine::GameObject* blueprint = Engine::GameObject::CreateTemplate("Debris");
    blueprint->AddComponent<DestroyTime>()->destroyTime = 0.2f;
    const Engine::Ref<Engine::GameObject> original(blueprint);
    const Engine::Ref<Engine::GameObject> copy(Engine::Instantiate(blueprint));
    Frames(3, 0.1f);
    EXPECT_TRUE(original);
    EXPECT_FALSE(copy);
}

// The first component claims the static Instance. A later one gives way by removing just itself,
// and its game object stays alive for whatever else it carries.
TEST_F(UtilityComponentTest, Network_Instantiate_SecondCopyRemovesItselfOnly)
{
    Engine::GameObject* first = Engine::GameObject::Create("Effects");
    auto* instance = first->AddComponent<Network_Instantiate>();
    EXPECT_EQ(Network_Instantiate::Instance.Get(), instance);

    Engine::GameObject* second = Engine::GameObject::Create("Effects 2");
    second->AddComponent<Network_Instantiate>();
    const Engine::Ref<Engine::GameObject> secondObject(second);
    // The frame gives the removal time to take effect before the checks. The handle is asserted
    // before second is used again, since the raw pointer would dangle if the object had gone too.
    Frames(1);
    EXPECT_EQ(Network_Instantiate::Instance.Get(), instance);
    ASSERT_TRUE(secondObject);
    EXPECT_EQ(second->GetComponent<Network_Instantiate>(), nullptr);

    Engine::Destroy(first);
    Frames(1);
    // Destroying the holder must clear the static Instance, otherwise the next component would not
    // be able to take its place.
    EXPECT_EQ(Network_Instantiate::Instance.Get(), nullptr);
    auto* next = Engine::GameObject::Create("Effects 3")->AddComponent<Network_Instantiate>();
    EXPECT_EQ(Network_Instantiate::Instance.Get(), next);
}

} // namespace

// The sides 0.1, 1 and 2 are thinnest in x, so the result matches the size-based case {1, 2, 3}. A
// null mesh yields zero rotation, and the cast selects the mesh overload.
TEST(TipOverTest, MeshFormUsesTheMeshBounds)
{
    const auto plank = Engine::Primitives::Box({0.1f, 1.0f, 2.0f});
    EXPECT_EQ(TipOver::CalculateTipOverRotation(plank.get()), Engine::Vector3(0.0f, 0.0f, 90.0f));
    EXPECT_EQ(TipOver::CalculateTipOverRotation(static_cast<const Engine::Mesh*>(nullptr)), Engine::Vector3::zero());
}
