/*
 * Handles a gadget's press in code, with a sound, and keeps the description as a GadgetItem beside
 * the base's general one.
 */
#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/GadgetItem.h"

// The base of gadgets held in the hand.
class IGadget : public IEquipment {
    QV_COMPONENT(IGadget)

public:
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsLocalPlayerEquipment() override { m_IsEquipped = true; }
    void StartAttack() override;
    void StopAttack() override { m_IsAttacking = false; }

    std::shared_ptr<GadgetItem> itemDescription;
};
