/*
 * Runs the weapon attachments screen: it draws the parts fitted to the gun selected on the canvas,
 * lists the attachments in the inventory and moves parts between the two. A press on an icon
 * reaches SelectIcon, which stores the selection and prepares the action button to apply or
 * remove. The button click then changes the inventory and the gun and calls RefreshAttachments to
 * rebuild the screen. The gun stores item ids, with -1 for an empty slot, while the record of a
 * fitted part is read back from the icon in its slot.
 */
#include "combat/weapons/WeaponAttachmentsManager.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/items/FillerItem.h"
#include "combat/weapons/AttachmentsInventory.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>
#include <utility>

Engine::Ref<WeaponAttachmentsManager> WeaponAttachmentsManager::Instance;

namespace {

using AttachmentType = AttachmentItem::AttachmentType;

std::shared_ptr<IItem> CatalogueCopy(int id)
{
    ItemDatabase* database = ItemDatabase::Instance.Get();
    return database != nullptr ? database->GetItem(id) : nullptr;
}

// Empties a slot. CreateNewIcon and CreateNotAllowedIcon call this before they add a child, so
// icons do not pile up in a slot.
void DestroyFirstChild(Engine::Transform* parent)
{
    if (parent != nullptr && parent->childCount() > 0) {
        Engine::GameObject* child = parent->GetChild(0)->gameObject();
        // Detached at once, so the slot reads empty before the end of the frame.
        child->transform()->SetParent(nullptr, false);
        Engine::Destroy(child);
    }
}

// Returns null without a template or a parent, so callers test the result before using it.
Engine::GameObject* MakeIcon(const Engine::GameObject* templ, Engine::Transform* parent)
{
    if (templ == nullptr || parent == nullptr) return nullptr;
    Engine::GameObject* icon = Engine::Instantiate(templ, parent, false);
    icon->transform()->SetLocalPosition(Engine::Vector3::zero());
    icon->transform()->SetLocalScale(Engine::Vector3::one());
    return icon;
}

} // namespace

// The latest screen takes over Instance, even from one that still exists.
void WeaponAttachmentsManager::Awake() { Instance = this; }

void WeaponAttachmentsManager::Start()
{
    SetUp();
    SetUpInventory();
}

void WeaponAttachmentsManager::OnDestroy()
{
    // An old screen destroyed after a new one has woken must not clear the new one's reference.
    if (Instance.Get() == this) Instance = nullptr;
}

void WeaponAttachmentsManager::CloseScreen() { Engine::Destroy(MainScreen ? MainScreen.Get() : gameObject()); }

void WeaponAttachmentsManager::Tip(const char* title, const char* description)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, description, ToolTipManager::UiClickType::Error);
}

void WeaponAttachmentsManager::SetUp()
{
    if (const CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) currentWeapon = canvas->selectedPlayerItem;
    // Anything but a gun leaves the slots and currentGunItem as they were. The type test is also
    // what makes the static cast below valid.
    if (!currentWeapon || !currentWeapon->IsTypeOf(IItem::ClassType::GunItem)) return;
    currentGunItem = std::static_pointer_cast<GunItem>(currentWeapon);
    const GunItem& gun = *currentGunItem;
    CreateNewIcon(WeaponParent.Get(), currentWeapon);
    // CreateNewIcon marks its icons as attached parts. The weapon's own icon must not be
    // selectable as one, so its presses are turned off.
    if (WeaponParent && WeaponParent->childCount() > 0)
        if (auto* desc = WeaponParent->GetChild(0)->gameObject()->GetComponent<AttachmentItemDesc>()) desc->acceptsPress = false;
    if (gun.IsMagazineAllowed() && gun.magazine != -1) {
        auto magazine = CatalogueCopy(gun.magazine);
        // The gun holds the round count, so it is copied into the record behind the icon. With 17
        // rounds in the gun usedSpace becomes 17, and this same record is what goes to GiveBack
        // when the magazine is removed or replaced.
        if (magazine && magazine->IsTypeOf(IItem::ClassType::FillerItem)) std::static_pointer_cast<FillerItem>(magazine)->usedSpace = gun.ammo;
        CreateNewIcon(MagazineParent.Get(), magazine);
    } else {
        DestroyFirstChild(MagazineParent.Get());
    }
    // Three outcomes: a slot the gun does not allow shows the marker, an allowed slot with an id
    // shows that item, and an allowed slot with -1 is emptied. For example, an allowed scope with
    // id 12 draws catalogue item 12.
    auto slot = [this](bool allowed, int id, Engine::Transform* parent) {
        if (!allowed) CreateNotAllowedIcon(parent);
        else if (id != -1) CreateNewIcon(parent, CatalogueCopy(id));
        else DestroyFirstChild(parent);
    };
    slot(gun.IsScopeAllowed(), gun.scope, ScopeParent.Get());
    slot(gun.IsFrontAllowed(), gun.front, FrontParent.Get());
    slot(gun.IsSuppressorAllowed(), gun.suppressor, SuppressorParent.Get());
    AttachmentButton_Disable();
}

