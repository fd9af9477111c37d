/*
 * On start, runs the base slot's start, then registers this slot with the hotkey bar.
 */
#include "ui/hotkeys/ItemSlot_Hotkey.h"

#include "ui/hotkeys/InventoryHotKeysManager.h"

void ItemSlot_Hotkey::Start()
{
    ItemSlotBase::Start();
    if (InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get()) bar->RegisterHotkey(this);
}
