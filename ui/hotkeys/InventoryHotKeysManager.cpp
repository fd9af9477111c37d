/*
 * Keeps inventory items on the hotkey bar, together with their icons, amount texts and the two
 * weapon holsters. Slots register themselves into positions made in Awake, so Awake has to run
 * before they do. Assignments go through PutOnHotkey, which builds the icon, stores the item and
 * fills the holster; RemoveHotkey undoes all three. An item is tied to its slot by
 * indexOnInventory, which RefreshHotKeys checks against the inventory to drop entries that no
 * longer match. The public methods that change slots catch standard exceptions and report them
 * instead of passing them on.
 */
#include "ui/hotkeys/InventoryHotKeysManager.h"

#include "combat/equipment/PlayerEquipment.h"
#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Text.h"
#include "game/player/PlayerSetup.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/UiLabel.h"

#include <exception>
#include <stdexcept>
#include <string>

Engine::Ref<InventoryHotKeysManager> InventoryHotKeysManager::Instance;

namespace {

using Global::Debugging;
using ET = Global::Types::EquipTypes::EquipType;

void ReportError(std::string_view title, std::string_view content)
{
    Debugging::Print(Debugging::MessageLevel::Error, title, content, {}, "InventoryHotKeysManager");
}

PlayerEquipment* Equipment()
{
    // Null without a player or without equipment on it; callers then skip the holster work and
    // still update the slot.
    PlayerSetup* player = PlayerSetup::Instance.Get();
    return player != nullptr ? player->CharacterEquipment.Get() : nullptr;
}

// A single item shows no number: an amount of 1 gives an empty text, 2 gives "2".
std::string AmountText(const IItem& item) { return item.currentAmount >= 2 ? std::to_string(item.currentAmount) : ""; }

// Relies on the layout PutOnHotkey also uses: the icon is the slot's first child and the label
// object is the icon's first child. A missing level gives null.
Engine::Text* AmountLabelOf(Engine::Transform* slot)
{
    if (slot == nullptr || slot->childCount() == 0) return nullptr;
    Engine::Transform* icon = slot->GetChild(0);
    return icon->childCount() > 0 ? UiLabel::On(icon->GetChild(0)->gameObject()) : nullptr;
}

} // namespace

void InventoryHotKeysManager::Awake()
{
    // The newest one takes over, so the one of the scene now loaded is used.
    Instance = this;
    // Empty positions, so the slots can register at their numbers.
    for (int i = 0; i < HotKeysCount; ++i) Hotkeys.emplace_back();
}

// A slot already listed is ignored. A ContainerId inside the list picks the position and replaces
// what was there; a negative or larger one is appended, so position and ContainerId can differ for
// such slots.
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

// Searches by ContainerId rather than by list position, and skips positions nobody has registered
// at. If two slots share an id, the later one in the list is returned.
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
        // Compares the inventory index, not the item object, so a stale item with the same index
        // also matches until RefreshHotKeys removes it.
        if (hotkey && hotkey->SlotItem && hotkey->SlotItem->indexOnInventory == ItemIndexOnInventory)
            found = hotkey.Get();
    }
    return found;
}

// Only containers 0 and 1 have a holster; an item on another hotkey, or on none, gives None.
ET InventoryHotKeysManager::GetHotKey(const IItem* Item) const
{
    if (Item == nullptr) return ET::None;
    const ItemSlot_Hotkey* hotkey = GetItemHotkey(Item->indexOnInventory);
    if (hotkey == nullptr) return ET::None;
    if (hotkey->ContainerId == 0) return ET::Primary;
    if (hotkey->ContainerId == 1) return ET::Secondary;
    return ET::None;
}

Engine::GameObject* InventoryHotKeysManager::SetHotkeyIcon(int HotkeyIndex, const ItemSprite& Icon)
{
    try {
        ItemSlot_Hotkey* hotkey = GetHotkey(HotkeyIndex);
        if (hotkey == nullptr) throw std::runtime_error("There is no such hotkey.");
        Engine::Transform* slot = hotkey->transform();
        // Detaching is what lowers childCount and ends this loop. It also leaves the new icon as
        // the first child, where AmountLabelOf looks for it.
        while (slot->childCount() > 0) {
            Engine::GameObject* old = slot->GetChild(slot->childCount() - 1)->gameObject();
            old->SetActive(false);
            old->transform()->SetParent(nullptr, false);
            Engine::Destroy(old);
        }
        const Engine::GameObject* prefab = itemIcon.Get();
        if (prefab == nullptr) {
            // The old icon is already gone by now, so a bar without a template shows an empty
            // slot. The flag keeps repeated assignments from filling the log with the same error.
            if (!m_ReportedNoTemplate)
                ReportError("Cannot set item to hotkey",
                            Engine::Text::Format("An error occurred while setting hotkey icon. Hotkey ID: {0}\n{1}",
                                                 HotkeyIndex, std::string("The hotkey bar has no icon template.")));
            m_ReportedNoTemplate = true;
            return nullptr;
        }
        Engine::GameObject* icon = Engine::Instantiate(prefab, slot, false);
        currentSlot = slot;
        currentItemImage = icon->GetComponent<Engine::Image>();
        if (Engine::Image* image = currentItemImage.Get())
            image->sprite = Icon ? Icon : Global::Constants::UiSprites::EmptyIcon();
        return icon;
    } catch (const std::exception& e) {
        ReportError("Cannot set item to hotkey",
                    Engine::Text::Format("An error occurred while setting hotkey icon. Hotkey ID: {0}\n{1}",
                                         HotkeyIndex, std::string(e.what())));
        return nullptr;
    }
}

