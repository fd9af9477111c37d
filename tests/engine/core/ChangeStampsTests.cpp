/*
 * Checks the pair of change counters, pose and shape, that an object exposes through its stamp
 * slot. The tests copy an entry, make one change, read the slot again and compare. A reader that
 * caches a result next to the stamps relies on three things shown here: a relevant change moves
 * the right stamp, an irrelevant one moves neither, and a slot taken over by a new object never
 * repeats stamps read before.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/ChangeStamps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <functional>

using namespace Engine;

namespace {

class ChangeStampsTest : public TestSupport::EngineFixture {};

// Has no behaviour of its own, so adding it changes the object's set of components and nothing
// else.
class Marker : public MonoBehaviour {
    QV_COMPONENT(Marker)
};

// Everything that can change where an object is or what it draws moves one of its stamps, and
// nothing else does: a cache that trusts still stamps would otherwise keep a stale box.
TEST_F(ChangeStampsTest, PoseAndShapeStamps_MoveWithWhatTheyStandFor)
{
    // Each row names a change and says which stamps must move. The callback gets the object under
    // test, its parent, and an unrelated object. Setting a renderer to the state it already has
    // must move nothing, whereas asking the filter for mesh() does count, because that call gives
    // it its own copy. Replacing the transform moves both stamps.
    const struct {
        const char* change;
        std::function<void(GameObject& object, GameObject& holder, GameObject& other)> apply;
        bool pose, shape;
    } cases[] = {
        {"pose read", [](GameObject& o, GameObject&, GameObject&) { (void)o.transform()->localToWorldMatrix(); (void)o.transform()->position(); }, false, false},
        {"moved", [](GameObject& o, GameObject&, GameObject&) { o.transform()->SetPosition({1, 2, 3}); }, true, false},
        {"turned", [](GameObject& o, GameObject&, GameObject&) { o.transform()->SetEulerAngles({0, 30, 0}); }, true, false},
        {"scaled", [](GameObject& o, GameObject&, GameObject&) { o.transform()->SetLocalScale({2, 2, 2}); }, true, false},
        {"holder moved", [](GameObject&, GameObject& h, GameObject&) { h.transform()->SetPosition({0, 5, 0}); }, true, false},
        {"holder scaled", [](GameObject&, GameObject& h, GameObject&) { h.transform()->SetLocalScale({1, 3, 1}); }, true, false},
        {"moved to another holder", [](GameObject& o, GameObject&, GameObject& x) { o.transform()->SetParent(x.transform(), false); }, true, false},
        {"another object moved", [](GameObject&, GameObject&, GameObject& x) { x.transform()->SetPosition({9, 9, 9}); }, false, false},
        {"component added", [](GameObject& o, GameObject&, GameObject&) { o.AddComponent<Marker>(); }, false, true},
        {"transform replaced", [](GameObject& o, GameObject&, GameObject&) { o.AddComponent<RectTransform>(); }, true, true},
        {"renderer switched off", [](GameObject& o, GameObject&, GameObject&) { o.GetComponent<Renderer>()->SetEnabled(false); }, false, true},
        {"renderer left on", [](GameObject& o, GameObject&, GameObject&) { o.GetComponent<Renderer>()->SetEnabled(true); }, false, false},
        {"mesh swapped", [](GameObject& o, GameObject&, GameObject&) { o.GetComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Sphere)); }, false, true},
        {"own copy of the mesh", [](GameObject& o, GameObject&, GameObject&) { o.GetComponent<MeshFilter>()->mesh(); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Fresh objects for every row, so that one change cannot affect the next.
        GameObject* holder = GameObject::Create("Holder");
        GameObject* other = GameObject::Create("Other");
        GameObject* object = Primitives::CreatePrimitive(PrimitiveType::Cube, "Box");
        // Parenting moves the pose stamp too, so it has to be done before the first reading.
        object->transform()->SetParent(holder->transform(), false);
        // Held by value: the entry must keep the old numbers while the slot moves on.
        const ChangeStamps::Entry before = ChangeStamps::Of(object->StampSlot());
        c.apply(*object, *holder, *other);
        const ChangeStamps::Entry after = ChangeStamps::Of(object->StampSlot());
        // Compared in both directions, so a stamp that moves without cause fails just like one
        // that stays still.
        EXPECT_EQ(after.pose != before.pose, c.pose);
        EXPECT_EQ(after.shape != before.shape, c.shape);
        // Stamps may only grow. If one could fall, it might return to a value that a reader still
        // remembers.
        EXPECT_GE(after.pose, before.pose);
        EXPECT_GE(after.shape, before.shape);
        EXPECT_EQ(object->GetComponent<Renderer>()->StampSlot(), object->StampSlot()) << "components share the slot";
    }
}

TEST_F(ChangeStampsTest, ComponentDestroyed_MovesTheShapeStamp)
{
    GameObject* object = Primitives::CreatePrimitive(PrimitiveType::Cube, "Box");
    const ChangeStamps::Entry before = ChangeStamps::Of(object->StampSlot());
    Destroy(object->GetComponent<MeshFilter>());
    // Destroy takes effect at the end of a frame, so the stamp is read after one has run.
    Frames(1);
    EXPECT_GT(ChangeStamps::Of(object->StampSlot()).shape, before.shape);
    EXPECT_EQ(ChangeStamps::Of(object->StampSlot()).pose, before.pose);
}

// A freed slot is handed to the next object; what was read under the old owner must never
// match the new one, or a cache would take the newcomer for the object it remembered.
TEST_F(ChangeStampsTest, FreedSlot_NeverMatchesWhatWasReadUnderItsLastOwner)
{
    GameObject* first = Primitives::CreatePrimitive(PrimitiveType::Cube, "First");
    // The slot number is copied out because the object is gone after the next frame.
    const std::uint32_t slot = first->StampSlot();
    const ChangeStamps::Entry read = ChangeStamps::Of(slot);
    Destroy(first);
    Frames(1);
    GameObject* next = Primitives::CreatePrimitive(PrimitiveType::Cube, "Next");
    ASSERT_EQ(next->StampSlot(), slot) << "the freed slot is taken again";
    const ChangeStamps::Entry now = ChangeStamps::Of(slot);
    // Covers a reader that keeps only the sum. Differing pairs can share one, as 3 + 4 and 4 + 3
    // do, but when both stamps have grown the sum has grown as well.
    EXPECT_NE(now.pose + now.shape, read.pose + read.shape);
    EXPECT_GT(now.pose, read.pose);
    EXPECT_GT(now.shape, read.shape);
    // Live objects never share a slot.
    GameObject* third = GameObject::Create("Third");
    EXPECT_NE(third->StampSlot(), next->StampSlot());
    // Slot 0 is not given to a live object.
    EXPECT_NE(third->StampSlot(), 0u);
}

} // namespace