void WeaponAttachmentsManager::CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& item)
{
    DestroyFirstChild(slotParent);
    // The old icon is already gone here, so a missing item leaves the slot empty rather than
    // showing a stale part.
    if (!item || item->itemName == "Null") return;
    Engine::GameObject* icon = MakeIcon(itemIcon.Get(), slotParent);
    if (icon == nullptr) return;
    if (auto* image = icon->GetComponent<Engine::Image>()) image->sprite = item->itemIcon;
    auto* desc = icon->GetComponent<AttachmentItemDesc>();
    if (desc == nullptr) desc = icon->AddComponent<AttachmentItemDesc>();
    desc->weaponAttachmentsManager = this;
    desc->ItemDescription = item;
    // Makes SelectIcon offer removal; icons from the inventory list set isFromInventory instead.
    desc->isAttached = true;
}

void WeaponAttachmentsManager::CreateNotAllowedIcon(Engine::Transform* slotParent)
{
    DestroyFirstChild(slotParent);
    MakeIcon(NotAllowedAttachmentIcon.Get(), slotParent);
}

// The icon is the only place the screen keeps the fitted record, as the gun has just an id. Null
// covers a missing slot, an empty one and a child without a description component, such as a
// marker that carries none.
std::shared_ptr<IItem> WeaponAttachmentsManager::SlotItem(const Engine::Transform* slotParent) const
{
    if (slotParent == nullptr || slotParent->childCount() == 0) return nullptr;
    const auto* desc = slotParent->GetChild(0)->gameObject()->GetComponent<AttachmentItemDesc>();
    return desc != nullptr ? desc->ItemDescription : nullptr;
}

void WeaponAttachmentsManager::SetUpInventory()
{
    if (!AttachmentsInventory::Exists()) return;
    items = AttachmentsInventory::Items();
    Attachments.clear();
    // Lists attachments and fillers whether or not they fit this gun; the fit is judged when one
    // is selected.
    for (const auto& item : items)
        if (item && !item->IsNull() && (item->itemType == IItem::ItemType::Attachment || item->itemType == IItem::ItemType::Filler))
            Attachments.push_back(item);
    // Layout height and slot numbers start again, so each rebuild numbers its slots from 0.
    vPos = 0.0f;
    _currSlot_ID = 0;
    AllowedAttachments.clear();
    // Collects the records whose id the gun accepts. They are the same pointers as in items, which
    // the search in InsertAttachment_Enable depends on. Without a gun the list stays empty and
    // nothing can be applied.
    if (currentGunItem) {
        const std::vector<int> allowed = currentGunItem->AllowedAttachmentsList();
        for (const auto& item : items)
            if (item && !item->IsNull())
                for (int id : allowed)
                    if (id == item->itemID) AllowedAttachments.push_back(item);
    }
    // The test comes before the decrement, so the unsigned index cannot wrap: three children give
    // 2, 1, 0. Going backwards keeps the remaining indices right even if a child leaves the list
    // at once.
    if (Engine::Transform* holder = itemsHolder.Get())
        for (std::size_t i = holder->childCount(); i-- > 0;) Engine::Destroy(holder->GetChild(i)->gameObject());
    const int count = static_cast<int>(Attachments.size());
    AddContainers("Available Attachments", count);
    if (_container) {
        AddSlots(_container->transform(), count);
        AddItemsToSlots(_container->transform(), Attachments, 0, count);
    }
    hasContainer = true;
    if (Engine::Transform* holder = itemsHolder.Get())
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(holder)) {
            Engine::Vector2 min = rect->offsetMin();
            // Places the bottom edge vPos below the top offset. With offsetMax.y at 0 and vPos at
            // 300, offsetMin.y becomes -300.
            min.y = rect->offsetMax().y - vPos;
            rect->SetOffsetMin(min);
        }
    vPos = 0.0f;
}

