#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class RectTransform;

// Scrolls its content inside the viewport by dragging and by the wheel. Children that handle
// drags themselves (an item icon) keep their drags; the rest of the content drags the view.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
    QV_COMPONENT(ScrollRect)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other) = default;

    Ref<RectTransform> content;
    // The visible area; the scroll rect's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Pixels per wheel step.
    float scrollSensitivity = 40.0f;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Moves the content by `delta` pixels, kept so that it never leaves the viewport empty.
    void ScrollBy(const Vector2& delta);

private:
    bool m_Dragging = false;
};

} // namespace Engine
