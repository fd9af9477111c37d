#include "combat/equipment/PlayerEquipment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"

#include <exception>
#include <utility>

void PlayerEquipment::EquipItem(std::shared_ptr<IItem> playerItem)
{
    equippedItem = playerItem ? std::move(playerItem) : std::shared_ptr<IItem>(PunchItem);
}

void PlayerEquipment::UnequipItem() { EquipItem(PunchItem); }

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
