/*
 * Joins the wheels below a Rigidbody into one Bullet ray-cast vehicle and drives it step by step.
 * Enabling or disabling a wheel goes through the PhysicsWorld, which rebuilds the body's whole
 * VehicleState; a wheel without a body waits in m_LooseWheels. UpdateVehicle copies the wheels'
 * settings and torques into Bullet's btWheelInfo and runs the vehicle, whose rays go through
 * LayeredRaycaster. The query methods read the results through m_Car and m_WheelIndex, which hold
 * only until the next rebuild.
 */
#include "engine/physics/WheelCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Vehicle.h"
#include "engine/platform/Log.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

namespace detail {

namespace {

// Where a segment enters a box shape, exactly (slab test in the box's own frame); false when it
// misses or starts inside. Bullet's ray against a convex shape is iterative with a tolerance that
// grows with the shape: on a wide ground box a wheel's contact jittered by centimetres a step and a
// parked car trembled instead of coming to rest.
bool ExactBoxHit(const btCollisionObject* object, int child, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal)
{
    const btCollisionShape* shape = object->getCollisionShape();
    btTransform pose = object->getWorldTransform();
    if (shape != nullptr && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A hit without child information arrives as -1; returning false makes the caller keep
        // Bullet's own hit.
        if (child < 0 || child >= compound->getNumChildShapes()) return false;
        pose = pose * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    if (shape == nullptr || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    // Bullet stores a box shrunk by its collision margin; with the margin added back these are the
    // real faces.
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    // Both are fractions of the segment. As enter starts at 0, only a face crossed after the start
    // sets axis; leave starts at 1, so a box beyond the end counts as a miss.
    btScalar enter = 0.0f, leave = 1.0f, side = 0.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d would blow up, and the segment is either
        // between them all the way or misses.
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // Example: half 1, start 3, d -4 gives t0 = 1 and t1 = 0.5; swapped, the segment enters at
        // 0.5 through the upper face, so side is +1.
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1.0f; // moving up the axis, it enters through the lower face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) enter = t0, axis = i, side = s;
        leave = std::min(leave, t1);
        // It has left one pair of faces before entering another, so it passes the box by.
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    btVector3 n(0.0f, 0.0f, 0.0f);
    n[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

// Bullet's own wheel ray ignores layers and static colliders; this one follows the layer matrix
// for the car's layer and skips the car itself and triggers.
class LayeredRaycaster final : public btVehicleRaycaster {
public:
    LayeredRaycaster(PhysicsWorld& world, Rigidbody* car) : m_World(world), m_Car(car) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const PhysicsWorld& w, const Rigidbody* car)
                : ClosestRayResultCallback(a, b), world(w), self(car)
            {
            }
            // Replaces Bullet's group and mask test, so layers are decided later in
            // addSingleResult, once the collider is known.
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o->getUserIndex() != QueryObject && o->getUserPointer() != self;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
            {
                // For a compound, Bullet reports the child's index as m_triangleIndex.
                const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                const Collider* c = PhysicsWorld::Resolve(r.m_collisionObject, child);
                // Returning the unchanged closest fraction discards this hit, and the ray goes on
                // to whatever lies behind.
                if (c == nullptr || c->isTrigger() || c->attachedRigidbody() == self) return m_closestHitFraction;
                if (!world.LayersCollide(c->gameObject()->layer, self->gameObject()->layer)) return m_closestHitFraction;
                btScalar fraction = 1.0f;
                btVector3 normal;
                if (ExactBoxHit(r.m_collisionObject, child, m_rayFromWorld, m_rayToWorld, fraction, normal)) {
                    // Bullet offered this hit by its approximate distance; the exact one may lie
                    // behind a hit already kept, which the base class would overwrite without
                    // checking.
                    if (fraction >= m_closestHitFraction) return m_closestHitFraction;
                    btCollisionWorld::LocalRayResult exact = r;
                    exact.m_hitFraction = fraction;
                    exact.m_hitNormalLocal = normal;
                    // The exact normal is already in world axes, hence true whatever the caller
                    // passed.
                    return ClosestRayResultCallback::addSingleResult(exact, true);
                }
                return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
            }
            const PhysicsWorld& world;
            const Rigidbody* self;
        };
        Callback cb(from, to, m_World, m_Car);
        m_World.dynamics().rayTest(from, to, cb);
        // Null tells the vehicle that the wheel is in the air.
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    // Neither is owned; the raycaster sits in the car's own VehicleState, so the car outlives it.
    PhysicsWorld& m_World;
    Rigidbody* m_Car;
};

// Too small a value gives the fallback, not the minimum: a radius of 0 becomes 0.5, and
// UpdateVehicle then leaves that in place because it skips invalid wheels.
float Sane(float value, float fallback, float minimum)
{
    return std::isfinite(value) && value >= minimum ? value : fallback;
}

} // namespace

// Needs w->m_Body to be settled beforehand. A parked wheel leaves m_LooseWheels when
// RebuildVehicle picks it up.
void PhysicsWorld::RegisterWheel(WheelCollider* w)
{
    if (w->m_Body != nullptr) {
        RebuildVehicle(w->m_Body);
    } else {
        Log::Warning("WheelCollider on '" + w->gameObject()->name + "' has no Rigidbody above it; it waits for one");
        m_LooseWheels.push_back(w);
    }
}

void PhysicsWorld::UnregisterWheel(WheelCollider* w)
{
    std::erase(m_LooseWheels, w);
    Rigidbody* car = w->m_Car;
    w->m_Car = nullptr;
    w->m_WheelIndex = -1;
    // RebuildVehicle uses the Bullet body, which exists only while the car is registered.
    if (car != nullptr && car->m_Registered) RebuildVehicle(car);
}

// Builds the vehicle from scratch, so wheel indices start again at 0. The old wheels are detached
// first; one that drops out would otherwise keep an index into a destroyed vehicle.
void PhysicsWorld::RebuildVehicle(Rigidbody* b)
{
    if (b->m_Vehicle) {
        for (WheelCollider* w : b->m_Vehicle->wheels) {
            w->m_Car = nullptr;
            w->m_WheelIndex = -1;
        }
    }
    b->m_Vehicle.reset();
    std::vector<WheelCollider*> wheels;
    for (WheelCollider* w : b->gameObject()->GetComponentsInChildren<WheelCollider>(true)) {
        if (!w->IsRegistered()) continue;
        // A wheel further down may belong to a nearer body of its own.
        if (FindBody(w) != b) continue;
        w->m_Body = b;
        std::erase(m_LooseWheels, w);
        wheels.push_back(w);
    }
    btRigidBody* rb = b->m_Body.get();
    if (wheels.empty()) {
        // Forced, because setActivationState would not replace a state that forbids sleeping.
        if (!b->m_IsKinematic) rb->forceActivationState(ACTIVE_TAG);
        return;
    }
    auto state = std::make_unique<VehicleState>();
    // The vehicle keeps a plain pointer to the raycaster, so VehicleState owns both and destroys
    // the vehicle first.
    state->raycaster = std::make_unique<LayeredRaycaster>(*this, b);
    state->vehicle = std::make_unique<btRaycastVehicle>(state->tuning, rb, state->raycaster.get());
    // Axis indices for right, up and forward: x, y, z.
    state->vehicle->setCoordinateSystem(0, 1, 2);
    const btTransform chassis = rb->getWorldTransform();
    for (WheelCollider* w : wheels) {
        const btVector3 connection = chassis.invXform(ToBt(w->transform()->TransformPoint(w->center)));
        const float rest = Sane(w->suspensionDistance, 0.3f, 0.001f);
        const float radius = Sane(w->radius, 0.5f, 0.01f);
        // Axle along -x so that positive engine force drives along +z (the car's forward).
        state->vehicle->addWheel(connection, btVector3(0.0f, -1.0f, 0.0f), btVector3(-1.0f, 0.0f, 0.0f), rest, radius,
                                 state->tuning, false);
        w->m_Car = b;
        // Taken before push_back, so it equals the index addWheel has just given this wheel;
        // UpdateVehicle relies on both lists having the same order.
        w->m_WheelIndex = static_cast<int>(state->wheels.size());
        state->wheels.push_back(w);
    }
    // A car at rest may sleep like any body; UpdateVehicle wakes it for a driver's input.
    if (!b->m_IsKinematic) rb->forceActivationState(ACTIVE_TAG);
    b->m_Vehicle = std::move(state);
}

namespace {

// The engine force and brake Bullet gets for a wheel's torques: the stronger of the two wins,
// because Bullet skips the brake while a drive force acts.
void WheelForces(const WheelCollider& w, float radius, float dt, float& engineForce, float& brake)
{
    // With radius 0.5 and a step of 0.02, a motor torque of 300 gives a force of 600. A brake
    // torque of 400 beats it and gives 400 / 0.5 * 0.02 = 16, since Bullet takes the brake as an
    // impulse per step. On a tie the motor wins.
    if (w.brakeTorque() > std::abs(w.motorTorque())) {
        engineForce = 0.0f;
        brake = w.brakeTorque() / radius * dt;
    } else {
        engineForce = w.motorTorque() / radius;
        brake = 0.0f;
    }
}

// A drive force counts even if unchanged, so a car under throttle cannot stay asleep. Brake and
// steering may be compared exactly, as UpdateVehicle stored them from the same formulas; a
// different dt changes the brake value and wakes a braked car.
bool VehicleInputChanged(VehicleState& v, float dt)
{
    for (std::size_t i = 0; i < v.wheels.size(); ++i) {
        const WheelCollider& w = *v.wheels[i];
        const btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
        float engineForce = 0.0f;
        float brake = 0.0f;
        WheelForces(w, info.m_wheelsRadius, dt, engineForce, brake);
        if (engineForce != 0.0f || brake != info.m_brake || w.steerAngle() * Mathf::Deg2Rad != info.m_steering) return true;
    }
    return false;
}

} // namespace

void PhysicsWorld::UpdateVehicle(Rigidbody* b, float dt)
{
    VehicleState& v = *b->m_Vehicle;
    // rpm divides by this, so dt must not be zero.
    v.lastStep = dt;
    btRigidBody* rb = b->m_Body.get();
    if (!rb->isActive()) {
        // A sleeping car keeps its last wheel contacts: nothing moves until a driver's input
        // changes (a knock from another body wakes it through the world).
        if (!VehicleInputChanged(v, dt)) return;
        rb->activate(true);
    }
    const btTransform chassis = b->m_Body->getWorldTransform();
    const float carMass = b->m_Mass;
    for (std::size_t i = 0; i < v.wheels.size(); ++i) {
        WheelCollider* w = v.wheels[i];
        btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
        const bool bad = !std::isfinite(w->radius) || w->radius <= 0.0f || !std::isfinite(w->suspensionDistance)
            || w->suspensionDistance < 0.0f || !IsFinite(w->center) || !std::isfinite(w->suspensionSpring.spring)
            || !std::isfinite(w->suspensionSpring.damper);
        // The wheel is skipped whole, so its steering and torques also stay as last set.
        if (bad) {
            w->ReportDegenerate("its radius, suspension or centre is not valid; the last good values stay");
            continue;
        }
        const float rest = std::max(w->suspensionDistance, 0.001f);
        // Worked out anew each step, so moving the wheel's transform or center needs no rebuild.
        // The transform and the body must show the same pose here, or the mount point shifts on
        // the chassis.
        info.m_chassisConnectionPointCS = chassis.invXform(ToBt(w->transform()->TransformPoint(w->center)));
        info.m_suspensionRestLength1 = rest;
        // Bullet wants centimetres: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = rest * 100.0f;
        info.m_wheelsRadius = std::max(w->radius, 0.01f);
        // Bullet's suspension works per unit of the chassis mass.
        info.m_suspensionStiffness = std::max(0.0f, w->suspensionSpring.spring) / carMass;
        info.m_wheelsDampingCompression = std::max(0.0f, w->suspensionSpring.damper) / carMass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        // Far above Bullet's default cap, which would cut off the springs of a heavy car.
        info.m_maxSuspensionForce = 1e7f;
        // Bullet has one friction value per wheel, so the sideways curve sets the grip in both
        // directions.
        info.m_frictionSlip = std::max(0.0f, w->sidewaysFriction.extremumValue * w->sidewaysFriction.stiffness);
        // Scales down the lever arm of side forces, so that cornering tips the car less.
        info.m_rollInfluence = 0.1f;
        info.m_steering = w->m_SteerAngle * Mathf::Deg2Rad;
        WheelForces(*w, info.m_wheelsRadius, dt, info.m_engineForce, info.m_brake);
    }
    // Run here rather than as a world action, so the wheel impulses act before the step
    // integrates and the velocity read afterwards is the body's real one.
    v.vehicle->updateVehicle(dt);
}

} // namespace detail

// m_Car and m_WheelIndex are left at their defaults: the copy belongs to no vehicle until it is
// registered itself. A new setting must be added to this list to survive copying.
WheelCollider::WheelCollider(const WheelCollider& other)
    : Collider(other), center(other.center), radius(other.radius), mass(other.mass),
      suspensionDistance(other.suspensionDistance), suspensionSpring(other.suspensionSpring),
      forwardFriction(other.forwardFriction), sidewaysFriction(other.sidewaysFriction),
      m_MotorTorque(other.m_MotorTorque), m_BrakeTorque(other.m_BrakeTorque), m_SteerAngle(other.m_SteerAngle)
{
}

std::unique_ptr<btCollisionShape> WheelCollider::CreateShape(const Vector3&) const { return nullptr; }

WheelCollider::~WheelCollider()
{
    // Only for a wheel still in a vehicle, whose wheel list would otherwise keep a dangling
    // pointer.
    if (m_Car != nullptr) {
        if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterWheel(this);
    }
}

void WheelCollider::OnEnable()
{
    // The base goes first, since RegisterWheel reads m_Body and RebuildVehicle asks IsRegistered,
    // both state of the Collider base.
    Collider::OnEnable();
    detail::PhysicsWorld::Get().RegisterWheel(this);
}

void WheelCollider::OnDisable()
{
    Collider::OnDisable();
    if (auto* world = detail::PhysicsWorld::Existing()) world->UnregisterWheel(this);
}

// Takes effect at the next UpdateVehicle. Negative values are accepted and drive backwards.
void WheelCollider::SetMotorTorque(float value)
{
    if (!std::isfinite(value)) {
        Log::Error("WheelCollider on '" + gameObject()->name + "': motor torque is not finite; ignored");
        return;
    }
    m_MotorTorque = value;
}

void WheelCollider::SetBrakeTorque(float value)
{
    // NaN would pass the sign test alone, hence the finite check.
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(fmt::format("WheelCollider on '{}': brake torque {} refused; it must not be negative",
                               gameObject()->name, value));
        return;
    }
    m_BrakeTorque = value;
}

void WheelCollider::SetSteerAngle(float value)
{
    if (!std::isfinite(value)) {
        Log::Error("WheelCollider on '" + gameObject()->name + "': steer angle is not finite; ignored");
        return;
    }
    m_SteerAngle = value;
}

bool WheelCollider::isGrounded() const
{
    if (m_Car == nullptr || !m_Car->m_Vehicle) return false;
    return m_Car->m_Vehicle->vehicle->getWheelInfo(m_WheelIndex).m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const
{
    if (m_Car == nullptr || !m_Car->m_Vehicle) return 0.0f;
    const auto& v = *m_Car->m_Vehicle;
    const float perStep = v.vehicle->getWheelInfo(m_WheelIndex).m_deltaRotation;
    // m_deltaRotation is in radians per step: 0.2 in 0.02 s is 10 rad/s, or about 95.5 rpm.
    return perStep / v.lastStep * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    // On false, hit is left untouched.
    if (!isGrounded()) return false;
    const btWheelInfo& info = m_Car->m_Vehicle->vehicle->getWheelInfo(m_WheelIndex);
    hit.point = FromBt(info.m_raycastInfo.m_contactPointWS);
    hit.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    hit.force = info.m_wheelsSuspensionForce;
    Quaternion rot;
    Vector3 pos;
    GetWorldPose(pos, rot);
    hit.forwardDir = rot * Vector3::forward();
    hit.sidewaysDir = rot * Vector3::right();
    hit.collider = nullptr;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    if (m_Car == nullptr || !m_Car->m_Vehicle) {
        // Without a vehicle the wheel is shown hanging at full suspension length, with no steering
        // or spin.
        position = transform()->TransformPoint(center) - transform()->up() * suspensionDistance;
        rotation = transform()->rotation();
        return;
    }
    btRaycastVehicle& v = *m_Car->m_Vehicle->vehicle;
    // Passing false uses the body's simulated pose instead of the interpolated one.
    v.updateWheelTransform(m_WheelIndex, false);
    const btTransform& t = v.getWheelInfo(m_WheelIndex).m_worldTransform;
    position = FromBt(t.getOrigin());
    rotation = FromBt(t.getRotation()).normalized();
}

} // namespace Engine
