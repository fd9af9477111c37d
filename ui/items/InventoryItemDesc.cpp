/*
 * Handles pointer input on an item icon: a press selects the item and may start a drag, the drag
 * moves the icon, and the release carries out the drop. The drag's state is kept in the shared
 * CanvasUIManager, since the pressed icon and the entered one are different objects. OnPointerDown
 * records the start, OnPointerEnter the target, and OnPointerUp calls Release, which acts by
 * target kind and leaves moves between grid slots to Move. Items change place only after Holds
 * confirms the dragged record; a refused drop returns the icon to its start slot.
 */
#include "ui/items/InventoryItemDesc.h"

#include "combat/equipment/PlayerEquipment.h"
#include "core/common/Debugging.h"
#include "core/items/ClothingItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/inventory/UIClothingManager.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/hotkeys/ItemSlot_Hotkey.h"
#include "ui/items/ItemSlotBase.h"
#include "ui/sound/UiClickSoundEffectManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/storage/StorageManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <cstddef>
#include <exception>
#include <string>

namespace {

using Global::Debugging;
using Kind = CanvasItemSlotType;

// Null both for a null transform and for an object that is not a slot, so callers can pass a
// parent unchecked.
ItemSlotBase* SlotOf(Engine::Transform* t)
{
    return t != nullptr ? t->gameObject()->GetComponent<ItemSlotBase>() : nullptr;
}

// True when the storage's slot still holds this very record: an icon left over from before a
// change must not move what is there now.
bool Holds(StorageDatabaseBase* storage, const std::shared_ptr<IItem>& item)
{
    // Negative indexes are refused before the cast, which would turn -1 into the largest size_t
    // value.
    if (storage == nullptr || !item || item->indexOnInventory < 0) return false;
    const ItemList& slots = storage->CurrentItemsView();
    const auto index = static_cast<std::size_t>(item->indexOnInventory);
    // The range test comes first, so a list shorter than the index is not read past its end.
    // Pointers are compared, so an equal item in another object does not count.
    return index < slots.size() && slots[index] == item;
}

StorageDatabaseBase* OpenContainer(CanvasUIManager& hub)
{
    // The container named by the hub takes precedence; the storage grid's own database is the
    // fallback, and the result is null when neither is there.
    if (StorageDatabaseBase* open = hub.currentStorageItemDatabase.Get()) return open;
    StorageManager* grid = StorageManager::Instance.Get();
    return grid != nullptr ? grid->StorageDatabase.Get() : nullptr;
}

} // namespace

void InventoryItemDesc::Start()
{
    canvasUIManager = CanvasUIManager::Instance.Get();
    _rectTrfm = GetComponent<Engine::RectTransform>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // An image assigned beforehand is kept; otherwise the icon uses the one on its own object.
    if (image.Get() == nullptr) image = GetComponent<Engine::Image>();
    if (Engine::Image* own = image.Get()) own->color = UnselectedColor;
}

CanvasUIManager* InventoryItemDesc::Hub()
{
    // Looked up again whenever the stored reference is empty, so input that arrives before Start
    // still finds the hub.
    if (canvasUIManager.Get() == nullptr) canvasUIManager = CanvasUIManager::Instance.Get();
    return canvasUIManager.Get();
}

Engine::CanvasGroup* InventoryItemDesc::Group()
{
    if (_canvasGroup.Get() == nullptr) _canvasGroup = GetComponent<Engine::CanvasGroup>();
    return _canvasGroup.Get();
}

// Decides whether the pointer can hit this icon. A canvas group is preferred; the image's own flag
// is used only when there is no group.
void InventoryItemDesc::SetHitTestable(bool value)
{
    if (Engine::CanvasGroup* group = Group()) {
        group->blocksRaycasts = value;
        return;
    }
    if (image.Get() == nullptr) image = GetComponent<Engine::Image>();
    if (Engine::Image* own = image.Get()) own->raycastTarget = value;
}

