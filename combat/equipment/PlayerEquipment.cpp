#include "combat/equipment/PlayerEquipment.h"

#include <utility>

void PlayerEquipment::EquipItem(std::shared_ptr<IItem> playerItem)
{
    equippedItem = playerItem ? std::move(playerItem) : std::shared_ptr<IItem>(PunchItem);
}

void PlayerEquipment::UnequipItem() { EquipItem(PunchItem); }
