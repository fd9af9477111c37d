/*
 * Ties an on-screen button's pointer events to the ControlCallers operations chosen for its press
 * and release, from enabling until disabling.
 */
#include "game/controls/ControlButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

void ControlButton::OnEnable()
{
    // Clearing this button's own listeners before adding them keeps a second enable from raising
    // each operation twice.
    Engine::EventTrigger* trigger = gameObject()->GetComponent<Engine::EventTrigger>();
    if (trigger == nullptr) trigger = gameObject()->AddComponent<Engine::EventTrigger>();
    trigger->onPointerDown.RemoveListeners(this);
    trigger->onPointerUp.RemoveListeners(this);
    Engine::Ref<ControlButton> self(this);
    trigger->onPointerDown.AddListener(
        [self](Engine::PointerEventData&) {
            // The operation is read at the moment of the press, so changing OnPress later needs no
            // rebinding.
            if (ControlButton* button = self.Get()) button->Raise(button->OnPress);
        },
        this);
    trigger->onPointerUp.AddListener(
        [self](Engine::PointerEventData&) {
            if (ControlButton* button = self.Get()) button->Raise(button->OnRelease);
        },
        this);
}

void ControlButton::OnDisable()
{
    if (Engine::EventTrigger* trigger = gameObject()->GetComponent<Engine::EventTrigger>()) {
        trigger->onPointerDown.RemoveListeners(this);
        trigger->onPointerUp.RemoveListeners(this);
    }
}

void ControlButton::Raise(ControlCallers::Call call)
{
    if (call == ControlCallers::Call::None) return;
    // The parent is looked up at each event, so moving the button under another ControlCallers
    // takes effect at once.
    if (ControlCallers* callers = gameObject()->GetComponentInParent<ControlCallers>()) callers->Invoke(call);
}
