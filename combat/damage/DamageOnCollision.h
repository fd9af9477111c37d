#pragma once

#include "combat/damage/DamageBase.h"
#include "engine/core/Ref.h"

#include <vector>

class IHealth;

// Hurts what the object hits at speed, once per contact: the amount grows with the relative
// speed and is scaled for the player and for zombies.
class DamageOnCollision : public DamageBase {
    QV_COMPONENT(DamageOnCollision)

public:
    float DamageToPlayerMultiplier = 0.5f;
    float DamageToAIMultiplier = 1.0f;
    // Least relative speed that hurts; 0 or less means any speed.
    float DamageAtSpeed = 0.0f;
    std::vector<Engine::Ref<IHealth>> ignoreHealthList;

    // The amount a hit at `speed` gives a body of `health`'s type.
    int DamageFor(const IHealth& health, float speed) const;

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
};
