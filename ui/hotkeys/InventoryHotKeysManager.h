#pragma once

#include "core/items/IItem.h"
#include "core/types/EquipTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/hotkeys/ItemSlot_Hotkey.h"

#include <memory>
#include <vector>

// The hotkey bar: six slots that each refer to one item of the player's inventory. So far the
// binding of items to hotkeys; icons, amounts and the holster weapons of hotkeys 0 and 1 come
// with the interface and the equipment. The first live bar is Instance; callers test it.
class InventoryHotKeysManager : public Engine::MonoBehaviour {
    QV_COMPONENT(InventoryHotKeysManager)

public:
    static Engine::Ref<InventoryHotKeysManager> Instance;

    int HotKeysCount = 6;
    // Position = hotkey number.
    std::vector<Engine::Ref<ItemSlot_Hotkey>> Hotkeys;

    void Awake() override;

    void RegisterHotkey(ItemSlot_Hotkey* Hotkey);
    ItemSlot_Hotkey* GetHotkey(int HotkeyID) const;
    // The first empty hotkey when it takes the type; none otherwise.
    ItemSlot_Hotkey* GetHotkey(IItem::ItemType ItemType) const;
    ItemSlot_Hotkey* GetItemHotkey(int ItemIndexOnInventory) const;
    Global::Types::EquipTypes::EquipType GetHotKey(const IItem* Item) const;

    // Automatic assignment of an item newly placed in an empty inventory slot.
    void SetItemToHotKey(const std::shared_ptr<IItem>& Item);
    // For each hotkey in order, the inventory slot of its item; -1 for an empty hotkey.
    std::vector<int> GetIndicesOnInventory() const;
    // Puts on hotkey i the item at slot indices[i] when that slot lies inside the list and holds
    // an item; the other hotkeys are emptied.
    void SetItemToHotKey(const std::vector<std::shared_ptr<IItem>>& items, const std::vector<int>& indices);
    // Drops every hotkey whose item left the slot it names.
    void RefreshHotKeys();
    void RemoveOnHotKey(int HotkeyIndex);
    void RemoveHotkey(ItemSlot_Hotkey* Hotkey);
};