void WeaponAttachmentsManager::AddVpos(int count)
{
    // Two items per row, rounded up: 5 items give 6 / 2 = 3 rows and add 60 + 80 * 3 = 300. No
    // items give 1 / 2 = 0 rows and add nothing.
    const int rows = (count + 1) / 2;
    if (rows > 0) vPos += 60.0f + 80.0f * static_cast<float>(rows);
}

void WeaponAttachmentsManager::AddContainers(const std::string& ContainerName, int count)
{
    Engine::Transform* holder = itemsHolder.Get();
    if (holder != nullptr && InventoryClothing_Container && InventoryClothing_Header) {
        _container = Engine::Instantiate(InventoryClothing_Container.Get(), holder, false);
        _header = Engine::Instantiate(InventoryClothing_Header.Get(), holder, false);
        // The container and its header both start at the current height, negated because y grows
        // upwards. AddVpos runs afterwards, so that height is still the top of this section.
        for (Engine::GameObject* made : {_container.Get(), _header.Get()})
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(made->transform())) rect->SetAnchoredPosition({0.0f, -vPos});
        if (auto* text = _header->GetComponentInChildren<Engine::Text>(true)) text->text = ContainerName;
    }
    AddVpos(count);
}

void WeaponAttachmentsManager::AddSlots(Engine::Transform* slotsParent, int slotsCount)
{
    if (slotsParent == nullptr || !itemSlot) return;
    // The grid stops at MaxGridSlots, and AddItemsToSlots applies the same limit, so attachments
    // beyond it are not drawn.
    for (int i = 0; i < std::min(slotsCount, MaxGridSlots); ++i) {
        Engine::GameObject* slot = Engine::Instantiate(itemSlot.Get(), slotsParent, false);
        auto* desc = slot->GetComponent<AttachmentSlotDesc>();
        if (desc == nullptr) desc = slot->AddComponent<AttachmentSlotDesc>();
        desc->weaponsAttachmentsManager = this;
        desc->attachmentSlot_ID = _currSlot_ID++;
    }
}

void WeaponAttachmentsManager::AddItemsToSlots(Engine::Transform* slotsParent, const std::vector<std::shared_ptr<IItem>>& list,
                                               int StartIndex, int Count)
{
    if (slotsParent == nullptr) return;
    // The end is the smallest of the requested range, the list size and the grid limit. Index i
    // picks both the item and the child slot, so the two must keep the same order.
    const int end = std::min({StartIndex + Count, static_cast<int>(list.size()), MaxGridSlots});
    for (int i = StartIndex; i < end; ++i) {
        const auto& item = list[static_cast<std::size_t>(i)];
        // A skipped item leaves its slot empty; the later items do not move up.
        if (!item || item->itemName == "Null" || static_cast<std::size_t>(i) >= slotsParent->childCount()) continue;
        Engine::GameObject* icon = MakeIcon(itemIcon.Get(), slotsParent->GetChild(static_cast<std::size_t>(i)));
        if (icon == nullptr) continue;
        if (auto* image = icon->GetComponent<Engine::Image>()) image->sprite = item->itemIcon;
        // Shows a number only for a real stack: a stackable item with 3 units reads "3", while a
        // single unit or an item that does not stack gets an empty text.
        if (auto* amount = icon->GetComponentInChildren<Engine::Text>(true))
            amount->text = item->isStackable && item->currentAmount > 1 ? std::to_string(item->currentAmount) : std::string();
        auto* desc = icon->GetComponent<AttachmentItemDesc>();
        if (desc == nullptr) desc = icon->AddComponent<AttachmentItemDesc>();
        desc->weaponAttachmentsManager = this;
        desc->ItemDescription = item;
        desc->isFromInventory = true;
    }
}

void WeaponAttachmentsManager::ShowItemDescription(const std::shared_ptr<IItem>& item)
{
    if (DescriptionText && item) DescriptionText->text = ItemDatabase::GetFullFormattedDescription(item.get());
}

void WeaponAttachmentsManager::SelectIcon(AttachmentItemDesc* icon)
{
    if (icon == nullptr) return;
    ShowItemDescription(icon->ItemDescription);
    selectedItem_Desc = icon;
    // Stored before the button is prepared, because InsertAttachment_Enable reads SelectedItem and
    // not the icon.
    SelectedItem = icon->ItemDescription;
    if (icon->isAttached) RemoveAttachment_Enable();
    else if (icon->isFromInventory) InsertAttachment_Enable();
}

