#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace Engine {

class Collider;
namespace detail {
class PhysicsWorld;
struct VehicleState;
}

// A simulated body; every collider on its object and below it (up to another body) is part of it.
// Forces and impulses are gathered and applied at the next physics step, so setting the velocity
// between them does not lose them. A kinematic body is moved by its transform (or MovePosition)
// and pushes dynamic bodies without being pushed.
class Rigidbody : public Component {
    QV_COMPONENT(Rigidbody)
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Must be positive and finite.
    float mass() const { return m_Mass; }
    void SetMass(float value);
    // Linear and angular drag: the velocity shrinks by drag * step each step. Not negative.
    float drag() const { return m_Drag; }
    void SetDrag(float value);
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints value);
    bool freezeRotation() const { return HasConstraint(m_Constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool value);
    // In the object's local space; the transform's origin until set.
    Vector3 centerOfMass() const { return m_CenterOfMass; }
    void SetCenterOfMass(const Vector3& value);
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // The body's pose as the simulation has it.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& value);
    void SetRotation(const Quaternion& value);
    // Moves there during the next step: a kinematic body sweeps (and pushes), a dynamic one is placed.
    void MovePosition(const Vector3& value);
    void MoveRotation(const Quaternion& value);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend class Collider;
    friend class WheelCollider;

    void Accumulate(const Vector3& force, ForceMode mode);
    void AccumulateTorque(const Vector3& torque, ForceMode mode);

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
    Vector3 m_CenterOfMass;
    Vector3 m_Velocity;         // kept while not in the world
    Vector3 m_AngularVelocity;

    // World state, owned while registered.
    bool m_Registered = false;
    std::unique_ptr<btRigidBody> m_Body;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::unique_ptr<btCollisionShape> m_Empty;
    std::vector<Collider*> m_Children;  // parallel to the compound's children
    // Gathered for the next step (world axes): instant velocity changes, changes per second,
    // torque impulses and torques.
    Vector3 m_PendingLinear;
    Vector3 m_PendingLinearRate;
    Vector3 m_PendingAngular;
    Vector3 m_PendingAngularRate;
    Vector3 m_PendingTorqueImpulse;
    Vector3 m_PendingTorque;
    bool m_MovedKinematic = false;
    std::optional<Vector3> m_MovePosition;
    std::optional<Quaternion> m_MoveRotation;
    std::uint64_t m_SyncedVersion = 0;
    Vector3 m_PreStepVelocity;
    std::unique_ptr<detail::VehicleState> m_Vehicle;
};

} // namespace Engine
