#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

// Raises its events on pointer-down and pointer-up over its object, for controls that act on
// press and on release. Like Button::onClick, listeners belong to the object they were added
// to: a copy starts without them.
class EventTrigger : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    QV_COMPONENT(EventTrigger)
public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger& other) : Behaviour(other) {}

    Event<PointerEventData&> onPointerDown;
    Event<PointerEventData&> onPointerUp;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Raise(e); }
};

} // namespace Engine