void InventoryItemDesc::SetSelectedState(bool Selected)
{
    if (image.Get() == nullptr) image = GetComponent<Engine::Image>();
    Engine::Image* target = image.Get();
    if (target == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "An error has occured while setting item selected state",
                         "Inventory Item Description image not set.", {}, gameObject()->name);
        return;
    }
    target->color = Selected ? SelectedColor : UnselectedColor;
}

// Places the icon in a slot and makes it usable there. The reset scale also undoes the shrinking
// from OnBeginDrag, and the container kind is taken from the new slot so that the next press is
// handled by where the icon now is.
void InventoryItemDesc::SetIconParent(Engine::Transform* slot)
{
    if (slot == nullptr) return;
    Engine::Log::Info("[Set Icon Parent] " + slot->gameObject()->name);
    transform()->SetParent(slot, false);
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalScale({1, 1, 1});
    SetHitTestable(true);
    UpdateContainerType(slot);
}

void InventoryItemDesc::UpdateContainerType(Engine::Transform* container)
{
    // A container without a slot component leaves the kind unchanged.
    if (const ItemSlotBase* slot = SlotOf(container)) ContainerSlotType = slot->ContainerType();
}

void InventoryItemDesc::DestroyIcon() { Engine::Destroy(gameObject()); }

bool InventoryItemDesc::Check_CantDrag() const
{
    // Hotkey and clothing icons react to a press but stay in place, and so does an icon without a
    // container kind.
    return ContainerSlotType == Kind::None || ContainerSlotType == Kind::Hotkey || ContainerSlotType == Kind::Clothing;
}

// Selects the item, then acts by the kind of slot the icon is in. Hotkey and clothing presses
// return from inside the switch, so they do not reach the drag setup at the end.
void InventoryItemDesc::OnPointerDown(Engine::PointerEventData& e)
{
    CanvasUIManager* hub = Hub();
    // One drag at a time: a second finger's press is not a new drag.
    if (hub != nullptr && !hub->AcceptsPointer(e.pointerId)) return;
    if (hub != nullptr && hub->pointerDown) return;
    // The local copy keeps the item alive during the calls below, even if one of them clears
    // ItemDescription.
    const std::shared_ptr<IItem> item = ItemDescription;
    if (!item) return;

    InventoryManager* inventory = InventoryManager::Instance.Get();
    // A worn garment skips the grid selection; its own case below sets the hub's selected item and
    // tells the clothing panel.
    if (inventory != nullptr && ContainerSlotType != Kind::Clothing) {
        if (hub != nullptr) hub->selectedPlayerItem = item;
        inventory->SelectItem(item->indexOnInventory, item);
    }

    switch (ContainerSlotType) {
    case Kind::Inventory:
        if (inventory != nullptr) inventory->ShowItemDescription(item);
        break;
    case Kind::Storage:
        if (StorageManager* container = StorageManager::Instance.Get()) container->ShowItemDescription(item);
        break;
    case Kind::Hotkey:
        if (item->isEquippable) {
            PlayerSetup* player = PlayerSetup::Instance.Get();
            PlayerEquipment* equipment = player != nullptr ? player->CharacterEquipment.Get() : nullptr;
            if (equipment != nullptr) equipment->EquipItem(item);
        }
        return;
    case Kind::Clothing:
        if (hub != nullptr) hub->selectedPlayerItem = item;
        if (UIClothingManager* clothing = UIClothingManager::Instance.Get()) clothing->SelectClothingItem(this, item);
        return;
    default:
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip(item->itemNickName, item->itemDesc, 1.0f, UiClickSoundEffectManager::UiClickType::None);
        break;
    }

    if (hub == nullptr) return;
    _initSlot = SlotOf(transform()->parent());
    hub->InitSlot = _initSlot.Get();
    // The target begins as the start slot, so a release before another slot is entered counts as
    // no move.
    hub->SetToSlot = _initSlot.Get();
    hub->initSlot_Desc = this;
    hub->SetSelectedItem(this);
    hub->DragInit = ContainerSlotType;
    // The dragged icon lies under the pointer, so it must stop taking hits or the slots and icons
    // below would not be entered.
    SetHitTestable(false);
    // Release compares this type with that of the entered clothing slot.
    if (const auto* garment = dynamic_cast<const ClothingItem*>(item.get())) hub->ItemGarmentType = garment->garmentType;
    // From here on enter events count as targets and further presses are refused until the hub is
    // reset.
    hub->pointerDown = true;
    hub->dragPointerId = e.pointerId;
}

