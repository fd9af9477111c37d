#pragma once

#include "combat/equipment/ITool.h"
#include "engine/core/Routine.h"

// A fuel can: pours into a car while held, refills itself at a fuel tank.
class ToolRefillFuel : public ITool {
    QV_COMPONENT(ToolRefillFuel)

public:
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    bool IsAttackCanCharge() const override { return true; }
    void StartAttack() override;
    void StopAttack() override;

private:
    void UseFuel();
    void ShowEmpty();
    Engine::Routine RefillFuel();
    Engine::Coroutine e_RefillFuel;
};
