/*
 * Turns the grid's selection into actions on the player's items. Equip, place, scrap and drop go
 * through ActionItem, which builds on SelectedInventoryItem and InPlayerSlot, so a stale or
 * foreign selection ends the handler before anything is touched; a scrap checks the slot again
 * once the player has answered. Drawing and selecting are inherited from StorageManagerBase. This
 * class adds the description and attachment panels, which take each other's place, and
 * CreateNewIcon for slots outside the grid.
 */
#include "ui/storage/InventoryManager.h"

#include "combat/equipment/PlayerEquipment.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/items/GunItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/storage/InGameMainWindowManager.h"
#include "ui/storage/ScrapPrompt.h"
#include "world/building/PlayerItemPlacing.h"

#include <cstddef>
#include <exception>

Engine::Ref<InventoryManager> InventoryManager::Instance;

namespace {

using Global::Debugging;

void CloseMainWindow()
{
    if (InGameMainWindowManager* window = InGameMainWindowManager::Instance.Get()) window->CloseWindow();
}

// Compares the record's address, not its contents: a record from another storage may carry the
// same index, and an equal item in that slot is still a different one. The index is checked
// against the list first, since the inventory may have shrunk after the record was selected.
bool InPlayerSlot(const std::shared_ptr<IItem>& item)
{
    const PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (inventory == nullptr || !item || item->IsNull() || item->indexOnInventory < 0) return false;
    const ItemList& slots = inventory->CurrentItemsView();
    const auto index = static_cast<std::size_t>(item->indexOnInventory);
    return index < slots.size() && slots[index] == item;
}

} // namespace

void InventoryManager::Awake()
{
    // The newest one takes over (a container screen brings its own grid).
    Instance = this;
    // A starting value; LoadStorageSpace replaces it once a storage is set up.
    BagSpace = 10;
}

void InventoryManager::OnEnable()
{
    // SetUpStorage raises the flag as its last step, so the first enabling, before any storage was
    // given, draws nothing.
    if (_isInitializeDone && StorageDatabase.Get() != nullptr) SetUpStorage(StorageDatabase.Get());
}

std::shared_ptr<IItem> InventoryManager::SelectedInventoryItem() const
{
    // The record's own index must still match the one that was selected, so an item moved to
    // another slot after the press no longer counts as selected.
    if (!selectedItem || selectedItem->indexOnInventory != currentSelected) return nullptr;
    return InPlayerSlot(selectedItem) ? selectedItem : nullptr;
}

std::shared_ptr<IItem> InventoryManager::ActionItem() const
{
    // The hub's pick, as long as it is the grid's selection still in its inventory slot: a
    // pressed container icon or worn garment names another storage's slot.
    std::shared_ptr<IItem> item = SelectedInventoryItem();
    const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    // Without a hub, or with nothing picked there, the grid's own selection stands. A hub pick
    // that is a different record means the two disagree, and no action is taken.
    if (item && hub != nullptr && hub->selectedPlayerItem && hub->selectedPlayerItem != item) return nullptr;
    return item;
}

void InventoryManager::ShowItemDescription(const std::shared_ptr<IItem>& ItemDesc)
{
    try {
        // The panel is switched before the text is filled in, so the description lands in a
        // visible panel. The base call below runs even if the switch fails.
        ChangeToItemDescription();
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot show item description in inventory",
                         std::string("An error has occured while showing item description in inventory\n\n") + e.what(),
                         {}, gameObject()->name);
    }
    StorageManagerBase::ShowItemDescription(ItemDesc);
}

void InventoryManager::EquipItem()
{
    // The local shared pointer keeps the record alive through the whole handler. With no valid
    // item the window stays open; otherwise it closes at the end, also when the player has no
    // equipment component.
    const std::shared_ptr<IItem> item = ActionItem();
    if (!item) return;
    PlayerSetup* player = PlayerSetup::Instance.Get();
    if (PlayerEquipment* equipment = player != nullptr ? player->CharacterEquipment.Get() : nullptr)
        equipment->EquipItem(item);
    CloseMainWindow();
}

