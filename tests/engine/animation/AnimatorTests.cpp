/*
 * Runs the animator's state machine with hand-picked time steps and checks its states, times,
 * callbacks and clip events. AnimatorTest builds a small Idle and Attack controller and puts
 * animators on new game objects; most tests then set parameters, call Update and read the state
 * back. Behaviours added to a controller are prototypes: an animator runs its own copies, reached
 * through GetBehaviour, so settings made on a prototype must come before the animator is made.
 * Clip events travel from the playing state to a component on the same game object, which looks
 * the name up in a static table. Times are normalized, so 1.0 is one pass of the clip, and they
 * keep growing over loops.
 */
#include "support/EngineFixture.h"

#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records every callback it receives as "state:Kind@time".
class Recording : public StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(Recording)
public:
    // Set on the prototype and carried into each animator's copy, so a test can tell whose
    // behaviour it got.
    std::string label;
    // May stay null: the text log is then skipped, while enters and updateTimes are still kept.
    // The vector belongs to the test and must outlive the updates that write to it.
    std::vector<std::string>* log = nullptr;
    std::vector<float> updateTimes;
    int enters = 0;

    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override
    {
        ++enters;
        Note("Enter", info.normalizedTime);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override
    {
        updateTimes.push_back(info.normalizedTime);
        Note("Update", info.normalizedTime);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { Note("Exit", info.normalizedTime); }

private:
    void Note(const char* kind, float t)
    {
        // The time is cut, not rounded, to four characters: 2.5 becomes "2.500000" and then
        // "2.50". That gives two decimals for times from 0 up to 10.
        if (log) log->push_back(label + ":" + kind + "@" + std::to_string(t).substr(0, 4));
    }
};

// Stands in for a game component that handles clip events. It records the calls in order and, for
// Hit, the integer the event carried.
class EventReceiver : public MonoBehaviour, public AnimationEventTarget {
    QV_COMPONENT(EventReceiver)
public:
    std::vector<std::string> calls;
    std::vector<int> ints;

    void Step() { calls.push_back("Step"); }
    void Hit(int value)
    {
        calls.push_back("Hit");
        ints.push_back(value);
    }
    bool InvokeAnimationEvent(const AnimationEvent& e) override
    {
        // Built once and shared by all receivers, which is why Invoke is handed the instance. The
        // table takes handlers with no argument as well as handlers with an int.
        static const AnimationEventTable<EventReceiver> table{{"Step", &EventReceiver::Step},
                                                              {"Hit", &EventReceiver::Hit}};
        return table.Invoke(*this, e);
    }
};

class AnimatorTest : public TestSupport::EngineFixture {
protected:
    // Idle (1 s loop) --Attack trigger--> Attack (0.5 s) --exit time 1--> Idle.
    std::shared_ptr<AnimatorController> MakeController()
    {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Character";
        c->AddTrigger("Attack");
        c->AddFloat("Speed");
        // Defaults to true, so a test that sets it to false can tell a kept value from a reset
        // one.
        c->AddBool("Grounded", true);
        c->AddInt("Emote");
        auto& base = c->AddLayer("Base");
        // The clips and prototypes are stored in the fixture's fields as well as in the
        // controller, so a second call in one test would make the fields point to the newer
        // controller's parts.
        idleClip = MakeClip("Idle", 1.0f, true);
        attackClip = MakeClip("Attack", 0.5f, false);
        auto& idle = base.AddState("Idle", idleClip);
        // No exit time here: the trigger can take Idle to Attack at any point of the loop.
        idle.AddTransition("Attack").AddCondition(AnimatorConditionMode::If, "Attack");
        auto& attack = base.AddState("Attack", attackClip);
        // No condition here: reaching the end of the clip is enough to go back to Idle.
        attack.AddExitTimeTransition("Idle", 1.0f);
        idleRec = idle.AddStateMachineBehaviour<Recording>();
        idleRec->label = "Idle";
        attackRec = attack.AddStateMachineBehaviour<Recording>();
        attackRec->label = "Attack";
        return c;
    }

    // The controller is assigned before the animator is returned, so parameters can be set and
    // Play can be called before the first Update. The caller gets a plain pointer and does not
    // delete it.
    Animator* MakeAnimator(std::shared_ptr<RuntimeAnimatorController> controller, const char* name = "Hero")
    {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(std::move(controller));
        return a;
    }

    // Takes the bare state name; IsName also matches the name with its layer in front, such as
    // "Upper.Aim".
    static bool InState(const Animator& a, const char* state, int layer = 0)
    {
        return a.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    std::shared_ptr<AnimationClip> idleClip;
    std::shared_ptr<AnimationClip> attackClip;
    // Point to the controller's prototypes, not to the copies that run. They are null until
    // MakeController is called.
    Recording* idleRec = nullptr;
    Recording* attackRec = nullptr;
};

TEST_F(AnimatorTest, Trigger_FiresTransitionOnceAndIsConsumed)
{
    Animator* a = MakeAnimator(MakeController());
    a->Update(0.25f);
    ASSERT_TRUE(InState(*a, "Idle"));

    a->SetTrigger("Attack");
    // The transition is taken within this update and Attack starts at 0; the step is not also
    // spent on Attack.
    a->Update(0.25f);
    EXPECT_TRUE(InState(*a, "Attack"));

    // The attack's own exit returns to idle; the used trigger does not send it back again.
    a->Update(0.25f);
    // Two steps of 0.25 s over the 0.5 s clip bring Attack to 1.0, its exit time.
    a->Update(0.25f);
    EXPECT_TRUE(InState(*a, "Idle"));
    a->Update(0.25f);
    EXPECT_TRUE(InState(*a, "Idle"));
}

TEST_F(AnimatorTest, Trigger_UnusedStaysSetUntilReset)
{
    auto c = MakeController();
    Animator* a = MakeAnimator(c);
    a->Play("Attack", 0, 0.0f);
    a->Update(0.125f);
    ASSERT_TRUE(InState(*a, "Attack"));

    // No transition out of Attack uses the trigger, so it waits for Idle.
    a->SetTrigger("Attack");
    // Attack stood at 0.25 after the first 0.125 s. This step takes it to 0.75, short of the exit
    // at 1, and the next one to 1.25, past it.
    a->Update(0.25f);
    a->Update(0.25f);   // exit time reached: back in Idle, where the trigger fires at once
    a->Update(0.125f);
    EXPECT_TRUE(InState(*a, "Attack"));

    // Starts again from Idle, where a set trigger would fire on the next update. Only the reset
    // can keep the animator there.
    a->Play("Idle", 0, 0.0f);
    a->Update(0.125f);
    a->SetTrigger("Attack");
    a->ResetTrigger("Attack");
    a->Update(0.125f);
    EXPECT_TRUE(InState(*a, "Idle"));
}

// One row of the condition table. The threshold has no part in the If and IfNot rows, which leave
// it at 0.
struct ConditionCase {
    const char* name;
    AnimatorConditionMode mode;
    AnimatorControllerParameterType type;
    float threshold;
    float value;   // written to the parameter (as bool/int where needed)
    bool fires;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }


// Adds the table's parameter to the animator fixture, so each row gets its own fixture and a fresh
// controller.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, Condition_FiresOnlyWhenItHolds)
{
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("P", k.type);
    auto& layer = c->AddLayer("Base");
    // The transition has no exit time, so the condition alone decides whether one short update
    // leaves A.
    layer.AddState("A", MakeClip("A", 1.0f, true)).AddTransition("B").AddCondition(k.mode, "P", k.threshold);
    layer.AddState("B", MakeClip("B", 1.0f, true));
    Animator* a = MakeAnimator(c);
    // The setter has to match the parameter's type, since a call of the wrong kind is reported and
    // changes nothing.
    switch (k.type) {
    case AnimatorControllerParameterType::Float: a->SetFloat("P", k.value); break;
    case AnimatorControllerParameterType::Int: a->SetInteger("P", static_cast<int>(k.value)); break;
    case AnimatorControllerParameterType::Bool: a->SetBool("P", k.value != 0.0f); break;
    // A trigger is either set or left alone, so a value of 0 means that no call is made.
    case AnimatorControllerParameterType::Trigger: if (k.value != 0.0f) a->SetTrigger("P"); break;
    }
    a->Update(0.1f);
    EXPECT_EQ(InState(*a, "B"), k.fires) << k.name;
}

// Several modes get a row that fires and one that does not. Greater is strict: 0.5 against a
// threshold of 0.5 stays in A.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"float greater above", AnimatorConditionMode::Greater, AnimatorControllerParameterType::Float, 0.5f, 0.6f, true},
        ConditionCase{"float greater equal", AnimatorConditionMode::Greater, AnimatorControllerParameterType::Float, 0.5f, 0.5f, false},
        ConditionCase{"float less below", AnimatorConditionMode::Less, AnimatorControllerParameterType::Float, 0.5f, 0.4f, true},
        ConditionCase{"float less above", AnimatorConditionMode::Less, AnimatorControllerParameterType::Float, 0.5f, 0.7f, false},
        ConditionCase{"int equals", AnimatorConditionMode::Equals, AnimatorControllerParameterType::Int, 3.0f, 3.0f, true},
        ConditionCase{"int equals other", AnimatorConditionMode::Equals, AnimatorControllerParameterType::Int, 3.0f, 2.0f, false},
        ConditionCase{"int not equal", AnimatorConditionMode::NotEqual, AnimatorControllerParameterType::Int, 3.0f, 2.0f, true},
        ConditionCase{"int greater", AnimatorConditionMode::Greater, AnimatorControllerParameterType::Int, 1.0f, 2.0f, true},
        ConditionCase{"bool if true", AnimatorConditionMode::If, AnimatorControllerParameterType::Bool, 0.0f, 1.0f, true},
        ConditionCase{"bool if false", AnimatorConditionMode::If, AnimatorControllerParameterType::Bool, 0.0f, 0.0f, false},
        ConditionCase{"bool ifnot false", AnimatorConditionMode::IfNot, AnimatorControllerParameterType::Bool, 0.0f, 0.0f, true},
        ConditionCase{"trigger set", AnimatorConditionMode::If, AnimatorControllerParameterType::Trigger, 0.0f, 1.0f, true},
        ConditionCase{"trigger unset", AnimatorConditionMode::If, AnimatorControllerParameterType::Trigger, 0.0f, 0.0f, false}));

