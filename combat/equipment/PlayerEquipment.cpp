#include "combat/equipment/PlayerEquipment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "game/player/PlayerSetup.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"

#include <exception>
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

namespace {

using EquipType = Global::Types::EquipTypes::EquipType;

int HolsterIndex(EquipType type) { return type == EquipType::Primary ? 0 : 1; }

} // namespace

Engine::Transform* PlayerEquipment::RemoveWeaponHolster(EquipType EquipType)
{
    Engine::Transform* holster = EquipType == EquipType::Primary ? PrimaryHolster.Get() : SecondaryHolster.Get();
    m_Holstered[HolsterIndex(EquipType)].reset();
    if (holster != nullptr)
        for (std::size_t i = holster->childCount(); i > 0; --i) Engine::Destroy(holster->GetChild(i - 1)->gameObject());
    return holster;
}

void PlayerEquipment::SetWeaponHolster(EquipType EquipType, const std::shared_ptr<IItem>& Item)
{
    try {
        Engine::Transform* holster = RemoveWeaponHolster(EquipType);
        if (!Item) return;
        (void)holster;
        // The weapon's body model comes with the held-item models; until then the holster
        // only records what hangs there.
        m_Holstered[HolsterIndex(EquipType)] = Item;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Can't set weapon holster: ") + e.what());
    }
}

std::shared_ptr<IItem> PlayerEquipment::HolsteredItem(EquipType EquipType) const
{
    return m_Holstered[HolsterIndex(EquipType)];
}
