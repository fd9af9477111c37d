/*
 * Combines a graphic's own colour, its tint and the inherited fade into the colour drawn, and
 * tests screen points against its rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const
{
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

Color Graphic::FinalColor(const UiDrawContext& context) const
{
    Color c = color * m_Tint;
    // The fade scales alpha alone: 0.8 under a fade of 0.5 gives 0.4.
    c.a *= context.alpha;
    return c;
}

} // namespace Engine
