/*
 * Checks when routines started on a component take their steps, what makes them stop, and how they
 * wait for time, phases, conditions and each other. Runner holds the routines, and each writes
 * short tags into the log owned by RoutineTest. The tests start a routine, step the engine with
 * Frames and read the order of the tags. Runner writes through a plain pointer, so its log must be
 * set before any routine speaks, which Make takes care of.
 */
#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

using namespace Engine;

namespace {

class Runner : public MonoBehaviour {
    QV_COMPONENT(Runner)
public:
    std::vector<std::string>* log = nullptr;
    void Say(std::string s) { log->push_back(std::move(s)); }
    void Update() override { if (logUpdates) Say("Update"); }
    void LateUpdate() override { if (logUpdates) Say("LateUpdate"); }
    // Off by default, so that tests which compare the whole log see just the tags of their
    // routines.
    bool logUpdates = false;

    // The tag is taken by value because the coroutine keeps its parameters across the wait. A
    // reference to the caller's temporary string would dangle by the time ":end" is written.
    Routine Seconds(float s, std::string tag)
    {
        Say(tag + ":begin");
        co_await WaitForSeconds(s);
        Say(tag + ":end");
    }
    Routine Realtime(float s, std::string tag)
    {
        co_await WaitForSecondsRealtime(s);
        Say(tag + ":end");
    }
    Routine Phases()
    {
        co_await NextFrame();
        Say("frame");
        co_await WaitForEndOfFrame();
        Say("endOfFrame");
        co_await WaitForFixedUpdate();
        Say("fixed");
    }
    // Has no end of its own, so it shows whether something else stopped it. It writes only after
    // its first wait.
    Routine Forever()
    {
        for (;;) {
            co_await NextFrame();
            Say("tick");
        }
    }
    Routine Inner()
    {
        Say("inner:begin");
        co_await NextFrame();
        Say("inner:end");
    }
    Routine Outer()
    {
        Say("outer:begin");
        // Awaits the routine directly, without StartCoroutine, so the inner steps run as part of
        // this routine.
        co_await Inner();
        Say("outer:end");
    }
    Routine Failing()
    {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    // The flag is read through the pointer at each check, so it must outlive the routine.
    Routine Until(bool* flag)
    {
        co_await WaitUntil([flag] { return *flag; });
        Say("until");
    }
    Coroutine child;
    Routine AwaitHandle()
    {
        child = StartCoroutine(Seconds(0.1f, "child"));
        co_await child;
        Say("parent:end");
    }
    Routine StopsItself()
    {
        Say("self:begin");
        co_await NextFrame();
        // Stopping from the inside does not cut off the step that is running. The code goes on to
        // the next co_await and is not resumed from there.
        StopAllCoroutines();
        Say("self:after-stop");
        co_await NextFrame();
        Say("self:never");
    }
};

class RoutineTest : public TestSupport::EngineFixture {
protected:
    Runner* Make()
    {
        auto* r = GameObject::Create("runner")->AddComponent<Runner>();
        r->log = &log;
        return r;
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine)
{
    Runner* r = Make();
    r->StartCoroutine(r->Seconds(1.0f, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin"}));
}

TEST_F(RoutineTest, OrderWithinOneFrame)
{
    Runner* r = Make();
    Frames(1);
    r->logUpdates = true;
    r->StartCoroutine(r->Phases());
    Frames(2, 0.02f);
    // In the first frame the NextFrame wait resumes after Update, and the end-of-frame wait after
    // LateUpdate. The second frame's 0.02 s brings a physics step, so "fixed" comes before that
    // frame's Update.
    const std::vector<std::string> expected = {"Update", "frame", "LateUpdate", "endOfFrame",
                                               "fixed", "Update", "LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(RoutineTest, WaitShorterThanAFrameStillYieldsOneFrame)
{
    Runner* r = Make();
    r->StartCoroutine(r->Seconds(0.0f, "z"));
    // Only "z:begin" is there, so even a wait of zero seconds does not finish inside
    // StartCoroutine.
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    EXPECT_EQ(log.back(), "z:end");
}

TEST_F(RoutineTest, ScaledWaitsStandStillWhilePausedAndRealtimeWaitsGoOn)
{
    Runner* r = Make();
    r->StartCoroutine(r->Seconds(0.5f, "scaled"));
    r->StartCoroutine(r->Realtime(0.5f, "real"));
    Time::SetTimeScale(0.0f);
    Frames(30, 0.05f);  // 1.5 s of real time
    EXPECT_NE(std::find(log.begin(), log.end(), "real:end"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "scaled:end"), log.end());
    Time::SetTimeScale(1.0f);
    // Gives 11 × 0.05 = 0.55 s of scaled time, enough for the 0.5 s wait with none of the paused
    // 1.5 s counted.
    Frames(11, 0.05f);
    EXPECT_NE(std::find(log.begin(), log.end(), "scaled:end"), log.end());
}

TEST_F(RoutineTest, RealtimeFollowsTheInstalledClock)
{
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    Runner* r = Make();
    r->StartCoroutine(r->Realtime(1.0f, "real"));
    // These frames add up to 2.5 s, which would end the 1 s wait if frame time counted.
    Frames(5, 0.5f);  // frame time alone does not move this clock
    EXPECT_TRUE(log.empty());
    clock->Advance(1.0);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"real:end"}));
}

TEST_F(RoutineTest, RoutineEndsWithItsObjectOrOnDeactivationButNotOnDisable)
{
    struct Case {
        const char* name;
        std::function<void(Runner*)> act;
        bool keepsTicking;
    };
    const std::vector<Case> cases = {
        {"disabled", [](Runner* r) { r->SetEnabled(false); }, true},
        {"deactivated", [](Runner* r) { r->gameObject()->SetActive(false); }, false},
        {"destroyed", [](Runner* r) { Destroy(r->gameObject()); }, false},
        {"component destroyed", [](Runner* r) { Destroy(r); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the engine between cases, so a runner from the case before cannot tick into this
        // log.
        Runtime::Shutdown();
        log.clear();
        Runner* r = Make();
        r->StartCoroutine(r->Forever());
        Frames(1);
        c.act(r);
        Frames(1);  // the stop takes effect within this frame at the latest
        // Drops the ticks from before the stop, so that whatever appears in the next three frames
        // comes from a routine still running.
        log.clear();
        Frames(3);
        EXPECT_EQ(!log.empty(), c.keepsTicking);
    }
}

TEST_F(RoutineTest, ReactivatedObjectDoesNotResumeOldRoutines)
{
    Runner* r = Make();
    r->StartCoroutine(r->Forever());
    // Switching off and on again with no frame between is enough to end the routine, so the stop
    // does not wait for a frame.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r->RunningCoroutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    Runner* r = Make();
    r->gameObject()->SetActive(false);
    Coroutine c = r->StartCoroutine(r->Seconds(1.0f, "x"));
    EXPECT_FALSE(c.IsRunning());
    // Seconds writes "x:begin" as its first step, so an empty log shows that the body was never
    // entered.
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesItsCaller)
{
    Runner* r = Make();
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer:begin", "inner:begin"}));
    Frames(1);
    // The inner routine's end and the rest of the outer one fall in the same frame, so returning
    // to the caller costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer:begin", "inner:begin", "inner:end", "outer:end"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine)
{
    Runner* r = Make();
    r->StartCoroutine(r->AwaitHandle());
    // At 0.06 s the child's 0.1 s wait is still open. The ten frames below bring the total to 0.26
    // s.
    Frames(3, 0.02f);
    EXPECT_EQ(std::find(log.begin(), log.end(), "parent:end"), log.end());
    Frames(10, 0.02f);
    const auto childEnd = std::find(log.begin(), log.end(), "child:end");
    const auto parentEnd = std::find(log.begin(), log.end(), "parent:end");
    ASSERT_NE(parentEnd, log.end());
    // If the child had never finished, childEnd would be the end of the log and this would fail as
    // well.
    EXPECT_LT(childEnd, parentEnd);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine)
{
    Runner* r = Make();
    Coroutine a = r->StartCoroutine(r->Seconds(0.1f, "a"));
    r->StartCoroutine(r->Seconds(0.1f, "b"));
    r->StopCoroutine(a);
    // The handle reports the stop at once, before any frame has run.
    EXPECT_FALSE(a.IsRunning());
    Frames(10);
    EXPECT_EQ(std::find(log.begin(), log.end(), "a:end"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b:end"), log.end());
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait)
{
    Runner* r = Make();
    r->StartCoroutine(r->StopsItself());
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"self:begin", "self:after-stop"}));
    EXPECT_EQ(r->RunningCoroutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame)
{
    Runner* r = Make();
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt)
{
    Runner* r = Make();
    r->StartCoroutine(r->Failing());
    Frames(2);
    EXPECT_TRUE(LogContains("routine broke"));
    EXPECT_EQ(r->RunningCoroutineCount(), 0u);
}
