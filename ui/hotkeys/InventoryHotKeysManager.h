#pragma once

#include "core/items/IItem.h"
#include "core/types/EquipTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "ui/hotkeys/ItemSlot_Hotkey.h"

#include <memory>
#include <vector>

class InventoryItemDesc;

// The hotkey bar: six slots that each show one item of the player's inventory for one-touch
// equipping. Hotkeys 0 and 1 are also the primary and secondary holsters. A hotkey refers to
// its item object; the save stores it as the item's inventory slot. The newest bar is Instance.
class InventoryHotKeysManager : public Engine::MonoBehaviour {
    QV_COMPONENT(InventoryHotKeysManager)

public:
    static Engine::Ref<InventoryHotKeysManager> Instance;

    int HotKeysCount = 6;
    // Hotkey icon: image, InventoryItemDesc, a first child with the amount text.
    Engine::Ref<Engine::GameObject> itemIcon;
    // Position = hotkey number.
    std::vector<Engine::Ref<ItemSlot_Hotkey>> Hotkeys;
    Engine::Ref<Engine::Image> currentItemImage;
    Engine::Ref<InventoryItemDesc> currentItem;
    Engine::Ref<Engine::Transform> currentSlot;

    void Awake() override;

    void RegisterHotkey(ItemSlot_Hotkey* Hotkey);
    ItemSlot_Hotkey* GetHotkey(int HotkeyID) const;
    // The first empty hotkey when it takes the type; none otherwise.
    ItemSlot_Hotkey* GetHotkey(IItem::ItemType ItemType) const;
    ItemSlot_Hotkey* GetItemHotkey(int ItemIndexOnInventory) const;
    Global::Types::EquipTypes::EquipType GetHotKey(const IItem* Item) const;

    // A fresh icon in the hotkey's slot; none (reported) without a slot or template.
    Engine::GameObject* SetHotkeyIcon(int HotkeyIndex, const ItemSprite& Icon);
    void SetItemToHotKey(const std::shared_ptr<IItem>& Item, int HotkeyId);
    // Automatic assignment of an item newly placed in an empty inventory slot.
    void SetItemToHotKey(const std::shared_ptr<IItem>& Item);
    // Restore: hotkey i takes the item at slot indices[i] when that slot lies inside the list;
    // the other hotkeys are emptied.
    void SetItemToHotKey(const std::vector<std::shared_ptr<IItem>>& items, const std::vector<int>& indices);
    // For each hotkey in order, the inventory slot of its item; -1 for an empty hotkey.
    std::vector<int> GetIndicesOnInventory() const;
    // Drops every hotkey whose item is no longer the very object in the inventory slot it names.
    void RefreshHotKeys();
    void RefreshItemAmount(int IndexOnHotKey);
    void RemoveOnHotKey(int HotkeyIndex);
    void RemoveFromHotKey(int IndexOnInventory);
    void RemoveHotkey(ItemSlot_Hotkey* Hotkey);
    void Unequip();

private:
    void PutOnHotkey(const std::shared_ptr<IItem>& Item, ItemSlot_Hotkey& hotkey);
    bool m_ReportedNoTemplate = false;
};
