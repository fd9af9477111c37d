#pragma once

#include "combat/damage/DamageBase.h"

// Damage dealt to every body in a sphere around the object, in rounds.
class AreaDamageBase : public DamageBase {
    QV_COMPONENT(AreaDamageBase)

public:
    bool CameraShakeOnTrigger = true;
    float _areaRadius = 1.0f;
    KnockBack _knockback = KnockBack::None;
    DamageEffect _damageEffect = DamageEffect::None;

    void Initialize(int damage, float radius, KnockBack knockBack, DamageEffect damageEffect);
    // One round: every solid collider in the sphere whose object has a health is hurt once.
    void InflictDamage();
    void StartDamage() override {}
    void StopDamage() override {}
};
