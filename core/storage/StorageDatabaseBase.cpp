/*
 * Keeps a storage's items as a list of slots, where an empty slot holds a placeholder record and
 * an item's indexOnInventory names the slot it sits in. Adding asks CheckIfBagFull for usable
 * slots and fills them in order; removing and dropping empty a slot through ClearSlot, which puts
 * a placeholder in its place. Changes are then passed on through UpdateUI and
 * RaiseOverEncumberedEvent, whose virtual hooks let a subclass redraw its own screen or weight
 * display. The list is held by a shared handle, so code outside the storage may be looking at the
 * same slots.
 */
#include "core/storage/StorageDatabaseBase.h"

#include "core/data/ItemDatabase.h"
#include "core/items/FillerItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Text.h"
#include "game/player/PlayerSetup.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/LootDropManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

using Level = Global::Debugging::MessageLevel;
using UiClickType = UiClickSoundEffectManager::UiClickType;

// A copy of `item` with its own class: through the catalogue when there is one.
std::shared_ptr<IItem> CloneOf(const std::shared_ptr<IItem>& item)
{
    if (const ItemDatabase* database = ItemDatabase::Instance.Get()) {
        if (auto copy = database->GetItem(item.get())) return copy;
    }
    return Engine::InstantiateAsset(item);
}

void ShowToolTip(std::string_view title, std::string_view body)
{
    if (ToolTipManager* tooltips = ToolTipManager::Instance.Get())
        tooltips->ShowToolTip(title, body, UiClickType::None);
}

} // namespace

// The list is not null but starts empty; Slots fills it with placeholders on first use.
StorageDatabaseBase::StorageDatabaseBase() : _currentItems(std::make_shared<ItemList>()) {}

StorageDatabaseBase::StorageDatabaseBase(const StorageDatabaseBase& other)
    : Engine::MonoBehaviour(other),
      StorageSpace(other.StorageSpace),
      WeightCap(other.WeightCap),
      dropItemSound(other.dropItemSound),
      AdditionalSpaces(other.AdditionalSpaces),
      _audioSource(other._audioSource),
      _totalWeight(other._totalWeight),
      _currentItems(std::make_shared<ItemList>())
{
    // A record belongs to one slot of one storage: the copy holds copies.
    if (other._currentItems) {
        for (const auto& item : *other._currentItems) _currentItems->push_back(Engine::InstantiateAsset(item));
    }
}

void StorageDatabaseBase::Awake() { InitializeItemPlaceholders(); }

// ---- slots --------------------------------------------------------------------------------

ItemList& StorageDatabaseBase::Slots()
{
    // An empty list is laid out on demand, so callers get an empty result only when StorageSpace
    // is zero or less. This can change the object, which is why const code has to use
    // CurrentItemsView.
    if (!_currentItems || _currentItems->empty()) InitializeItemPlaceholders();
    return *_currentItems;
}

const ItemList& StorageDatabaseBase::CurrentItems() { return Slots(); }

// Holders share the live list and see later slot changes until SetCurrentItems installs another
// list; Slots runs first so that the handle is not null.
ItemListHandle StorageDatabaseBase::CurrentItemsHandle()
{
    Slots();
    return _currentItems;
}

const ItemList& StorageDatabaseBase::CurrentItemsView() const
{
    static const ItemList empty;
    return _currentItems ? *_currentItems : empty;
}

