#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

// One hotkey slot of the hotkey bar. So far the slot's number, its item and the item types it
// takes; icons and drag and drop come with the interface's widgets.
class ItemSlot_Hotkey : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemSlot_Hotkey)

public:
    // The hotkey number, 0 to 5.
    int ContainerId = 0;
    bool LimitAllowedItemType = false;
    std::vector<IItem::ItemType> AllowedItemTypes;
    std::shared_ptr<IItem> SlotItem;

    // Registers with the hotkey bar.
    void Start() override;
    bool CheckIfItemAllowed(IItem::ItemType type) const;
};
