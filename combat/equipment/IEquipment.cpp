#include "combat/equipment/IEquipment.h"

#include "game/player/PlayerSetup.h"

#include <utility>

void IEquipment::SetItemDescription(std::shared_ptr<IItem> itemDescription)
{
    m_ItemDescription = std::move(itemDescription);
    if (m_ItemDescription) equipmentType = m_ItemDescription->itemType;
}

void IEquipment::InitializeAsEquipped(PlayerSetup* caller)
{
    m_IsEquipped = true;
    m_EquipmentOwner = caller;
}

void IEquipment::InitializeAsLocalPlayerEquipment() { m_IsEquipped = true; }

void IEquipment::StartAttack() { m_IsAttacking = true; }

void IEquipment::StopAttack() { m_IsAttacking = false; }
