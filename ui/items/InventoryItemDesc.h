#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/canvas/ItemSlotType.h"

#include <memory>

class CanvasUIManager;
class ItemSlotBase;

// An item icon in a grid, on a hotkey or in a clothing slot. A press selects its item (a hotkey
// icon equips it, a worn garment selects it for taking off); dragging a grid icon and
// releasing it moves the item to the slot entered last.
class InventoryItemDesc : public Engine::MonoBehaviour,
                          public Engine::IPointerDownHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerEnterHandler {
    QV_COMPONENT(InventoryItemDesc)

public:
    Engine::Ref<CanvasUIManager> canvasUIManager;
    std::shared_ptr<IItem> ItemDescription;
    CanvasItemSlotType ContainerSlotType = CanvasItemSlotType::None;
    Engine::Color SelectedColor{1.0f, 0.949f, 0.0f, 1.0f};
    Engine::Color UnselectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The icon's image; found on the icon when the template leaves it unset.
    Engine::Ref<Engine::Image> image;

    void Start() override;
    void SetSelectedState(bool Selected);
    void SetIconParent(Engine::Transform* slot);
    void UpdateContainerType(Engine::Transform* container);
    void DestroyIcon();
    // Icons on hotkeys and worn garments (and of no kind) never start a drag.
    bool Check_CantDrag() const;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;

private:
    CanvasUIManager* Hub();
    Engine::CanvasGroup* Group();
    void SetHitTestable(bool value);
    void BackToStart();
    // The release table; true when the icon was destroyed.
    void Release(CanvasUIManager& hub);
    void Move(CanvasUIManager& hub);

    Engine::Ref<Engine::RectTransform> _rectTrfm;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<ItemSlotBase> _initSlot;
};
