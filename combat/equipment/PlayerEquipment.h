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

    // Attack input down and up, reload, the aim toggle and leaving the aim.
    void StartAttack() { m_Attacking = true; }
    void StopAttack() { m_Attacking = false; }
    void Reload() { ++m_ReloadRequests; }
    void ScopeAim() { m_Aiming = !m_Aiming; }
    void ExitAim() { m_Aiming = false; }
    bool IsAttacking() const { return m_Attacking; }
    bool IsAiming() const { return m_Aiming; }
    int ReloadRequests() const { return m_ReloadRequests; }

private:
    bool m_Attacking = false;
    bool m_Aiming = false;
    int m_ReloadRequests = 0;
};
