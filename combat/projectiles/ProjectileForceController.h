#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

// A thrown or shot projectile flying under physics. So far what its launcher sets and calls;
// the flight, the fuse and the effects come with the projectiles' own work.
class ProjectileForceController : public Engine::MonoBehaviour {
    QV_COMPONENT(ProjectileForceController)

public:
    // Seconds from firing to the effect of a projectile that goes off by timer.
    float Timer = 1.0f;
    std::vector<Engine::Ref<Engine::GameObject>> Peripherals;

    virtual void FireProjectile(int Damage, float Force, const Engine::Vector3& AimRayOrigin, const Engine::Vector3& AimRayDirection,
                                float AimRayRange, std::uint32_t AimRayMask, Engine::Collider* IgnoreCollider);
    void TogglePeripherals(bool Toggle);

    int FiredDamage() const { return m_Damage; }
    float FiredForce() const { return m_Force; }
    bool IsFired() const { return m_Fired; }

private:
    int m_Damage = 0;
    float m_Force = 0.0f;
    bool m_Fired = false;
};