void InventoryItemDesc::OnBeginDrag(Engine::PointerEventData& e)
{
    if (Check_CantDrag()) return;
    CanvasUIManager* hub = Hub();
    // The drag must be running, have begun on this icon and belong to the same pointer, so a
    // second finger cannot move it.
    if (hub == nullptr || !hub->pointerDown || hub->initSlot_Desc.Get() != this || e.pointerId != hub->dragPointerId)
        return;
    // A scale of 1 becomes 0.75 during the drag. The icon then leaves its slot for the temporary
    // one, which is why BackToStart relies on the remembered start slot.
    transform()->SetLocalScale(transform()->localScale() * 0.75f);
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (inventory != nullptr && inventory->tempItemSlot.Get() != nullptr)
        transform()->SetParent(inventory->tempItemSlot.Get(), false);
}

void InventoryItemDesc::OnDrag(Engine::PointerEventData& e)
{
    if (Check_CantDrag()) return;
    CanvasUIManager* hub = Hub();
    if (hub == nullptr || hub->initSlot_Desc.Get() != this || e.pointerId != hub->dragPointerId) return;
    // Only x and y follow the pointer; the icon keeps its depth.
    transform()->SetPosition({e.position.x, e.position.y, transform()->position().z});
}

void InventoryItemDesc::OnPointerEnter(Engine::PointerEventData& e)
{
    CanvasUIManager* hub = Hub();
    if (hub == nullptr || !hub->pointerDown || !hub->AcceptsPointer(e.pointerId)) return;
    // The dragged icon is not a target for itself.
    if (hub->initSlot_Desc.Get() == this) return;
    hub->DragTarget = ContainerSlotType;
    hub->SetTargetSlot(this);
    ItemSlotBase* parentSlot = SlotOf(transform()->parent());
    switch (ContainerSlotType) {
    case Kind::Inventory:
    case Kind::Storage:
        hub->SetToSlot = parentSlot;
        break;
    case Kind::Hotkey:
        if (auto* hotkey = dynamic_cast<ItemSlot_Hotkey*>(parentSlot)) hub->hotKeyIndex = hotkey->ContainerId;
        break;
    case Kind::Clothing: {
        // Cleared first, so a type from a slot entered earlier cannot survive when the checks
        // below fail. Release refuses a clothing drop whose type is None.
        hub->TargetSlotGarmentType = ClothingItem::GarmentType::None;
        auto* clothingSlot = dynamic_cast<ItemSlot_Clothing*>(parentSlot);
        if (clothingSlot == nullptr || clothingSlot->SlotGarmentType == ClothingItem::GarmentType::None) break;
        const auto* worn = dynamic_cast<const ClothingItem*>(ItemDescription.get());
        if (worn != nullptr && worn->itemID >= 0) {
            hub->TargetSlotGarmentType = worn->garmentType;
            hub->SetToSlot = clothingSlot;
        } else {
            // An icon without a real garment is no target; with None, Release sends the dragged
            // icon back.
            hub->DragTarget = Kind::None;
        }
        break;
    }
    default:
        break;
    }
}

// Undoes the change of parent made by the drag. Without a start slot the icon stays where it is;
// the scale is restored by OnPointerUp.
void InventoryItemDesc::BackToStart()
{
    if (ItemSlotBase* start = _initSlot.Get()) {
        transform()->SetParent(start->transform(), false);
        transform()->SetLocalPosition({0, 0, 0});
    }
}