// Item must not be null, as it is read without a test; the SetItemToHotKey overloads check that
// first.
void InventoryHotKeysManager::PutOnHotkey(const std::shared_ptr<IItem>& Item, ItemSlot_Hotkey& hotkey)
{
    if (Engine::GameObject* icon = SetHotkeyIcon(hotkey.ContainerId, Item->itemIcon)) {
        currentItem = icon->GetComponent<InventoryItemDesc>();
        if (InventoryItemDesc* desc = currentItem.Get()) {
            desc->ItemDescription = Item;
            desc->ContainerSlotType = CanvasItemSlotType::Hotkey;
        }
        if (icon->transform()->childCount() > 0)
            UiLabel::Set(UiLabel::On(icon->transform()->GetChild(0)->gameObject()), AmountText(*Item));
    }
    // Stored even when no icon could be made, so the hotkey and its holster still work without a
    // picture.
    hotkey.SlotItem = Item;
    if (PlayerEquipment* equipment = Equipment()) {
        if (hotkey.ContainerId == 0) equipment->SetWeaponHolster(ET::Primary, Item);
        if (hotkey.ContainerId == 1) equipment->SetWeaponHolster(ET::Secondary, Item);
    }
}

void InventoryHotKeysManager::SetItemToHotKey(const std::shared_ptr<IItem>& Item, int HotkeyId)
{
    if (!Item || Item->indexOnInventory == -1 || Item->itemType == IItem::ItemType::None) return;
    try {
        const ItemSlot_Hotkey* holding = GetItemHotkey(Item->indexOnInventory);
        const int current = holding != nullptr ? holding->ContainerId : -1;
        // An item on no hotkey has current -1, so a HotkeyId of -1 also ends here.
        if (current == HotkeyId) return;
        const PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
        // Without an inventory the count is 0, which makes the next test refuse every item with an
        // index of 0 or more.
        const int slots = inventory != nullptr ? static_cast<int>(inventory->CurrentItemsView().size()) : 0;
        if (Item->indexOnInventory >= slots || HotkeyId >= HotKeysCount) return;
        ItemSlot_Hotkey* hotkey = GetHotkey(HotkeyId);
        if (hotkey == nullptr) throw std::runtime_error(Engine::Text::Format("Hotkey {0} has no registered slot.", HotkeyId));
        // The old slot is cleared only after the new one is known to exist, so a failed lookup
        // leaves the item where it was. Moving from hotkey 0 to 1 empties the primary holster
        // first, then PutOnHotkey fills the secondary.
        if (current >= 0) RemoveOnHotKey(current);
        PutOnHotkey(Item, *hotkey);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't set hotkey item.", e.what(), "InventoryHotKeysManager");
    }
}

void InventoryHotKeysManager::SetItemToHotKey(const std::shared_ptr<IItem>& Item)
{
    if (!Item || Item->indexOnInventory == -1 || Item->itemType == IItem::ItemType::None) return;
    try {
        ItemSlot_Hotkey* hotkey = GetHotkey(Item->itemType);
        // No suitable slot is a normal outcome here, so nothing is reported.
        if (hotkey == nullptr) return;
        PutOnHotkey(Item, *hotkey);
    } catch (const std::exception& e) {
        ReportError("Can't set hotkey item automatically.", e.what());
    }
}

// Restores a layout in the form GetIndicesOnInventory returns: indices {4, -1, 0} ask for items[4]
// on hotkey 0, nothing on 1 and items[0] on 2. Entries outside the items, including -1, are
// skipped.
void InventoryHotKeysManager::SetItemToHotKey(const std::vector<std::shared_ptr<IItem>>& items,
                                              const std::vector<int>& indices)
{
    try {
        // Everything is cleared first, so a hotkey without a usable entry ends up empty instead of
        // keeping its former item.
        for (int i = 0; i < HotKeysCount; ++i) RemoveHotkey(GetHotkey(i));
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const int index = indices[i];
            if (index < 0 || static_cast<std::size_t>(index) >= items.size()) continue;
            const std::shared_ptr<IItem>& item = items[static_cast<std::size_t>(index)];
            if (item && !item->IsNull()) SetItemToHotKey(item, static_cast<int>(i));
        }
    } catch (const std::exception& e) {
        ReportError("Can't set items to hotkey.", e.what());
    }
}

