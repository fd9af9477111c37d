#pragma once

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"

namespace Engine {

struct JointSpring {
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N·s/m
    float targetPosition = 0.5f;
};

// Grip of a tyre; the simulation uses extremumValue × stiffness as its friction coefficient.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;
    Ref<Collider> collider;
};

// A ray-cast wheel of the Rigidbody above it. The wheel hangs along the body's down axis from its
// transform (plus center) by up to suspensionDistance; positive steerAngle turns it to the right.
class WheelCollider : public Collider {
    QV_COMPONENT(WheelCollider)
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    Vector3 center;
    float radius = 0.5f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque() const { return m_MotorTorque; }
    void SetMotorTorque(float value);
    // Not negative.
    float brakeTorque() const { return m_BrakeTorque; }
    void SetBrakeTorque(float value);
    // Degrees.
    float steerAngle() const { return m_SteerAngle; }
    void SetSteerAngle(float value);

    bool isGrounded() const;
    // Revolutions per minute, positive rolling forwards.
    float rpm() const;
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre and its rotation with steering and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    void OnEnable() override;
    void OnDisable() override;
    void AppendWorldTriangles(std::vector<Vector3>&, std::vector<int>&) const override {}

protected:
    // No collision shape: the wheel is a ray.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3&) const override;
    Bounds LocalBounds() const override { return Bounds(center, Vector3::one() * (2.0f * radius)); }

private:
    friend class detail::PhysicsWorld;
    float m_MotorTorque = 0.0f;
    float m_BrakeTorque = 0.0f;
    float m_SteerAngle = 0.0f;
    Rigidbody* m_Car = nullptr;  // while part of a vehicle
    int m_WheelIndex = -1;
};

} // namespace Engine
