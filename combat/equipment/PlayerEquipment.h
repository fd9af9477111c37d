#pragma once

#include "core/items/IItem.h"
#include "core/items/MeleeItem.h"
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

    // The attack input is held.
    bool IsAttacking = false;
    bool isAiming = false;
    // Toggles the aim.
    void ScopeAim();
};