// Transitions remember where their destination and parameters were found; a controller edited
// after animators ran it must still be read by name, whichever animator or copy runs it.
TEST_F(AnimatorTest, EditedController_TransitionsFollowTheirNewDestinationsAndParameters)
{
    // One change to a controller that has already run, with the state the animators must reach
    // afterwards.
    struct Edit {
        const char* name;
        std::function<void(AnimatorController&)> edit;
        const char* trigger;    // set after the edit
        const char* endsIn;
        const char* reported;   // a log line, or null
    };
    // In every edit, layers[0].states[0].transitions[0] is Idle's transition to A, because Idle is
    // the first state added below.
    const std::vector<Edit> edits = {
        {"unchanged", [](AnimatorController&) {}, "Go", "A", nullptr},
        {"destination renamed", [](AnimatorController& c) { c.layers[0].states[0].transitions[0].destinationState = "B"; },
         "Go", "B", nullptr},
        {"parameter renamed, old trigger", [](AnimatorController& c) {
             c.layers[0].states[0].transitions[0].conditions[0].parameter = "Jump";
         }, "Go", "Idle", nullptr},
        {"parameter renamed, new trigger", [](AnimatorController& c) {
             c.layers[0].states[0].transitions[0].conditions[0].parameter = "Jump";
         }, "Jump", "A", nullptr},
        {"destination gone", [](AnimatorController& c) { c.layers[0].states[0].transitions[0].destinationState = "Gone"; },
         "Go", "Idle", "leads to state 'Gone'"},
        {"parameter gone", [](AnimatorController& c) {
             c.layers[0].states[0].transitions[0].conditions[0].parameter = "Gone";
         }, "Go", "Idle", "tests parameter 'Gone'"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Dropped for each case, so a report left by an earlier edit cannot satisfy the check at
        // the end.
        logLines.clear();
        auto c = std::make_shared<AnimatorController>();
        // Jump takes the parameter place before Go, and B takes the state place before A. A
        // transition that kept using its old position after an edit would therefore read the wrong
        // entry and show up here.
        c->AddTrigger("Jump");
        c->AddTrigger("Go");
        auto& layer = c->AddLayer("Base");
        layer.AddState("Idle", MakeClip("Idle", 1.0f, true)).AddTransition("A").AddCondition(AnimatorConditionMode::If, "Go");
        layer.AddState("B", MakeClip("B", 1.0f, true));
        layer.AddState("A", MakeClip("A", 1.0f, true)).AddExitTimeTransition("Idle", 1.0f);
        // Two animators and a copy of the controller run the transition before the edit.
        Animator* first = MakeAnimator(c, "First");
        Animator* second = MakeAnimator(c, "Second");
        auto copy = InstantiateAsset(c);
        Animator* third = MakeAnimator(copy, "Third");
        // Brings every animator through the transition once, so whatever it remembers is filled
        // in. The 0.1 s step enters A at 0, and the 1.0 s step takes A to its exit time and back
        // to Idle, ready for a second run.
        for (Animator* a : {first, second, third}) {
            a->SetTrigger("Go");
            a->Update(0.1f);
            ASSERT_TRUE(InState(*a, "A"));
            a->Update(1.0f);
            ASSERT_TRUE(InState(*a, "Idle"));
        }
        // The copy has layers of its own, so the edit has to be made to both controllers.
        e.edit(*c);
        e.edit(*copy);
        for (Animator* a : {first, second, third}) {
            a->SetTrigger(e.trigger);
            a->Update(0.1f);
            EXPECT_TRUE(InState(*a, e.endsIn)) << a->gameObject()->name;
        }
        // A null entry makes no claim about the log. The two cases with a missing name must stay
        // in Idle and also say which name was not found.
        if (e.reported != nullptr) {
            EXPECT_TRUE(LogContains(e.reported));
        }
    }
}

TEST_F(AnimatorTest, AnyState_TransitionWinsFromEveryStateButNotIntoItselfWhenBarred)
{
    auto c = MakeController();
    c->AddTrigger("Die");
    auto& base = c->layers[0];
    base.AddState("Dead", MakeClip("Dead", 1.0f, false));
    auto& any = base.AddAnyStateTransition("Dead");
    any.AddCondition(AnimatorConditionMode::If, "Die");
    // Without this, a second Die would start Dead again from 0.
    any.canTransitionToSelf = false;
    Animator* a = MakeAnimator(c);
    // Attack has no transition of its own to Dead, so only the any-state one can lead there.
    a->Play("Attack", 0, 0.0f);
    a->Update(0.1f);
    a->SetTrigger("Die");
    a->Update(0.1f);
    EXPECT_TRUE(InState(*a, "Dead"));
    const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;

    // Barred from re-entering: the trigger is left unused and time goes on.
    a->SetTrigger("Die");
    a->Update(0.1f);
    EXPECT_TRUE(InState(*a, "Dead"));
    // A restart would have put the time back to 0, so a larger value shows that Dead simply played
    // on.
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, ExitTime_OnLoopingStateLeavesAtThatPointOfALaterPass)
{
    // On a loop, exit time 0.5 comes round at 0.5, 1.5, 2.5 and so on. A step leaves the state
    // only if it reaches one of these points while Go is true; having passed an earlier one does
    // not count.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    auto& layer = c->AddLayer("Base");
    layer.AddState("Loop", MakeClip("Loop", 1.0f, true))
        .AddExitTimeTransition("Next", 0.5f)
        .AddCondition(AnimatorConditionMode::If, "Go");
    layer.AddState("Next", MakeClip("Next", 1.0f, true));
    Animator* a = MakeAnimator(c);
    a->Update(0.75f);                 // passed 0.5 without the condition
    a->SetBool("Go", true);
    a->Update(0.5f);                  // 1.25: not at an exit point
    EXPECT_TRUE(InState(*a, "Loop"));
    a->Update(0.5f);                  // 1.75 crosses 1.5
    EXPECT_TRUE(InState(*a, "Next"));
}

TEST_F(AnimatorTest, StateCallbacks_GetUnboundedNormalizedTimeAcrossLoops)
{
    std::vector<std::string> log;
    auto c = MakeController();
    // Set before the animator exists, because the pointer reaches the running behaviours by being
    // copied from the prototypes.
    idleRec->log = &log;
    attackRec->log = &log;
    Animator* a = MakeAnimator(c);
    // The first update enters the default state (no update callback on that frame).
    for (int i = 0; i < 9; ++i) a->Update(0.25f);

    // Both states have a Recording; the search returns the one on Idle, the state added first.
    auto* idle = a->GetBehaviour<Recording>();
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->label, "Idle");
    EXPECT_EQ(idle->enters, 1);
    // Nine steps reach 2.25 but give eight entries: the first step moved Idle to 0.25 without an
    // update callback. Quarter steps are exact in binary, so the floats can be compared directly.
    const std::vector<float> expected{0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f};
    EXPECT_EQ(idle->updateTimes, expected);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);

    // Leaving: exit of the old state with its time, enter of the new one at 0; the entered
    // state's updates begin on the next frame.
    log.clear();
    a->SetTrigger("Attack");
    a->Update(0.25f);
    // The exit time includes the step that leaves: 2.25 + 0.25 = 2.50. The old state gets its exit
    // in place of an update on that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Idle:Exit@2.50", "Attack:Enter@0.00"}));
    log.clear();
    // 0.125 s of a 0.5 s clip is a quarter of a pass, hence 0.25.
    a->Update(0.125f);
    EXPECT_EQ(log, std::vector<std::string>{"Attack:Update@0.25"});
    log.clear();
    // 0.375 s adds 0.75 to the 0.25 already played, which lands exactly on 1.00.
    a->Update(0.375f);   // reaches exit time 1 of the 0.5 s clip
    EXPECT_EQ(log, (std::vector<std::string>{"Attack:Exit@1.00", "Idle:Enter@0.00"}));
}

