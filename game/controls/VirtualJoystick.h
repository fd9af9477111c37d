#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

// One movement stick: a background with the knob as its first child. A touch gives an input
// of length at most 1; at rest the keyboard axes stand in.
class VirtualJoystick : public Engine::MonoBehaviour,
                        public Engine::IDragHandler,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler {
    QV_COMPONENT(VirtualJoystick)

public:
    static Engine::Ref<VirtualJoystick> Instance;

    Engine::Ref<Engine::Image> bgImage;
    Engine::Ref<Engine::Image> joystickImage;
    Engine::Vector3 inputVector;
    Engine::Vector2 pos;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerDown(Engine::PointerEventData& e) override { OnDrag(e); }
    void OnPointerUp(Engine::PointerEventData& e) override;

    float Horizontal() const;
    float Vertical() const;

private:
    void FetchImages();
};

// The stick's touch area: in floating mode a stick appears where the finger lands and goes
// when it lifts; in fixed mode one stick stays at its resting place.
class VirtualJoystickFloating : public Engine::MonoBehaviour,
                                public Engine::IPointerDownHandler,
                                public Engine::IDragHandler,
                                public Engine::IPointerUpHandler {
    QV_COMPONENT(VirtualJoystickFloating)

public:
    static Engine::Ref<VirtualJoystickFloating> Instance;

    Engine::Ref<Engine::GameObject> joyStickObject;
    Engine::Ref<Engine::Transform> ParentPanel;
    bool FloatingJoystick = false;
    Engine::Ref<Engine::GameObject> joyStickItSelf;
    Engine::Ref<VirtualJoystick> other;
    Engine::Vector3 InitPos;

    void Awake() override;
    void OnDestroy() override;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

    void InstantiateJoyStick();

private:
    void CreateStick(const Engine::Vector3& localPosition);
    bool PressInside(const Engine::PointerEventData& e, Engine::Vector2& local) const;
};
