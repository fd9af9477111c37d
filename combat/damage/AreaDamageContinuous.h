#pragma once

#include "combat/damage/AreaDamageBase.h"
#include "engine/core/Routine.h"

// Rounds of area damage every `_damageTimer` seconds until stopped (smoke, fire); the first
// round comes one interval after the start.
class AreaDamageContinuous : public AreaDamageBase {
    QV_COMPONENT(AreaDamageContinuous)

public:
    float _damageTimer = 1.0f;
    Engine::Coroutine _continuousDamageEnum;
    bool _isInflictingDamage = false;

    void StartDamage() override;
    void StopDamage() override;

private:
    Engine::Routine ContinuousDamage();
};
