#pragma once

#include "core/types/DamageType.h"
#include "core/types/MovementType.h"
#include "engine/core/Behaviour.h"

// What every damage source outside a held weapon shares: the amount, the effect and the push of
// a hit, and the two operations that start and stop dealing it.
class DamageBase : public Engine::MonoBehaviour {
    QV_COMPONENT(DamageBase)

public:
    using DamageEffect = Global::Types::DamageType::DamageEffect;
    using KnockBack = Global::Types::MovementType::KnockBack;

    DamageEffect DamageInflictEffect = DamageEffect::None;
    int Damage = 10;
    // Handed to the area a projectile spawns.
    float Radius = 0.5f;
    KnockBack KnockBackPower = KnockBack::None;

    virtual void StartDamage() {}
    virtual void StopDamage() {}
};
