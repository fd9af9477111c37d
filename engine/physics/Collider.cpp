/*
 * Holds the state shared by the collider types and ties it to the physics world. OnEnable
 * registers the collider and OnDisable or destruction takes it out; in between, a nonzero m_Id
 * marks it as registered, and a changed setting asks the world for a rebuild. Changes made while
 * unregistered are only stored.
 */
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

Collider::Collider() = default;

// Registration state, shape and body stay at their defaults, so the copy starts unregistered with
// its own revision count.
Collider::Collider(const Collider& other)
    : Component(other), m_Enabled(other.m_Enabled), m_IsTrigger(other.m_IsTrigger)
{
}

Collider::~Collider()
{
    if (m_Id != 0) {
        if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterCollider(this, false);
    }
}

void Collider::SetEnabled(bool value)
{
    if (m_Enabled == value) return;
    m_Enabled = value;
    // The flag is kept even without an object or on a template; only the lifecycle call is
    // skipped.
    if (gameObject() == nullptr || gameObject()->IsTemplate()) return;
    if (value) detail::Lifecycle::Activate(this);
    else detail::Lifecycle::Deactivate(this);
}

void Collider::SetIsTrigger(bool value)
{
    if (m_IsTrigger == value) return;
    m_IsTrigger = value;
    if (m_Id != 0) detail::PhysicsWorld::Get().RebuildCollider(this);
}

void Collider::SetPairRuleData(const void* data)
{
    if (m_PairRuleData == data) return;
    m_PairRuleData = data;
    // Pairs the rule refused are not offered again while bounds stay put: placed anew, the
    // collider's overlaps are all asked with the new value.
    if (m_Id != 0) detail::PhysicsWorld::Get().RebuildCollider(this);
}

void Collider::OnEnable() { detail::PhysicsWorld::Get().RegisterCollider(this); }

void Collider::OnDisable()
{
    if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterCollider(this, true);
}

Rigidbody* Collider::attachedRigidbody() const { return m_Body; }

void Collider::ShapeChanged()
{
    // Counted even while unregistered, so a reader of ShapeRevision still sees the change.
    ++m_ShapeRevision;
    if (m_Id != 0) detail::PhysicsWorld::Get().RebuildCollider(this);
}

void Collider::ReportDegenerate(const char* what) const
{
    // While the flag is set, a different complaint is silenced too.
    if (m_DegenerateReported) return;
    m_DegenerateReported = true;
    const std::string where = gameObject() ? gameObject()->name : std::string("?");
    Log::Error("Collider on '" + where + "' is left out of the physics world: " + what);
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const
{
    const Transform* t = transform();
    position = t->TransformPoint(ShapeCenter());
    rotation = t->rotation();
}

Bounds Collider::WorldBounds() const
{
    const Bounds local = LocalBounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Starts at the transformed centre, since a default box could pull in an unrelated point.
    Bounds result(m.MultiplyPoint3x4(local.center), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes max x, min y, max z.
        const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                             i & 4 ? local.max().z : local.min().z);
        result.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return result;
}

Bounds Collider::bounds() const
{
    if (transform() == nullptr) return {};
    return WorldBounds();
}

} // namespace Engine
