#pragma once

#include "combat/ai/AIDamage.h"
#include "engine/core/GameObject.h"

// Fires a path projectile at where the target is, when the AI faces it closely enough.
class AIRangedDamage : public AIDamage {
    QV_COMPONENT(AIRangedDamage)

public:
    // A shot that never hits anything is removed this long after its launch.
    static constexpr float ProjectileLifetime = 60.0f;

    Engine::Ref<Engine::GameObject> ProjectilePrefab;
    float AngleRange = 45.0f;
    float ProjectileSpeed = 0.5f;

    void StartDamage() override;
    bool CheckIfCanAttack(float DistanceToTarget, float AttackTriggerDistance) override;
};
