/*
 * Pins down the order in which the frame loop calls behaviours, and what happens when one is
 * disabled, destroyed or added while a pass is running. Components write "label:callback" into a
 * list owned by the fixture, and each test compares the list of one frame with the exact sequence
 * expected. Within a frame, pending Start calls come first, then the FixedUpdate, Update and
 * LateUpdate passes, each in creation order, and last the destruction of what was marked. Most
 * tests run one frame beforehand to get Start out of the way.
 */
#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Points at the running fixture's list without owning it, and is null outside a FrameLoopTest.
std::vector<std::string>* g_Calls = nullptr;

void Note(const std::string& who, const char* what)
{
    // With no test recording, the call is dropped.
    if (g_Calls) g_Calls->push_back(who + ":" + what);
}

// Runs a hook of the test in each per-frame callback, then notes the call.
class Actor : public MonoBehaviour {
    QV_COMPONENT(Actor)
public:
    // Awake and OnEnable run before a test can set the label, so they are noted under this
    // default, as "a:Awake".
    std::string label = "a";
    std::function<void(Actor&)> onUpdate;
    std::function<void(Actor&)> onLateUpdate;
    void Awake() override { Note(label, "Awake"); }
    void OnEnable() override { Note(label, "OnEnable"); }
    void Start() override { Note(label, "Start"); }
    void FixedUpdate() override { Note(label, "FixedUpdate"); }
    void Update() override
    {
        Note(label, "Update");
        // The hook runs after the note, so whatever it triggers, such as another actor's
        // OnDisable, appears after this Update in the list. An empty hook is skipped.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override
    {
        Note(label, "LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override { Note(label, "OnDisable"); }
    void OnDestroy() override { Note(label, "OnDestroy"); }
};

// Shapes of classes the frame loop must read right.
class Quiet : public MonoBehaviour {
    QV_COMPONENT(Quiet)
public:
    // Start is not a per-frame callback, so defining it alone must not put the class into any
    // pass.
    void Start() override {}
};
class OnlyLate : public MonoBehaviour {
    QV_COMPONENT(OnlyLate)
public:
    void LateUpdate() override { Note("late", "LateUpdate"); }
};
// Defines nothing itself: its LateUpdate has to be found through the marked base.
class InheritsLate : public OnlyLate {
    QV_COMPONENT(InheritsLate)
};
class PrivateUpdate : public MonoBehaviour {
    QV_COMPONENT(PrivateUpdate)
    void Update() override { Note("private", "Update"); }
};
// Carries no mark of its own, so the marked class derived from it must still report the
// FixedUpdate defined here.
class PlainBase : public MonoBehaviour {
public:
    void FixedUpdate() override { Note("base", "FixedUpdate"); }
};
class FromPlainBase : public PlainBase {
    QV_COMPONENT(FromPlainBase)
};
// No QV_COMPONENT: nothing is known, so every pass visits it.
class Unmarked : public MonoBehaviour {
public:
    void Update() override { Note("unmarked", "Update"); }
};

class FrameLoopTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_Calls = &calls;
    }
    void TearDown() override
    {
        // The base teardown comes first, while the list still exists and the pointer is valid for
        // any callbacks it causes. The pointer is then cleared before the list goes away with the
        // fixture.
        EngineFixture::TearDown();
        g_Calls = nullptr;
    }

    Actor* Make(const std::string& label)
    {
        auto* a = GameObject::Create(label)->AddComponent<Actor>();
        // Takes effect only after Awake and OnEnable have been noted, so creating an actor in
        // mid-frame shows "a:" for those two.
        a->label = label;
        return a;
    }

    // The calls of one more frame (fixed dt 0.02 gives exactly one physics step).
    std::vector<std::string> Frame()
    {
        // Drops what was noted since the last frame, including the OnEnable or OnDisable of
        // changes a test makes between frames.
        calls.clear();
        Frames(1, 0.02f);
        return calls;
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(FrameLoopTest, FrameCallbacks_ReadFromTheClassAndItsBases)
{
    using namespace Engine::detail;
    // The masks are read from temporaries that were never added to a GameObject, so they have to
    // follow from the class alone. An unmarked class reports every callback, the same value as a
    // class that defines them all.
    const struct {
        const char* name;
        std::uint8_t got;
        std::uint8_t expected;
    } cases[] = {
        {"none defined", Quiet().FrameCallbacks(), 0},
        {"one defined", OnlyLate().FrameCallbacks(), CallsLateUpdate},
        {"inherited from a marked base", InheritsLate().FrameCallbacks(), CallsLateUpdate},
        {"private override", PrivateUpdate().FrameCallbacks(), CallsUpdate},
        {"inherited from an unmarked base", FromPlainBase().FrameCallbacks(), CallsFixedUpdate},
        {"all defined", Actor().FrameCallbacks(), CallsAll},
        {"unmarked class", Unmarked().FrameCallbacks(), CallsAll},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST_F(FrameLoopTest, EveryShapeOfClassGetsTheCallbacksItDefines)
{
    GameObject* go = GameObject::Create("shapes");
    go->AddComponent<Quiet>();
    go->AddComponent<InheritsLate>();
    go->AddComponent<PrivateUpdate>();
    go->AddComponent<FromPlainBase>();
    go->AddComponent<Unmarked>();
    Frames(1, 0.02f);
    // The list is ordered by pass first and by component second, so FromPlainBase comes first
    // although it was added fourth. Unmarked is visited in all passes, but only its Update leaves
    // a note.
    EXPECT_EQ(Frame(), (Calls{"base:FixedUpdate", "private:Update", "unmarked:Update", "late:LateUpdate"}));
}

TEST_F(FrameLoopTest, DisableInsideAnotherUpdate_LaterOneSkippedThisFrameAndBackInCreationOrder)
{
    Actor* first = Make("first");
    Actor* second = Make("second");
    Actor* third = Make("third");
    Frames(1, 0.02f);

    first->onUpdate = [second](Actor&) { second->SetEnabled(false); };
    // OnDisable runs at once, inside the first actor's Update. The second one's FixedUpdate had
    // already happened, but it loses both Update and LateUpdate.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "second:FixedUpdate", "third:FixedUpdate", "first:Update",
                              "second:OnDisable", "third:Update", "first:LateUpdate", "third:LateUpdate"}));

    // Switched on again inside the pass, before its turn: it runs in its old place.
    first->onUpdate = [second](Actor&) { second->SetEnabled(true); };
    second->onUpdate = nullptr;
    // The second actor was still disabled during the FixedUpdate pass, so it has no entry there.
    // It does not get Start again, having had it in the opening frame.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "third:FixedUpdate", "first:Update", "second:OnEnable",
                            "second:Update", "third:Update", "first:LateUpdate", "second:LateUpdate",
                            "third:LateUpdate"}));

    // Switched on by a later one: its turn in this pass has passed.
    first->onUpdate = nullptr;
    // Done between frames, so this OnDisable is not in the list that follows.
    first->SetEnabled(false);
    third->onUpdate = [first](Actor&) { first->SetEnabled(true); };
    // The first actor comes back too late for Update but in time for LateUpdate, where it again
    // runs ahead of the others.
    EXPECT_EQ(Frame(), (Calls{"second:FixedUpdate", "third:FixedUpdate", "second:Update", "third:Update",
                              "first:OnEnable", "first:LateUpdate", "second:LateUpdate", "third:LateUpdate"}));
}