void InventoryItemDesc::OnPointerUp(Engine::PointerEventData& e)
{
    CanvasUIManager* hub = Hub();
    if (hub == nullptr) return;
    if (!hub->AcceptsPointer(e.pointerId)) return;
    // An icon that is not the selected one performs no drop. It resets the hub only when no drag
    // start is recorded or the recorded one is its own, so a drag of another icon goes on.
    if (hub->SelectedInvItemDesc() != this) {
        // Hotkey and worn-garment icons never start a drag.
        if (hub->initSlot_Desc.Get() == nullptr || hub->initSlot_Desc.Get() == this) hub->ResetItemDrag();
        SetHitTestable(true);
        return;
    }
    // Both kinds are read before Release, which can change the hub, so the log shows what the drop
    // began with.
    const int from = static_cast<int>(hub->DragInit);
    const int to = static_cast<int>(hub->DragTarget);
    try {
        Release(*hub);
        if (ItemDescription)
            Engine::Log::Info("[Item Release] " + ItemDescription->itemName + " x" +
                              std::to_string(ItemDescription->currentAmount) + ": slot kind " + std::to_string(from) +
                              " to " + std::to_string(to) + ", now at " + std::to_string(ItemDescription->indexOnInventory));
    } catch (const std::exception& error) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot perform action",
                         std::string("An error has occured while performing item drag (Pointer Up)\n\n") + error.what(),
                         {}, gameObject()->name);
    }
    // Runs after a failed drop too, because the error was caught above. Otherwise pointerDown
    // would stay set and OnPointerDown would refuse the next press.
    hub->ResetItemDrag();
    SetHitTestable(true);
    transform()->SetLocalScale({1, 1, 1});
    if (InventoryManager* inventory = InventoryManager::Instance.Get()) {
        if (ItemDescription && ItemDescription->itemType == IItem::ItemType::Weapon_Gun)
            inventory->ChangeToWeaponAttachments();
        else
            inventory->ChangeToItemDescription();
    }
    if (UiClickSoundEffectManager* clicks = UiClickSoundEffectManager::Instance.Get())
        clicks->PlaySound(UiClickSoundEffectManager::UiClickType::Click);
}

void InventoryItemDesc::Release(CanvasUIManager& hub)
{
    const std::shared_ptr<IItem> item = ItemDescription;
    ItemSlotBase* target = hub.SetToSlot.Get();
    // Refuses what no kind of target accepts: no item, no target kind, an unchanged slot, or an
    // item type the slot does not allow. A null target passes here; Move checks for it itself.
    if (!item || hub.DragTarget == Kind::None || target == _initSlot.Get() ||
        (target != nullptr && !target->CheckIfItemAllowed(item->itemType))) {
        BackToStart();
        return;
    }
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    // Read now because the trash case still needs the old slot number after the item has been
    // dropped.
    const int index = item->indexOnInventory;
    const Kind from = hub.DragInit;
    switch (hub.DragTarget) {
    case Kind::Hotkey: {
        InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get();
        // Hotkeys hold inventory items only, and a limited hotkey keeps its types.
        const ItemSlot_Hotkey* hotkey = bar != nullptr ? bar->GetHotkey(hub.hotKeyIndex) : nullptr;
        if (from == Kind::Inventory && hotkey != nullptr && hotkey->CheckIfItemAllowed(item->itemType) &&
            Holds(inventory, item))
            bar->SetItemToHotKey(item, hub.hotKeyIndex);
        // A hotkey only refers to the item, so the icon returns to its inventory slot whether or
        // not the assignment was made.
        BackToStart();
        return;
    }
    case Kind::Clothing: {
        PlayerSetup* player = PlayerSetup::Instance.Get();
        PlayerClothing* clothing = player != nullptr ? player->CharacterClothing.Get() : nullptr;
        const auto garment = std::dynamic_pointer_cast<ClothingItem>(item);
        // The dragged garment's type must equal the entered slot's, so trousers dropped on the
        // head slot go back. The garment must also still be in the inventory.
        const bool wears = from == Kind::Inventory && hub.TargetSlotGarmentType != ClothingItem::GarmentType::None &&
                           hub.TargetSlotGarmentType == hub.ItemGarmentType && garment && clothing != nullptr &&
                           Holds(inventory, item);
        hub.TargetSlotGarmentType = ClothingItem::GarmentType::None;
        if (!wears) {
            BackToStart();
            return;
        }
        // Done before ChangeCloth, while index is still known to hold the garment: Holds has just
        // confirmed it.
        if (InventoryManager* grid = InventoryManager::Instance.Get())
            grid->CreateNewIcon(target != nullptr ? target->transform() : nullptr, index);
        clothing->ChangeCloth(garment, false);
        DestroyIcon();
        return;
    }
    case Kind::Trash: {
        // Only the inventory and the open container can be a source; for other start kinds it is
        // null, which Holds refuses.
        StorageDatabaseBase* source = from == Kind::Inventory ? static_cast<StorageDatabaseBase*>(inventory)
                                      : from == Kind::Storage ? OpenContainer(hub)
                                                              : nullptr;
        if (!Holds(source, item)) {
            BackToStart();
            return;
        }
        source->DropItem(index, true, true);
        // Hotkeys are found by inventory slot. Slot 3 of a container has nothing to do with
        // inventory slot 3, so only an inventory drop clears a hotkey.
        if (from == Kind::Inventory)
            if (InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get()) bar->RemoveFromHotKey(index);
        DestroyIcon();
        return;
    }
    case Kind::Inventory:
    case Kind::Storage:
        if (from == Kind::Inventory || from == Kind::Storage) {
            Move(hub);
            return;
        }
        BackToStart();
        return;
    default:
        BackToStart();
        return;
    }
}

