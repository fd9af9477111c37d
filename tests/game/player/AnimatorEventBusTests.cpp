/*
 * Checks the path from an animator state to gameplay listeners: a progress trigger attached to a
 * state raises a named event, and the subscription handler on the same object calls whoever
 * subscribed to that name. The first tests call the handler directly to pin down its naming,
 * order, ownership and failure rules. The others build a small controller and step the animator by
 * hand, recording the normalized time of each raise. That time counts whole cycles, so 1.3 means
 * 0.3 into the second pass of a looping state. Listeners must be subscribed before the updates
 * whose raises they should see.
 */
#include "support/EngineFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/AnimatorEvent_ProgressTrigger.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class AnimatorEventBusTest : public TestSupport::EngineFixture {
protected:
    // One looping state carrying one progress trigger; a second state to leave it for.
    Animator* MakeCharacter(float length, const std::vector<float>& points, bool enter = false, bool exit = false)
    {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Bus";
        // One bool drives both directions: true sends Walk to Rest and false sends Rest back to
        // Walk, so a test can leave and re-enter the state by flipping it.
        c->AddBool("Leave");
        auto& layer = c->AddLayer("Base");
        auto& walk = layer.AddState("Walk", MakeClip("Walk", length, true));
        walk.AddTransition("Rest").AddCondition(AnimatorConditionMode::If, "Leave");
        auto& rest = layer.AddState("Rest", MakeClip("Rest", 1.0f, true));
        rest.AddTransition("Walk").AddCondition(AnimatorConditionMode::IfNot, "Leave");
        auto* trigger = walk.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
        trigger->EventName = "Step";
        trigger->UpdateEvent = true;
        trigger->UpdateRaisePercentage = points;
        trigger->EnterEvent = enter;
        trigger->ExitEvent = exit;

        GameObject* go = GameObject::Create("Character");
        // The handler sits on the same object as the animator and is added before the controller
        // is set, so it is in place before the first state runs.
        bus = go->AddComponent<AnimatorEventSubscriptionHandler>();
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(c);
        return animator;
    }

    // The normalized time of each raise of "Step" over the given frames.
    std::vector<float> RaiseTimes(Animator* animator, int frames, float dt)
    {
        std::vector<float> times;
        // The listener runs inside Update, so the time it reads is that of the update which raised
        // the event.
        bus->Subscribe("Step", [&times, animator] {
            times.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
        });
        for (int i = 0; i < frames; ++i) animator->Update(dt);
        return times;
    }

    // Set by MakeCharacter and null before it; each call points it at the newest character.
    AnimatorEventSubscriptionHandler* bus = nullptr;
};

