#pragma once

#include "ui/storage/StorageManagerBase.h"

#include <memory>

// The grid of the player's inventory, with the equip, place, scrap and drop buttons and the
// weapon-attachments view of a selected gun. The newest one is Instance (a container screen
// brings its own).
class InventoryManager : public StorageManagerBase {
    QV_COMPONENT(InventoryManager)

public:
    static Engine::Ref<InventoryManager> Instance;

    Engine::Ref<Engine::GameObject> WeaponAttachmentsManagerPrefab;
    Engine::Ref<Engine::Transform> attachmentParent_Scope;
    Engine::Ref<Engine::Transform> attachmentParent_Front;
    Engine::Ref<Engine::Transform> attachmentParent_Suppressor;
    Engine::Ref<Engine::Transform> attachmentParent_Magazine;
    bool onlyShowItemDescriptionWhenHeld = false;
    Engine::Ref<Engine::GameObject> ItemDescriptionDivision;
    Engine::Ref<Engine::GameObject> WeaponAttachmentsDivision;
    std::shared_ptr<IItem> currentItemItem;

    CanvasItemSlotType StorageType() const override { return CanvasItemSlotType::Inventory; }

    void Awake() override;
    // A grid shown again rebuilds from its storage.
    void OnEnable() override;
    void ShowItemDescription(const std::shared_ptr<IItem>& ItemDesc) override;

    // Button handlers. Each acts only on an item of the player's inventory still in its slot.
    void EquipItem();
    void PlaceItem();
    void ScrapItem();
    void ScrapItemApproved();
    void DropItem();
    void OpenPlayerStats();
    void OpenWeaponAttachmentManager();

    void ChangeToItemDescription();
    void ChangeToWeaponAttachments();
    void SetUpWeaponAttachmentsDivision();
    // A display-only icon (attachment view) or, with iconInteractable, a pressable one.
    void CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& playeritem, bool iconInteractable);
    // The icon of the player's inventory slot, as a worn garment.
    void CreateNewIcon(Engine::Transform* slotParent, int indexOnInventory);

    // The selected record while the player's inventory slot still holds it; none otherwise.
    std::shared_ptr<IItem> SelectedInventoryItem() const;

private:
    std::shared_ptr<IItem> ActionItem() const;
};