void InventoryManager::PlaceItem()
{
    const std::shared_ptr<IItem> item = ActionItem();
    if (!item) return;
    PlayerSetup* player = PlayerSetup::Instance.Get();
    // Placing runs on the player's component, not on this window, so it can go on after the window
    // is destroyed below.
    if (PlayerItemPlacing* placing = player != nullptr ? player->GetComponent<PlayerItemPlacing>() : nullptr)
        placing->StartBuilding(item);
    CloseMainWindow();
}

void InventoryManager::ScrapItem()
{
    const std::shared_ptr<IItem> item = ActionItem();
    if (!item) return;
    ScrapPrompt::Show("Scrap [" + item->itemNickName + "] item",
                      "Scrapping this item will destroy it and get raw items in return.",
                      [grid = Engine::Ref<InventoryManager>(this)] {
                          if (InventoryManager* self = grid.Get()) self->ScrapItemApproved();
                      });
}

void InventoryManager::ScrapItemApproved()
{
    const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    const std::shared_ptr<IItem> item = hub != nullptr && hub->selectedPlayerItem ? hub->selectedPlayerItem : selectedItem;
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    // The box waited for the player: the slot may hold something else by now.
    if (inventory == nullptr || !InPlayerSlot(item)) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Cannot scrap item",
                         "The item to scrap is no longer in its inventory slot; nothing was scrapped.", {},
                         gameObject()->name);
        return;
    }
    // The replacement is looked up before the removal. In the other order, a catalogue without
    // Cloth would cost the player the item and give nothing back.
    const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
    const int cloth = catalogue != nullptr ? catalogue->GetItemID("Cloth") : -1;
    if (cloth < 0) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Cannot scrap item",
                         "There is no \"Cloth\" in the item catalogue; the item is kept.", {}, gameObject()->name);
        return;
    }
    // InPlayerSlot has just confirmed that this index still leads to this very record, so no other
    // item is removed. The yield is two Cloth, whatever the item was.
    inventory->RemoveItemOnIndex(item->indexOnInventory);
    inventory->AddItem(cloth, 2);
}

void InventoryManager::DropItem()
{
    const std::shared_ptr<IItem> item = ActionItem();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (!item || inventory == nullptr) return;
    // The index can be used directly because ActionItem has matched it against the live slot list.
    inventory->DropItem(item->indexOnInventory, true, true);
}

void InventoryManager::OpenPlayerStats()
{
    try {
        if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->OpenPlayerStats();
    } catch (...) {
    }
}

void InventoryManager::OpenWeaponAttachmentManager()
{
    const Engine::GameObject* prefab = WeaponAttachmentsManagerPrefab.Get();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    // Returning here keeps the click sound for the case where a screen is really created. A hub is
    // optional: without one the screen gets no parent.
    if (prefab == nullptr) return;
    Engine::Instantiate(prefab, hub != nullptr ? hub->SceneCanvas.Get() : nullptr, false);
    ButtonsSoundManager::PlayOnInstance(0);
}

void InventoryManager::ChangeToItemDescription()
{
    try {
        // With the flag off, both panels stay as they are.
        if (!onlyShowItemDescriptionWhenHeld) return;
        if (Engine::GameObject* description = ItemDescriptionDivision.Get()) description->SetActive(true);
        if (Engine::GameObject* attachments = WeaponAttachmentsDivision.Get()) attachments->SetActive(false);
    } catch (...) {
    }
}

void InventoryManager::ChangeToWeaponAttachments()
{
    try {
        Engine::GameObject* attachments = WeaponAttachmentsDivision.Get();
        // Tested before the description is hidden, so a layout without an attachment panel keeps
        // its description.
        if (attachments == nullptr) return;
        attachments->SetActive(true);
        if (Engine::GameObject* description = ItemDescriptionDivision.Get()) description->SetActive(false);
        SetUpWeaponAttachmentsDivision();
    } catch (...) {
    }
}

