/*
 * Keeps a body's settings and velocities in its own fields and mirrors them to a Bullet body while
 * the component is registered with the physics world. Setters reject unusable values, store the
 * rest, then pass them on to the world or to m_Body if there is a registration. Pose and velocity
 * getters read m_Body while registered and fall back to the transform or the stored fields
 * otherwise, so m_Registered guards each use of m_Body. Forces and move targets are only gathered
 * here as pending values; nothing in these methods moves the body by them.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Vehicle.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace Engine {

using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

namespace {

std::string Where(const Component* c) { return c->gameObject() ? c->gameObject()->name : std::string("?"); }

// Returns true when the caller must drop the value; the log line has then been written, with what
// as its subject.
bool Refuse(const Component* c, const char* what, const Vector3& v)
{
    if (IsFinite(v)) return false;
    Log::Error(std::string("Rigidbody on '") + Where(c) + "': " + what + " is not finite; ignored");
    return true;
}

} // namespace

Rigidbody::Rigidbody() = default;

// Velocities go through the getters, so copying a registered body takes its live Bullet motion
// rather than the stored fields. Registration, pending forces and move targets are not carried
// over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), m_Mass(other.m_Mass), m_Drag(other.m_Drag), m_AngularDrag(other.m_AngularDrag),
      m_UseGravity(other.m_UseGravity), m_IsKinematic(other.m_IsKinematic), m_Constraints(other.m_Constraints),
      m_CenterOfMass(other.m_CenterOfMass), m_Velocity(other.velocity()), m_AngularVelocity(other.angularVelocity())
{
}

Rigidbody::~Rigidbody()
{
    // Existing() may give null, so a body that outlives the world just skips the unregistering.
    if (m_Registered) {
        if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterBody(this);
    }
}

void Rigidbody::OnEnable() { detail::PhysicsWorld::Get().RegisterBody(this); }

void Rigidbody::OnDisable()
{
    if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterBody(this);
}

void Rigidbody::SetMass(float value)
{
    // Accumulate divides by the mass, and Bullet treats zero mass as static. NaN needs the
    // isfinite test, since NaN <= 0 is false.
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::Error(fmt::format("Rigidbody on '{}': mass {} refused; it must be positive", Where(this), value));
        return;
    }
    m_Mass = value;
    if (m_Registered) detail::PhysicsWorld::Get().RefreshMass(this);
}

void Rigidbody::SetDrag(float value)
{
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(fmt::format("Rigidbody on '{}': drag {} refused; it must not be negative", Where(this), value));
        return;
    }
    m_Drag = value;
}

void Rigidbody::SetAngularDrag(float value)
{
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(fmt::format("Rigidbody on '{}': angular drag {} refused; it must not be negative", Where(this), value));
        return;
    }
    m_AngularDrag = value;
}

void Rigidbody::SetUseGravity(bool value)
{
    if (m_UseGravity == value) return;
    m_UseGravity = value;
    if (m_Registered) detail::PhysicsWorld::Get().RefreshBody(this);
}

void Rigidbody::SetIsKinematic(bool value)
{
    if (m_IsKinematic == value) return;
    m_IsKinematic = value;
    if (!m_Registered) return;
    auto& world = detail::PhysicsWorld::Get();
    // The body's pose may be ahead of the transform's; start the new mode from the transform.
    m_SyncedVersion = 0;
    world.RefreshBody(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value)
{
    m_Constraints = value;
    if (!m_Registered) return;
    detail::PhysicsWorld::Get().RefreshBody(this);
    using RC = RigidbodyConstraints;
    // Zeroing the frozen axes here also clears them from m_Velocity, which SetVelocity stores
    // before Bullet's linear factor is applied. With FreezePositionY, (3, 2, 0) becomes (3, 0, 0).
    Vector3 v = velocity();
    if (HasConstraint(value, RC::FreezePositionX)) v.x = 0.0f;
    if (HasConstraint(value, RC::FreezePositionY)) v.y = 0.0f;
    if (HasConstraint(value, RC::FreezePositionZ)) v.z = 0.0f;
    SetVelocity(v);
    Vector3 w = angularVelocity();
    if (HasConstraint(value, RC::FreezeRotationX)) w.x = 0.0f;
    if (HasConstraint(value, RC::FreezeRotationY)) w.y = 0.0f;
    if (HasConstraint(value, RC::FreezeRotationZ)) w.z = 0.0f;
    SetAngularVelocity(w);
}

void Rigidbody::SetFreezeRotation(bool value)
{
    // Clears the rotation bits but keeps the position ones, so unfreezing also drops a freeze set
    // on a single rotation axis.
    const auto rest = static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(m_Constraints)
                                                        & ~static_cast<std::uint32_t>(RigidbodyConstraints::FreezeRotation));
    SetConstraints(value ? rest | RigidbodyConstraints::FreezeRotation : rest);
}

void Rigidbody::SetCenterOfMass(const Vector3& value)
{
    if (Refuse(this, "the centre of mass", value)) return;
    m_CenterOfMass = value;
    if (!m_Registered) return;
    // Re-place the body and its children around the new centre.
    auto& world = detail::PhysicsWorld::Get();
    world.UnregisterBody(this);
    world.RegisterBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    // Bullet places a body's origin at its centre of mass, so no offset is needed.
    if (m_Registered) return FromBt(m_Body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(m_CenterOfMass);
}

Vector3 Rigidbody::velocity() const
{
    if (m_Registered) return FromBt(m_Body->getLinearVelocity());
    return m_Velocity;
}

void Rigidbody::SetVelocity(const Vector3& value)
{
    if (Refuse(this, "the velocity", value)) return;
    m_Velocity = value;
    if (!m_Registered || m_IsKinematic) return;
    // The factor multiplies per axis, so a frozen axis gets zero whatever the caller asks for.
    m_Body->setLinearVelocity(ToBt(value) * m_Body->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body. Zero is left out so that stopping a
    // resting body does not wake it.
    if (value.sqrMagnitude() > 0.0f) m_Body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    if (m_Registered) return FromBt(m_Body->getAngularVelocity());
    return m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value)
{
    if (Refuse(this, "the angular velocity", value)) return;
    m_AngularVelocity = value;
    if (!m_Registered || m_IsKinematic) return;
    m_Body->setAngularVelocity(ToBt(value) * m_Body->getAngularFactor());
    if (value.sqrMagnitude() > 0.0f) m_Body->activate(true);
}

Vector3 Rigidbody::position() const
{
    if (!m_Registered) return transform()->position();
    const btTransform& w = m_Body->getWorldTransform();
    const Quaternion rot = FromBt(w.getRotation());
    // Steps back from the centre of mass to the object's pivot. With centre (0, 1, 0), scale 2, no
    // rotation and a Bullet origin of (5, 3, 0), the result is (5, 1, 0).
    return FromBt(w.getOrigin()) - rot * Vector3::Scale(m_CenterOfMass, transform()->lossyScale());
}

Quaternion Rigidbody::rotation() const
{
    if (!m_Registered) return transform()->rotation();
    return FromBt(m_Body->getWorldTransform().getRotation()).normalized();
}

void Rigidbody::SetPosition(const Vector3& value)
{
    if (Refuse(this, "the position", value)) return;
    // Writes the transform, not m_Body, which is what position() reads while registered.
    transform()->SetPosition(value);
}

void Rigidbody::SetRotation(const Quaternion& value)
{
    if (!IsFinite(value)) {
        Log::Error("Rigidbody on '" + Where(this) + "': the rotation is not finite; ignored");
        return;
    }
    transform()->SetRotation(value);
}

void Rigidbody::MovePosition(const Vector3& value)
{
    if (Refuse(this, "the MovePosition target", value)) return;
    // Holds one target: a later call replaces a waiting one instead of adding to it.
    m_MovePosition = value;
}

void Rigidbody::MoveRotation(const Quaternion& value)
{
    if (!IsFinite(value)) {
        Log::Error("Rigidbody on '" + Where(this) + "': the MoveRotation target is not finite; ignored");
        return;
    }
    m_MoveRotation = value.normalized();
}

// Sorts input into a rate, which still needs a time step, and a direct velocity change. At mass 2,
// a force of 10 adds 5 to the rate as Force and 5 to the velocity change as Impulse; the other two
// modes add 10. The mass at the time of the call counts, so a later SetMass does not rescale what
// is pending.
void Rigidbody::Accumulate(const Vector3& force, ForceMode mode)
{
    switch (mode) {
    case ForceMode::Force: m_PendingLinearRate += force / m_Mass; break;
    case ForceMode::Acceleration: m_PendingLinearRate += force; break;
    case ForceMode::Impulse: m_PendingLinear += force / m_Mass; break;
    case ForceMode::VelocityChange: m_PendingLinear += force; break;
    }
}

// Unlike forces, Force and Impulse torques are kept undivided in their own sums, because their
// effect depends on the inertia about each axis, not on one number.
void Rigidbody::AccumulateTorque(const Vector3& torque, ForceMode mode)
{
    switch (mode) {
    case ForceMode::Force: m_PendingTorque += torque; break;
    case ForceMode::Acceleration: m_PendingAngularRate += torque; break;
    case ForceMode::Impulse: m_PendingTorqueImpulse += torque; break;
    case ForceMode::VelocityChange: m_PendingAngular += torque; break;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (Refuse(this, "the force", force)) return;
    Accumulate(force, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode)
{
    if (Refuse(this, "the force", force)) return;
    // Turned to world space with the rotation at the time of the call; turning afterwards does not
    // redirect it.
    Accumulate(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (Refuse(this, "the torque", torque)) return;
    AccumulateTorque(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode)
{
    if (Refuse(this, "the torque", torque)) return;
    AccumulateTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    // Both inputs are checked before anything is added, so a bad position cannot leave the force
    // applied without its torque.
    if (Refuse(this, "the force", force) || Refuse(this, "the force position", position)) return;
    Accumulate(force, mode);
    // Lever arm cross force: (0, 0, 10) applied 2 along x from the centre gives (0, -20, 0).
    AccumulateTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    // Without a Bullet body the spin is ignored and every point gets the linear velocity.
    if (!m_Registered) return m_Velocity;
    // Bullet expects the offset from the centre of mass in world axes, despite the method's name,
    // and adds the spin's share to the linear velocity.
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getWorldTransform().getOrigin()));
}

bool Rigidbody::IsSleeping() const { return m_Registered && !m_IsKinematic && !m_Body->isActive(); }

void Rigidbody::WakeUp()
{
    // Passing true activates kinematic bodies too; the call also restarts Bullet's countdown to
    // sleep.
    if (m_Registered) m_Body->activate(true);
}

void Rigidbody::Sleep()
{
    if (!m_Registered || m_IsKinematic || m_Vehicle) return;
    // Cleared first so the body does not resume its old motion when woken.
    m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // The forced call takes effect even in states such as DISABLE_DEACTIVATION, where
    // setActivationState alone does nothing.
    m_Body->forceActivationState(ISLAND_SLEEPING);
    m_Body->setActivationState(ISLAND_SLEEPING);
}

} // namespace Engine
