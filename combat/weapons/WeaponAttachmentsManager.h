#pragma once

#include "core/items/AttachmentItem.h"
#include "core/items/GunItem.h"
#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

class AttachmentItemDesc;

namespace Engine {
// Forward only: the UI text class shares its name with the text formatting of the game headers.
class Text;
} // namespace Engine

// The weapon attachments screen: fits attachment items from the inventory onto the gun last
// pressed there and takes them off again.
class WeaponAttachmentsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WeaponAttachmentsManager)

public:
    static Engine::Ref<WeaponAttachmentsManager> Instance;
    // Grid slots made at most.
    static constexpr int MaxGridSlots = 102;

    Engine::Ref<Engine::GameObject> MainScreen;
    std::shared_ptr<IItem> currentWeapon;
    std::shared_ptr<GunItem> currentGunItem;
    std::shared_ptr<AttachmentItem> currentAttachmentItem;
    Engine::Ref<Engine::Transform> WeaponParent, MagazineParent, ScopeParent, FrontParent, SuppressorParent, RestParent;
    Engine::Ref<Engine::Text> DescriptionText;
    Engine::Ref<Engine::GameObject> itemIcon, NotAllowedAttachmentIcon, itemSlot;
    Engine::Ref<Engine::GameObject> InventoryClothing_Container, InventoryClothing_Header;
    Engine::Ref<Engine::Transform> itemsHolder;
    std::vector<std::shared_ptr<IItem>> items;
    std::vector<std::shared_ptr<IItem>> Attachments;
    std::vector<std::shared_ptr<IItem>> AllowedAttachments;
    float vPos = 0.0f;
    Engine::Ref<Engine::GameObject> _container, _header;
    int _currSlot_ID = 0;
    bool hasContainer = false;
    Engine::Ref<Engine::Button> WeaponAttachmentButton;
    Engine::Ref<Engine::Text> WeaponAttachmentText;
    Engine::Color AddAttachmentButton{0.2f, 0.6f, 0.2f}, RemoveAttachmentButton{0.7f, 0.2f, 0.2f},
        DisabledAttachmentButton{0.4f, 0.4f, 0.4f};
    Engine::Color AddAttachmentText{1, 1, 1}, RemoveAttachmentText{1, 1, 1}, DisabledAttachmentText{0.7f, 0.7f, 0.7f};
    // 1: the button fits, 0: it removes.
    int actionIndex = 0;
    std::shared_ptr<IItem> SelectedItem;
    Engine::Ref<AttachmentItemDesc> selectedItem_Desc;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CloseScreen();

    void SetUp();
    void SetUpInventory();
    void ShowItemDescription(const std::shared_ptr<IItem>& item);
    // Selecting an icon: the description, then the button for what the icon allows.
    void SelectIcon(AttachmentItemDesc* icon);
    void InsertAttachment_Enable();
    void RemoveAttachment_Enable();
    void AttachmentButton_Disable();
    void Action_ButtonClick();
    void InsertAttachment();
    void RemoveAttachment();
    void AddMagazine(const std::shared_ptr<AttachmentItem>& item);
    void AddScope(const std::shared_ptr<AttachmentItem>& item);
    void AddFront(const std::shared_ptr<AttachmentItem>& item);
    void AddSuppressor(const std::shared_ptr<AttachmentItem>& item);
    void AddRest(const std::shared_ptr<AttachmentItem>& item);
    void RefreshAttachments();

    void CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& item);
    void CreateNotAllowedIcon(Engine::Transform* slotParent);
    void AddContainers(const std::string& ContainerName, int count);
    void AddSlots(Engine::Transform* slotsParent, int slotsCount);
    void AddItemsToSlots(Engine::Transform* slotsParent, const std::vector<std::shared_ptr<IItem>>& list, int StartIndex, int Count);
    void AddVpos(int count);

    // The item whose icon sits in a gun slot, or none.
    std::shared_ptr<IItem> SlotItem(const Engine::Transform* slotParent) const;
    const std::string& ButtonCaption() const { return m_Caption; }
    bool ButtonInteractable() const { return m_Interactable; }

private:
    void Fit(const std::shared_ptr<AttachmentItem>& item, Engine::Transform* slot, int& gunSlot, const char* kind);
    void SetButton(bool interactable, const Engine::Color& button, const Engine::Color& text, const char* caption);
    void Tip(const char* title, const char* description);

    std::string m_Caption;
    bool m_Interactable = false;
};

// One icon of the screen: a gun slot's fitted item or a grid item.
class AttachmentItemDesc : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
    QV_COMPONENT(AttachmentItemDesc)

public:
    Engine::Ref<WeaponAttachmentsManager> weaponAttachmentsManager;
    int attachmentSlot_ID = 0;
    std::shared_ptr<IItem> ItemDescription;
    bool isFromInventory = false;
    bool isAttached = false;
    // The gun's own picture does not take presses.
    bool acceptsPress = true;

    void OnPointerDown(Engine::PointerEventData& e) override;
    // Dragging is off on this screen.
    bool Check_CantDrag() const { return true; }
};

// A slot of the grid.
class AttachmentSlotDesc : public Engine::MonoBehaviour {
    QV_COMPONENT(AttachmentSlotDesc)

public:
    Engine::Ref<WeaponAttachmentsManager> weaponsAttachmentsManager;
    int attachmentSlot_ID = 0;
    bool isItemSlot = true, isScope = false, isFront = false, isSuppressor = false, isMagazine = false, isRest = false;
};
