/*
 * Adds a physics launch to the base projectile. The using declaration keeps the base's other
 * FireProjectile overload callable, which this override would otherwise hide.
 */
#pragma once

#include "combat/projectiles/ProjectileControllerBase.h"

// A projectile pushed once along the aim and left to gravity and collisions (arrows, grenades).
class ProjectileForceController : public ProjectileControllerBase {
    QV_COMPONENT(ProjectileForceController)

public:
    Engine::Coroutine _ascendProjectile;

    using ProjectileControllerBase::FireProjectile;
    void FireProjectile(int damage, float force, const Engine::Vector3& aimRayOrigin,
                        const Engine::Vector3& aimRayDirection, float aimRayRange, std::uint32_t aimRayMask,
                        Engine::Collider* ignoreCollider) override;
    void TriggerEnterDamage(Engine::Collider* other) override { ProjectileControllerBase::TriggerEnterDamage(other); }

private:
    // `direction` is taken by value because the coroutine resumes after FireProjectile's local is
    // gone.
    Engine::Routine Ascend(float force, Engine::Vector3 direction);
    // Set by the first launch and never cleared.
    bool m_Launched = false;
};
