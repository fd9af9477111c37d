#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

void ScrollRect::OnBeginDrag(PointerEventData&) { m_Dragging = true; }

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (m_Dragging) ScrollBy(e.delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

// A wheel step up shows what lies above: the content moves down.
void ScrollRect::OnScroll(PointerEventData& e) { ScrollBy({e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity}); }

void ScrollRect::ScrollBy(const Vector2& delta)
{
    RectTransform* moved = content.Get();
    const RectTransform* view = viewport.Get() != nullptr ? viewport.Get() : dynamic_cast<RectTransform*>(transform());
    if (moved == nullptr || view == nullptr) return;
    Vector2 p = moved->anchoredPosition();
    const Rect inner = moved->rect();
    const Rect outer = view->rect();
    // Content anchored at the top left: y grows to scroll down, x shrinks to scroll right.
    if (vertical) p.y = std::clamp(p.y + delta.y, 0.0f, std::max(0.0f, inner.height - outer.height));
    if (horizontal) p.x = std::clamp(p.x + delta.x, -std::max(0.0f, inner.width - outer.width), 0.0f);
    moved->SetAnchoredPosition(p);
}

} // namespace Engine