// Listeners with and without an integer are kept apart even under the same name, and a raise
// reaches just the kind that matches its arguments.
TEST_F(AnimatorEventBusTest, InvokeAction_KeepsTheTwoNameSpacesApartAndCallsInSubscriptionOrder)
{
    GameObject* go = GameObject::Create("Character");
    auto* handler = go->AddComponent<AnimatorEventSubscriptionHandler>();
    std::vector<std::string> calls;
    auto first = [&calls] { calls.push_back("first"); };
    handler->Subscribe("Attack1_End", first);
    handler->Subscribe("Attack1_End", [&calls] { calls.push_back("second"); });
    // The same callable is subscribed twice on purpose. Nothing merges duplicates, so it is called
    // twice, each time in its own place in the order.
    handler->Subscribe("Attack1_End", first);
    handler->Subscribe("Attack1_End", [&calls](int v) { calls.push_back("int " + std::to_string(v)); });

    handler->InvokeAction("Attack1_End");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));

    calls.clear();
    handler->InvokeAction("Attack1_End", 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"int 7"}));

    calls.clear();
    // Raising a name without listeners does nothing. "OnlyPlain" with an integer does nothing
    // either: it does not fall back to the listener without an argument.
    handler->InvokeAction("Nobody");
    handler->InvokeAction("Nobody", 1);
    handler->Subscribe("OnlyPlain", first);
    handler->InvokeAction("OnlyPlain", 3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimatorEventBusTest, InvokeAction_SkipsListenersOfDestroyedSubscribersAndStopsAtAFailure)
{
    GameObject* go = GameObject::Create("Character");
    auto* handler = go->AddComponent<AnimatorEventSubscriptionHandler>();
    GameObject* subscriber = GameObject::Create("Gone");
    auto* owner = subscriber->AddComponent<AnimatorEventSubscriptionHandler>();
    int calls = 0;
    // The third argument ties the listener to a component; once that component is destroyed, the
    // listener is skipped.
    handler->Subscribe("End", [&calls] { ++calls; }, owner);
    handler->Subscribe("End", [] { throw std::runtime_error("broken listener"); });
    handler->Subscribe("End", [&calls] { calls += 10; });
    Destroy(subscriber);
    // Destroy takes effect at the end of the frame, so one frame has to pass before the owner is
    // really gone.
    Frames(1);

    // The exception reaches the caller and ends the round. The count of 0 proves both rules: the
    // skipped first listener would have added 1, and the third, never reached, would have added
    // 10.
    EXPECT_THROW(handler->InvokeAction("End"), std::runtime_error);
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimatorEventBusTest, ProgressPoints_RepeatOncePerCycleOfALoopingState)
{
    struct Case {
        float length;
        std::vector<float> expected;
    };
    // Both lengths expect the same numbers because the points are fractions of a cycle, not
    // seconds.
    const std::vector<Case> cases{
        {1.0f, {0.3f, 0.8f, 1.3f, 1.8f, 2.3f, 2.8f}},
        {2.0f, {0.3f, 0.8f, 1.3f, 1.8f, 2.3f, 2.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state length " + std::to_string(c.length));
        // Clears away the previous case's character so that each length starts afresh.
        Runtime::Shutdown();
        Animator* animator = MakeCharacter(c.length, {0.3f, 0.8f});
        // 0.05 of a cycle per update.
        const auto times = RaiseTimes(animator, 59, c.length * 0.05f);
        ASSERT_EQ(times.size(), c.expected.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            // A point is raised by the first update that reaches it, so it may come up to one step
            // of 0.05 late but never early. The 1e-4 absorbs float rounding.
            EXPECT_GE(times[i], c.expected[i] - 1e-4f);
            EXPECT_LT(times[i], c.expected[i] + 0.05f + 1e-4f);
        }
    }
}

TEST_F(AnimatorEventBusTest, ProgressPoints_RaiseAtMostOnePointPerUpdate)
{
    Animator* animator = MakeCharacter(1.0f, {0.3f, 0.8f});
    // Each update passes both points of a cycle; only one is raised per update.
    const auto times = RaiseTimes(animator, 4, 1.0f);
    // Raises within one update would read the same normalized time, so strictly rising times prove
    // that no update raised twice.
    ASSERT_GE(times.size(), 3u);
    EXPECT_LE(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]);
}

TEST_F(AnimatorEventBusTest, ProgressPoints_EmptyListNeverRaises)
{
    // The trigger still has its update event switched on; 40 updates of 0.1 cover four cycles
    // without a point to reach.
    Animator* animator = MakeCharacter(1.0f, {});
    EXPECT_TRUE(RaiseTimes(animator, 40, 0.1f).empty());
}

TEST_F(AnimatorEventBusTest, ProgressPoints_LeavingTheStateStartsTheCountAgain)
{
    Animator* animator = MakeCharacter(1.0f, {0.5f});
    std::vector<float> times;
    bus->Subscribe("Step", [&times, animator] {
        times.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    });
    for (int i = 0; i < 16; ++i) animator->Update(0.1f);   // raised at 0.5 and 1.5
    ASSERT_EQ(times.size(), 2u);
    // One update with the bool set leaves Walk, and the next with it cleared returns, which is
    // enough to restart the state.
    animator->SetBool("Leave", true);
    animator->Update(0.1f);
    animator->SetBool("Leave", false);
    animator->Update(0.1f);
    // Back in the state from its start: the first point is 0.5 again, not 2.5.
    for (int i = 0; i < 7; ++i) animator->Update(0.1f);
    // Seven updates take the new pass beyond 0.5 but not to 1.5, so exactly one raise is added.
    // Its time below 1 shows that both the state's time and the trigger's count began again.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_LT(times[2], 1.0f);
}

TEST_F(AnimatorEventBusTest, ProgressPoints_ReplacementPointsOfTheBusAreAdoptedOnce)
{
    Animator* animator = MakeCharacter(1.0f, {0.1f});
    // Set before the first update, so that the trigger finds these points when it starts and uses
    // them in place of its own 0.1.
    bus->SetUpdateRaisePercentages({0.6f});
    std::vector<float> times;
    bus->Subscribe("Step", [&times, animator] {
        times.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    });
    // Three updates reach 0.3. The trigger's own point at 0.1 would have been raised by now, so
    // the silence shows that it was replaced.
    for (int i = 0; i < 3; ++i) animator->Update(0.1f);
    EXPECT_TRUE(times.empty());
    // A later change of the bus is not picked up.
    bus->SetUpdateRaisePercentages({0.2f});
    for (int i = 0; i < 5; ++i) animator->Update(0.1f);
    // Had the later 0.2 been adopted, it would already be behind and would be raised near 0.4. The
    // single raise near 0.6 shows the first replacement still holds; the tolerance is one step of
    // 0.1.
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 0.6f, 0.101f);
    EXPECT_GE(times[0], 0.6f - 1e-4f);
}

