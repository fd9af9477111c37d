#include "combat/projectiles/ProjectileForceController.h"

#include "engine/physics/Rigidbody.h"

void ProjectileForceController::FireProjectile(int Damage, float Force, const Engine::Vector3& /*AimRayOrigin*/,
                                               const Engine::Vector3& AimRayDirection, float /*AimRayRange*/,
                                               std::uint32_t /*AimRayMask*/, Engine::Collider* /*IgnoreCollider*/)
{
    m_Damage = Damage;
    m_Force = Force;
    m_Fired = true;
    if (auto* body = gameObject()->GetComponent<Engine::Rigidbody>())
        body->AddForce(AimRayDirection.normalized() * Force, Engine::ForceMode::Impulse);
}

void ProjectileForceController::TogglePeripherals(bool Toggle)
{
    for (auto& peripheral : Peripherals)
        if (peripheral) peripheral->SetActive(Toggle);
}
