/*
 * Draws a storage as a grid of slots with icons and keeps the selection, description, weight line
 * and action buttons in step with it. SetUpStorage is the entry point: it takes the storage's item
 * list, works out how many slots to show, reuses, adds or removes slot objects, fills them, and
 * then clears the selection. SelectItem and DeselectItem change the state afterwards and switch
 * the buttons to suit the item. Absent template parts are reported once and the rest is still
 * drawn. Derived grids supply the slot type and may extend the description.
 */
#include "ui/storage/StorageManagerBase.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/StorageDatabaseBase.h"
#include "core/types/UiColors.h"
#include "core/types/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Text.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/ItemSlotBase.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stdexcept>

namespace {

using Global::Constants::UiColors;
using Global::Constants::UiSprites;
using Global::Debugging;

// Destruction waits for the frame's end; taken out of the tree now, a second rebuild in the
// same frame counts and numbers only what stays.
void Remove(Engine::GameObject* go)
{
    if (go == nullptr) return;
    go->SetActive(false);
    // Detaching makes the parent's child count drop at once. The loops here that remove until a
    // count is reached depend on it and would never end otherwise.
    go->transform()->SetParent(nullptr, false);
    Engine::Destroy(go);
}

// Takes the last child each time, so the remaining ones keep their positions.
void RemoveChildren(Engine::Transform* t)
{
    if (t == nullptr) return;
    while (t->childCount() > 0) Remove(t->GetChild(t->childCount() - 1)->gameObject());
}

} // namespace

Engine::Transform* StorageManagerBase::Slot(int index) const
{
    Engine::RectTransform* holder = itemsHolder.Get();
    // The negative test must stay ahead of the cast, which would turn -1 into a very large index.
    // Null covers both an absent holder and an index out of range.
    if (holder == nullptr || index < 0 || static_cast<std::size_t>(index) >= holder->childCount()) return nullptr;
    return holder->GetChild(static_cast<std::size_t>(index));
}

// The holder's children are the one record of how many slots exist, so whatever else is put under
// the holder would be counted as a slot.
int StorageManagerBase::SlotCount() const
{
    const Engine::RectTransform* holder = itemsHolder.Get();
    return holder != nullptr ? static_cast<int>(holder->childCount()) : 0;
}

void StorageManagerBase::ReportMissingOnce(const std::string& part)
{
    // insert reports true just for a part not seen before, so a fault shared by forty icons gives
    // one message instead of forty on each rebuild.
    if (!_reported.insert(part).second) return;
    Debugging::Print(Debugging::MessageLevel::Error, "Cannot update storage",
                     "The grid's " + part + " is missing; the grid shows what it can.", {},
                     gameObject() != nullptr ? std::string_view(gameObject()->name) : std::string_view{});
}

// Builds one icon under the slot and ties it to the record through InventoryItemDesc. The item
// must not be null, as it is read without a test. Null comes back when there is no template; an
// icon lacking one of its parts is reported and still returned.
Engine::GameObject* StorageManagerBase::MakeIcon(Engine::Transform* slot, const std::shared_ptr<IItem>& item,
                                                 bool withAmount, CanvasItemSlotType kind)
{
    const Engine::GameObject* prefab = itemIcon.Get();
    if (prefab == nullptr) {
        ReportMissingOnce("item icon template");
        return nullptr;
    }
    Engine::GameObject* icon = Engine::Instantiate(prefab, slot, false);
    if (auto* image = icon->GetComponent<Engine::Image>())
        image->sprite = item->itemIcon ? item->itemIcon : UiSprites::EmptyIcon();
    else
        ReportMissingOnce("icon image");
    if (auto* desc = icon->GetComponent<InventoryItemDesc>()) {
        desc->ItemDescription = item;
        desc->ContainerSlotType = kind;
    } else {
        ReportMissingOnce("icon's InventoryItemDesc");
    }
    if (withAmount) {
        // The amount label is expected on the icon's first child. A stackable item with an amount
        // of 5 shows "5"; one that does not stack, or has an amount below 1, shows an empty text.
        Engine::Text* amount =
            icon->transform()->childCount() > 0 ? UiLabel::On(icon->transform()->GetChild(0)->gameObject()) : nullptr;
        if (amount == nullptr)
            ReportMissingOnce("icon amount text");
        else
            UiLabel::Set(amount, item->currentAmount >= 1 && item->isStackable ? std::to_string(item->currentAmount) : "");
    }
    return icon;
}

