/*
 * Declares the interactive UI controls: a shared base that holds hover, press and interactable
 * flags and tints a graphic, with a button, a toggle and a slider built on it. Pointer events
 * arrive through the handler interfaces, to which the derived controls add click or drag handlers.
 * Value changes go out through Event members, and Toggle and Slider also offer a setter that skips
 * the notification. Toggle and ToggleGroup hold references to each other and are friends, so they
 * cooperate through private members.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    // By default the same grey as pressedColor, told apart only by its half alpha.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// Base of the interactive controls: interactable flag (also through canvas groups) and the
// colour tint of the target graphic by state.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    // These three are plain public fields: assigning one runs no code here, unlike
    // SetInteractable.
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // The control's own flag only. It can be true while IsInteractable() is false because of a
    // canvas group above, so input code needs the latter.
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    State currentState() const;
    // Gives this control the input focus of the current event system (none: nothing happens).
    void Select();
    // Holds the input focus of the current event system.
    bool IsSelected() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;   // follows canvas-group changes

protected:
    // Hover and press flags are private, so a derived control reaches the state through
    // currentState() and this method.
    void ApplyState();

private:
    bool m_Interactable = true;
    bool m_Hovered = false;
    bool m_Pressed = false;
};

class Button : public Selectable, public IPointerClickHandler {
    QV_COMPONENT(Button)
public:
    Button() = default;
    // Only the Selectable part is copied: onClick is default-constructed, so the copy starts
    // without the listeners of the source.
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // As a click would, when interactable.
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    QV_COMPONENT(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    // Shown while on.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    // Lets the group call the private Set on its members.
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    // A newly built toggle is on until told otherwise.
    bool m_IsOn = true;
    Ref<ToggleGroup> m_Group;
};

// At most one toggle of the group is on (exactly one unless switching off is allowed).
class ToggleGroup : public Behaviour {
    QV_COMPONENT(ToggleGroup)
public:
    ToggleGroup() = default;
    // m_Toggles is left empty in the copy, since the members of the source still refer to the
    // source group.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);
    std::vector<Ref<Toggle>> m_Toggles;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    QV_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return m_Min; }
    float maxValue() const { return m_Max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    // Replaces the handler of Selectable, as OnEnable below does; the base version runs only where
    // the override calls it.
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    // Both public value setters end here and differ only in the notify flag, so a rule about
    // accepted values belongs here.
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& e);

    float m_Min = 0.0f;
    float m_Max = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
};

} // namespace Engine
