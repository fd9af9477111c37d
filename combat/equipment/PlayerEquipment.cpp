#include "combat/equipment/PlayerEquipment.h"

#include "game/player/PlayerSetup.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"

#include <utility>

void PlayerEquipment::EquipItem(std::shared_ptr<IItem> playerItem)
{
    if (const auto* setup = GetComponent<PlayerSetup>()) {
        if (PlayerBuilding* building = setup->CharacterBuilding.Get()) building->StopBuilding();
        if (PlayerItemPlacing* placing = setup->CharacterItemPlacing.Get()) placing->StopBuilding();
    }
    equippedItem = playerItem ? std::move(playerItem) : std::shared_ptr<IItem>(PunchItem);
}

void PlayerEquipment::UnequipItem() { EquipItem(PunchItem); }

void PlayerEquipment::StartAttack()
{
    IsAttacking = true;
    const auto* setup = GetComponent<PlayerSetup>();
    if (setup == nullptr) return;
    if (PlayerItemPlacing* placing = setup->CharacterItemPlacing.Get(); placing && placing->isBuilding)
        placing->BuildNow();
    else if (PlayerBuilding* building = setup->CharacterBuilding.Get(); building && building->isBuilding)
        building->BuildNow();
}
