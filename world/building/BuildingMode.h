#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/BuildingItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

class ItemBuildingDatabase;

// The held-item handler of every building item: equipping one starts the player's building
// preview on the next frame.
class BuildingMode : public IEquipment {
    QV_COMPONENT(BuildingMode)

public:
    // The item name of the part this handler stands for.
    std::string myName;
    std::shared_ptr<BuildingItem> itemDescription;
    std::shared_ptr<IItem> item;
    Engine::Ref<ItemBuildingDatabase> itemBuildingDatabase;
    bool setupDone = false;

    void Start() override;
    void SetItemDescription(std::shared_ptr<IItem> itemDescription) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void InitializeAsLocalPlayerEquipment() override;
    void StartAttack() override;
    void StopAttack() override;
    Engine::Routine InitializeBuilding();
};