void WeaponAttachmentsManager::SetButton(bool interactable, const Engine::Color& button, const Engine::Color& text, const char* caption)
{
    // The state is kept in members as well, so it is recorded even when the button or its text is
    // absent.
    m_Interactable = interactable;
    m_Caption = caption;
    if (Engine::Button* b = WeaponAttachmentButton.Get()) {
        b->SetInteractable(interactable);
        if (auto* image = b->gameObject()->GetComponent<Engine::Image>()) image->color = button;
    }
    if (Engine::Text* t = WeaponAttachmentText.Get()) {
        t->text = caption;
        t->color = text;
    }
}

void WeaponAttachmentsManager::RemoveAttachment_Enable()
{
    SetButton(true, RemoveAttachmentButton, RemoveAttachmentText, "Remove  Attachment");
    // Action_ButtonClick reads this: 0 removes the selected part and 1 applies it.
    actionIndex = 0;
}

void WeaponAttachmentsManager::AttachmentButton_Disable()
{
    SetButton(false, DisabledAttachmentButton, DisabledAttachmentText, "Select  Attachment");
}

void WeaponAttachmentsManager::InsertAttachment_Enable()
{
    if (!SelectedItem || !SelectedItem->IsTypeOf(IItem::ClassType::AttachmentItem)) {
        Tip("Invalid Attachment", "This attachment is not compatible with your weapon");
        return;
    }
    const auto type = std::static_pointer_cast<AttachmentItem>(SelectedItem)->attachmentType;
    // Gives a precise reason when the gun lacks the slot altogether. Magazines and rests have no
    // such test here and are judged by the allowed list below.
    if (currentGunItem) {
        const GunItem& gun = *currentGunItem;
        const char* refusal = nullptr;
        if (type == AttachmentType::Scope && !gun.IsScopeAllowed()) refusal = "You can't attach Scope to this weapon";
        else if (type == AttachmentType::Front && !gun.IsFrontAllowed()) refusal = "You can't attach Front Attachment to this weapon";
        else if (type == AttachmentType::Suppressor && !gun.IsSuppressorAllowed()) refusal = "You can't attach Suppressor to this weapon";
        if (refusal != nullptr) {
            Tip("Invalid  Attachment", refusal);
            AttachmentButton_Disable();
            return;
        }
    }
    // Compares pointers, not ids. The selected icon and AllowedAttachments both take their records
    // from items, so an equal pointer means this very inventory record was accepted.
    if (std::find(AllowedAttachments.begin(), AllowedAttachments.end(), SelectedItem) != AllowedAttachments.end()) {
        SetButton(true, AddAttachmentButton, AddAttachmentText, "Apply  Attachment");
        actionIndex = 1;
        return;
    }
    Tip("Invalid Attachment", "This attachment is not compatible with your weapon");
    AttachmentButton_Disable();
}

void WeaponAttachmentsManager::Action_ButtonClick()
{
    if (actionIndex == 1) InsertAttachment();
    else if (actionIndex == 0) RemoveAttachment();
}

void WeaponAttachmentsManager::InsertAttachment()
{
    if (!SelectedItem || !SelectedItem->IsTypeOf(IItem::ClassType::AttachmentItem) || !currentGunItem) return;
    currentAttachmentItem = std::static_pointer_cast<AttachmentItem>(SelectedItem);
    switch (currentAttachmentItem->attachmentType) {
    case AttachmentType::Magazine: AddMagazine(currentAttachmentItem); break;
    case AttachmentType::Scope: AddScope(currentAttachmentItem); break;
    case AttachmentType::Front: AddFront(currentAttachmentItem); break;
    case AttachmentType::Suppressor: AddSuppressor(currentAttachmentItem); break;
    case AttachmentType::Rest: AddRest(currentAttachmentItem); break;
    default: break;
    }
}

// Shared by the Add methods: takes the new part out of the inventory, offers the old one back and
// writes the new id into the gun. gunSlot refers directly to a field of the gun, so the assignment
// changes the weapon itself.
void WeaponAttachmentsManager::Fit(const std::shared_ptr<AttachmentItem>& item, Engine::Transform* slot, int& gunSlot, const char* kind)
{
    if (!AttachmentsInventory::Exists() || !item || !currentGunItem) return;
    // One unit, and only from the slot that really holds this record.
    AttachmentsInventory::RemoveOne(item);
    // The old part is known only from the slot's icon, so it has to be read before
    // RefreshAttachments replaces that icon.
    if (std::shared_ptr<IItem> previous = SlotItem(slot)) AttachmentsInventory::GiveBack(previous);
    // The item can still be read after leaving the inventory, because currentAttachmentItem shares
    // ownership of it. The id must be written before the refresh, which redraws the slots from the
    // gun's ids.
    gunSlot = item->itemID;
    Engine::Log::Info(std::string("Weapon attachment fitted: ") + kind);
    RefreshAttachments();
}

