/*
 * Shows the worn garments as icons and takes a selected one off. Each time the panel is enabled,
 * the clothing IDs in the character record are looked up in the clothing database and turned into
 * icons. SelectClothingItem remembers the pressed icon and enables the button; UnequipItem then
 * compares that icon with the record, removes the garment and disables the button again.
 */
#include "ui/inventory/UIClothingManager.h"

#include "core/data/ItemClothingDatabase.h"
#include "core/items/ClothingItem.h"
#include "core/types/UiColors.h"
#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/UiLabel.h"
#include "ui/sound/ButtonsSoundManager.h"

Engine::Ref<UIClothingManager> UIClothingManager::Instance;

void UIClothingManager::Awake()
{
    // A later panel does not replace one that is still alive.
    if (Instance.Get() == nullptr) Instance = this;
}

void UIClothingManager::OnEnable() { Fill(); }

void UIClothingManager::Fill()
{
    try {
        PlayerSetup* player = PlayerSetup::Instance.Get();
        const ItemClothingDatabase* clothing = ItemClothingDatabase::Instance.Get();
        // Without a player or a clothing database the slots stay as they are.
        if (player == nullptr || clothing == nullptr) return;
        const CharacterInfo& info = player->GetCharacterInfo();
        const std::pair<int, Engine::Transform*> worn[6] = {
            {info.Clothing_Bag, Equipment_Backpack.Get()}, {info.Clothing_Head, Equipment_Head.Get()},
            {info.Clothing_Shirt, Equipment_Body.Get()},   {info.Clothing_Pants, Equipment_Pants.Get()},
            {info.Clothing_Eyes, Equipment_Eyes.Get()},    {info.Clothing_LowerFace, Equipment_LowerFace.Get()},
        };
        for (const auto& [id, slot] : worn) {
            // An ID of -1 marks a body part with nothing worn.
            if (id != -1) CreateNewIcon(slot, clothing->GetClothing(id), true);
        }
    } catch (...) {
    }
}

// Replaces the slot's first child with an icon for the item. The old icon goes before the item is
// checked, so a call with a null item empties the slot.
void UIClothingManager::CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& playeritem,
                                      bool iconInteractable)
{
    if (slotParent == nullptr) return;
    if (slotParent->childCount() > 0) {
        Engine::GameObject* old = slotParent->GetChild(0)->gameObject();
        // Hidden and detached before Destroy, so the slot is free for the new icon whenever the
        // object itself goes.
        old->SetActive(false);
        old->transform()->SetParent(nullptr, false);
        Engine::Destroy(old);
    }
    if (!playeritem || playeritem->itemName == "Null" || playeritem->IsNull()) return;
    const Engine::GameObject* prefab = itemIcon.Get();
    if (prefab == nullptr) return;
    Engine::GameObject* icon = Engine::Instantiate(prefab, slotParent, false);
    icon->transform()->SetLocalPosition({0, 0, 0});
    icon->transform()->SetLocalScale({1, 1, 1});
    if (auto* image = icon->GetComponent<Engine::Image>())
        image->sprite = playeritem->itemIcon ? playeritem->itemIcon : Global::Constants::UiSprites::EmptyIcon();
    if (auto* desc = icon->GetComponent<InventoryItemDesc>()) {
        // These two fields let a press on the icon reach SelectClothingItem and keep the icon from
        // being dragged.
        desc->ItemDescription = playeritem;
        desc->ContainerSlotType = CanvasItemSlotType::Clothing;
    }
    // The template may come without a canvas group, which is needed to switch the icon's input on
    // or off.
    Engine::CanvasGroup* group = icon->GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) group = icon->AddComponent<Engine::CanvasGroup>();
    group->interactable = iconInteractable;
    group->blocksRaycasts = iconInteractable;
}

void UIClothingManager::SetButton(bool enabled)
{
    if (Engine::Button* button = EquipButton.Get()) {
        button->SetInteractable(enabled);
        UiLabel::SetColor(EquipButtonText, enabled ? Global::Constants::UiColors::ActiveButtonTextLight
                                                   : Global::Constants::UiColors::InactiveButtonTextLight);
    }
}

void UIClothingManager::SelectClothingItem(InventoryItemDesc* clothingIcon, const std::shared_ptr<IItem>& /*clothingItem*/)
{
    _selectedClothing = clothingIcon != nullptr ? clothingIcon->gameObject() : nullptr;
    SetButton(true);
    ButtonsSoundManager::PlayOnInstance(1);
}

void UIClothingManager::UnequipItem()
{
    Engine::GameObject* icon = _selectedClothing.Get();
    const InventoryItemDesc* desc = icon != nullptr ? icon->GetComponent<InventoryItemDesc>() : nullptr;
    const auto garment = desc != nullptr ? std::dynamic_pointer_cast<ClothingItem>(desc->ItemDescription) : nullptr;
    PlayerSetup* player = PlayerSetup::Instance.Get();
    PlayerClothing* clothing = player != nullptr ? player->CharacterClothing.Get() : nullptr;
    // A stale icon names a garment no longer worn: taking it off again would give a second one.
    const bool worn = garment && player != nullptr &&
                      player->GetCharacterInfo().GetClothingIDByGarmentType(garment->garmentType) == garment->itemID;
    // A worn garment cannot be taken off without the clothing component, so the icon and the
    // selection stay.
    if (worn && clothing == nullptr) return;
    if (worn) clothing->RemoveCloth(garment);
    // The icon goes even when the garment was no longer worn, so a stale one disappears without a
    // change to the player's clothing.
    if (icon != nullptr) {
        icon->SetActive(false);
        icon->transform()->SetParent(nullptr, false);
        Engine::Destroy(icon);
    }
    // With the selection cleared and the button off, a garment has to be pressed again before the
    // next removal.
    _selectedClothing.Reset();
    SetButton(false);
}
