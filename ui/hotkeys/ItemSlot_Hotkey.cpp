#include "ui/hotkeys/ItemSlot_Hotkey.h"

#include "ui/hotkeys/InventoryHotKeysManager.h"

#include <algorithm>

void ItemSlot_Hotkey::Start()
{
    if (InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get()) bar->RegisterHotkey(this);
}

bool ItemSlot_Hotkey::CheckIfItemAllowed(IItem::ItemType type) const
{
    if (!LimitAllowedItemType) return true;
    return std::find(AllowedItemTypes.begin(), AllowedItemTypes.end(), type) != AllowedItemTypes.end();
}