void WeaponAttachmentsManager::AddMagazine(const std::shared_ptr<AttachmentItem>& item)
{
    // Tested before the call, since passing the magazine field by reference already needs a gun.
    if (!currentGunItem) return;
    Fit(item, MagazineParent.Get(), currentGunItem->magazine, "MAGAZINE");
}

void WeaponAttachmentsManager::AddScope(const std::shared_ptr<AttachmentItem>& item)
{
    if (currentGunItem) Fit(item, ScopeParent.Get(), currentGunItem->scope, "SCOPE");
}

void WeaponAttachmentsManager::AddFront(const std::shared_ptr<AttachmentItem>& item)
{
    if (currentGunItem) Fit(item, FrontParent.Get(), currentGunItem->front, "FRONT");
}

void WeaponAttachmentsManager::AddSuppressor(const std::shared_ptr<AttachmentItem>& item)
{
    if (currentGunItem) Fit(item, SuppressorParent.Get(), currentGunItem->suppressor, "SUPPRESSOR");
}

void WeaponAttachmentsManager::AddRest(const std::shared_ptr<AttachmentItem>& item)
{
    if (currentGunItem) Fit(item, RestParent.Get(), currentGunItem->rest, "REST");
}

void WeaponAttachmentsManager::RemoveAttachment()
{
    if (!SelectedItem || !SelectedItem->IsTypeOf(IItem::ClassType::AttachmentItem) || !currentGunItem) return;
    const auto type = std::static_pointer_cast<AttachmentItem>(SelectedItem)->attachmentType;
    // The slot is only looked up at first and the gun is changed in the second switch, so a
    // refusal by the inventory can return with the gun untouched.
    Engine::Transform* slot = nullptr;
    switch (type) {
    case AttachmentType::Magazine: slot = MagazineParent.Get(); break;
    case AttachmentType::Scope: slot = ScopeParent.Get(); break;
    case AttachmentType::Front: slot = FrontParent.Get(); break;
    case AttachmentType::Suppressor: slot = SuppressorParent.Get(); break;
    case AttachmentType::Rest: slot = RestParent.Get(); break;
    // An unknown type stops here, before anything is handed to the inventory.
    default: return;
    }
    // The part stays on the gun when the inventory cannot take it back.
    if (std::shared_ptr<IItem> fitted = SlotItem(slot)) {
        if (!AttachmentsInventory::GiveBack(fitted)) {
            if (ToolTipManager* tips = ToolTipManager::Instance.Get())
                tips->ShowToolTip("Inventory full", "There is no room for this attachment; it stays on the weapon.",
                                  ToolTipManager::UiClickType::Error);
            return;
        }
    }
    GunItem& gun = *currentGunItem;
    switch (type) {
    // The rounds leave with the magazine: SetUp stored them in its record as usedSpace, so the
    // gun's own count drops to 0. Keeping both would count the same rounds twice.
    case AttachmentType::Magazine: gun.ammo = 0; gun.RemoveMagazine(); break;
    case AttachmentType::Scope: gun.RemoveScope(); break;
    case AttachmentType::Front: gun.RemoveFront(); break;
    case AttachmentType::Suppressor: gun.RemoveSuppressor(); break;
    case AttachmentType::Rest: gun.RemoveRest(); break;
    default: break;
    }
    RefreshAttachments();
}

void WeaponAttachmentsManager::RefreshAttachments()
{
    // SetUp disables the button too, but returns before that when the selected item is not a gun,
    // so it is done here first.
    AttachmentButton_Disable();
    SetUp();
    // Must follow SetUp, because the allowed list is computed from the currentGunItem that SetUp
    // chooses.
    SetUpInventory();
}

void AttachmentItemDesc::OnPointerDown(Engine::PointerEventData&)
{
    // False for the weapon's own icon, which is shown but cannot be selected.
    if (!acceptsPress) return;
    // An icon without a manager falls back to the current screen; if there is none, the press does
    // nothing.
    if (!weaponAttachmentsManager) weaponAttachmentsManager = WeaponAttachmentsManager::Instance;
    if (WeaponAttachmentsManager* screen = weaponAttachmentsManager.Get()) screen->SelectIcon(this);
}
