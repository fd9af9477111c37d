/*
 * Drives game objects and components through creation, activation, destruction, lookup and
 * cloning, and checks which callbacks run, in what order and in which frame. Recorder components
 * write their callbacks into the fixture's Journal through the g_Journal pointer, and the tests
 * compare those lines with an expected list after stepping the engine with Frames. Destroy only
 * requests the end of an object and a later Frames call carries it out, so handles are read both
 * before and after stepping. Where setup itself raises callbacks, a test clears the journal just
 * before the action it wants to judge.
 */
#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"

using namespace Engine;

namespace {

// Appends "name:Callback" for every lifecycle call.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    void Clear() { lines.clear(); }
};

// Components have no other route to the fixture, so they reach its journal through this pointer.
// It is null outside a running test, and Note then drops the entry.
Journal* g_Journal = nullptr;

class Recorder : public MonoBehaviour {
    QV_COMPONENT(Recorder)
public:
    std::string label = "r";
    // The label is read at the moment of the call, so a callback that runs before a test renames
    // the recorder is written with the default "r".
    void Note(const char* what) { if (g_Journal) g_Journal->Add(label + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifetimeTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_Journal = &journal;
    }
    void TearDown() override
    {
        // The pointer is cleared after the base teardown, so a callback raised during that
        // teardown still writes into a live journal. The member itself is destroyed only after
        // TearDown has returned.
        EngineFixture::TearDown();
        g_Journal = nullptr;
    }

    // The object gets its parent before the component is added, and the label is set only once
    // AddComponent has returned. For an active object Awake and OnEnable are therefore written as
    // "r:Awake" and "r:OnEnable", and just the later callbacks carry the given label.
    Recorder* MakeRecorder(const std::string& label, GameObject* parent = nullptr)
    {
        GameObject* go = GameObject::Create(label);
        if (parent) go->transform()->SetParent(parent->transform());
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }

    // The colon is part of the match, so asking for "Update" takes "a:Update" but not
    // "a:FixedUpdate" or "a:LateUpdate".
    std::vector<std::string> Only(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const auto& l : journal.lines) {
            if (l.ends_with(":" + what)) out.push_back(l);
        }
        return out;
    }

    Journal journal;
};

} // namespace

TEST_F(LifetimeTest, HandleToDestroyedObjectReadsNullOnlyAfterTheFrameEnds)
{
    GameObject* go = GameObject::Create("victim");
    auto* rec = go->AddComponent<Recorder>();
    // The raw pointers go stale once the object is freed, so everything asked after the frame goes
    // through these handles.
    Ref<GameObject> goRef = go;
    Ref<Recorder> recRef = rec;

    Destroy(go);
    EXPECT_TRUE(goRef) << "destruction must wait for the end of the frame";
    EXPECT_TRUE(recRef);

    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(goRef.Get(), nullptr);

    // A new object reusing the freed slot must not be reachable through the old handle.
    GameObject* other = GameObject::Create("newcomer");
    EXPECT_FALSE(goRef);
    EXPECT_NE(goRef.Get(), other);
}

TEST_F(LifetimeTest, DestroyRunsDisableThenDestroyParentBeforeChildren)
{
    Recorder* parent = MakeRecorder("parent");
    Recorder* child = MakeRecorder("child", parent->gameObject());
    MakeRecorder("grandchild", child->gameObject());
    // This frame gets Start and the first updates out of the way before the journal is cleared.
    Frames(1);
    journal.Clear();

    Destroy(parent->gameObject());
    Frames(1);
    std::vector<std::string> tail;
    // The frame that carries out the destruction can also write update callbacks, so just the two
    // teardown callbacks are kept for the comparison.
    for (const auto& l : journal.lines) {
        if (l.ends_with("OnDisable") || l.ends_with("OnDestroy")) tail.push_back(l);
    }
    // Each object finishes both of its callbacks before its child begins. Running every OnDisable
    // first and every OnDestroy afterwards would fail here.
    const std::vector<std::string> expected = {"parent:OnDisable", "parent:OnDestroy", "child:OnDisable",
                                               "child:OnDestroy", "grandchild:OnDisable", "grandchild:OnDestroy"};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(Runtime::ObjectCount(), 0u);
}