// Shows the parts fitted to the gun picked in the hub, not the grid's own selection. Part ids
// become catalogue items, and each is drawn as a display-only icon in its own slot.
void InventoryManager::SetUpWeaponAttachmentsDivision()
{
    try {
        const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
        currentItemItem = hub != nullptr ? hub->selectedPlayerItem : nullptr;
        // The bare pointer is valid as long as currentItemItem holds the record, so that field
        // must not be reassigned further down.
        const auto* gun = dynamic_cast<const GunItem*>(currentItemItem.get());
        // Only the gun class itself shows its fitted parts.
        if (gun == nullptr || gun->classType != IItem::ClassType::GunItem) return;
        // This order must match the ids array below, as the two are paired by position: index 1
        // joins the scope slot with gun->scope.
        Engine::Transform* slots[4] = {attachmentParent_Magazine.Get(), attachmentParent_Scope.Get(),
                                       attachmentParent_Front.Get(), attachmentParent_Suppressor.Get()};
        // CreateNewIcon empties just the slots it is called for. A slot whose part id is not valid
        // is skipped later, so without this loop it would keep the icon of the gun shown before.
        for (Engine::Transform* slot : slots) {
            if (slot != nullptr && slot->childCount() > 0) Engine::Destroy(slot->GetChild(0)->gameObject());
        }
        const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
        if (catalogue == nullptr) return;
        const int ids[4] = {gun->magazine, gun->scope, gun->front, gun->suppressor};
        for (int i = 0; i < 4; ++i) {
            if (slots[i] != nullptr && catalogue->CheckIDValidity(ids[i]))
                CreateNewIcon(slots[i], catalogue->GetItem(ids[i]), false);
        }
    } catch (...) {
    }
}

void InventoryManager::CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& playeritem,
                                     bool iconInteractable)
{
    try {
        // A grid flagged as isStorageAndInventory gets no such icons, and its slots are left
        // untouched.
        if (isStorageAndInventory || slotParent == nullptr) return;
        // The old icon goes before the item is tested, so a null or empty item is the way to clear
        // a slot.
        if (slotParent->childCount() > 0) Engine::Destroy(slotParent->GetChild(0)->gameObject());
        if (!playeritem || playeritem->IsNull()) return;
        Engine::GameObject* icon = MakeIcon(slotParent, playeritem, false, CanvasItemSlotType::Clothing);
        if (icon == nullptr) return;
        icon->transform()->SetLocalPosition({0, 0, 0});
        icon->transform()->SetLocalScale({1, 1, 1});
        Engine::CanvasGroup* group = icon->GetComponent<Engine::CanvasGroup>();
        // The group is added when the prefab has none. With iconInteractable false, the icon takes
        // no input and lets the pointer through to whatever lies behind it.
        if (group == nullptr) group = icon->AddComponent<Engine::CanvasGroup>();
        group->interactable = iconInteractable;
        group->blocksRaycasts = iconInteractable;
    } catch (...) {
    }
}

void InventoryManager::CreateNewIcon(Engine::Transform* slotParent, int indexOnInventory)
{
    if (slotParent == nullptr) return;
    // Clearing comes before the index checks: an index of -1, or one past the end, leaves the slot
    // empty.
    if (slotParent->childCount() > 0) Engine::Destroy(slotParent->GetChild(0)->gameObject());
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (inventory == nullptr || indexOnInventory < 0) return;
    const ItemList& slots = inventory->CurrentItemsView();
    if (static_cast<std::size_t>(indexOnInventory) >= slots.size()) return;
    const std::shared_ptr<IItem>& item = slots[static_cast<std::size_t>(indexOnInventory)];
    if (!item || item->IsNull()) return;
    // The icon is tagged as Clothing although the record comes from the inventory list, and it
    // carries no amount. Its pointer behaviour stays as the prefab defines it, unlike in the other
    // overload.
    if (Engine::GameObject* icon = MakeIcon(slotParent, item, false, CanvasItemSlotType::Clothing)) {
        icon->transform()->SetLocalPosition({0, 0, 0});
        icon->transform()->SetLocalScale({1, 1, 1});
    }
}
