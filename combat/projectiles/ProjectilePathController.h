#pragma once

#include "combat/projectiles/ProjectileControllerBase.h"

// A projectile moved in a straight line at constant speed towards where its target was (the
// shots of ranged creatures); it neither turns nor falls.
class ProjectilePathController : public ProjectileControllerBase {
    QV_COMPONENT(ProjectilePathController)

public:
    Engine::Coroutine _ascendProjectile;
    Engine::Vector3 _velocity;

    using ProjectileControllerBase::FireProjectile;
    void FireProjectile(int damage, const Engine::Vector3& targetPosition, float speed,
                        Engine::Collider* ignoreCollider) override;
    void TriggerEnterDamage(Engine::Collider* other) override { ProjectileControllerBase::TriggerEnterDamage(other); }

private:
    Engine::Routine Ascend();
    bool m_Launched = false;
};
