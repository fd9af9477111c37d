/*
 * Implements the interactive controls: a base that turns hover, press, focus and availability into
 * a tint, with buttons, toggles, toggle groups and sliders built around it. Pointer handlers set
 * flags and call ApplyState, which works out the state afresh; LateUpdate repeats that to pick up
 * changes that arrive without a handler, such as a CanvasGroup's. Toggle and Slider each have a
 * Set that ignores unchanged values, stores the new one, refreshes the visuals and raises the
 * event last if asked to. Groups switch their members off through Toggle's Set as well.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The hover and press flags are left out, since they describe a pointer acting on the source
// object.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other), transition(other.transition), colors(other.colors), targetGraphic(other.targetGraphic),
      m_Interactable(other.m_Interactable)
{
}

void Selectable::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value)
{
    m_Interactable = value;
    // Otherwise a control made interactable again could show as pressed from an old press.
    if (!value) m_Pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::InteractableFor(gameObject()); }

Selectable::State Selectable::currentState() const
{
    // The order sets the precedence: a control that is pressed, hovered and selected shows as
    // pressed, and a disabled one ignores all three.
    if (!IsInteractable()) return State::Disabled;
    if (m_Pressed) return State::Pressed;
    if (m_Hovered) return State::Highlighted;
    if (IsSelected()) return State::Selected;
    return State::Normal;
}

void Selectable::Select()
{
    EventSystem* events = EventSystem::current();
    if (events == nullptr || !isActiveAndEnabled()) return;
    // Must be read before the next call replaces it, or the former control could not be refreshed.
    GameObject* previous = events->currentSelectedGameObject();
    events->SetSelectedGameObject(gameObject());
    // The control that loses the focus drops its selected tint at once.
    if (previous != nullptr && previous != gameObject()) {
        for (Selectable* other : previous->GetComponents<Selectable>()) other->ApplyState();
    }
    ApplyState();
}

bool Selectable::IsSelected() const
{
    const EventSystem* events = EventSystem::current();
    return events != nullptr && gameObject() != nullptr && events->currentSelectedGameObject() == gameObject();
}

void Selectable::ApplyState()
{
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Selected: c = colors.selectedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable()
{
    // Cleared so that enabling the control again does not bring back an old hover or press; the
    // tint returns to white for the same reason.
    m_Hovered = false;
    m_Pressed = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTint(Color::white());
}

void Selectable::LateUpdate() { ApplyState(); }

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_Hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    m_Hovered = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    m_Pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_Pressed = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press()
{
    // Checked here rather than in the click handler, so a direct call obeys the same conditions.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), m_IsOn(other.m_IsOn), m_Group(other.m_Group)
{
}

Toggle::~Toggle()
{
    // Takes this toggle out of its group and sweeps entries whose toggle is already gone.
    if (ToggleGroup* g = m_Group.Get()) std::erase_if(g->m_Toggles, [this](const Ref<Toggle>& t) { return t.Get() == this || !t; });
}

ToggleGroup* Toggle::group() const { return m_Group.Get(); }

void Toggle::SetGroup(ToggleGroup* group)
{
    // Leaving comes before joining, so setting the same group again does not list the toggle
    // twice.
    if (ToggleGroup* old = m_Group.Get()) std::erase_if(old->m_Toggles, [this](const Ref<Toggle>& t) { return t.Get() == this || !t; });
    m_Group = group;
    if (group) {
        group->m_Toggles.emplace_back(this);
        // Joining while on makes this toggle the group's active one and switches the others off,
        // with their callbacks.
        if (m_IsOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::UpdateGraphic()
{
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_IsOn);
}

void Toggle::Set(bool value, bool notify)
{
    if (m_IsOn == value) return;
    ToggleGroup* g = m_Group.Get();
    // In a group that needs one toggle on, the last one on stays on.
    if (!value && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool otherOn = false;
        for (const auto& t : g->m_Toggles) {
            if (t.Get() && t.Get() != this && t->isOn()) otherOn = true;
        }
        if (!otherOn) return;
    }
    m_IsOn = value;
    UpdateGraphic();
    // Runs after m_IsOn is stored and before the own event. If A is switched on while B is on, B
    // goes off and raises its event first, so A's listeners are called once the group has been
    // updated.
    if (value && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Raise(m_IsOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const bool old = allowSwitchOff;
    // Without this, Set would refuse to switch off the last toggle that is on. The former setting
    // is restored at the end.
    allowSwitchOff = true;
    // Walks a copy, because a callback may add or remove toggles and invalidate iterators into
    // m_Toggles.
    for (const auto& t : std::vector<Ref<Toggle>>(m_Toggles)) {
        if (Toggle* toggle = t.Get()) toggle->Set(false, sendCallback);
    }
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback)
{
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (const auto& t : std::vector<Ref<Toggle>>(m_Toggles)) {
        Toggle* other = t.Get();
        // Set with false does not itself call NotifyToggleOn, so switching the others off does not
        // start another round.
        if (other && other != toggle && other->isOn()) other->Set(false, sendCallback);
    }
    allowSwitchOff = old;
}

Slider::Slider(const Slider& other)
    : Selectable(other), fillRect(other.fillRect), handleRect(other.handleRect), direction(other.direction),
      m_Min(other.m_Min), m_Max(other.m_Max), m_WholeNumbers(other.m_WholeNumbers), m_Value(other.m_Value)
{
}

float Slider::Clamp(float v) const
{
    // NaN never compares equal, so Set would otherwise treat it as a change every time.
    if (std::isnan(v)) v = m_Min;
    // Ordering the limits first lets the minimum be larger than the maximum.
    v = Mathf::Clamp(v, std::min(m_Min, m_Max), std::max(m_Min, m_Max));
    if (m_WholeNumbers) v = static_cast<float>(Mathf::RoundToInt(v));
    return v;
}

void Slider::SetMinValue(float v)
{
    m_Min = v;
    // Fits the value to the new range and raises the event if it changes: with a value of 8,
    // lowering the maximum to 5 gives 5.
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v)
{
    m_Max = v;
    Set(m_Value, true);
    // Needed even when Set returns early: a value of 5 in 0..10 sits at 0.5, and raising the
    // maximum to 20 moves it to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v)
{
    m_WholeNumbers = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify)
{
    const float clamped = Clamp(v);
    if (clamped == m_Value) return;
    m_Value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(m_Value);
}

float Slider::normalizedValue() const
{
    // Equal limits leave no range to measure in, so the position is reported as 0.
    if (Mathf::Approximately(m_Min, m_Max)) return 0.0f;
    return Mathf::InverseLerp(m_Min, m_Max, m_Value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(m_Min, m_Max, v)); }

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const float n = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        // At n = 0.3 a reversed fill spans 0.7 to 1 and a normal one 0 to 0.3; the anchors on the
        // other axis are kept.
        if (reversed) { amin[axis] = 1.0f - n; amax[axis] = 1.0f; }
        else { amin[axis] = 0.0f; amax[axis] = n; }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        const float at = reversed ? 1.0f - n : n;
        // Both anchors share one point, so the handle's length along this axis comes from its
        // sizeDelta alone.
        amin[axis] = at;
        amax[axis] = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e)
{
    RectTransform* area = nullptr;
    // UpdateVisuals sets anchors as fractions of the parent, so the pointer is measured in that
    // same parent: the handle's first, then the fill's, then the slider's own rectangle.
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) {
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    }
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(), local)) return;
    const Rect r = area->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Local coordinates are relative to the pivot, so the lower edge is subtracted. In an area 200
    // wide with x from -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed. An
    // area without size gives 0 instead of dividing by zero.
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0.0f) : (r.width > 0 ? (local.x - r.x) / r.width : 0.0f);
    // Dragging past either end holds the value at that limit.
    n = Mathf::Clamp01(n);
    if (reversed) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    // The value jumps to the pressed point at once, without waiting for a drag.
    UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateFromPointer(e);
}

// Turns the threshold off for this pointer, so that small movements can already adjust the value.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

} // namespace Engine
