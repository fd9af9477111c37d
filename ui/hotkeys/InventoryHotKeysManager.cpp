#include "ui/hotkeys/InventoryHotKeysManager.h"

#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/platform/Text.h"

#include <exception>
#include <stdexcept>

Engine::Ref<InventoryHotKeysManager> InventoryHotKeysManager::Instance;

namespace {

using Global::Debugging;

void ReportError(std::string_view title, std::string_view content)
{
    Debugging::Print(Debugging::MessageLevel::Error, title, content, {}, "InventoryHotKeysManager");
}

} // namespace

void InventoryHotKeysManager::Awake()
{
    // The newest one takes over, so the one of the scene now loaded is used.
    Instance = this;
    // Empty positions, so the slots can register at their numbers.
    for (int i = 0; i < HotKeysCount; ++i) Hotkeys.emplace_back();
}

void InventoryHotKeysManager::RegisterHotkey(ItemSlot_Hotkey* Hotkey)
{
    if (Hotkey == nullptr) return;
    for (const auto& listed : Hotkeys) {
        if (listed.Get() == Hotkey) return;
    }
    if (Hotkey->ContainerId >= 0 && static_cast<std::size_t>(Hotkey->ContainerId) < Hotkeys.size())
        Hotkeys[static_cast<std::size_t>(Hotkey->ContainerId)] = Hotkey;
    else
        Hotkeys.emplace_back(Hotkey);
}

ItemSlot_Hotkey* InventoryHotKeysManager::GetHotkey(int HotkeyID) const
{
    ItemSlot_Hotkey* found = nullptr;
    for (const auto& hotkey : Hotkeys) {
        if (hotkey && hotkey->ContainerId == HotkeyID) found = hotkey.Get();
    }
    return found;
}

ItemSlot_Hotkey* InventoryHotKeysManager::GetHotkey(IItem::ItemType ItemType) const
{
    for (const auto& hotkey : Hotkeys) {
        if (hotkey && !hotkey->SlotItem) return hotkey->CheckIfItemAllowed(ItemType) ? hotkey.Get() : nullptr;
    }
    return nullptr;
}

ItemSlot_Hotkey* InventoryHotKeysManager::GetItemHotkey(int ItemIndexOnInventory) const
{
    ItemSlot_Hotkey* found = nullptr;
    for (const auto& hotkey : Hotkeys) {
        if (hotkey && hotkey->SlotItem && hotkey->SlotItem->indexOnInventory == ItemIndexOnInventory)
            found = hotkey.Get();
    }
    return found;
}

Global::Types::EquipTypes::EquipType InventoryHotKeysManager::GetHotKey(const IItem* Item) const
{
    using ET = Global::Types::EquipTypes::EquipType;
    if (Item == nullptr) return ET::None;
    const ItemSlot_Hotkey* hotkey = GetItemHotkey(Item->indexOnInventory);
    if (hotkey == nullptr) return ET::None;
    if (hotkey->ContainerId == 0) return ET::Primary;
    if (hotkey->ContainerId == 1) return ET::Secondary;
    return ET::None;
}

void InventoryHotKeysManager::SetItemToHotKey(const std::shared_ptr<IItem>& Item)
{
    if (!Item || Item->indexOnInventory == -1 || Item->itemType == IItem::ItemType::None) return;
    try {
        ItemSlot_Hotkey* hotkey = GetHotkey(Item->itemType);
        if (hotkey == nullptr) return;
        hotkey->SlotItem = Item;
    } catch (const std::exception& e) {
        ReportError("Can't set hotkey item automatically.", e.what());
    }
}

void InventoryHotKeysManager::RefreshHotKeys()
{
    const StorageDatabaseBase* inventory = PlayerItemsDatabase::Instance.Get();
    for (std::size_t i = 0; i < Hotkeys.size(); ++i) {
        try {
            ItemSlot_Hotkey* hotkey = Hotkeys[i].Get();
            if (hotkey == nullptr)
                throw std::runtime_error(Engine::Text::Format("Hotkey {0} has no registered slot.", i));
            const std::shared_ptr<IItem>& item = hotkey->SlotItem;
            if (!item || item->indexOnInventory < 0) {
                RemoveOnHotKey(static_cast<int>(i));
                continue;
            }
            if (inventory != nullptr) {
                const ItemList& slots = inventory->CurrentItemsView();
                const auto index = static_cast<std::size_t>(item->indexOnInventory);
                if (index < slots.size() && slots[index] != item) RemoveOnHotKey(static_cast<int>(i));
            }
        } catch (const std::exception& e) {
            ReportError("Can't refresh hotkeys.", e.what());
            return;
        }
    }
}

void InventoryHotKeysManager::RemoveOnHotKey(int HotkeyIndex)
{
    try {
        RemoveHotkey(GetHotkey(HotkeyIndex));
    } catch (const std::exception& e) {
        ReportError("Cannot remove item on hotkey",
                    Engine::Text::Format("An error occurred while removing the item on hotkey. Hotkey ID: {0}\n{1}",
                                         HotkeyIndex, std::string(e.what())));
    }
}

void InventoryHotKeysManager::RemoveHotkey(ItemSlot_Hotkey* Hotkey)
{
    if (Hotkey == nullptr) return;
    Hotkey->SlotItem.reset();
}

std::vector<int> InventoryHotKeysManager::GetIndicesOnInventory() const
{
    std::vector<int> indices;
    for (int i = 0; i < HotKeysCount; ++i) {
        const ItemSlot_Hotkey* hotkey = GetHotkey(i);
        const bool holds = hotkey && hotkey->SlotItem && !hotkey->SlotItem->IsNull();
        indices.push_back(holds ? hotkey->SlotItem->indexOnInventory : -1);
    }
    return indices;
}

void InventoryHotKeysManager::SetItemToHotKey(const std::vector<std::shared_ptr<IItem>>& items,
                                              const std::vector<int>& indices)
{
    for (int i = 0; i < HotKeysCount; ++i) {
        ItemSlot_Hotkey* hotkey = GetHotkey(i);
        if (hotkey == nullptr) continue;
        hotkey->SlotItem.reset();
        if (static_cast<std::size_t>(i) >= indices.size()) continue;
        const int index = indices[static_cast<std::size_t>(i)];
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) continue;
        const std::shared_ptr<IItem>& item = items[static_cast<std::size_t>(index)];
        if (item && !item->IsNull()) hotkey->SlotItem = item;
    }
}