namespace {
// Moves one child out of the tree while its own object is being destroyed. This relies on a
// parent's OnDestroy running before the destruction reaches its children.
class Rescuer : public MonoBehaviour {
    QV_COMPONENT(Rescuer)
public:
    Ref<Transform> child;
    void OnDestroy() override { if (child) child->SetParent(nullptr); }
};
} // namespace

TEST_F(LifetimeTest, ChildMovedOutInParentsOnDestroySurvives)
{
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<Rescuer>()->child = child->transform();
    Ref<GameObject> childRef = child;

    Destroy(parent);
    Frames(1);
    // The child had left the tree before its turn came, so it lives on as a root object.
    EXPECT_TRUE(childRef);
    EXPECT_EQ(childRef->transform()->parent(), nullptr);
}

namespace {
// What a child of a dying holder sees of its siblings while it goes.
struct Leaving {
    std::string name;
    std::size_t siblingsLeft = 0;
    int siblingIndex = -1;
};
// Points at a test's local list while that test destroys its holder. A Leaver that goes while this
// is null, or that has no parent, records nothing.
std::vector<Leaving>* g_Leaving = nullptr;

class Leaver : public MonoBehaviour {
    QV_COMPONENT(Leaver)
public:
    Ref<Transform> rescue;
    void OnDisable() override { if (g_Journal) g_Journal->Add(gameObject()->name + ":OnDisable"); }
    void OnDestroy() override
    {
        if (g_Journal) g_Journal->Add(gameObject()->name + ":OnDestroy");
        // The sibling data is taken while this child is still attached, so childCount includes the
        // child itself.
        const Transform* parent = transform()->parent();
        if (g_Leaving && parent)
            g_Leaving->push_back({gameObject()->name, parent->childCount(), transform()->GetSiblingIndex()});
        // Comes after the entry is recorded, so this child's own siblingsLeft still counts the one
        // it is about to move out.
        if (rescue) rescue->SetParent(nullptr);
    }
};
} // namespace

TEST_F(LifetimeTest, DestroyingAHolderOfManyChildrenTakesThemInOrderAndLeavesOthers)
{
    constexpr int count = 3000;
    // Child 10 moves child 20 out while it is going itself, so the holder's child list changes in
    // the middle of being taken down.
    constexpr int rescuer = 10, rescued = 20;
    std::vector<Leaving> leaving;
    g_Leaving = &leaving;
    GameObject* holder = GameObject::Create("holder");
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < count; ++i) {
        GameObject* child = GameObject::Create("c" + std::to_string(i));
        child->transform()->SetParent(holder->transform(), false);
        child->AddComponent<Leaver>();
        children.emplace_back(child);
    }
    children[rescuer]->GetComponent<Leaver>()->rescue = children[rescued]->transform();
    GameObject* other = GameObject::Create("other");
    std::vector<Ref<GameObject>> others;
    for (const char* name : {"o0", "o1", "o2"}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(other->transform(), false);
        o->AddComponent<Leaver>();
        others.emplace_back(o);
    }
    Frames(1);
    journal.Clear();

    Destroy(holder);
    Frames(1);
    // The list is a local of this test, so the pointer is cleared before the first ASSERT that
    // could return early and leave it dangling.
    g_Leaving = nullptr;

    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        // The rescued child is only moved to another place in the hierarchy, so it is neither
        // disabled nor destroyed and leaves no lines.
        if (i == rescued) continue;
        expected.push_back("c" + std::to_string(i) + ":OnDisable");
        expected.push_back("c" + std::to_string(i) + ":OnDestroy");
    }
    EXPECT_EQ(journal.lines, expected);
    // Each child goes with the ones before it already gone and the ones after it still there.
    ASSERT_EQ(leaving.size(), static_cast<std::size_t>(count - 1));
    for (std::size_t k = 0; k < leaving.size(); ++k) {
        // Entry k finds k siblings already destroyed, and one more missing once the rescue has
        // happened. For k = 10 that gives 3000 - 10 - 0 = 2990, because the rescuer records before
        // it rescues. For k = 11 it gives 3000 - 11 - 1 = 2988, and for the last entry, k = 2998,
        // it gives 1, the child itself.
        const std::size_t rescuedBefore = k > static_cast<std::size_t>(rescuer) ? 1 : 0;
        EXPECT_EQ(leaving[k].siblingsLeft, static_cast<std::size_t>(count) - k - rescuedBefore) << leaving[k].name;
        // The children before this one have already left the list, so the one that is going is at
        // the front each time.
        EXPECT_EQ(leaving[k].siblingIndex, 0) << leaving[k].name;
    }
    for (int i = 0; i < count; ++i) EXPECT_EQ(static_cast<bool>(children[static_cast<std::size_t>(i)]), i == rescued);
    EXPECT_EQ(children[rescued]->transform()->parent(), nullptr);

    // A second holder with the same kind of children shows that the mass removal touches neither
    // the order nor the enabled state of an unrelated tree.
    ASSERT_EQ(other->transform()->childCount(), 3u);
    for (std::size_t i = 0; i < others.size(); ++i) {
        ASSERT_TRUE(others[i]);
        EXPECT_EQ(other->transform()->GetChild(i), others[i]->transform());
        EXPECT_TRUE(others[i]->GetComponent<Leaver>()->isActiveAndEnabled());
    }
    EXPECT_EQ(Runtime::ObjectCount(), 5u) << "the other holder, its three children and the rescued child";
}