void StorageManagerBase::SetUpStorage(StorageDatabaseBase* Storage)
{
    // Stored before anything else because LoadStorageSpace reads the storage from this field. A
    // null is stored as well, so the grid lets go of its former storage before the error is
    // reported.
    StorageDatabase = Storage;
    try {
        if (Storage == nullptr) throw std::runtime_error("There is no storage to show.");
        items = Storage->CurrentItemsHandle();
        LoadStorageSpace();

        Engine::RectTransform* holder = itemsHolder.Get();
        // Slots are emptied but kept, so a rebuild creates or removes just the difference in
        // number.
        for (int i = 0; i < SlotCount(); ++i) RemoveChildren(Slot(i));

        // Shares the set used by ReportMissingOnce, so this warning too appears once and not on
        // each rebuild.
        if (BagSpace > MaxSlots && _reported.insert("long storage").second)
            Debugging::Print(Debugging::MessageLevel::Warning, "Storage longer than its grid",
                             Engine::Text::Format("The storage has {0} slots; the grid shows the first {1}, the rest "
                                                  "stay stored.",
                                                  BagSpace, MaxSlots),
                             {}, gameObject()->name);
        // If MaxSlots were 40, a space of 55 would show 40 slots and a negative space none.
        const int shown = std::clamp(BagSpace, 0, MaxSlots);
        // New slots continue the numbering: with 8 present and 10 wanted, they get ids 8 and 9.
        // Surplus slots are removed from the end, which keeps the ids of the others in line with
        // their positions.
        _currSlot_ID = SlotCount();
        if (holder == nullptr) {
            // Nothing to draw into; the selection and the weight line still follow the storage.
        } else if (SlotCount() < shown) {
            const Engine::GameObject* prefab = itemSlot.Get();
            if (prefab == nullptr) ReportMissingOnce("slot template");
            while (prefab != nullptr && SlotCount() < shown) {
                // Creating the slot under the holder raises SlotCount, which is what ends this
                // loop.
                Engine::GameObject* slot = Engine::Instantiate(prefab, holder, false);
                if (auto* base = slot->GetComponent<ItemSlotBase>())
                    base->ContainerId = _currSlot_ID;
                else
                    ReportMissingOnce("slot's ItemSlotBase");
                ++_currSlot_ID;
            }
        } else {
            while (SlotCount() > shown) Remove(Slot(SlotCount() - 1)->gameObject());
        }

        const ItemList& slots = *items;
        // There may be fewer slots than wanted when the slot template is absent, and none without
        // a holder.
        const int filled = std::min(SlotCount(), shown);
        for (int i = 0; i < filled; ++i) {
            if (static_cast<std::size_t>(i) >= slots.size()) break;
            const std::shared_ptr<IItem>& item = slots[static_cast<std::size_t>(i)];
            // An empty record is skipped but its slot stays, so a grid position always equals the
            // index in the storage.
            if (!item || item->IsNull()) continue;
            MakeIcon(Slot(i), item, true, StorageType());
        }

        // The old selection pointed at icons that are now gone, and its index may hold another
        // item, so each rebuild starts with nothing selected and the buttons off.
        currentSelected = -1;
        selectedItem.reset();
        DisableAllItemActionButtons();
        // A virtual call: in the player's grid it can also bring the description panel back in
        // place of the attachments.
        ShowItemDescription(nullptr);
        SetItemWeightDisplay(Storage->GetTotalContentWeight(), Storage->WeightCap, Storage->IsOverEncumbered());
        // Places the lower edge vPos below the upper one: with an upper offset of -20 and a vPos
        // of 300, the lower offset becomes -320. The left offset is set to 0.
        if (holder != nullptr) holder->SetOffsetMin({0.0f, holder->offsetMax().y - vPos});
        // Set last, so a first setup that throws does not count as done and OnEnable will not
        // repeat it.
        _isInitializeDone = true;
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot update storage",
                         std::string("An error has occurred while loading storage.\n") + e.what(), {},
                         gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
    }
}

void StorageManagerBase::LoadStorageSpace()
{
    StorageDatabaseBase* storage = StorageDatabase.Get();
    if (storage == nullptr) return;
    BagSpace = storage->GetTotalBagSpace();
    // A storage keeps slots past its space while what they hold could not be dropped; they stay
    // on screen, so the player can still reach those items, until they are emptied.
    const ItemList& slots = storage->CurrentItemsView();
    // Searches from the end for the last occupied slot past the space. With a space of 10, 15
    // slots and an item at index 12, i goes 15, 14, 13 and BagSpace becomes 13. Counting one above
    // the index keeps the unsigned value from passing below zero, and max stops a negative space
    // from becoming a huge limit.
    for (std::size_t i = slots.size(); i > static_cast<std::size_t>(std::max(0, BagSpace)); --i) {
        const auto& record = slots[i - 1];
        if (record && !record->IsNull()) {
            BagSpace = static_cast<int>(i);
            break;
        }
    }
}

// Fills the panel from the record, or resets it to a placeholder text and the empty icon on null.
// A record without an icon of its own also gets the empty one.
void StorageManagerBase::ShowItemDescription(const std::shared_ptr<IItem>& ItemDesc)
{
    try {
        if (ItemDesc) {
            if (UiLabel::Exists(DescriptionText)) UiLabel::Set(DescriptionText, ItemDatabase::GetFullFormattedDescription(ItemDesc.get()));
            if (Engine::Image* icon = DescriptionIcon.Get())
                icon->sprite = ItemDesc->itemIcon ? ItemDesc->itemIcon : UiSprites::EmptyIcon();
        } else {
            UiLabel::Set(DescriptionText, "No item selected");
            if (Engine::Image* icon = DescriptionIcon.Get()) icon->sprite = UiSprites::EmptyIcon();
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot show item description in inventory",
                         std::string("An error has occured while showing item description in inventory\n\n") + e.what(),
                         {}, gameObject()->name);
    }
}