TEST_F(AnimatorEventBusTest, EnterAndExitEvents_PassTheIntegerWhenAsked)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("KnockBack1");
    auto& layer = c->AddLayer("Base");
    layer.AddState("Idle", MakeClip("Idle", 1.0f, true));
    auto& knock = layer.AddState("KnockBack1", MakeClip("KnockBack1", 0.5f, false));
    // The transition starts from any state, so the trigger works without a link from Idle. The way
    // back is by exit time 1.0, once the 0.5 s clip has played through.
    layer.AddAnyStateTransition("KnockBack1").AddCondition(AnimatorConditionMode::If, "KnockBack1");
    knock.AddExitTimeTransition("Idle", 1.0f);
    auto* enter = knock.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
    enter->EventName = "KnockBack_Start";
    enter->EnterEvent = true;
    // Enter and exit use two separate behaviours on one state because each carries a single event
    // name.
    auto* exit = knock.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
    exit->EventName = "KnockBack_End";
    exit->ExitEvent = true;
    // With PassInteger the event goes out with its number, so just the integer listener of
    // "KnockBack_End" hears it. The one without an argument is subscribed to prove that it stays
    // silent.
    exit->PassInteger = true;
    exit->IntegerValue = 1;

    GameObject* go = GameObject::Create("Character");
    auto* handler = go->AddComponent<AnimatorEventSubscriptionHandler>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    std::vector<std::string> calls;
    handler->Subscribe("KnockBack_Start", [&calls] { calls.push_back("start"); });
    handler->Subscribe("KnockBack_End", [&calls] { calls.push_back("end without argument"); });
    handler->Subscribe("KnockBack_End", [&calls](int v) { calls.push_back("end " + std::to_string(v)); });

    // Puts the animator into Idle before the trigger is set.
    animator->Update(0.1f);
    animator->SetTrigger("KnockBack1");
    // Ten updates of 0.1 cover a full second, enough for the 0.5 s knock and the return to Idle.
    // "start" appears once, so the state is not entered a second time.
    for (int i = 0; i < 10; ++i) animator->Update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end 1"}));
}

// A direct InvokeAction lets the exception through to its caller. Raised from the animator during
// a frame, the same failure ends up in the log instead.
TEST_F(AnimatorEventBusTest, AFailingListenerIsLoggedAndTheFrameGoesOn)
{
    Animator* animator = MakeCharacter(1.0f, {0.2f});
    bus->Subscribe("Step", [] { throw std::runtime_error("listener failed"); });
    // 30 frames of 0.05 s take the one-second state to about 1.5 cycles, well past the failure at
    // 0.2, so a time above 1 means the animator was not stopped by it.
    Frames(30, 0.05f);
    EXPECT_TRUE(LogContains("listener failed"));
    // The animator keeps running after the failure.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

} // namespace
