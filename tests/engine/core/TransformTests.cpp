/*
 * Checks parenting, poses, sibling order and change marks of Transform against a live engine. The
 * tests build small trees with GameObject::Create, act on one transform, then read the effect on
 * it and its relatives through both world and local getters. Where a check is about being told of
 * a move, the child's change version is read and its changed flag cleared after the tree is set
 * up, so that the setup itself cannot satisfy the check. Poses are compared by distance, while
 * Euler angles that were just set are compared exactly.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Adds nothing to the fixture. It gives these tests their own suite name and access to helpers
// such as LogContains.
class TransformTest : public TestSupport::EngineFixture {};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b)
{
    // The limit is on the length of the difference, not on single components. A NaN in either
    // vector makes the comparison false, so it counts as a mismatch.
    if ((a - b).magnitude() < 1e-4f) return ::testing::AssertionSuccess();
    // Returning a result that carries text lets EXPECT_TRUE print both vectors instead of a bare
    // "false".
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << ","
                                         << b.y << "," << b.z << ")";
}
} // namespace

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValuesOnRequest)
{
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});

    GameObject* a = GameObject::Create("a");
    // The offset from the parent is (0, 0, 4) in world space. Undoing the 90 degree yaw turns it
    // to (-4, 0, 0), and undoing the scale of 2 gives the local (-2, 0, 0) expected below.
    a->transform()->SetPosition({10, 0, 4});
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_TRUE(Near(a->transform()->position(), {10, 0, 4}));
    EXPECT_TRUE(Near(a->transform()->localPosition(), {-2, 0, 0})) << "yaw 90 turns forward to +x; scale 2";

    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({0, 0, 1});
    // With false the local values stay and the world pose follows from the parent. Local (0, 0, 1)
    // is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0, 0), which gives (12, 0, 0).
    b->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(Near(b->transform()->localPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(b->transform()->position(), {12, 0, 0}));
    EXPECT_TRUE(Near(b->transform()->forward(), {1, 0, 0}));
}

TEST_F(TransformTest, MovingAParentMovesChildrenAndMarksThemChanged)
{
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // Set after parenting, so the local position is known whatever the one-argument SetParent does
    // with the old pose.
    child->transform()->SetLocalPosition({0, 1, 0});
    // Parenting and placing the child may already have raised the version and the flag. Taking the
    // baseline here means the checks below answer for the parent's move alone.
    const auto version = child->transform()->ChangeVersion();
    child->transform()->hasChanged = false;
    parent->transform()->SetPosition({3, 0, 0});
    EXPECT_TRUE(Near(child->transform()->position(), {3, 1, 0}));
    EXPECT_TRUE(child->transform()->hasChanged);
    EXPECT_GT(child->transform()->ChangeVersion(), version);
    // The way back: world (3, 1, 0) less the parent's position (3, 0, 0) is the child's local (0,
    // 1, 0).
    EXPECT_TRUE(Near(parent->transform()->InverseTransformPoint({3, 1, 0}), {0, 1, 0}));
}

// Setting both at once ends in the same pose as setting the rotation and then the position, under
// a parent or at the root, and children hear of the move.
TEST_F(TransformTest, SetPositionAndRotationMatchesSettingEachInTurn)
{
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 2, -3});
    parent->transform()->SetRotation(Quaternion::Euler(10, 70, -20));
    parent->transform()->SetLocalScale({2, 0.5f, 1});
    // A null parent leaves the objects at the root. The quaternion (0, 0.6, 0, 1.6) has a length
    // of about 1.71, so that row covers a rotation that does not come in as a unit quaternion. The
    // last row puts turn and uneven scale above the objects, so world and local values differ.
    const struct {
        const char* name;
        Transform* parent;
        Vector3 position;
        Quaternion rotation;
    } cases[] = {
        {"root", nullptr, {1, 2, 3}, Quaternion::Euler(0, 45, 0)},
        {"root, unnormalised", nullptr, {-4, 0, 9}, Quaternion(0, 0.6f, 0, 1.6f)},
        {"under a turned, scaled parent", parent->transform(), {5, 1, 0}, Quaternion::Euler(30, -60, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* both = GameObject::Create("both")->transform();
        Transform* each = GameObject::Create("each")->transform();
        both->SetParent(c.parent);
        each->SetParent(c.parent);
        // The child hangs under the object that is set in one call, since that is the call whose
        // notice to children is being tested.
        Transform* child = GameObject::Create("child")->transform();
        child->SetParent(both);
        child->SetLocalPosition({0, 1, 0});
        const auto version = child->ChangeVersion();
        child->hasChanged = false;

        both->SetPositionAndRotation(c.position, c.rotation);
        // Rotation first and position second is the order that the combined call is held to.
        each->SetRotation(c.rotation);
        each->SetPosition(c.position);
        EXPECT_TRUE(Near(both->position(), each->position()));
        EXPECT_TRUE(Near(both->localPosition(), each->localPosition()));
        // For unit quaternions the dot product is 1 when they are equal and -1 when one is the
        // negative of the other, so this also asks for the same sign.
        EXPECT_GT(Quaternion::Dot(both->rotation(), each->rotation()), 1.0f - 1e-6f);
        EXPECT_TRUE(Near(both->position(), c.position));
        // Compares the child's own world position with its local offset carried through the
        // parent, which would differ if the child still held a pose from before the move.
        EXPECT_TRUE(Near(child->position(), both->TransformPoint({0, 1, 0})));
        EXPECT_TRUE(child->hasChanged);
        EXPECT_GT(child->ChangeVersion(), version);
    }
}

TEST_F(TransformTest, FindSiblingOrderAndCycleRefusal)
{
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* deep = GameObject::Create("deep");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    deep->transform()->SetParent(a->transform());
    EXPECT_EQ(root->transform()->Find("b"), b->transform());
    // A slash steps down one level per name, so a grandchild is reached by its path and not by its
    // bare name.
    EXPECT_EQ(root->transform()->Find("a/deep"), deep->transform());
    EXPECT_EQ(root->transform()->Find("deep"), nullptr) << "Find looks at direct children";
    // The order was a, b and becomes b, a, which pushes a from index 0 to 1.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    // The root is an ancestor of deep, so this would close a loop. The call has to leave the root
    // without a parent and log a message.
    root->transform()->SetParent(deep->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_TRUE(LogContains("own child"));
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivates)
{
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* child = GameObject::Create("child");
    EXPECT_TRUE(child->activeInHierarchy());
    // Activity in the hierarchy depends on the ancestors, while the object's own flag stays as it
    // was. That is why activeSelf is still true below.
    child->transform()->SetParent(off->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

namespace {

TEST_F(TransformTest, EulerAnglesReportWhatWasSetUntilTheRotationChanges)
{
    // Angles are reported in the range from 0 up to 360: -30 becomes 330 and 400 becomes 40.
    // Values such as 10.1 must come back exactly, which recomputing them from a quaternion would
    // not promise.
    const struct {
        Vector3 set;
        Vector3 reported;
    } cases[] = {
        {{10.1f, 20.3f, 30.7f}, {10.1f, 20.3f, 30.7f}},
        {{-30.0f, 400.0f, 0.0f}, {330.0f, 40.0f, 0.0f}},
        {{0.0f, 359.9f, 0.0f}, {0.0f, 359.9f, 0.0f}},
    };
    for (const auto& c : cases) {
        Transform* t = GameObject::Create("Posed")->transform();
        t->SetEulerAngles(c.set);
        EXPECT_EQ(t->eulerAngles().x, c.reported.x);
        EXPECT_EQ(t->eulerAngles().y, c.reported.y);
        EXPECT_EQ(t->eulerAngles().z, c.reported.z);
        t->SetLocalEulerAngles(c.set);
        EXPECT_EQ(t->localEulerAngles().y, c.reported.y);
    }

    Transform* parent = GameObject::Create("Parent")->transform();
    Transform* child = GameObject::Create("Child")->transform();
    // The parent has not been turned yet, so the child's world and local angles agree at this
    // point.
    child->SetParent(parent, false);
    child->SetEulerAngles({0.0f, 33.3f, 0.0f});
    EXPECT_EQ(child->eulerAngles().y, 33.3f);
    // The child's world rotation is now 10 + 33.3 = 43.3 degrees, no longer the value that was
    // set. The result is calculated, hence the tolerance here and after the further 5 degrees.
    parent->SetEulerAngles({0.0f, 10.0f, 0.0f});
    EXPECT_NEAR(child->eulerAngles().y, 43.3f, 1e-3f) << "a turned parent turns the child";
    child->Rotate({0.0f, 5.0f, 0.0f});
    EXPECT_NEAR(child->eulerAngles().y, 48.3f, 1e-3f);
}

} // namespace

namespace {
// One step on the children of a parent: a child leaves, a new one joins at the end, a child
// takes a sibling index, or the parent lets all go.
struct ChildStep {
    enum Kind { Leave, Join, Sibling, LastSibling, DetachAll } kind;
    // The child to act on, or the name of the one to create for Join. DetachAll ignores it.
    std::string name;
    // Read by Sibling steps alone.
    int index = 0;
};

struct ChildOrderCase {
    const char* label;
    // Applied in order to a parent that starts with the children c0 to c5.
    std::vector<ChildStep> steps;
    // Names of the children left under the parent, from first to last.
    std::vector<std::string> expected;
};
} // namespace

TEST_F(TransformTest, ChildrenKeepTheirOrderAsChildrenLeaveJoinAndMove)
{
    using K = ChildStep::Kind;
    // Most rows take children from the front before doing something else. In the first, c0 to c2
    // leave, c3 to c5 remain in order, and x goes behind them. The row that empties the parent
    // then checks that a new child can still join.
    const std::vector<ChildOrderCase> cases = {
        {"front leaves one by one, then one joins",
         {{K::Leave, "c0"}, {K::Leave, "c1"}, {K::Leave, "c2"}, {K::Join, "x"}},
         {"c3", "c4", "c5", "x"}},
        {"front then middle", {{K::Leave, "c0"}, {K::Leave, "c3"}}, {"c1", "c2", "c4", "c5"}},
        {"front twice, then the last to the front",
         {{K::Leave, "c0"}, {K::Leave, "c1"}, {K::Sibling, "c5", 0}},
         {"c5", "c2", "c3", "c4"}},
        {"front leaves, then the new front to the end", {{K::Leave, "c0"}, {K::LastSibling, "c1"}},
         {"c2", "c3", "c4", "c5", "c1"}},
        {"everyone leaves from the front, then one joins",
         {{K::Leave, "c0"}, {K::Leave, "c1"}, {K::Leave, "c2"}, {K::Leave, "c3"}, {K::Leave, "c4"},
          {K::Leave, "c5"}, {K::Join, "x"}},
         {"x"}},
        {"the last leaves first, then the front", {{K::Leave, "c5"}, {K::Leave, "c0"}}, {"c1", "c2", "c3", "c4"}},
        {"front leaves, then all are let go", {{K::Leave, "c0"}, {K::DetachAll, ""}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime::Shutdown();
        Transform* parent = GameObject::Create("parent")->transform();
        // Holds every transform created as a child in this case, including those that have left.
        // It is new for each case, so no pointer is carried across the shutdown above.
        std::vector<Transform*> made;
        for (int i = 0; i < 6; ++i) {
            made.push_back(GameObject::Create("c" + std::to_string(i))->transform());
            made.back()->SetParent(parent, false);
        }
        // Searches by name among the created transforms, not the parent's children, so one that
        // has left is still found. It gives null for an unknown name and the steps use the result
        // unchecked, so a row may name only c0 to c5 or an earlier joiner.
        const auto named = [&](const std::string& name) {
            for (Transform* t : made) {
                if (t->gameObject()->name == name) return t;
            }
            // The cast is needed because both returns of the lambda must deduce the same type, and
            // a bare nullptr would not be a Transform*.
            return static_cast<Transform*>(nullptr);
        };
        for (const ChildStep& step : c.steps) {
            switch (step.kind) {
            case K::Leave: named(step.name)->SetParent(nullptr); break;
            case K::Join:
                made.push_back(GameObject::Create(step.name)->transform());
                made.back()->SetParent(parent, false);
                break;
            case K::Sibling: named(step.name)->SetSiblingIndex(step.index); break;
            case K::LastSibling: named(step.name)->SetAsLastSibling(); break;
            case K::DetachAll: parent->DetachChildren(); break;
            }
        }
        std::vector<std::string> seen;
        for (const Transform* child : parent->Children()) seen.push_back(child->gameObject()->name);
        EXPECT_EQ(seen, c.expected);
        // Stops the test on a wrong count, so the loop below does not ask for children that are
        // not there.
        ASSERT_EQ(parent->childCount(), c.expected.size());
        // The same order is read in three more ways: by index, from the child's own sibling index,
        // and by name.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            Transform* child = named(c.expected[i]);
            EXPECT_EQ(parent->GetChild(i), child);
            EXPECT_EQ(child->GetSiblingIndex(), static_cast<int>(i));
            EXPECT_EQ(parent->Find(c.expected[i]), child);
        }
        // Moving the parent carries its children, and only them.
        parent->SetPosition({0.0f, 5.0f, 0.0f});
        // Children sit at a local height of 0, so they land at 5 with the parent. Those that left
        // did so while the parent was still at the origin, and must stay at 0.
        for (Transform* t : made) {
            const bool child = t->parent() == parent;
            EXPECT_EQ(std::find(c.expected.begin(), c.expected.end(), t->gameObject()->name) != c.expected.end(), child);
            EXPECT_FLOAT_EQ(t->position().y, child ? 5.0f : 0.0f) << t->gameObject()->name;
        }
    }
}
