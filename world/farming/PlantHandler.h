#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/data/FarmingDatabase.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// The in-hand handler of a seed: taking the seed in hand starts planting mode.
class PlantHandler : public IEquipment {
    QV_COMPONENT(PlantHandler)

public:
    Farming plantDesc;
    bool setupDone = false;
    Engine::Ref<Engine::Transform> myTrfm;

    void InitializeAsEquipped(PlayerSetup* caller) override;
    // The attack button sows: one plant where the preview stands.
    void StartAttack() override;
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    void SetUpPlant();

private:
    void StartOwnersFarming();
    Engine::Routine SetUpPlantRoutine();
};