// Moves the item within one storage or exchanges it between two. The drag's start and target kinds
// choose the two storages, and comparing their pointers decides which of the two happens.
void InventoryItemDesc::Move(CanvasUIManager& hub)
{
    const std::shared_ptr<IItem> item = ItemDescription;
    ItemSlotBase* target = hub.SetToSlot.Get();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    StorageDatabaseBase* container = OpenContainer(hub);
    StorageDatabaseBase* source = hub.DragInit == Kind::Inventory ? inventory : container;
    StorageDatabaseBase* destination = hub.DragTarget == Kind::Inventory ? inventory : container;
    if (target == nullptr || !Holds(source, item) || destination == nullptr) {
        BackToStart();
        return;
    }
    // T is the target slot number. The item of the entered icon decides first, then the entered
    // slot, then the target slot; entering an icon whose item is at 7 gives T = 7 without looking
    // at the slots.
    int T = -1;
    const InventoryItemDesc* enteredIcon = hub.setToSlot_Desc();
    if (enteredIcon != nullptr && enteredIcon->ItemDescription && enteredIcon->ItemDescription->indexOnInventory >= 0)
        T = enteredIcon->ItemDescription->indexOnInventory;
    else if (const ItemSlotBase* enteredSlot = hub.targetSlot_Slot())
        T = enteredSlot->ContainerId;
    else
        T = target->ContainerId;
    // Kept before the storages change, since the item's own index is expected to name its new
    // place afterwards.
    const int S = item->indexOnInventory;

    SetIconParent(target->transform());
    if (source == destination) {
        source->ChangeIndex(S, T);
        // The icon that was there takes the start slot until the grid is redrawn.
        Engine::Transform* slot = target->transform();
        // More than one child means the slot was occupied. The first child is moved to the start
        // slot unless it is this icon, so the picture matches the exchanged records.
        if (slot->childCount() > 1 && _initSlot.Get() != nullptr) {
            if (auto* first = slot->GetChild(0)->gameObject()->GetComponent<InventoryItemDesc>())
                if (first != this) first->SetIconParent(_initSlot->transform());
        }
    } else {
        // Two paired puts: what was in the target slot takes the item's old place.
        const std::shared_ptr<IItem> previous = destination->AddItem(item, T);
        // For example, an item from container slot 2 dropped on inventory slot 5 gives S = 2 and T
        // = 5: it goes to 5, and what AddItem returned from there goes to container slot 2.
        source->AddItem(previous, S);
    }
    // The index is read again here, so the selection follows the item to its new slot.
    if (InventoryManager* grid = InventoryManager::Instance.Get())
        grid->SelectItem(item->indexOnInventory, item);
}
