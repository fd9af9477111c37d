#pragma once

#include "core/items/ClothingItem.h"
#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "ui/canvas/ItemSlotType.h"

#include <vector>

class CanvasUIManager;

// A place an item icon can be dropped on. While a press on a grid icon lasts, entering a slot
// makes it the drop target of the hub's drag state.
class ItemSlotBase : public Engine::MonoBehaviour, public Engine::IPointerEnterHandler {
    QV_COMPONENT(ItemSlotBase)

public:
    // Slot number in its storage from 0, or the hotkey number 0 to 5.
    int ContainerId = 0;
    bool LimitAllowedItemType = false;
    std::vector<IItem::ItemType> AllowedItemTypes;
    Engine::Ref<CanvasUIManager> canvasUIManager;

    CanvasItemSlotType ContainerType() const { return m_ContainerType; }
    void Start() override;
    bool CheckIfItemAllowed(IItem::ItemType ItemType) const;
    void OnPointerEnter(Engine::PointerEventData& e) override;

protected:
    // The hub fetched on the first frame, or the live one before that.
    CanvasUIManager* Hub();
    CanvasItemSlotType m_ContainerType = CanvasItemSlotType::None;
};

class ItemSlot_Inventory : public ItemSlotBase {
    QV_COMPONENT(ItemSlot_Inventory)
public:
    ItemSlot_Inventory() { m_ContainerType = CanvasItemSlotType::Inventory; }
};

class ItemSlot_Storage : public ItemSlotBase {
    QV_COMPONENT(ItemSlot_Storage)
public:
    ItemSlot_Storage() { m_ContainerType = CanvasItemSlotType::Storage; }
};

class ItemSlot_Clothing : public ItemSlotBase {
    QV_COMPONENT(ItemSlot_Clothing)
public:
    ItemSlot_Clothing() { m_ContainerType = CanvasItemSlotType::Clothing; }
    ClothingItem::GarmentType SlotGarmentType = ClothingItem::GarmentType::None;
};

class ItemSlot_Trash : public ItemSlotBase {
    QV_COMPONENT(ItemSlot_Trash)
public:
    ItemSlot_Trash() { m_ContainerType = CanvasItemSlotType::Trash; }
};