TEST_F(LifetimeTest, DelayedDestroyWaitsInScaledTime)
{
    GameObject* go = GameObject::Create("timed");
    Ref<GameObject> ref = go;
    Destroy(go, 0.5f);
    Frames(10, 0.04f);  // 0.4 s
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    Frames(50, 0.04f);  // paused: scaled time stands still
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    // Adds 3 × 0.04 = 0.12 s to the 0.4 s from before the pause, which makes 0.52 s and passes the
    // 0.5 s delay. Had the 50 paused frames counted, the object would have gone during them.
    Frames(3, 0.04f);
    EXPECT_FALSE(ref);
}

TEST_F(LifetimeTest, DestroyingOneComponentKeepsTheObject)
{
    GameObject* go = GameObject::Create("holder");
    auto* rec = go->AddComponent<Recorder>();
    rec->label = "comp";
    Ref<Recorder> ref = rec;
    Destroy(rec);
    // A component waits for the end of the frame just as an object does, and lookups still find it
    // until then.
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Builds a fresh handle from the raw pointer, which is still valid because only the component
    // was destroyed.
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(Only("OnDestroy"), std::vector<std::string>{"comp:OnDestroy"});
}

TEST_F(LifetimeTest, StartRunsOnceBeforeFirstUpdateAndAwakeInsideAddComponent)
{
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent (label is still the default here).
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    r->label = "a";
    journal.Clear();
    Frames(2);
    ASSERT_FALSE(journal.lines.empty());
    // Either kind of update may come first, since a frame can run a physics step before Update, so
    // Start is measured against whichever is found earlier.
    const auto first = std::find_if(journal.lines.begin(), journal.lines.end(),
                                    [](const std::string& l) { return l == "a:Update" || l == "a:FixedUpdate"; });
    const auto start = std::find(journal.lines.begin(), journal.lines.end(), "a:Start");
    ASSERT_NE(start, journal.lines.end());
    EXPECT_LT(start, first);
    // Two frames have run, so a single entry shows that Start is not repeated in the second one.
    EXPECT_EQ(Only("Start").size(), 1u);
}

namespace {
class Spawner : public MonoBehaviour {
    QV_COMPONENT(Spawner)
public:
    bool spawned = false;
    void Update() override
    {
        if (spawned) return;
        // Set before the object is made, so later Update calls return early and one spawner makes
        // one object.
        spawned = true;
        auto* r = GameObject::Create("late")->AddComponent<Recorder>();
        r->label = "late";
    }
};
} // namespace