TEST_F(FrameLoopTest, DeactivatedObjectInsideThePass_IsSkippedAndComesBack)
{
    Actor* first = Make("first");
    Actor* second = Make("second");
    Frames(1, 0.02f);
    first->onUpdate = [second](Actor&) { second->gameObject()->SetActive(false); };
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "second:FixedUpdate", "first:Update", "second:OnDisable",
                              "first:LateUpdate"}));
    // Without this the hook would deactivate the object again in the next frame.
    first->onUpdate = nullptr;
    second->gameObject()->SetActive(true);
    // OnEnable ran inside SetActive, before the frame, and is therefore absent here.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "second:FixedUpdate", "first:Update", "second:Update",
                              "first:LateUpdate", "second:LateUpdate"}));
}

TEST_F(FrameLoopTest, DestroySelfInUpdate_FinishesTheFrameThenLeavesEveryPass)
{
    Actor* first = Make("first");
    Make("second");
    Ref<Actor> firstRef = first;
    Frames(1, 0.02f);
    first->onUpdate = [](Actor& self) { Destroy(self.gameObject()); };
    // Destroy only marks the object. It finishes Update and LateUpdate as usual, and OnDisable and
    // OnDestroy follow after the last pass.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "second:FixedUpdate", "first:Update", "second:Update",
                              "first:LateUpdate", "second:LateUpdate", "first:OnDisable", "first:OnDestroy"}));
    // The reference turns empty by itself once the actor is destroyed.
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Frame(), (Calls{"second:FixedUpdate", "second:Update", "second:LateUpdate"}));
    EXPECT_EQ(Runtime::BehaviourCount(), 1u);
}

