#pragma once

#include "combat/health/Health_Living.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AISetup;

// The health of zombies and animals: a hit is a noise at the creature's own position; death
// pays experience, rolls the loot, counts zombie kills and leaves a ragdoll for a while.
class AIHealth : public Health_Living {
    QV_COMPONENT(AIHealth)

public:
    static constexpr float RagdollLifetime = 10.0f;

    Engine::Ref<Engine::GameObject> RagdollPrefab;
    Engine::Ref<AISetup> _aiSetup;
    bool _deathTriggered = false;

    using Health_Living::Initialize;
    void Initialize(AISetup* aiSetup);
    using Health_Living::ReceiveDamage;
    bool ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect) override;
    void AddHealth(int amount) override;
    void Died() override;
    void UnderWater(bool isUnderWater) override;
};
