/*
 * Resizes the object's RectTransform along each constrained axis to the size LayoutGroup reports
 * as preferred, leaving unconstrained axes alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::SetLayout()
{
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // Width first: a wrapped text's preferred height depends on it.
    if (horizontalFit != FitMode::Unconstrained) {
        const float w = LayoutGroup::PreferredSizeOf(rt, 0);
        // Writing only on a difference leaves a rectangle that already fits untouched.
        if (rt->rect().width != w) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
    }
    if (verticalFit != FitMode::Unconstrained) {
        const float h = LayoutGroup::PreferredSizeOf(rt, 1);
        if (rt->rect().height != h) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
}

} // namespace Engine
