#pragma once

#include "core/items/IItem.h"
#include "core/items/MeleeItem.h"
#include "core/types/EquipTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/Behaviour.h"

#include <memory>

// The player's held-item controller. So far only what is in hand is kept; the models,
// handlers and attacks come with the controller's own work.
class PlayerEquipment : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerEquipment)

public:
    // The bare hands; stands for "nothing in hand".
    std::shared_ptr<MeleeItem> PunchItem;
    std::shared_ptr<IItem> equippedItem;

    // An empty argument means the bare hands.
    void EquipItem(std::shared_ptr<IItem> playerItem);
    void UnequipItem();

    // The holsters on the player's body; each hangs a model of its weapon.
    Engine::Ref<Engine::Transform> PrimaryHolster;
    Engine::Ref<Engine::Transform> SecondaryHolster;
    void SetWeaponHolster(Global::Types::EquipTypes::EquipType EquipType, const std::shared_ptr<IItem>& Item);
    // Empties the holster and answers its transform.
    Engine::Transform* RemoveWeaponHolster(Global::Types::EquipTypes::EquipType EquipType);
    // The weapon hanging in a holster, none when empty.
    std::shared_ptr<IItem> HolsteredItem(Global::Types::EquipTypes::EquipType EquipType) const;

    // Attack input held; aim (scope) view on. Player movement and the camera read both.
    bool IsAttacking = false;
    bool IsAiming = false;

    // Attack input down and up, reload, the aim toggle and leaving the aim.
    void StartAttack() { IsAttacking = true; }
    void StopAttack() { IsAttacking = false; }
    void Reload() { ++m_ReloadRequests; }
    void ScopeAim() { IsAiming = !IsAiming; }
    void ExitAim() { IsAiming = false; }
    int ReloadRequests() const { return m_ReloadRequests; }

private:
    int m_ReloadRequests = 0;
    std::shared_ptr<IItem> m_Holstered[2];
};