TEST_F(LifetimeTest, ComponentCreatedMidFrameStartsOnTheNextFrame)
{
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);  // the spawner starts and its first Update creates "late"
    // The spawner writes nothing to the journal itself, so these lists speak only for the recorder
    // it made.
    EXPECT_TRUE(Only("Start").empty());
    EXPECT_TRUE(Only("Update").empty()) << "a component made during Update must not update in that frame";
    Frames(1);
    EXPECT_EQ(Only("Start"), std::vector<std::string>{"late:Start"});
    EXPECT_EQ(Only("Update"), std::vector<std::string>{"late:Update"});
}

TEST_F(LifetimeTest, FrameOrderPhysicsThenUpdateThenLateUpdate)
{
    MakeRecorder("o");
    // Takes the recorder through its Start, so that the next frame holds nothing but the repeating
    // callbacks.
    Frames(1, 0.02f);
    journal.Clear();
    Frames(1, 0.04f);  // two physics steps
    const std::vector<std::string> expected = {"o:FixedUpdate", "o:FixedUpdate", "o:Update", "o:LateUpdate"};
    EXPECT_EQ(journal.lines, expected);
    journal.Clear();
    Time::SetTimeScale(0.0f);
    // A time scale of zero gives physics no time to step through, while Update and LateUpdate
    // still run once in the frame.
    Frames(1, 0.04f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"o:Update", "o:LateUpdate"})) << "no physics while paused";
}

TEST_F(LifetimeTest, DeactivationDisablesSubtreeAndReactivationEnablesIt)
{
    Recorder* parent = MakeRecorder("p");
    MakeRecorder("c", parent->gameObject());
    Frames(1);
    journal.Clear();
    // SetActive calls the callbacks before it returns, parent first, which is why the journal is
    // checked without stepping a frame.
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    journal.Clear();
    Frames(1);
    EXPECT_TRUE(journal.lines.empty());
    // Being switched on again brings OnEnable but no second Awake.
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(LifetimeTest, AwakeWaitsUntilAnInactiveObjectIsActivated)
{
    GameObject* go = GameObject::Create("sleeper");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "s";
    EXPECT_TRUE(journal.lines.empty());
    Frames(2);
    EXPECT_TRUE(journal.lines.empty());
    // The first activation runs the delayed Awake at once. The label was set while the object
    // slept, so these lines carry "s" and not the default "r".
    go->SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
}

namespace {
class Thrower : public MonoBehaviour {
    QV_COMPONENT(Thrower)
public:
    void Update() override { throw std::runtime_error("boom"); }
};
} // namespace

TEST_F(LifetimeTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn)
{
    // This component throws on each Update, so both frames below contain a failing callback.
    GameObject::Create("bad")->AddComponent<Thrower>();
    MakeRecorder("good");
    Frames(2);
    EXPECT_TRUE(LogContains("boom"));
    EXPECT_FALSE(Only("Update").empty());
}

namespace {
// A two-level hierarchy, so that a lookup by Base can be answered by a Derived component.
struct Base : MonoBehaviour {
    QV_COMPONENT(Base)
};
struct Derived : Base {
    QV_COMPONENT(Derived)
};
} // namespace

TEST_F(LifetimeTest, GetComponentMatchesBaseClassesAndSearchesChildrenDepthFirst)
{
    // The tree is root with children a and b, and a1 below a. A breadth-first search would reach b
    // before a1, so the order of the results tells the two searches apart.
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    auto* onA1 = a1->AddComponent<Derived>();
    auto* onB = b->AddComponent<Base>();

    EXPECT_EQ(a1->GetComponent<Base>(), onA1);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), onA1) << "depth first: a1 comes before b";
    EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{onA1, onB}));
    // The upward search begins at the object itself, so a1 finds its own component.
    EXPECT_EQ(a1->GetComponentInParent<Derived>(), onA1);
    // The Base on b is not a Derived, and root above it has no such component either.
    EXPECT_EQ(b->GetComponentInParent<Derived>(), nullptr);

    a->SetActive(false);
    // Switching off a also makes a1 inactive in the hierarchy, so the search passes over it unless
    // inactive objects are asked for with true.
    EXPECT_EQ(root->GetComponentInChildren<Base>(), onB);
    EXPECT_EQ(root->GetComponentInChildren<Base>(true), onA1);
}