void StorageDatabaseBase::SetCurrentItems(ItemListHandle items)
{
    if (!items) {
        _currentItems = std::make_shared<ItemList>();
        InitializeItemPlaceholders();
        return;
    }
    _currentItems = std::move(items);
    if (_currentItems->empty()) {
        // In place, so whoever handed over the list still shares it.
        InitializeItemPlaceholders();
        return;
    }
    ItemList& slots = *_currentItems;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            Report(Level::Error, "Cannot set item",
                   Engine::Text::Format("An error has occured while setting an item in player item database\n\n"
                                        "Slot [{0}] has no item; it is left empty.",
                                        i));
            slots[i] = IItem::CreateInstance(static_cast<int>(i));
            continue;
        }
        // Position in the list decides the slot number. Removal later finds a record through
        // indexOnInventory, so a stale number would make it refuse the item.
        slots[i]->indexOnInventory = static_cast<int>(i);
    }
    // Only pads, never cuts: 10 items in a space of 25 gain placeholders 10 to 24, while 30 items
    // stay 30. The clamp to zero keeps a negative space from becoming a huge unsigned count.
    const auto bagSpace = static_cast<std::size_t>(std::max(0, GetTotalBagSpace()));
    for (std::size_t i = slots.size(); i < bagSpace; ++i) slots.push_back(IItem::CreateInstance(static_cast<int>(i)));
}

void StorageDatabaseBase::InitializeItemPlaceholders()
{
    if (!_currentItems) _currentItems = std::make_shared<ItemList>();
    _currentItems->clear();
    // Counts StorageSpace alone, without the bags in AdditionalSpaces. Records that were in the
    // list are let go, while the list object stays the same for whoever shares it.
    for (int i = 0; i < StorageSpace; ++i) _currentItems->push_back(IItem::CreateInstance(i));
}

void StorageDatabaseBase::SetItems(ItemListHandle Items)
{
    SetCurrentItems(std::move(Items));
    RaiseOverEncumberedEvent();
}

int StorageDatabaseBase::GetTotalBagSpace() const
{
    int total = StorageSpace;
    for (int extra : AdditionalSpaces.Values()) total += extra;
    return total;
}

bool StorageDatabaseBase::IsValidSlot(int index) const
{
    // Tests the list as it stands and does not lay it out, so an unfilled storage has no valid
    // slot. The negative test must precede the unsigned cast.
    return _currentItems && index >= 0 && static_cast<std::size_t>(index) < _currentItems->size();
}

// Empties a whole slot whatever its amount. The index is not checked here, so callers must pass
// one inside the list. The local handle keeps the record alive while it is unequipped, taken out
// of the inventory and replaced by a placeholder with the same number.
void StorageDatabaseBase::ClearSlot(std::size_t index)
{
    ItemList& slots = Slots();
    const std::shared_ptr<IItem> record = slots[index];
    UnequipIfHeld(record);
    if (record) record->RemoveFromInventory();
    slots[index] = IItem::CreateInstance(static_cast<int>(index));
}

// Unequips whatever the player holds, even an item from elsewhere; UnequipIfHeld is the selective
// one.
void StorageDatabaseBase::UnequipHeldItem()
{
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        if (PlayerEquipment* equipment = player->CharacterEquipment.Get()) equipment->UnequipItem();
    }
}

void StorageDatabaseBase::UnequipIfHeld(const std::shared_ptr<IItem>& item)
{
    if (!item) return;
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        PlayerEquipment* equipment = player->CharacterEquipment.Get();
        // Compares the record, not the item ID, so a second stack of the same item stays in hand.
        if (equipment != nullptr && equipment->equippedItem == item) equipment->UnequipItem();
    }
}

Engine::Vector3 StorageDatabaseBase::DropPosition() const
{
    return transform() != nullptr ? transform()->position() : Engine::Vector3{};
}

void StorageDatabaseBase::ShowBagFullToolTip()
{
    if (ToolTipManager* tooltips = ToolTipManager::Instance.Get())
        tooltips->ShowToolTip("Bag is full", "You can craft a <b>Crate</b> to store your items", 2.0f,
                              UiClickType::None);
}

void StorageDatabaseBase::Report(Level level, std::string_view title, std::string_view content) const
{
    Global::Debugging::Print(level, title, content, {},
                             gameObject() != nullptr ? std::string_view(gameObject()->name) : std::string_view{});
}

// ---- questions ----------------------------------------------------------------------------