TEST_F(AnimatorTest, StateBehaviours_AreOnePerStatePerAnimator)
{
    auto c = MakeController();
    Animator* first = MakeAnimator(c, "First");
    Animator* second = MakeAnimator(c, "Second");
    for (int i = 0; i < 3; ++i) first->Update(0.25f);
    for (int i = 0; i < 2; ++i) second->Update(0.25f);
    auto* a = first->GetBehaviour<Recording>();
    auto* b = second->GetBehaviour<Recording>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, idleRec);   // the controller keeps its prototype untouched
    // Three updates give two callbacks and two updates give one, as the entering frame has none.
    // Shared behaviours would show a mixed count.
    EXPECT_EQ(a->updateTimes.size(), 2u);
    EXPECT_EQ(b->updateTimes.size(), 1u);
    EXPECT_TRUE(idleRec->updateTimes.empty());
}

TEST_F(AnimatorTest, ClipEvents_FireOncePerPassAtTheirTimes)
{
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    layer.AddState("Walk", MakeClip("Walk", 1.0f, true,
                                    {AnimationEvent{0.0f, "Step", 0, 0.0f, ""}, AnimationEvent{0.5f, "Hit", 7, 0.0f, ""}}));
    Animator* a = MakeAnimator(c);
    // Added after the animator but before its first update, in time for the event at 0 that fires
    // on entry.
    auto* rx = a->gameObject()->AddComponent<EventReceiver>();

    std::vector<std::size_t> countsAfterFrame;
    for (int i = 0; i < 10; ++i) {   // 0.25 s frames over 2.5 s
        a->Update(0.25f);
        countsAfterFrame.push_back(rx->calls.size());
    }
    // Step at 0 (entry), Hit at 0.5, Step at 1, Hit at 1.5, Step at 2, Hit at 2.5.
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Step", "Hit", "Step", "Hit", "Step", "Hit"}));
    // An event that lies exactly at the end of a step belongs to that step and is not repeated by
    // the next. Hit at 0.5 comes with the second frame (count 2), and the third frame, from 0.5 to
    // 0.75, adds nothing.
    EXPECT_EQ(countsAfterFrame, (std::vector<std::size_t>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
    // Only Hit stores its integer, so three passes of the 0.5 mark leave three sevens.
    EXPECT_EQ(rx->ints, (std::vector<int>{7, 7, 7}));
}

TEST_F(AnimatorTest, ClipEvents_OnANonLoopingClipFireOnceAndNotAfterItsEnd)
{
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    // Event times are fractions of the clip: 0.6 of this 0.5 s clip is 0.3 s in. Read as seconds,
    // it would lie beyond the clip's end.
    layer.AddState("Swing", MakeClip("Swing", 0.5f, false, {AnimationEvent{0.6f, "Hit", 1, 0.0f, ""}}));
    Animator* a = MakeAnimator(c);
    auto* rx = a->gameObject()->AddComponent<EventReceiver>();
    a->Update(0.25f);   // 0.5
    EXPECT_TRUE(rx->calls.empty());
    a->Update(1.0f);    // 2.5: a big frame still fires the event once
    // The state has no way out, so its time runs on past the end, and the event must stay silent
    // there.
    a->Update(1.0f);
    EXPECT_EQ(rx->calls, std::vector<std::string>{"Hit"});
}

TEST_F(AnimatorTest, ClipEvent_WithoutReceiverIsReportedOnceAndIgnored)
{
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    layer.AddState("Walk", MakeClip("Walk", 1.0f, true, {AnimationEvent{0.5f, "NoSuchOperation", 0, 0.0f, ""}}));
    Animator* a = MakeAnimator(c);
    auto* rx = a->gameObject()->AddComponent<EventReceiver>();
    // Eight steps cover two passes, so the event comes due at 0.5 and at 1.5. The single report
    // counted below shows that the second one is not logged again.
    for (int i = 0; i < 8; ++i) a->Update(0.25f);
    EXPECT_TRUE(rx->calls.empty());
    int reports = 0;
    for (const auto& l : logLines) reports += l.find("NoSuchOperation") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, Override_SwapKeepsStateTimeParametersAndBehaviours)
{
    auto c = MakeController();
    auto axe = std::make_shared<AnimatorOverrideController>(c);
    axe->SetOverride("Attack", MakeClip("AxeAttack", 2.0f, false));
    Animator* a = MakeAnimator(c);
    // All three values differ from their defaults (0, true and 0), so a swap that reset the
    // parameters would be seen.
    a->SetFloat("Speed", 0.7f);
    a->SetBool("Grounded", false);
    a->SetInteger("Emote", 3);
    a->Play("Attack", 0, 0.0f);
    a->Update(0.25f);   // 0.5 of the 0.5 s clip
    // Kept to compare by address: the swap must leave the same behaviour objects in place, not
    // make new ones from the prototypes.
    Recording* before = a->GetBehaviour<Recording>();

    a->SetRuntimeAnimatorController(axe);
    // Read before any further update, so the new length and the kept time come from the swap
    // alone.
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.7f);
    EXPECT_FALSE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetInteger("Emote"), 3);
    EXPECT_EQ(a->GetBehaviour<Recording>(), before);

    // Time now runs at the override clip's length.
    a->Update(0.5f);
    // 0.5 s of the 2 s clip adds 0.25 to the kept 0.5. At the old 0.5 s length the step would have
    // passed the exit time.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, Override_SwapDuringCallbackWaitsForTheEndOfTheUpdate)
{
    // Asks for another controller from inside a state callback, while the animator is still in the
    // middle of its update.
    class Swapper : public StateMachineBehaviour {
        QV_STATE_BEHAVIOUR(Swapper)
    public:
        std::shared_ptr<RuntimeAnimatorController> target;
        void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override
        {
            animator.SetRuntimeAnimatorController(target);
        }
    };
    auto c = MakeController();
    auto other = std::make_shared<AnimatorController>();
    other->AddTrigger("Attack");
    other->AddLayer("Base").AddState("Attack", MakeClip("Other", 1.0f, true));
    // The target is set on the prototype, and the animator made below runs a copy that carries it.
    c->layers[0].FindState("Attack")->AddStateMachineBehaviour<Swapper>()->target = other;
    Animator* a = MakeAnimator(c);
    a->Update(0.1f);
    a->SetTrigger("Attack");
    a->Update(0.1f);
    // By the time Update returns, the waiting swap has been made, and the state carries over
    // because the other controller also has an Attack.
    EXPECT_EQ(a->runtimeAnimatorController(), other);
    EXPECT_TRUE(InState(*a, "Attack"));
    a->Update(0.1f);
    // 0.1 s of the other controller's 1 s clip gives 0.1; the first controller's 0.5 s clip would
    // have given 0.2.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
}

TEST_F(AnimatorTest, OtherController_KeepsMatchingParametersAndStateByName)
{
    auto c = MakeController();
    auto other = std::make_shared<AnimatorController>();
    other->AddFloat("Speed");
    other->AddInt("Grounded");   // same name, other type: starts at its default
    auto& layer = other->AddLayer("Base");
    // Start is added first and is the default state, so ending up in Idle shows that the state was
    // matched by name.
    layer.AddState("Start", MakeClip("Start", 1.0f, true));
    layer.AddState("Idle", MakeClip("Idle2", 1.0f, true));
    Animator* a = MakeAnimator(c);
    a->SetFloat("Speed", 2.0f);
    a->Update(0.5f);
    a->SetRuntimeAnimatorController(other);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.0f);
    EXPECT_EQ(a->GetInteger("Grounded"), 0);
    EXPECT_TRUE(InState(*a, "Idle"));
    // The time is carried over with the state, although the clip under it is a different one.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnknownNames_AreReportedAndChangeNothing)
{
    Animator* a = MakeAnimator(MakeController());
    a->Update(0.1f);
    a->SetFloat("NoSuchFloat", 1.0f);
    // The same unknown name is used again on purpose: together with the GetFloat below, it must
    // still leave only one line in the log.
    a->SetFloat("NoSuchFloat", 2.0f);
    a->SetTrigger("Speed");   // a float, not a trigger
    a->Play("NoSuchState");
    // Reading an unknown float gives 0, so neither of the two writes was stored.
    EXPECT_FLOAT_EQ(a->GetFloat("NoSuchFloat"), 0.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
    a->Update(0.1f);
    EXPECT_TRUE(InState(*a, "Idle"));
    EXPECT_TRUE(LogContains("'NoSuchFloat' does not exist"));
    EXPECT_TRUE(LogContains("'Speed' is a float, not a trigger"));
    EXPECT_TRUE(LogContains("'NoSuchState' could not be found"));
    int reports = 0;
    for (const auto& l : logLines) reports += l.find("NoSuchFloat") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, Play_WithoutTimeKeepsAPlayingStateAndWithTimeRestartsIt)
{
    Animator* a = MakeAnimator(MakeController());
    a->Update(0.5f);
    // With no time given, a state that is already playing goes on from 0.5 and reaches 0.75 with
    // the next step.
    a->Play("Idle");
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    a->Play("Idle", 0, 0.0f);
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // One entry is the first update and one is the restart at time 0. The Play without a time adds
    // none.
    EXPECT_EQ(a->GetBehaviour<Recording>()->enters, 2);
}

TEST_F(AnimatorTest, CrossFade_BlendsForItsDurationThenSwitches)
{
    Animator* a = MakeAnimator(MakeController());
    a->Update(0.25f);
    a->CrossFade("Attack", 0.5f);   // half of Idle's 1 s
    a->Update(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(InState(*a, "Idle"));
    // Halfway through the fade, Idle is still the current state and Attack is only the next one.
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Attack"));
    a->Update(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(InState(*a, "Attack"));
    // Attack has been playing since the fade began: 0.5 s of its 0.5 s clip is 1.0. That is its
    // exit time, yet the update that ends the fade leaves the animator in Attack.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, LayerWeights_StartAtDefaultsAndClamp)
{
    auto c = MakeController();
    // Starts at weight 0, while Base, added without a weight, starts at 1.
    c->AddLayer("Upper", 0.0f).AddState("Aim", MakeClip("Aim", 1.0f, true));
    Animator* a = MakeAnimator(c);
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
    // Values above 1 are cut to 1, so 3 reads back as 1.
    a->SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
    a->Update(0.25f);
    // Layers hold their own current state, so the index is needed to ask about Aim.
    EXPECT_TRUE(InState(*a, "Aim", 1));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Upper.Aim"));
}

TEST_F(AnimatorTest, Play_BeforeTheFirstUpdateStartsThereWithoutEnteringTheDefault)
{
    Animator* a = MakeAnimator(MakeController());
    a->Play("Attack", 0, 0.0f);
    a->Update(0.125f);
    EXPECT_TRUE(InState(*a, "Attack"));
    Recording* idle = a->GetBehaviour<Recording>();
    ASSERT_EQ(idle->label, "Idle");
    // Idle's behaviour exists from the start even though the state was never entered, so its count
    // can be read as 0.
    EXPECT_EQ(idle->enters, 0);
}

// Plays another state from inside a clip event.
class Redirector : public MonoBehaviour, public AnimationEventTarget {
    QV_COMPONENT(Redirector)
public:
    int calls = 0;
    void Land()
    {
        ++calls;
        // Called while the animator is still inside Update, so the request waits for the next one.
        // Time 0 asks for a restart instead of keeping a playing state.
        GetComponent<Animator>()->Play("Idle", 0, 0.0f);
    }
    bool InvokeAnimationEvent(const AnimationEvent& e) override
    {
        static const AnimationEventTable<Redirector> table{{"Land", &Redirector::Land}};
        return table.Invoke(*this, e);
    }
};

TEST_F(AnimatorTest, ClipEvent_ThatPlaysAnotherStateTakesEffectNextUpdate)
{
    auto c = MakeController();
    // The state plays this same clip object, so an event added after the controller was built is
    // still picked up.
    attackClip->AddEvent(AnimationEvent{0.5f, "Land", 0, 0.0f, ""});
    Animator* a = MakeAnimator(c);
    auto* rx = a->gameObject()->AddComponent<Redirector>();
    a->Play("Attack", 0, 0.0f);
    a->Update(0.125f);   // 0.25
    // The clip is 0.5 s long, so 0.125 s is a quarter of a pass and the second step ends exactly
    // on the event.
    a->Update(0.125f);   // 0.5: the event asks for Idle
    EXPECT_EQ(rx->calls, 1);
    EXPECT_TRUE(InState(*a, "Attack"));
    // Idle takes over here, and the call count stays at 1 because the event behind Attack's
    // position is not fired a second time.
    a->Update(0.125f);
    EXPECT_TRUE(InState(*a, "Idle"));
    EXPECT_EQ(rx->calls, 1);
}

TEST_F(AnimatorTest, Override_OfAnOverrideResolvesClipsInnermostLast)
{
    auto c = MakeController();
    auto inner = std::make_shared<AnimatorOverrideController>(c);
    inner->SetOverride("Idle", MakeClip("InnerIdle", 2.0f, true));
    inner->SetOverride("Attack", MakeClip("InnerAttack", 3.0f, false));
    auto outer = std::make_shared<AnimatorOverrideController>(inner);
    outer->SetOverride("Attack", MakeClip("OuterAttack", 4.0f, false));
    // Looks through both overrides down to the real controller, not just one level to inner.
    EXPECT_EQ(outer->baseController(), c.get());
    // The outer override has no entry for Idle, so the inner one answers. For Attack both have
    // one, and the outer entry wins.
    EXPECT_EQ(outer->ResolveClip(idleClip)->name, "InnerIdle");
    EXPECT_EQ(outer->ResolveClip(attackClip)->name, "OuterAttack");
    Animator* a = MakeAnimator(outer);
    // No update has run yet: the default state can already be read, with the 2 s length of
    // InnerIdle.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f);
}

// Sets the trigger in Update and reads the state in LateUpdate of the same frame.
class TriggerInUpdate : public MonoBehaviour {
    QV_COMPONENT(TriggerInUpdate)
public:
    bool sawAttackInLateUpdate = false;
    // Keeps the trigger from being set again on later frames, which would leave a new one waiting
    // once Attack has begun.
    bool fired = false;
    void Update() override
    {
        if (!fired) GetComponent<Animator>()->SetTrigger("Attack");
        fired = true;
    }
    void LateUpdate() override
    {
        // Stays true once set, so the test can read it after all frames have run.
        if (GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Attack")) sawAttackInLateUpdate = true;
    }
};

TEST_F(AnimatorTest, Runtime_UpdatesAnimatorsBetweenUpdateAndLateUpdate)
{
    Animator* a = MakeAnimator(MakeController());
    auto* driver = a->gameObject()->AddComponent<TriggerInUpdate>();
    // Here the runtime's frame loop calls the animator, not the test. Two frames are 0.04 s, far
    // less than the 0.5 s after which Attack would return to Idle.
    Frames(2, 0.02f);
    EXPECT_TRUE(driver->sawAttackInLateUpdate);
    EXPECT_TRUE(InState(*a, "Attack"));
}

TEST_F(AnimatorTest, Instantiate_CopiesRunStateWithItsOwnBehaviours)
{
    Animator* a = MakeAnimator(MakeController());
    a->SetFloat("Speed", 0.4f);
    a->Update(0.5f);
    // Copied halfway through Idle, so both the parameter and the time have to come along for the
    // checks below to hold.
    GameObject* copy = Instantiate(a->gameObject());
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetFloat("Speed"), 0.4f);
    EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_NE(b->GetBehaviour<Recording>(), a->GetBehaviour<Recording>());
    b->Update(0.25f);
    // Only the copy was updated. The source still at 0.5 shows that the two do not share their
    // running state.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, StringToHash_IsStableAndMatchesIdOverloads)
{
    EXPECT_EQ(Animator::StringToHash("Attack"), Animator::StringToHash("Attack"));
    // Upper and lower case count as different names.
    EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("attack"));
    Animator* a = MakeAnimator(MakeController());
    // Written by hash and read by name, so both ways must lead to the same parameter.
    a->SetFloat(Animator::StringToHash("Speed"), 1.5f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
}

} // namespace
