/*
 * Sizes the player's slot list to the worn clothes and moves items out when it shrinks. Awake
 * claims Instance and lays out empty slots; later UpdateInventorySpace adds up the bags and lets
 * CorrectItemSlot grow or cut the list, where a cut item must first land in the world.
 * RetrieveRemovedClothing puts a garment back as part of a stack, in a free slot or on the ground.
 * The overrides of the base class's redraw and weight hooks pass changes on to the player's
 * screens.
 */
#include "core/storage/PlayerItemsDatabase.h"

#include "core/data/ItemDatabase.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Text.h"
#include "game/player/PlayerSetup.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/LootDropManager.h"

#include <algorithm>
#include <exception>

Engine::Ref<PlayerItemsDatabase> PlayerItemsDatabase::Instance;

namespace {
using Level = Global::Debugging::MessageLevel;
using UiClickType = UiClickSoundEffectManager::UiClickType;
} // namespace

void PlayerItemsDatabase::Awake()
{
    // A later inventory does not take over while the first one lives. Initialize compares against
    // Instance, so this has to come first.
    if (!Instance) Instance = this;
    SetCurrentItems(nullptr);
    Initialize();
}

void PlayerItemsDatabase::Initialize()
{
    // A second inventory in a scene with a build index below the game worlds stays without an
    // audio source and with DoneLoading unset; in a world scene it is set up like the first.
    if (Instance.Get() != this &&
        Engine::SceneManager::GetActiveScene().buildIndex < Global::Constants::Common::GameWorldsSceneIndex)
        return;
    _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
    DoneLoading = true;
}

bool PlayerItemsDatabase::RaiseOverEncumberedEvent()
{
    // The base call comes first because it recounts _totalWeight, when the event has listeners,
    // and the weight line below reads it.
    const bool overloaded = StorageDatabaseBase::RaiseOverEncumberedEvent();
    if (InventoryManager* screen = InventoryManager::Instance.Get())
        screen->SetItemWeightDisplay(_totalWeight, WeightCap, overloaded);
    return overloaded;
}

void PlayerItemsDatabase::ExecuteUpdateUI()
{
    if (InventoryManager* screen = InventoryManager::Instance.Get()) screen->SetUpStorage(this);
    if (InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get()) hotkeys->RefreshHotKeys();
}

void PlayerItemsDatabase::UpdateInventorySpace(const std::vector<std::shared_ptr<ClothingItem>>& ClothingItems,
                                               bool /*updateInventoryScreen*/)
{
    DoneLoading = true;
    // The new size is the storage's own slots plus every real garment's bag: 20 slots with bags of
    // 5 and 10 give 35. AdditionalSpaces is rebuilt from nothing, so bags taken off since the last
    // call stop counting.
    int target = StorageSpace;
    try {
        AdditionalSpaces.Clear();
        for (const auto& garment : ClothingItems) {
            if (!garment || garment->IsNull()) continue;
            AdditionalSpaces.Add(garment->name, garment->bagSpace);
            target += garment->bagSpace;
        }
    } catch (const std::exception& e) {
        Report(Level::Error, "Cannot update player inventory space",
               std::string("An error has occured while updating player inventory space.\n\n") + e.what());
        return;
    }
    const int count = static_cast<int>(CurrentItems().size());
    if (target != count) CorrectItemSlot(0, count, target);
    ExecuteUpdateUI();
}

Engine::Vector3 PlayerItemsDatabase::InFrontOfPlayer() const
{
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        const Engine::Transform* body =
            player->CharacterTransform ? player->CharacterTransform.Get() : player->transform();
        if (body != nullptr) return body->position() + body->forward();
    }
    return DropPosition();
}

// currentAmount must be the real slot count, since only the difference to mustAmount is worked
// off; a negative mustAmount counts as zero.
void PlayerItemsDatabase::CorrectItemSlot(int /*_onIndex*/, int currentAmount, int mustAmount)
{
    ItemList& slots = Slots();
    mustAmount = std::max(0, mustAmount);
    if (mustAmount < currentAmount) {
        int removed = 0;
        // Cuts from the back, so the remaining slots keep their numbers. Going from 30 to 25 tries
        // five slots; if the third holds an item that cannot be dropped, the loop stops at 28 and
        // the tooltip reports 2.
        for (int n = currentAmount - mustAmount; n > 0 && !slots.empty(); --n) {
            const std::shared_ptr<IItem> record = slots.back();
            if (record && !record->IsNull()) {
                LootDropManager* loot = LootDropManager::Instance.Get();
                // Never cut off a slot whose item cannot be put into the world.
                if (loot == nullptr || loot->DropItem(record, InFrontOfPlayer(), true) == nullptr) {
                    Report(Level::Warning, "Cannot update player inventory space",
                           Engine::Text::Format("There is nowhere to drop [{0}]; the inventory keeps {1} slots.",
                                                record->itemName, slots.size()));
                    break;
                }
            }
            if (record) record->RemoveFromInventory();
            slots.pop_back();
            ++removed;
        }
        // The held item may have been in a cut slot, so the hands are emptied whatever was
        // removed.
        UnequipHeldItem();
        if (ToolTipManager* tooltips = ToolTipManager::Instance.Get())
            tooltips->ShowToolTip("Dropped items", Engine::Text::Format("Dropped [ {0} ] item slots", removed),
                                  UiClickType::None);
    } else if (currentAmount < mustAmount) {
        // The size grows with each push, so every placeholder gets the number of its own slot.
        for (int n = mustAmount - currentAmount; n > 0; --n)
            slots.push_back(IItem::CreateInstance(static_cast<int>(slots.size())));
    }
}

void PlayerItemsDatabase::RetrieveRemovedClothing(int ItemID)
{
    if (ItemID < 0) return;
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    const std::shared_ptr<IItem> garment = database != nullptr ? database->GetItem(ItemID) : nullptr;
    if (!garment) {
        Report(Level::Warning, "Cannot return clothing",
               Engine::Text::Format("There is no catalogue item with ID [{0}] to put back.", ItemID));
        return;
    }
    ItemList& slots = Slots();
    int held = -1;
    int free = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        if (held < 0 && slots[i]->itemID == ItemID) held = static_cast<int>(i);
        if (free < 0 && slots[i]->itemName == "Null") free = static_cast<int>(i);
    }
    int target = -1;
    // A garment already owned grows only if it stacks; otherwise a free slot is needed. With an
    // equal non-stackable one in slot 4 and slot 7 free, it goes to 7.
    if (held >= 0 && garment->isStackable) {
        target = held;
        slots[static_cast<std::size_t>(held)]->currentAmount += garment->addAmount;
    } else if (free >= 0) {
        target = free;
        garment->indexOnInventory = free;
        slots[static_cast<std::size_t>(free)] = garment;
    } else {
        // The callers make room first; should there be none, the garment goes to the ground.
        LootDropManager* loot = LootDropManager::Instance.Get();
        if (loot == nullptr || loot->DropItem(garment, InFrontOfPlayer(), true) == nullptr)
            Report(Level::Warning, "Cannot return clothing",
                   "There is no room for [" + garment->itemName + "] and nowhere to drop it.");
        return;
    }
    if (ToolTipManager* tooltips = ToolTipManager::Instance.Get())
        tooltips->ShowToolTip("Item acquired",
                              Engine::Text::Format("{0} +{1}", slots[static_cast<std::size_t>(target)]->itemNickName,
                                                   garment->addAmount),
                              UiClickType::None);
    if (InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get()) hotkeys->RefreshHotKeys();
}
