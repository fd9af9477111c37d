#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The drag handle a control gets in edit mode: the control follows the pointer.
class UiPositioningManagerCaller_Drag : public Engine::MonoBehaviour,
                                        public Engine::IPointerDownHandler,
                                        public Engine::IDragHandler,
                                        public Engine::IPointerUpHandler {
    QV_COMPONENT(UiPositioningManagerCaller_Drag)

public:
    Engine::Ref<Engine::RectTransform> uiRect;
    Engine::Ref<Engine::RectTransform> uiRectParent;
    Engine::Ref<Engine::Image> uiImage;
    Engine::Vector2 pos;
    // The designed position, taken when the handle is added.
    Engine::Vector3 initialPos;

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

    void GetDefaultLayout();
    void DefaultLayout();

private:
    void Follow(const Engine::PointerEventData& e);
};
