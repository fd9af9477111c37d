#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/ConsumableItem.h"

// Eating, drinking and medicine: the consume clip's damage point applies the item to the holder
// and uses up one unit.
class ConsumableHandler : public IEquipment {
    QV_COMPONENT(ConsumableHandler)

public:
    float animPrcntToStartDamageTrigger() const override { return 0.9f; }
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void StartAttack() override;
    void ExitAttack() override;

    std::shared_ptr<ConsumableItem> itemDescription;
};
