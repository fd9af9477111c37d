#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/ClothingItem.h"
#include "engine/core/Routine.h"

// A garment taken in hand is put on at once and the hands go back to bare.
class ClothingHandler : public IEquipment {
    QV_COMPONENT(ClothingHandler)

public:
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void StartAttack() override { WearNow(); }

    void WearNow();
    void WearOnStart();

    std::shared_ptr<ClothingItem> itemDescription;
    bool setupDone = false;
    Engine::Ref<Engine::Transform> myTrfm;

private:
    Engine::Routine WearOnStartRoutine();
};