TEST_F(FrameLoopTest, DestroyAnotherComponentInUpdate_ItStillEndsTheFrame)
{
    Actor* first = Make("first");
    Actor* second = Make("second");
    Frames(1, 0.02f);
    first->onUpdate = [target = Ref<Actor>(second)](Actor&) {
        // The hook stays set and runs again in the second frame. By then the Ref is empty, so
        // nothing is destroyed twice.
        if (Actor* t = target.Get()) Destroy(t);
    };
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "second:FixedUpdate", "first:Update", "second:Update",
                              "first:LateUpdate", "second:LateUpdate", "second:OnDisable", "second:OnDestroy"}));
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "first:Update", "first:LateUpdate"}));
}

TEST_F(FrameLoopTest, AddComponentInUpdate_AwakeAtOnceStartAndPassesNextFrame)
{
    Actor* first = Make("first");
    Frames(1, 0.02f);
    first->onUpdate = [](Actor& self) {
        // Keeps the hook from adding another actor on every later frame.
        self.onUpdate = nullptr;
        self.gameObject()->AddComponent<Actor>()->label = "added";
    };
    // Awake and OnEnable run inside AddComponent, before the label is set.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "first:Update", "a:Awake", "a:OnEnable", "first:LateUpdate"}));
    // Start comes before the newcomer's first FixedUpdate, and by now the label is set, so its
    // calls read "added".
    EXPECT_EQ(Frame(), (Calls{"added:Start", "first:FixedUpdate", "added:FixedUpdate", "first:Update",
                              "added:Update", "first:LateUpdate", "added:LateUpdate"}));
}

TEST_F(FrameLoopTest, ObjectCreatedInLateUpdate_StartsNextFrame)
{
    Actor* first = Make("first");
    Frames(1, 0.02f);
    first->onLateUpdate = [this](Actor& self) {
        self.onLateUpdate = nullptr;
        Make("late");
    };
    // The LateUpdate pass under way does not pick up an actor created inside it. Only Awake and
    // OnEnable happen in this frame.
    EXPECT_EQ(Frame(), (Calls{"first:FixedUpdate", "first:Update", "first:LateUpdate", "a:Awake", "a:OnEnable"}));
    // The newcomer's Start opens the next frame, and from then on it runs after the first actor in
    // each pass.
    EXPECT_EQ(Frame(), (Calls{"late:Start", "first:FixedUpdate", "late:FixedUpdate", "first:Update", "late:Update",
                              "first:LateUpdate", "late:LateUpdate"}));
}
