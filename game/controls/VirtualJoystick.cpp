/*
 * Turns touches into a movement vector and looks after the stick that shows it.
 * VirtualJoystickFloating takes the touch, creates or finds the stick under ParentPanel and passes
 * the event to VirtualJoystick::OnDrag, which computes inputVector and moves the knob. Horizontal
 * and Vertical read the vector back. Lifting the finger destroys the stick in floating mode and
 * centres the knob in fixed mode.
 */
#include "game/controls/VirtualJoystick.h"

#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

Engine::Ref<VirtualJoystick> VirtualJoystick::Instance;
Engine::Ref<VirtualJoystickFloating> VirtualJoystickFloating::Instance;

void VirtualJoystick::Awake() { Instance = this; }

void VirtualJoystick::OnDestroy()
{
    // A new stick can wake before the old one is destroyed, so the old one clears Instance only
    // while it still points to itself.
    if (Instance.Get() == this) Instance.Reset();
}

void VirtualJoystick::OnEnable() { FetchImages(); }

void VirtualJoystick::FetchImages()
{
    bgImage = gameObject()->GetComponent<Engine::Image>();
    // The knob has to be the first child. Without one joystickImage stays empty, and the input
    // still works with nothing to move.
    Engine::Transform* knob = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    joystickImage = knob ? knob->gameObject()->GetComponent<Engine::Image>() : nullptr;
}

void VirtualJoystick::OnDrag(Engine::PointerEventData& e)
{
    if (!bgImage) FetchImages();
    const Engine::Image* background = bgImage.Get();
    if (background == nullptr) return;
    const Engine::RectTransform* rect = background->rectTransform();
    if (rect == nullptr) return;
    const Engine::Rect r = rect->rect();
    // A background without size gives no input.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position, e.pressEventCamera(), local))
        return;
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    // The local point counts from the pivot, so with a centred pivot these fractions run from -0.5
    // to 0.5 and doubling gives -1 to 1. On a 200 wide background, x = 50 gives 0.25, then an
    // input of 0.5, and the knob is placed at 0.5 * 200 * 0.5 = 50, under the finger.
    pos = {local.x / r.width, local.y / r.height};
    inputVector = {2.0f * pos.x, 0.0f, 2.0f * pos.y};
    // Shortens the vector but keeps its direction: (1.2, 0.9) has length 1.5 and becomes (0.8,
    // 0.6), so diagonals are no faster and the knob stays on the background.
    if (inputVector.magnitude() > 1.0f) inputVector = inputVector.normalized();
    if (Engine::Image* knob = joystickImage.Get()) {
        if (Engine::RectTransform* knobRect = knob->rectTransform())
            knobRect->SetAnchoredPosition({inputVector.x * r.width * 0.5f, inputVector.z * r.height * 0.5f});
    }
}

void VirtualJoystick::OnPointerUp(Engine::PointerEventData&)
{
    // The zero vector is also what lets the keyboard axes through again.
    inputVector = {};
    if (Engine::Image* knob = joystickImage.Get()) {
        if (Engine::RectTransform* knobRect = knob->rectTransform()) knobRect->SetAnchoredPosition({0.0f, 0.0f});
    }
}

float VirtualJoystick::Horizontal() const
{
    // Each axis falls back by itself, so a touch straight up still leaves sideways movement to the
    // keyboard.
    return inputVector.x != 0.0f ? inputVector.x : Engine::Input::GetAxis("Horizontal");
}

float VirtualJoystick::Vertical() const
{
    return inputVector.z != 0.0f ? inputVector.z : Engine::Input::GetAxis("Vertical");
}

// ---- Host ----

void VirtualJoystickFloating::Awake()
{
    Instance = this;
    // Remembers where the panel's first stick rests, before a press in floating mode can empty the
    // panel. With an empty panel InitPos keeps the value it had.
    if (const Engine::Transform* panel = ParentPanel.Get(); panel != nullptr && panel->childCount() > 0)
        InitPos = panel->GetChild(0)->localPosition();
}

void VirtualJoystickFloating::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

// True means that the press maps to a finite point on this object's rect; the rect's bounds are
// not compared here.
bool VirtualJoystickFloating::PressInside(const Engine::PointerEventData& e, Engine::Vector2& local) const
{
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(transform());
    if (rect == nullptr) return false;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position, e.pressEventCamera(), local))
        return false;
    return std::isfinite(local.x) && std::isfinite(local.y);
}

void VirtualJoystickFloating::CreateStick(const Engine::Vector3& localPosition)
{
    const Engine::GameObject* stickTemplate = joyStickObject.Get();
    Engine::Transform* panel = ParentPanel.Get();
    // Without a template or a panel no stick is made and both references stay as they were.
    if (stickTemplate == nullptr || panel == nullptr) return;
    Engine::GameObject* stick = Engine::Instantiate(stickTemplate, panel, false);
    stick->transform()->SetLocalPosition(localPosition);
    joyStickItSelf = stick;
    other = stick->GetComponent<VirtualJoystick>();
}

void VirtualJoystickFloating::OnPointerDown(Engine::PointerEventData& e)
{
    Engine::Transform* panel = ParentPanel.Get();
    if (panel == nullptr) return;
    Engine::Vector2 local;
    if (FloatingJoystick) {
        // Out of the panel at once, so its first child is the new stick this very frame.
        while (panel->childCount() > 0) {
            Engine::Transform* old = panel->GetChild(0);
            // Detaching is what lowers childCount and ends this loop; Destroy alone need not
            // remove the child at once.
            old->SetParent(nullptr, false);
            Engine::Destroy(old->gameObject());
        }
        // Cleared before the press is checked, so a press that fails leaves no reference to a
        // removed stick.
        other.Reset();
        joyStickItSelf.Reset();
        if (!PressInside(e, local)) return;
        CreateStick({local.x, local.y, 0.0f});
    } else if (panel->childCount() == 0) {
        // Here the press only has to be valid; its point is not used, since a fixed stick goes to
        // InitPos.
        if (!PressInside(e, local)) return;
        CreateStick(InitPos);
    }
    // The press itself already counts as input, so touching a fixed stick off its centre moves at
    // once.
    OnDrag(e);
}

void VirtualJoystickFloating::OnDrag(Engine::PointerEventData& e)
{
    // Picks up a stick that was placed in the panel beforehand rather than made by CreateStick.
    if (!other) {
        Engine::Transform* panel = ParentPanel.Get();
        if (panel == nullptr || panel->childCount() == 0) return;
        joyStickItSelf = panel->GetChild(0)->gameObject();
        other = joyStickItSelf->GetComponent<VirtualJoystick>();
    }
    if (VirtualJoystick* stick = other.Get()) stick->OnDrag(e);
}

void VirtualJoystickFloating::OnPointerUp(Engine::PointerEventData& e)
{
    if (FloatingJoystick) {
        if (Engine::GameObject* stick = joyStickItSelf.Get()) {
            stick->transform()->SetParent(nullptr, false);
            Engine::Destroy(stick);
        }
        joyStickItSelf.Reset();
        other.Reset();
        return;
    }
    // The fixed stick stays, so it has to be told to zero its input and centre its knob.
    if (VirtualJoystick* stick = other.Get()) stick->OnPointerUp(e);
}

void VirtualJoystickFloating::InstantiateJoyStick()
{
    // The empty-panel check keeps repeated calls from stacking sticks.
    if (const Engine::Transform* panel = ParentPanel.Get(); panel != nullptr && panel->childCount() == 0) CreateStick(InitPos);
}
