#pragma once

#include "combat/equipment/RangedProjectileHandler.h"
#include "engine/core/Routine.h"

// A timed throw: the fuse burns from the press; the throw animation after the release launches
// the projectile with what is left of the fuse.
class RangedProjectileTimerHandler : public RangedProjectileHandler {
    QV_COMPONENT(RangedProjectileTimerHandler)

public:
    bool IsAttackCanCharge() const override { return true; }
    void StartAttack() override;
    void EnterAttack() override;
    void StopAttack() override { m_IsAttacking = false; }
    void ExitAttack() override;

    float _triggerTime = -1.0f;

private:
    Engine::Routine TriggerTimerRoutine();
    Engine::Coroutine _triggerTimerEnum;
};
