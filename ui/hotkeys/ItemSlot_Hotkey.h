#pragma once

#include "core/items/IItem.h"
#include "ui/items/ItemSlotBase.h"

#include <memory>

// One slot of the hotkey bar; ContainerId is its hotkey number, 0 to 5.
class ItemSlot_Hotkey : public ItemSlotBase {
    QV_COMPONENT(ItemSlot_Hotkey)

public:
    ItemSlot_Hotkey() { m_ContainerType = CanvasItemSlotType::Hotkey; }

    std::shared_ptr<IItem> SlotItem;

    // Registers with the hotkey bar.
    void Start() override;
};