void StorageDatabaseBase::CheckIfBagFull(const IItem& Item, StorageFullType& FullType,
                                         std::vector<int>& AvailableIndices, int& AvailableSlotCount)
{
    // Slots are listed in slot order, empty ones and open stacks mixed, and AddItem fills them in
    // that order. An empty slot counts as one full stack and an open stack as its remainder: with
    // maxStack 10, one empty slot and a stack of 7 give room for 13, so 15 units are PartiallyFull
    // and 13 are Available.
    AvailableSlotCount = 0;
    AvailableIndices.clear();
    const ItemList& slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const IItem* record = slots[i].get();
        if (ItemDatabase::CheckIsItemNull(record)) {
            AvailableSlotCount += Item.maxStack;
            AvailableIndices.push_back(static_cast<int>(i));
        } else if (record->itemID == Item.itemID && record->isStackable && record->currentAmount < record->maxStack) {
            AvailableSlotCount += record->maxStack - record->currentAmount;
            AvailableIndices.push_back(static_cast<int>(i));
        }
    }
    if (AvailableSlotCount <= 0)
        FullType = StorageFullType::Full;
    else if (AvailableSlotCount < Item.currentAmount)
        FullType = StorageFullType::PartiallyFull;
    else
        FullType = StorageFullType::Available;
}

// An unknown ID reads as Full with no slots, so a caller will not try to add it. For a known one
// the copy's own currentAmount is the amount asked for.
void StorageDatabaseBase::CheckIfBagFull(int ItemId, StorageFullType& FullType, std::vector<int>& AvailableIndices,
                                         int& AvailableSlotCount)
{
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    const std::shared_ptr<IItem> copy = database != nullptr ? database->GetItem(ItemId) : nullptr;
    if (!copy) {
        FullType = StorageFullType::Full;
        AvailableIndices.clear();
        AvailableSlotCount = 0;
        return;
    }
    CheckIfBagFull(*copy, FullType, AvailableIndices, AvailableSlotCount);
}

// True means there is no empty slot; open stacks do not count as room here, unlike in the
// overloads above. It also shows the tooltip, so asking is not silent.
bool StorageDatabaseBase::CheckIfBagFull()
{
    try {
        for (const auto& record : Slots()) {
            if (record && record->itemName == "Null") return false;
        }
        ShowBagFullToolTip();
    } catch (const std::exception&) {
    }
    return true;
}

bool StorageDatabaseBase::CheckIfItemOwned(int ItemID)
{
    int index = -1;
    return CheckIfItemOwned(ItemID, index);
}

