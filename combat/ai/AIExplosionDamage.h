#pragma once

#include "combat/ai/AIDamage.h"
#include "engine/core/GameObject.h"

class AIHealth;

// Hurts everything around with a fall-off towards the edge, leaves its effect and kills the AI.
class AIExplosionDamage : public AIDamage {
    QV_COMPONENT(AIExplosionDamage)

public:
    Engine::Ref<Engine::GameObject> ExplosionPrefab;
    // The AI's own health; its own AISetup's when unset.
    Engine::Ref<::AIHealth> aiHealth;
    int inputDamage = 0;

    // What a body at `distance` from the centre receives: never below 0.
    int DamageAt(float distance) const;
    void StartDamage() override;

private:
    bool m_HealthReported = false;
    bool m_RadiusReported = false;
};