// The result follows list positions and has one entry for each, so an unregistered position, an
// empty slot and a null item all give -1 and keep later entries in place.
std::vector<int> InventoryHotKeysManager::GetIndicesOnInventory() const
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < Hotkeys.size(); ++i) {
        const ItemSlot_Hotkey* hotkey = Hotkeys[i].Get();
        const bool holds = hotkey && hotkey->SlotItem && !hotkey->SlotItem->IsNull();
        indices.push_back(holds ? hotkey->SlotItem->indexOnInventory : -1);
    }
    return indices;
}

void InventoryHotKeysManager::RefreshHotKeys()
{
    const StorageDatabaseBase* inventory = PlayerItemsDatabase::Instance.Get();
    for (std::size_t i = 0; i < Hotkeys.size(); ++i) {
        try {
            ItemSlot_Hotkey* hotkey = Hotkeys[i].Get();
            if (hotkey == nullptr)
                throw std::runtime_error(Engine::Text::Format("Hotkey {0} has no registered slot.", i));
            // This is a reference into the slot, and RemoveOnHotKey resets it; each removal below
            // is therefore followed at once by continue.
            const std::shared_ptr<IItem>& item = hotkey->SlotItem;
            if (!item || item->indexOnInventory < 0) {
                RemoveOnHotKey(static_cast<int>(i));
                continue;
            }
            // Without an inventory, membership can't be checked, so the item stays and only its
            // amount is refreshed.
            if (inventory != nullptr) {
                // An index past the inventory means the item now lives in another storage.
                const ItemList& slots = inventory->CurrentItemsView();
                const auto index = static_cast<std::size_t>(item->indexOnInventory);
                // The bounds test must come first, as it guards the lookup. Comparing pointers
                // also catches a reused position: an item with index 3 is dropped when slots[3]
                // holds a different object.
                if (index >= slots.size() || slots[index] != item) {
                    RemoveOnHotKey(static_cast<int>(i));
                    continue;
                }
            }
            RefreshItemAmount(static_cast<int>(i));
        } catch (const std::exception& e) {
            ReportError("Can't refresh hotkeys.", e.what());
            return;
        }
    }
}

// Takes a list position and rewrites only the label, keeping the icon. When an amount falls from 2
// to 1 the text becomes empty.
void InventoryHotKeysManager::RefreshItemAmount(int IndexOnHotKey)
{
    try {
        if (IndexOnHotKey < 0 || static_cast<std::size_t>(IndexOnHotKey) >= Hotkeys.size()) return;
        ItemSlot_Hotkey* hotkey = Hotkeys[static_cast<std::size_t>(IndexOnHotKey)].Get();
        if (hotkey == nullptr || !hotkey->SlotItem) return;
        Engine::Text* amount = AmountLabelOf(hotkey->transform());
        if (amount == nullptr) return;
        UiLabel::Set(amount, AmountText(*hotkey->SlotItem));
    } catch (const std::exception& e) {
        ReportError(Engine::Text::Format("Can't refresh hotkey item amount. Hotkey ID: {0}", IndexOnHotKey), e.what());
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

void InventoryHotKeysManager::RemoveFromHotKey(int IndexOnInventory)
{
    try {
        RemoveHotkey(GetItemHotkey(IndexOnInventory));
    } catch (const std::exception& e) {
        ReportError("Cannot remove item from hotkey",
                    Engine::Text::Format("An error occurred while removing the item on hotkey. Index on inventory: {0}\n{1}",
                                         IndexOnInventory, std::string(e.what())));
    }
}

void InventoryHotKeysManager::RemoveHotkey(ItemSlot_Hotkey* Hotkey)
{
    if (Hotkey == nullptr) return;
    // Remembered before the reset, because the holster step at the end needs to know whether the
    // slot held an item.
    const bool held = static_cast<bool>(Hotkey->SlotItem);
    Hotkey->SlotItem.reset();
    Engine::Transform* slot = Hotkey->transform();
    while (slot->childCount() > 0) {
        Engine::GameObject* old = slot->GetChild(slot->childCount() - 1)->gameObject();
        old->SetActive(false);
        old->transform()->SetParent(nullptr, false);
        Engine::Destroy(old);
    }
    // Leftover icons are removed from an empty slot too, but its holster is left alone, since no
    // item of this slot filled it.
    if (!held) return;
    if (PlayerEquipment* equipment = Equipment()) {
        if (Hotkey->ContainerId == 0) equipment->RemoveWeaponHolster(ET::Primary);
        if (Hotkey->ContainerId == 1) equipment->RemoveWeaponHolster(ET::Secondary);
    }
}

// Acts on the equipment alone: no slot is cleared here, and without equipment nothing happens.
void InventoryHotKeysManager::Unequip()
{
    if (PlayerEquipment* equipment = Equipment()) equipment->UnequipItem();
}
