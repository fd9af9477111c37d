#pragma once

#include "combat/equipment/ITool.h"
#include "engine/core/Routine.h"

// A repair kit: repairs a car while held; it never runs out.
class ToolRepairVehicle : public ITool {
    QV_COMPONENT(ToolRepairVehicle)

public:
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    bool IsAttackCanCharge() const override { return true; }
    void StartAttack() override;
    void StopAttack() override;

private:
    Engine::Routine RepairVehicle();
    Engine::Coroutine e_RepairVehicle;
};