bool StorageDatabaseBase::CheckIfItemOwned(int ItemID, int& Index)
{
    Index = -1;
    const ItemList& slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && slots[i]->itemID == ItemID) {
            Index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool StorageDatabaseBase::CheckIfItemOwned(const std::vector<int>& ItemIDs, const std::vector<int>& reqAmount)
{
    if (ItemIDs.size() != reqAmount.size()) return false;
    std::size_t matches = 0;
    for (const auto& record : Slots()) {
        if (!record) continue;
        for (std::size_t i = 0; i < ItemIDs.size(); ++i) {
            if (record->itemID == ItemIDs[i] && record->currentAmount >= reqAmount[i]) ++matches;
        }
    }
    return matches == ItemIDs.size();
}

int StorageDatabaseBase::GetCurrentAmount(std::string_view itemName)
{
    int total = 0;
    for (const auto& record : Slots()) {
        if (record && record->itemName == itemName) total += record->currentAmount;
    }
    return total;
}

float StorageDatabaseBase::GetTotalContentWeight()
{
    float total = 0.0f;
    for (const auto& record : Slots()) {
        if (!record || record->IsNull()) continue;
        // An amount of 0 or 1 weighs as one unit: with a weight of 0.5, a single item weighs 0.5
        // and a stack of six weighs 3.
        const float units = record->currentAmount < 2 ? 1.0f : static_cast<float>(record->currentAmount);
        total += record->weight * units;
    }
    _totalWeight = total;
    return total;
}

bool StorageDatabaseBase::IsOverEncumbered() { return GetTotalContentWeight() > WeightCap; }

bool StorageDatabaseBase::RaiseOverEncumberedEvent()
{
    // Without listeners the slots are not weighed and _totalWeight keeps its last value, so false
    // here does not prove the load is under the cap; IsOverEncumbered does.
    if (!OnOverEncumbered.HasListeners()) return false;
    const float total = GetTotalContentWeight();
    const OnStorageOverEncumbered args{total > WeightCap, total};
    OnOverEncumbered.Raise(args);
    return args.Trigger;
}

int StorageDatabaseBase::StorageInstanceID() { return -1; }

// ---- adding -------------------------------------------------------------------------------

bool StorageDatabaseBase::AddItem(const std::shared_ptr<IItem>& ItemRef, bool ContinueIfPartialFull, int& AmountAdded,
                                  bool DuplicateItemInstance)
{
    const std::shared_ptr<IItem> Item = ItemRef;
    AmountAdded = 0;
    bool added = false;
    try {
        if (!Item) throw std::invalid_argument("There is no item to add.");
        // The loop works from what was asked: the record itself may be placed and renumbered on the way.
        const int requested = Item->currentAmount;
        // Zero or fewer units add nothing and return false, without the full-bag tooltip.
        if (requested > 0) {
            StorageFullType fullType = StorageFullType::Full;
            std::vector<int> indices;
            int room = 0;
            CheckIfBagFull(*Item, fullType, indices, room);
            if (fullType == StorageFullType::Full ||
                (fullType == StorageFullType::PartiallyFull && !ContinueIfPartialFull)) {
                ShowBagFullToolTip();
            } else {
                ItemList& slots = Slots();
                bool itemItselfPlaced = false;
                InventoryHotKeysManager* hotkeys = IsPlayer() ? InventoryHotKeysManager::Instance.Get() : nullptr;
                for (int index : indices) {
                    if (AmountAdded >= requested) break;
                    const int rest = requested - AmountAdded;
                    std::shared_ptr<IItem>& slot = slots[static_cast<std::size_t>(index)];
                    int taken = 0;
                    if (ItemDatabase::CheckIsItemNull(slot)) {
                        // One slot takes at most one stack: 25 units with maxStack 10 fill three
                        // empty slots with 10, 10 and 5. A maxStack of zero or less would place a
                        // record without units, so the slot is skipped.
                        taken = std::max(0, std::min(rest, Item->maxStack));
                        if (taken == 0) continue;
                        std::shared_ptr<IItem> record;
                        // One record may sit in only one slot. The first empty slot takes the item
                        // itself and further ones take clones; with DuplicateItemInstance all are
                        // clones and the caller's record stays outside the storage.
                        if (DuplicateItemInstance || itemItselfPlaced) {
                            record = CloneOf(Item);
                        } else {
                            record = Item;
                            itemItselfPlaced = true;
                        }
                        if (!record) throw std::runtime_error("The item [" + Item->itemName + "] could not be copied.");
                        record->indexOnInventory = index;
                        record->currentAmount = taken;
                        slot = record;
                        if (hotkeys != nullptr) hotkeys->SetItemToHotKey(record);
                    } else {
                        // Clamped at zero so that a stack already above the item's maxStack loses
                        // nothing.
                        taken = std::max(0, std::min(rest, Item->maxStack - slot->currentAmount));
                        slot->currentAmount += taken;
                        slot->indexOnInventory = index;
                    }
                    AmountAdded += taken;
                }
                UpdateUI("Item acquired", Engine::Text::Format("{0} +{1}", Item->itemNickName, AmountAdded),
                         UiClickType::None);
                // True also for a partial fit; AmountAdded tells how much went in.
                added = true;
            }
        }
    } catch (const std::exception& e) {
        Report(Level::Warning, std::string("[Add Item from Crafting Error] \n") + e.what(), {});
        AmountAdded = 0;
        added = false;
    }
    RaiseOverEncumberedEvent();
    return added;
}

std::shared_ptr<IItem> StorageDatabaseBase::CatalogueCopy(int ItemID) const
{
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    std::shared_ptr<IItem> copy = database != nullptr ? database->GetItem(ItemID) : nullptr;
    // Id -1 copies as the empty-slot placeholder, which must never be stored as an item.
    if (!copy || ItemDatabase::CheckIsItemNull(copy)) {
        Report(Level::Error, "Cannot add item",
               Engine::Text::Format("There is no catalogue item with ID [{0}] to add.", ItemID));
        return nullptr;
    }
    return copy;
}

bool StorageDatabaseBase::AddCatalogueCopy(const std::shared_ptr<IItem>& copy)
{
    // Must be read before AddItem, which can cut the copy's amount to what its slot took. Asking
    // for 12 with room for 8 leaves 4 to drop.
    const int requested = copy->currentAmount;
    int added = 0;
    const bool answer = AddItem(copy, true, added, false);
    const int rest = requested - added;
    if (rest <= 0) return answer;

    // What did not fit is the player's all the same: it goes to the ground beside the storage.
    std::shared_ptr<IItem> remainder = CloneOf(copy);
    if (remainder) {
        // A separate record is needed because the copy may already sit in a slot, where changing
        // its amount would change the stored stack.
        remainder->currentAmount = rest;
        remainder->RemoveFromInventory();
    }
    LootDropManager* loot = LootDropManager::Instance.Get();
    if (loot == nullptr || !remainder || loot->DropItem(remainder, DropPosition(), true) == nullptr) {
        Report(Level::Warning, "Cannot add item",
               Engine::Text::Format("{0} of [{1}] did not fit and could not be dropped.", rest, copy->itemName));
    }
    // Tells whether the storage took some of it: with a full bag this is false even when
    // everything was dropped.
    return answer;
}

bool StorageDatabaseBase::AddItem(int ItemID)
{
    const std::shared_ptr<IItem> copy = CatalogueCopy(ItemID);
    return copy && AddCatalogueCopy(copy);
}

// Amount replaces the catalogue copy's own amount, which the overload without it uses. Zero or
// less adds nothing and returns false.
bool StorageDatabaseBase::AddItem(int ItemID, int Amount)
{
    const std::shared_ptr<IItem> copy = CatalogueCopy(ItemID);
    if (!copy) return false;
    copy->currentAmount = Amount;
    return AddCatalogueCopy(copy);
}

bool StorageDatabaseBase::AddItem(const std::shared_ptr<IItem>& Item, bool DroppedByPlayer)
{
    // An item the player did not drop counts as addAmount units, whatever its record says; a
    // dropped one keeps its amount.
    if (Item && !DroppedByPlayer) Item->currentAmount = Item->addAmount;
    int added = 0;
    if (!Item) return AddItem(Item, true, added, false);
    StorageFullType fullType = StorageFullType::Full;
    std::vector<int> indices;
    int room = 0;
    CheckIfBagFull(*Item, fullType, indices, room);
    if (fullType != StorageFullType::PartiallyFull) return AddItem(Item, true, added, false);
    // Placing the record itself would hand the caller's rest to the slot and cut it to what fitted.
    const int requested = Item->currentAmount;
    // Stores clones so the caller keeps the rest: of 10 units with room for 6, the slots gain 6
    // and the item keeps 4.
    const bool answer = AddItem(Item, true, added, true);
    Item->currentAmount = requested - added;
    return answer;
}

// Puts an item in a slot and hands back the record it displaced, which still carries this slot's
// number. A bad slot returns the item itself, so the caller gets hold of whatever is not stored. A
// null item empties the slot.
std::shared_ptr<IItem> StorageDatabaseBase::AddItem(const std::shared_ptr<IItem>& Item, int ToSlot)
{
    if (!IsValidSlot(ToSlot)) {
        Report(Level::Warning, "Cannot add item",
               Engine::Text::Format("There is no slot [{0}] in this storage.", ToSlot));
        return Item;
    }
    ItemList& slots = Slots();
    std::shared_ptr<IItem> previous = slots[static_cast<std::size_t>(ToSlot)];
    const std::shared_ptr<IItem> incoming = Item ? Item : IItem::CreateInstance(ToSlot);
    incoming->indexOnInventory = ToSlot;
    slots[static_cast<std::size_t>(ToSlot)] = incoming;
    UpdateUI();
    RaiseOverEncumberedEvent();
    return previous;
}

// ---- moving and removing ------------------------------------------------------------------

void StorageDatabaseBase::ChangeIndex(int CurrentIndex, int ToIndex)
{
    if (!IsValidSlot(CurrentIndex) || !IsValidSlot(ToIndex)) {
        Report(Level::Warning, "Cannot move item",
               Engine::Text::Format("There is no slot [{0}] or [{1}] in this storage.", CurrentIndex, ToIndex));
        return;
    }
    // Without this, a stackable item moved onto its own slot could pass the merge test, double its
    // amount and then be cleared.
    if (CurrentIndex == ToIndex) return;
    ItemList& slots = Slots();
    std::shared_ptr<IItem> a = slots[static_cast<std::size_t>(CurrentIndex)];
    std::shared_ptr<IItem> b = slots[static_cast<std::size_t>(ToIndex)];
    // Merges only when the whole sum fits: with maxStack 10, 6 onto 4 merges, while 7 onto 4 swaps
    // the slots instead. No part of a stack is moved.
    if (a && b && a->itemID == b->itemID && b->isStackable && b->maxStack >= a->currentAmount + b->currentAmount) {
        b->currentAmount += a->currentAmount;
        b->indexOnInventory = ToIndex;
        ClearSlot(static_cast<std::size_t>(CurrentIndex));
    } else {
        slots[static_cast<std::size_t>(CurrentIndex)] = b;
        slots[static_cast<std::size_t>(ToIndex)] = a;
        // Both records must learn their new slots, or removal by record would no longer find them.
        if (b) b->indexOnInventory = CurrentIndex;
        if (a) a->indexOnInventory = ToIndex;
    }
    UpdateUI();
    RaiseOverEncumberedEvent();
}

void StorageDatabaseBase::RemoveItemOnIndex(int indexOnInventory)
{
    if (indexOnInventory < 0) return;
    if (!IsValidSlot(indexOnInventory)) {
        Report(Level::Warning, "Cannot remove item",
               Engine::Text::Format("There is no slot [{0}] in this storage.", indexOnInventory));
        return;
    }
    ClearSlot(static_cast<std::size_t>(indexOnInventory));
    UpdateUI();
    RaiseOverEncumberedEvent();
}

void StorageDatabaseBase::RemoveItem(std::string_view ItemName, int Amount)
{
    // A placed object is named after its item with a parenthesised suffix.
    const auto cut = ItemName.rfind('(');
    // Cuts at the last opening parenthesis, so Crate(2) looks for Crate; a name without one is
    // used whole.
    const std::string_view name = cut == std::string_view::npos ? ItemName : ItemName.substr(0, cut);
    const ItemList& slots = Slots();
    for (const auto& record : slots) {
        if (record && record->itemName == name) {
            // Only the first stack of the name is touched, even if it holds less than Amount.
            RemoveItem(std::shared_ptr<IItem>(record), Amount, true);
            return;
        }
    }
}

bool StorageDatabaseBase::RemoveItem(const std::shared_ptr<IItem>& ItemRef, int Amount, bool RunExtras)
{
    // Held by value: the caller may pass the slot's own entry, which emptying the slot replaces.
    const std::shared_ptr<IItem> Item = ItemRef;
    // The slot named by the record must hold this very record. Otherwise an old or foreign record
    // could empty a slot that now belongs to something else.
    if (!Item || !IsValidSlot(Item->indexOnInventory) ||
        Slots()[static_cast<std::size_t>(Item->indexOnInventory)] != Item) {
        Report(Level::Warning, "Cannot remove item",
               Engine::Text::Format("Item [{0}] is not in slot [{1}] of this storage; nothing was removed.",
                                    Item ? Item->itemName : std::string("none"), Item ? Item->indexOnInventory : -1));
        return false;
    }
    if (Amount <= 0) {
        Report(Level::Warning, "Cannot remove item",
               Engine::Text::Format("Cannot remove [{0}] units of [{1}].", Amount, Item->itemName));
        return false;
    }
    const auto index = static_cast<std::size_t>(Item->indexOnInventory);
    bool emptied = false;
    // The result says whether the slot was emptied, not whether units were taken: 3 from a stack
    // of 10 leaves 7 and returns false, while 10 or more clears the slot and returns true.
    if (Item->currentAmount <= Amount) {
        UnequipHeldItem();
        ClearSlot(index);
        emptied = true;
    } else {
        Item->currentAmount -= Amount;
    }
    // With RunExtras false the caller has to redraw and raise the weight event itself.
    if (RunExtras) {
        UpdateUI("Removed item", Engine::Text::Format("{0} -{1}", Item->itemNickName, Amount), UiClickType::None);
        RaiseOverEncumberedEvent();
    }
    return emptied;
}

void StorageDatabaseBase::RemoveItem(int ItemID, int Amount)
{
    if (TakeItemById(ItemID, Amount) > 0) RaiseOverEncumberedEvent();
}

// Takes units from one slot after another and returns how many it got. Asked for 10 with stacks of
// 4 and 8, it clears the first, leaves 2 in the second and returns 10; with 7 in all it returns 7.
// It neither redraws nor raises the weight event.
int StorageDatabaseBase::TakeItemById(int ItemID, int Amount)
{
    if (ItemID < 0 || Amount <= 0) return 0;
    const int asked = Amount;
    ItemList& slots = Slots();
    for (std::size_t i = 0; i < slots.size() && Amount > 0; ++i) {
        const std::shared_ptr<IItem> record = slots[i];
        if (!record || record->itemID != ItemID) continue;
        const int held = record->currentAmount;
        if (held < Amount) {
            record->currentAmount = 0;
            ClearSlot(i);
            Amount -= held;
        } else {
            record->currentAmount = held - Amount;
            Amount = 0;
            if (record->currentAmount <= 0) ClearSlot(i);
        }
    }
    return asked - Amount;
}

// The first list holds item IDs, not slot numbers. Lists of unequal length throw before anything
// is taken. Each cost is taken as far as the stock goes, so a caller who needs it paid in full
// must check beforehand.
void StorageDatabaseBase::RemoveItem(const std::vector<int>& IndexOnDatabase, const std::vector<int>& Amount)
{
    try {
        if (IndexOnDatabase.size() != Amount.size())
            throw std::invalid_argument(Engine::Text::Format("The cost names {0} items but {1} amounts.",
                                                             IndexOnDatabase.size(), Amount.size()));
        for (std::size_t i = 0; i < IndexOnDatabase.size(); ++i) TakeItemById(IndexOnDatabase[i], Amount[i]);
    } catch (const std::exception& e) {
        Report(Level::Warning, "Cannot remove item",
               std::string("An error has occured while removing item\n\n") + e.what());
    }
    UpdateUI();
    RaiseOverEncumberedEvent();
}

void StorageDatabaseBase::ForceRemoveItem(int indexOnInventory)
{
    if (!IsValidSlot(indexOnInventory)) {
        Report(Level::Warning, "Cannot remove item",
               Engine::Text::Format("There is no slot [{0}] in this storage.", indexOnInventory));
        return;
    }
    ClearSlot(static_cast<std::size_t>(indexOnInventory));
    UpdateUI();
    RaiseOverEncumberedEvent();
}

void StorageDatabaseBase::ForceRemoveItem(const std::shared_ptr<IItem>& removeitem)
{
    if (!removeitem || !IsValidSlot(removeitem->indexOnInventory) ||
        Slots()[static_cast<std::size_t>(removeitem->indexOnInventory)] != removeitem) {
        Report(Level::Warning, "Cannot remove item", "The item is not in the slot it names; nothing was removed.");
        return;
    }
    ForceRemoveItem(removeitem->indexOnInventory);
}

// ---- dropping -----------------------------------------------------------------------------

void StorageDatabaseBase::DropItem(int IndexToDrop, bool RunPrintAndSound, bool RefreshUi)
{
    try {
        if (!IsValidSlot(IndexToDrop))
            throw std::out_of_range(Engine::Text::Format("There is no slot [{0}] in this storage.", IndexToDrop));
        const std::shared_ptr<IItem> record = Slots()[static_cast<std::size_t>(IndexToDrop)];
        if (record && record->itemType != IItem::ItemType::None) {
            LootDropManager* loot = LootDropManager::Instance.Get();
            // Without a world to put it in, the item stays where it is.
            if (loot == nullptr || loot->DropItem(record, DropPosition(), true) == nullptr) {
                Report(Level::Warning, "Can't drop item.",
                       Engine::Text::Format("There is nowhere to drop [{0}]; it stays in slot [{1}].", record->itemName,
                                            IndexToDrop));
            } else {
                // The slot is cleared only after the world has taken the item, so a failed drop
                // loses nothing.
                UnequipHeldItem();
                ClearSlot(static_cast<std::size_t>(IndexToDrop));
                if (RefreshUi) UpdateUI();
                if (RunPrintAndSound) {
                    const ItemDatabase* database = ItemDatabase::Instance.Get();
                    const std::string shown =
                        database != nullptr ? database->GetNickNameByName(record->itemName) : record->itemNickName;
                    ShowToolTip("Dropped item", "Dropped " + shown);
                    Engine::AudioSource* speaker = _audioSource.Get();
                    if (speaker != nullptr && dropItemSound && speaker->isActiveAndEnabled())
                        speaker->PlayOneShot(dropItemSound);
                }
            }
        }
    } catch (const std::exception& e) {
        Report(Level::Error, "Can't drop item.",
               std::string("An error has occured while dropping item.\n\n") + e.what());
    }
    RaiseOverEncumberedEvent();
}

void StorageDatabaseBase::DropAllItems()
{
    const std::size_t count = Slots().size();
    // Clearing replaces slots in place, so the count stays right. The flags hold back the tooltip,
    // sound and redraw for each slot; one redraw follows at the end.
    for (std::size_t i = 0; i < count; ++i) DropItem(static_cast<int>(i), false, false);
    UpdateUI();
    RaiseOverEncumberedEvent();
}

// Draws from the first non-empty filler with the ID and from no other. Asked for 50 with boxes of
// 30 and 40, it returns 30 and leaves the second box alone, so the caller must use the result and
// ask again for the rest.
int StorageDatabaseBase::GetAndRemoveFillerUsedSpace(int fillerID, int amount, bool deleteFiller)
{
    int drawn = 0;
    if (amount > 0) {
        ItemList& slots = Slots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            auto* box = dynamic_cast<FillerItem*>(slots[i].get());
            if (box == nullptr || box->itemID != fillerID || box->itemType != IItem::ItemType::Filler ||
                box->usedSpace <= 0)
                continue;
            const int held = box->usedSpace;
            if (amount < held) {
                box->usedSpace = held - amount;
                drawn = amount;
            } else {
                // A box drawn to nothing is removed if either the caller or the box asks for it;
                // otherwise it stays as an empty container.
                if (deleteFiller || box->deleteIfEmpty)
                    ClearSlot(i);
                else
                    box->usedSpace = 0;
                drawn = held;
            }
            break;
        }
    }
    UpdateUI();
    RaiseOverEncumberedEvent();
    return drawn;
}

// ---- screen -------------------------------------------------------------------------------

void StorageDatabaseBase::UpdateUI() { ExecuteUpdateUI(); }

void StorageDatabaseBase::UpdateUI(std::string_view Title, std::string_view Body, UiClickType Sound)
{
    // The redraw happens even when there is no tooltip manager to show the message.
    ExecuteUpdateUI();
    if (ToolTipManager* tooltips = ToolTipManager::Instance.Get()) tooltips->ShowToolTip(Title, Body, Sound);
}
