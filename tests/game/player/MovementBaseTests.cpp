/*
 * Drives the knock-back, permission and slow-down rules of MovementBase through a real Animator.
 * SetUp builds a controller with an Idle state and three knock-back states, each entered from any
 * state by the trigger of the same name. Counters on those states write into the fixture's enters
 * array, and states 1 and 3 also raise KnockBack_End near their end. The tests hit the mover, run
 * frames, then compare the flags, the counters and the recorded SetCanMove calls.
 */
#include "support/EngineFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/AnimatorEvent_ProgressTrigger.h"
#include "game/player/CharacterSetupBase.h"
#include "game/player/MovementBase.h"

#include <string>
#include <vector>

using namespace Engine;
using Global::Types::MovementType;

namespace {

class TestCharacter : public CharacterSetupBase {
    QV_COMPONENT(TestCharacter)
};

// Records each SetCanMove value before passing it on, so a test can check the order and number of
// locks and releases while the real state still changes.
class TestMover : public MovementBase {
    QV_COMPONENT(TestMover)
public:
    std::vector<bool> moveCalls;
    void SetCanMove(bool Value) override
    {
        moveCalls.push_back(Value);
        MovementBase::SetCanMove(Value);
    }
};

// Counts the entries into one state.
class EnterCounter : public StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(EnterCounter)
public:
    // Must be set before the state is first entered, as OnStateEnter dereferences it unchecked. It
    // points into the fixture, which has to outlive the animator's run.
    int* count = nullptr;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++*count; }
};

constexpr float KnockLength = 0.5f;

class MovementBaseTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto c = std::make_shared<AnimatorController>();
        auto& layer = c->AddLayer("Base");
        layer.AddState("Idle", MakeClip("Idle", 1.0f, true));
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "KnockBack" + std::to_string(i);
            c->AddTrigger(name);
            auto& state = layer.AddState(name, MakeClip(name, KnockLength, false));
            layer.AddAnyStateTransition(name).AddCondition(AnimatorConditionMode::If, name);
            // Goes back to Idle once the whole clip has played.
            state.AddExitTimeTransition("Idle", 1.0f);
            auto* counter = state.AddStateMachineBehaviour<EnterCounter>();
            // States are numbered 1 to 3, so the array has four slots and slot 0 stays unused.
            counter->count = &enters[static_cast<std::size_t>(i)];
            // Only the uninterrupted state reaches its end point.
            if (i != 2) {
                // State 2 gets no end event, which leaves the timed release as its way out.
                auto* end = state.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
                end->EventName = "KnockBack_End";
                end->UpdateEvent = true;
                // 0.95 of the 0.5 s clip: the event comes about 0.475 s after entry.
                end->UpdateRaisePercentage = {0.95f};
                end->PassInteger = true;
                end->IntegerValue = i;
            }
        }
        GameObject* go = GameObject::Create("Zombie");
        auto* bus = go->AddComponent<AnimatorEventSubscriptionHandler>();
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(c);
        character = go->AddComponent<TestCharacter>();
        character->CharacterAnimator = animator;
        character->CharacterAnimatorEventHandler = bus;
        mover = go->AddComponent<TestMover>();
        mover->Initialize(character);
        mover->SetCanMove(true);
        // The call above went through the recording override; clearing drops that entry so tests
        // start from an empty list.
        mover->moveCalls.clear();
        Frames(1);
    }

    TestCharacter* character = nullptr;
    TestMover* mover = nullptr;
    int enters[4]{};
};

