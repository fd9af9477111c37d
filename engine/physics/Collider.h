#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
}

// Base of every collider. A collider under a Rigidbody (on its object or below it) moves with that
// body; any other collider is static and follows its transform at each physics step. Triggers
// report overlaps instead of pushing.
class Collider : public Component {
public:
    Collider();
    // Copies the settings; the copy joins the world when its object becomes active.
    Collider(const Collider& other);
    ~Collider() override;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return m_Enabled; }

    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool value);

    // One value the game's pair rule (SetPhysicsPairFilter) may keep on a collider, such as the
    // component a sensor belongs to, so the rule reads one field instead of searching the object
    // at every check. The engine never reads it; a new value has the collider's pairs chosen again.
    const void* pairRuleData() const { return m_PairRuleData; }
    void SetPairRuleData(const void* data);

    // World axis-aligned bounds from the current transform.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals.
    // The shape in world space as triangles (for navigation baking); empty when degenerate.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
    // Grows whenever the shape's own settings change.
    std::uint64_t ShapeRevision() const { return m_ShapeRevision; }
    // Concave shapes (triangle meshes, heightfields) never join a body's compound shape.
    virtual bool IsConcave() const { return false; }
    bool IsRegistered() const { return m_Id != 0; }

protected:
    // The shape for this world scale, or null (after logging) when the result would be degenerate.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const = 0;
    // Where the shape's origin sits in the object's local (unscaled) space.
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // Bounds in the object's local space (before scale); the default world bounds box them.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    // The shape's world pose; by default the transform's pose moved to ShapeCenter.
    virtual void ShapePose(Vector3& position, Quaternion& rotation) const;
    // Settings changed: rebuild the shape at the next chance.
    void ShapeChanged();
    // Logs once per object for a run of the same complaint.
    void ReportDegenerate(const char* what) const;

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;

    bool m_Enabled = true;
    bool m_IsTrigger = false;
    std::uint64_t m_ShapeRevision = 1;
    const void* m_PairRuleData = nullptr;  // not copied: a copy's owner sets its own

    // World state, owned while registered.
    std::uint32_t m_Id = 0;
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_Object;  // standalone static or trigger object
    Rigidbody* m_Body = nullptr;                  // the body it is attached to
    int m_ChildIndex = -1;                         // index in the body's compound
    Vector3 m_BuiltScale = Vector3::one();
    std::uint64_t m_BuiltRevision = 0;
    std::uint64_t m_SyncedVersion = 0;
    mutable bool m_DegenerateReported = false;
};

} // namespace Engine
