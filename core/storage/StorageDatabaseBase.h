#pragma once

#include "core/common/Debugging.h"
#include "core/common/SerializableDictionary.h"
#include "core/items/IItem.h"
#include "core/types/ItemStorageType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "ui/sound/UiClickSoundEffectManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using ItemList = std::vector<std::shared_ptr<IItem>>;
// A slot list is shared by reference: the saver that restores a storage and the grid that draws
// it hold the storage's own list.
using ItemListHandle = std::shared_ptr<ItemList>;

// The slot storage behind the player's inventory, storage buildings and car trunks. Every slot
// holds a record (the "Null" placeholder when empty), the record in slot i has indexOnInventory
// i, and one record is in at most one slot.
class StorageDatabaseBase : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageDatabaseBase)

public:
    using StorageFullType = Global::Types::ItemStorageType::StorageFullType;
    using UiClickType = UiClickSoundEffectManager::UiClickType;

    struct OnStorageOverEncumbered {
        // Contents heavier than WeightCap.
        bool Trigger = false;
        float Weight = 0.0f;
    };

    StorageDatabaseBase();
    // A copy gets copies of the records and no listeners.
    StorageDatabaseBase(const StorageDatabaseBase& other);
    ~StorageDatabaseBase() override = default;

    int StorageSpace = 10;
    float WeightCap = 0.0f;
    // Played when a drop announces itself.
    std::shared_ptr<Engine::AudioClip> dropItemSound;
    Engine::Event<const OnStorageOverEncumbered&> OnOverEncumbered;

    void Awake() override;

    virtual bool IsPlayer() const { return false; }
    // Raises OnOverEncumbered when it has listeners and answers the flag; false without listeners.
    virtual bool RaiseOverEncumberedEvent();
    // Redraws the storage's screen; nothing in the base.
    virtual void ExecuteUpdateUI() {}
    // The storage's id in the save files; -1 in the base.
    virtual int StorageInstanceID();

    // Slots. Reading refills an absent or empty list with placeholders, in place.
    const ItemList& CurrentItems();
    ItemListHandle CurrentItemsHandle();
    // The slots as they are, without refilling.
    const ItemList& CurrentItemsView() const;
    // Adopts the list (an absent one gives placeholders). A list from a save is renumbered,
    // its missing records become placeholders and it is padded to the bag space; real items
    // are never cut off.
    void SetCurrentItems(ItemListHandle items);

    void InitializeItemPlaceholders();
    void SetItems(ItemListHandle Items);
    int GetTotalBagSpace() const;

    // Questions.
    void CheckIfBagFull(const IItem& Item, StorageFullType& FullType, std::vector<int>& AvailableIndices,
                        int& AvailableSlotCount);
    void CheckIfBagFull(int ItemId, StorageFullType& FullType, std::vector<int>& AvailableIndices,
                        int& AvailableSlotCount);
    // True (with the "Bag is full" tooltip) when no slot is empty.
    bool CheckIfBagFull();
    bool CheckIfItemOwned(int ItemID);
    bool CheckIfItemOwned(int ItemID, int& Index);
    bool CheckIfItemOwned(const std::vector<int>& ItemIDs, const std::vector<int>& reqAmount);
    int GetCurrentAmount(std::string_view itemName);
    float GetTotalContentWeight();
    bool IsOverEncumbered();

    // Changes.
    // The core add: what did not fit stays with the caller.
    bool AddItem(const std::shared_ptr<IItem>& Item, bool ContinueIfPartialFull, int& AmountAdded,
                 bool DuplicateItemInstance);
    // Adds a catalogue copy; what does not fit is dropped beside the storage.
    bool AddItem(int ItemID);
    bool AddItem(int ItemID, int Amount);
    // Partial adds allowed. When only part fits, the storage holds its own copies of what it took
    // and Item keeps the rest.
    bool AddItem(const std::shared_ptr<IItem>& Item, bool DroppedByPlayer);
    // Puts Item into the slot and answers the record that was there, which the caller places next
    // (an exchange between two storages is two such calls).
    std::shared_ptr<IItem> AddItem(const std::shared_ptr<IItem>& Item, int ToSlot);
    void ChangeIndex(int CurrentIndex, int ToIndex);
    void RemoveItemOnIndex(int indexOnInventory);
    void RemoveItem(std::string_view ItemName, int Amount);
    // True when the slot was emptied.
    bool RemoveItem(const std::shared_ptr<IItem>& Item, int Amount, bool RunExtras);
    // Raises the weight event when anything was taken, so a lighter bag is noticed at once.
    void RemoveItem(int ItemID, int Amount);
    // A recipe cost: parallel lists of ids and amounts.
    void RemoveItem(const std::vector<int>& IndexOnDatabase, const std::vector<int>& Amount);
    void ForceRemoveItem(int indexOnInventory);
    void ForceRemoveItem(const std::shared_ptr<IItem>& removeitem);
    void DropItem(int IndexToDrop, bool RunPrintAndSound, bool RefreshUi);
    void DropAllItems();
    // Cartridges drawn from one ammunition box.
    int GetAndRemoveFillerUsedSpace(int fillerID, int amount, bool deleteFiller);

    void UpdateUI();
    void UpdateUI(std::string_view Title, std::string_view Body, UiClickType Sound);

protected:
    // Extra slots by source (the worn garments of the player).
    Brindlecap::Serializables::SerializableDictionary<std::string, int> AdditionalSpaces;
    // Where the drop sound plays; none unless the storage takes one.
    Engine::Ref<Engine::AudioSource> _audioSource;
    float _totalWeight = 0.0f;

    ItemList& Slots();
    bool IsValidSlot(int index) const;
    // Empties a slot: the record leaves and a placeholder takes its place.
    void ClearSlot(std::size_t index);
    // Puts away what is in the player's hand.
    static void UnequipHeldItem();
    // Puts away the player's held item when it is `item`.
    static void UnequipIfHeld(const std::shared_ptr<IItem>& item);
    // Where drops from this storage land.
    Engine::Vector3 DropPosition() const;
    static void ShowBagFullToolTip();
    void Report(Global::Debugging::MessageLevel level, std::string_view title, std::string_view content) const;

private:
    // Takes units of an id from the slots in slot order; answers how many were taken.
    int TakeItemById(int ItemID, int Amount);
    std::shared_ptr<IItem> CatalogueCopy(int ItemID) const;
    bool AddCatalogueCopy(const std::shared_ptr<IItem>& copy);

    ItemListHandle _currentItems;
};