namespace {
// Has one field for each way a clone can treat data: a plain value, a list, a handle into the
// tree, a handle out of it and a shared pointer.
class Linked : public MonoBehaviour {
    QV_COMPONENT(Linked)
public:
    int health = 10;
    std::vector<int> list{1, 2};
    Ref<Transform> inside;
    Ref<GameObject> outside;
    std::shared_ptr<int> sharedAsset;
    // Stays 0 on a template, so a value of 1 on the clone means Awake ran there exactly once.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};
} // namespace

TEST_F(LifetimeTest, InstantiateCopiesFieldsAndRepointsHandlesInsideTheTree)
{
    GameObject* outsider = GameObject::Create("outsider");
    GameObject* tpl = GameObject::CreateTemplate("Zombie");
    GameObject* hand = GameObject::CreateTemplate("Hand");
    hand->transform()->SetParent(tpl->transform());
    hand->transform()->SetLocalPosition({0, 1, 0});
    auto* link = tpl->AddComponent<Linked>();
    link->health = 42;
    link->inside = hand->transform();
    link->outside = outsider;
    link->sharedAsset = std::make_shared<int>(7);
    EXPECT_EQ(link->awakeCount, 0) << "templates get no callbacks";

    GameObject* copy = Instantiate(tpl, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Zombie(Clone)");
    auto* copyLink = copy->GetComponent<Linked>();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_EQ(copyLink->health, 42);
    EXPECT_EQ(copyLink->awakeCount, 1);
    Transform* copyHand = copy->transform()->Find("Hand");
    ASSERT_NE(copyHand, nullptr);
    EXPECT_EQ(copyLink->inside.Get(), copyHand) << "a handle inside the tree points at the copy";
    EXPECT_EQ(copyLink->outside.Get(), outsider) << "a handle outside the tree is kept";
    EXPECT_EQ(copyLink->sharedAsset, link->sharedAsset) << "assets are shared";
    // The hand's local offset (0, 1, 0) is added to the clone's position (5, 0, 0), and the
    // identity rotation leaves it unturned, which gives (5, 1, 0).
    EXPECT_TRUE(copyHand->position() == Vector3(5, 1, 0));

    copyLink->list.push_back(3);
    EXPECT_EQ(link->list.size(), 2u) << "lists are copied, not shared";
    EXPECT_TRUE(tpl->IsTemplate());
    EXPECT_FALSE(copy->IsTemplate());
}

TEST_F(LifetimeTest, MissingTemplateGivesNullWithALogLine)
{
    EXPECT_EQ(Resources::Load<GameObject>("ZombiesPrefab/Nope"), nullptr);
    EXPECT_TRUE(LogContains("ZombiesPrefab/Nope"));
    // The cast gives the null pointer a GameObject type, which a bare nullptr lacks. A null
    // template gives a null result.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(LifetimeTest, RegisteredTemplateIsBuiltOnceAsATemplateTree)
{
    int builds = 0;
    // The builder uses plain Create calls, yet Load must hand back the whole tree as templates.
    // Later loads return the same tree without running the builder again, so builds stays at 1.
    Resources::RegisterTemplate("Test/Crate", [&] {
        ++builds;
        GameObject* go = GameObject::Create("Crate");
        GameObject* lid = GameObject::Create("Lid");
        lid->transform()->SetParent(go->transform());
        return go;
    });
    GameObject* tpl = Resources::Load<GameObject>("Test/Crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->IsTemplate());
    EXPECT_TRUE(tpl->transform()->Find("Lid")->gameObject()->IsTemplate());
    EXPECT_EQ(Resources::Load<GameObject>("Test/Crate"), tpl);
    EXPECT_EQ(builds, 1);
    // The builder holds builds by reference, so it is unregistered before that local goes out of
    // scope.
    Resources::Unregister("Test/Crate");
}