TEST_F(MovementBaseTest, Defaults_MatchTheTunedValues)
{
    const MovementBase& m = *mover;
    // Pairs of actual and expected value. A failure prints just the index, so find the field by
    // counting through this list.
    const std::vector<std::pair<float, float>> values{
        {m.Initial_MovementSpeed, 2.0f},       {m.Initial_MovementSpeedBackwardsMultiplier, 0.5f},
        {m.Initial_SprintSpeed, 4.0f},         {m.Initial_SwimmingSpeed, 3.0f},
        {m.Initial_CrouchSpeed, 1.25f},        {m.Initial_LayDownSpeed, 0.5f},
        {m.Initial_ClimbLadderSpeed, 2.1f},    {m.Initial_ClimbLadderSprint, 2.1f},
        {m.Initial_JumpSpeed, 45.0f},          {m.Initial_RollSpeed, 45.0f},
        {m.Initial_FallDamageMultiplier, 10.0f}, {m.Initial_FallVelocityWithDamage, 8.0f},
        {m.Initial_GroundMaxYSlope_AfterLanding, 0.851f}, {m.Initial_GroundMaxYSlope_Grounded, 0.774f},
        {m.AirMovementMultiplier, 0.001f},     {m._speedMultiplier, 1.0f},
    };
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i].first, values[i].second) << i;
    EXPECT_TRUE(m._canSprintStatusEffect());
}

TEST_F(MovementBaseTest, PermissionsAndSlowDown_SetTheirFlagsWithoutStacking)
{
    mover->SetCanSprint(false);
    EXPECT_FALSE(mover->_canSprintStatusEffect());
    mover->SetCanSprint(true);
    EXPECT_TRUE(mover->_canSprintStatusEffect());
    mover->SetSlowDown(true);
    // The repeated call must leave 0.5 rather than halve again to 0.25, and a single false must
    // then restore 1.0.
    mover->SetSlowDown(true);
    EXPECT_FLOAT_EQ(mover->_speedMultiplier, 0.5f);
    mover->SetSlowDown(false);
    EXPECT_FLOAT_EQ(mover->_speedMultiplier, 1.0f);
}

TEST_F(MovementBaseTest, KnockBack_PlaysOnceAndReleasesOnTheEndEvent)
{
    struct Case {
        const char* name;
        std::vector<MovementType::KnockBack> hits;
        int state;          // knock-back state expected to play, 0 none
        int plays;
    };
    // The cases share one mover, so each hit has to be released before the next case begins.
    const std::vector<Case> cases{
        {"two hard hits", {MovementType::KnockBack::Hard, MovementType::KnockBack::Hard}, 3, 1},
        {"no push", {MovementType::KnockBack::None}, 0, 0},
        {"light", {MovementType::KnockBack::Light}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int& e : enters) e = 0;
        mover->moveCalls.clear();
        // Both hard hits arrive before a frame runs; the second must neither replay the state nor
        // lock movement again.
        for (auto hit : c.hits) mover->KnockedBack(hit);
        Frames(2);
        if (c.state == 0) {
            EXPECT_FALSE(mover->_knockedBack);
            EXPECT_TRUE(mover->_canMove());
            EXPECT_TRUE(mover->moveCalls.empty());
            continue;
        }
        EXPECT_EQ(enters[c.state], c.plays);
        EXPECT_TRUE(mover->_knockedBack);
        EXPECT_FALSE(mover->_canMove());
        // At 0.02 s a frame this adds 0.6 s, well beyond the event at 0.475 s.
        Frames(30);   // past the end point
        EXPECT_FALSE(mover->_knockedBack);
        EXPECT_TRUE(mover->_canMove());
        // One lock and one release, even for two hits.
        EXPECT_EQ(mover->moveCalls, (std::vector<bool>{false, true}));
    }
}

TEST_F(MovementBaseTest, KnockBack_WithoutItsEndReleasesAfterTheStateLengthAndASecond)
{
    mover->KnockedBack(MovementType::KnockBack::Medium);
    Frames(1);
    ASSERT_EQ(enters[2], 1);
    // Length 0.5 s + 1 s: still held at 1.3 s, free by 1.6 s.
    Frames(64);
    EXPECT_FALSE(mover->_canMove());
    EXPECT_TRUE(mover->_knockedBack);
    // 81 frames since the hit make 1.62 s, just past the 1.5 s limit.
    Frames(16);
    EXPECT_TRUE(mover->_canMove());
    EXPECT_FALSE(mover->_knockedBack);
    // A new hit plays again.
    mover->KnockedBack(MovementType::KnockBack::Light);
    Frames(1);
    // Shows that the timed release also lifts the block on further hits.
    EXPECT_EQ(enters[1], 1);
}

} // namespace
