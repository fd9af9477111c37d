/*
 * Launches a projectile as a physics body. FireProjectile turns it along the aim, makes sure it
 * has a body, switches its collider on and hands the push to the Ascend coroutine; from then on
 * physics moves it and the base class handles contacts.
 */
#include "combat/projectiles/ProjectileForceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void ProjectileForceController::FireProjectile(int damage, float force, const Engine::Vector3& aimRayOrigin,
                                               const Engine::Vector3& aimRayDirection, float aimRayRange,
                                               std::uint32_t aimRayMask, Engine::Collider* ignoreCollider)
{
    BeginFire(damage, ignoreCollider);
    // A repeated call still refreshes the damage and ignored collider through BeginFire, but never
    // pushes the body again.
    if (m_Launched) return;
    m_Launched = true;
    // Normalized so that `force` alone sets the strength: an aim of (0, 0, 2) with force 20 gives
    // an impulse of 20, not 40.
    const Engine::Vector3 direction = aimRayDirection.normalized();
    Engine::RaycastHit hit;
    // Aimed at what the crosshair covers; the thrower's own trigger volumes are not targets.
    if (Engine::Physics::Raycast(aimRayOrigin, direction, hit, aimRayRange, aimRayMask,
                                 Engine::QueryTriggerInteraction::Ignore))
        transform()->LookAt(hit.point);
    else
        transform()->LookAt(transform()->position() + direction);
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    if (body == nullptr) body = gameObject()->AddComponent<Engine::Rigidbody>();
    if (Engine::Collider* own = GetComponent<Engine::Collider>()) {
        // The pair is excluded before the collider is enabled, so the projectile cannot hit its
        // shooter while leaving the hand.
        if (Engine::Collider* shooter = _ignoreCollider.Get()) Engine::Physics::IgnoreCollision(own, shooter);
        own->SetEnabled(true);
    }
    _ascendProjectile = StartCoroutine(Ascend(force, direction));
}

Engine::Routine ProjectileForceController::Ascend(float force, Engine::Vector3 direction)
{
    co_await Engine::WaitForFixedUpdate();
    if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>()) {
        // A kinematic body does not respond to forces, so this must come before the impulse.
        body->SetIsKinematic(false);
        body->AddForce(direction * force, Engine::ForceMode::Impulse);
    }
}
