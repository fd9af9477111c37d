/*
 * Records which slot a dragged item would land in. While a press is held, each pointer entry
 * writes the slot's kind and reference into the shared CanvasUIManager, so the last accepted entry
 * decides the target. Nothing is moved here; the drag state is only prepared for whoever reads it
 * on release.
 */
#include "ui/items/ItemSlotBase.h"

#include "core/data/ItemClothingDatabase.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/hotkeys/ItemSlot_Hotkey.h"
#include "ui/items/InventoryItemDesc.h"

#include <algorithm>
#include <cstddef>

void ItemSlotBase::Start() { canvasUIManager = CanvasUIManager::Instance.Get(); }

CanvasUIManager* ItemSlotBase::Hub()
{
    // Covers calls made before Start has run and a stored reference that has gone empty. The
    // result can still be null, so callers must check it.
    if (canvasUIManager.Get() == nullptr) canvasUIManager = CanvasUIManager::Instance.Get();
    return canvasUIManager.Get();
}

bool ItemSlotBase::CheckIfItemAllowed(IItem::ItemType ItemType) const
{
    // With the limit on, an empty list allows nothing; with it off, the list is ignored.
    if (!LimitAllowedItemType) return true;
    return std::find(AllowedItemTypes.begin(), AllowedItemTypes.end(), ItemType) != AllowedItemTypes.end();
}

void ItemSlotBase::OnPointerEnter(Engine::PointerEventData& e)
{
    CanvasUIManager* hub = Hub();
    // Entries outside a press, or from a pointer the hub does not accept, leave the current target
    // untouched.
    if (hub == nullptr || !hub->pointerDown || !hub->AcceptsPointer(e.pointerId)) return;
    using T = CanvasItemSlotType;
    switch (m_ContainerType) {
    case T::Inventory:
        hub->DragTarget = T::Inventory;
        // Clears any hotkey number left by a hotkey entered earlier in the same drag.
        hub->hotKeyIndex = -1;
        hub->SetToSlot = this;
        hub->SetTargetSlot(this);
        break;
    case T::Storage:
        hub->DragTarget = T::Storage;
        hub->SetToSlot = this;
        hub->SetTargetSlot(this);
        break;
    case T::Hotkey:
        hub->DragTarget = T::Hotkey;
        hub->hotKeyIndex = ContainerId;
        hub->SetToSlot = this;
        hub->SetTargetSlot(this);
        break;
    case T::Clothing: {
        // Only a garment of this slot's type makes it the target; any other keeps the last one.
        const auto* slot = static_cast<const ItemSlot_Clothing*>(this);
        const ItemClothingDatabase* clothing = ItemClothingDatabase::Instance.Get();
        const IItem* item = hub->selectedPlayerItem.get();
        if (clothing == nullptr || item == nullptr) break;
        const int index = clothing->GetID_ByName(item->itemName);
        // A name without a usable entry keeps the previous target: with 5 garments only indexes 0
        // to 4 pass.
        if (index < 0 || static_cast<std::size_t>(index) >= clothing->Clothings.size()) break;
        const std::shared_ptr<ClothingItem>& entry = clothing->Clothings[static_cast<std::size_t>(index)];
        if (!entry || entry->garmentType != slot->SlotGarmentType) break;
        hub->TargetSlotGarmentType = slot->SlotGarmentType;
        hub->DragTarget = T::Clothing;
        hub->SetToSlot = this;
        hub->SetTargetSlot(this);
        break;
    }
    case T::Trash:
        hub->DragTarget = T::Trash;
        // No slot receives the item here, so the reference to the slot entered before is dropped.
        hub->SetToSlot.Reset();
        break;
    case T::None:
        break;
    }
}