void StorageManagerBase::SetItemWeightDisplay(float Weight, float MaxWeight, bool Overloaded)
{
    std::string text = Engine::Text::Format("{0:n2} / {1:n2}", Weight, MaxWeight);
    // The warning colour is part of the string, so StorageWeight holds the markup as well when
    // overloaded.
    StorageWeight = Overloaded ? "<color=red>" + text + "</color>" : text;
    UiLabel::Set(StorageWeightLabel, StorageWeight);
}

// Records the selection and sets the buttons by position: 0 follows isEquippable, 2 is for items
// that can be scrapped, and 1 and 3 are on for any item. The description text is not touched here.
void StorageManagerBase::SelectItem(int indexOnInventory, const std::shared_ptr<IItem>& description)
{
    currentSelected = indexOnInventory;
    selectedItem = description;
    // Everything goes off first, so a null description leaves no button active, and buttons beyond
    // the four set below stay off.
    DisableAllItemActionButtons();
    if (!description) return;
    ToggleItemActionButtons(0, description->isEquippable);
    const auto* garment = dynamic_cast<const ClothingItem*>(description.get());
    using G = ClothingItem::GarmentType;
    // Scrapping is offered for body, trouser and backpack garments. The cast gives null for
    // anything that is not clothing, which leaves the button off.
    const bool scrappable = garment != nullptr && (garment->garmentType == G::Body || garment->garmentType == G::Pants ||
                                                   garment->garmentType == G::Backpack);
    ToggleItemActionButtons(2, scrappable);
    ToggleItemActionButtons(1, true);
    ToggleItemActionButtons(3, true);
}

// Returns to the state a fresh setup leaves: index -1, no record, buttons off and the placeholder
// description.
void StorageManagerBase::DeselectItem()
{
    currentSelected = -1;
    selectedItem.reset();
    DisableAllItemActionButtons();
    ShowItemDescription(nullptr);
}

void StorageManagerBase::ToggleItemActionButtons(int ButtonID, bool Toggle)
{
    // Buttons and labels are checked separately because the lists may differ in length: with 4
    // buttons and 3 labels, id 3 changes just the button. An id outside both does nothing.
    if (ButtonID >= 0 && static_cast<std::size_t>(ButtonID) < buttonsForSelected.size()) {
        if (Engine::Button* button = buttonsForSelected[static_cast<std::size_t>(ButtonID)].Get()) {
            // The tint goes to the button's target graphic if that is an Image, otherwise to an
            // Image on the button's own object.
            if (auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic.Get()))
                image->color = Toggle ? UiColors::ActiveButtonLight : UiColors::InactiveButtonLight;
            else if (auto* own = button->GetComponent<Engine::Image>())
                own->color = Toggle ? UiColors::ActiveButtonLight : UiColors::InactiveButtonLight;
            button->SetInteractable(Toggle);
        }
    }
    if (ButtonID >= 0 && static_cast<std::size_t>(ButtonID) < textForSelected.size())
        UiLabel::SetColor(textForSelected[static_cast<std::size_t>(ButtonID)],
                          Toggle ? UiColors::ActiveButtonTextLight : UiColors::InactiveButtonTextLight);
}

void StorageManagerBase::DisableAllItemActionButtons()
{
    // Counting to the longer list reaches a label without a button, and the reverse.
    const std::size_t count = std::max(buttonsForSelected.size(), textForSelected.size());
    for (std::size_t i = 0; i < count; ++i) ToggleItemActionButtons(static_cast<int>(i), false);
}

// Sets the complete state, not an addition to it: with four buttons, {0, 3} turns 0 and 3 on and 1
// and 2 off. Ids outside the lists are ignored, and an empty list turns everything off.
void StorageManagerBase::EnableItemActionButtons(const std::vector<int>& ButtonsToEnable)
{
    const std::size_t count = std::max(buttonsForSelected.size(), textForSelected.size());
    for (std::size_t i = 0; i < count; ++i)
        ToggleItemActionButtons(static_cast<int>(i), std::find(ButtonsToEnable.begin(), ButtonsToEnable.end(),
                                                                static_cast<int>(i)) != ButtonsToEnable.end());
}

// Ignores what the selected item permits; the next SelectItem sets the buttons by item again.
void StorageManagerBase::EnableAllItemActionButtons()
{
    const std::size_t count = std::max(buttonsForSelected.size(), textForSelected.size());
    for (std::size_t i = 0; i < count; ++i) ToggleItemActionButtons(static_cast<int>(i), true);
}
