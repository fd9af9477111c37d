#pragma once

#include "combat/damage/DamageBase.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Engine {
class Collider;
}

class AISetup;

// An AI's attack: the brain asks whether the target is close enough, the attack clip's event
// calls StartDamage for the hit itself. Sits on the animator's object so clip events reach it.
class AIDamage : public DamageBase, public Engine::AnimationEventTarget {
    QV_COMPONENT(AIDamage)

public:
    float DamageRadius = 0.3f;
    // Centre of the hit; the AI's own root when unset.
    Engine::Ref<Engine::Transform> DamagePoint;
    Engine::Ref<AISetup> _aiSetup;
    std::vector<Engine::Ref<Engine::Collider>> _attackedCols;

    // The template value is scaled by the difficulty once, here.
    void Initialize(AISetup* aiSetup);
    void StartDamage() override {}
    virtual bool CheckIfCanAttack(float DistanceToTarget, float AttackTriggerDistance);
    // The attack clip's "StartDamage" event.
    bool InvokeAnimationEvent(const Engine::AnimationEvent& event) override;

protected:
    Engine::Transform* HitCentre();
    // Solid colliders in the hit sphere.
    void CollectHits(const Engine::Vector3& centre);
    static bool IsDamageableTag(const Engine::GameObject* go);

private:
    bool m_PointReported = false;
};
