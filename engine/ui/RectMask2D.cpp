/*
 * Intersects the bounds of the enabled masks on an object and its ancestors into one rectangle,
 * and applies such a rectangle to points or to vertices already in a draw list. ClipRectFor walks
 * up the transform chain and Passes builds on it, while Clip takes a finished rectangle and
 * rewrites vertices in place without changing their count. Corners come from GetWorldCorners,
 * which syncs the layout first, so even a query can move transforms.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool RectMask2D::ClipRectFor(const GameObject* go, Rect& clip)
{
    bool any = false;
    for (const Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (mask == nullptr || !mask->isActiveAndEnabled() || rt == nullptr) continue;
        Vector3 c[4];
        rt->GetWorldCorners(c);
        // Takes the extremes of the four corners, because a rotated or mirrored mask need not have
        // its minimum at corner 0; a rotated mask thus clips to its bounding box.
        float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        if (any) {
            x0 = std::max(x0, clip.xMin());
            y0 = std::max(y0, clip.yMin());
            x1 = std::min(x1, clip.xMax());
            y1 = std::min(y1, clip.yMax());
        }
        // Masks that do not overlap give a negative extent: x 0..10 with 20..30 yields x0 = 20 and
        // x1 = 10, stored as width 0 at 20.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        any = true;
    }
    return any;
}

bool RectMask2D::Passes(const GameObject* go, const Vector2& p)
{
    Rect clip;
    if (!ClipRectFor(go, clip)) return true;
    return p.x >= clip.xMin() && p.x <= clip.xMax() && p.y >= clip.yMin() && p.y <= clip.yMax();
}

void RectMask2D::Clip(UiDrawList& list, std::size_t firstVertex, const Rect& clip)
{
    // The std::clamp calls below need x0 <= x1 and y0 <= y1, which ClipRectFor ensures by flooring
    // its sizes at zero.
    const float x0 = clip.xMin(), x1 = clip.xMax(), y0 = clip.yMin(), y1 = clip.yMax();
    std::size_t i = firstVertex;
    // Quads come as four vertices; a remainder is clamped vertex by vertex.
    for (; i + 4 <= list.vertices.size(); i += 4) {
        UiVertex* q = &list.vertices[i];
        float qx0 = q[0].position.x, qx1 = q[0].position.x, qy0 = q[0].position.y, qy1 = q[0].position.y;
        for (int k = 1; k < 4; ++k) {
            qx0 = std::min(qx0, q[k].position.x);
            qx1 = std::max(qx1, q[k].position.x);
            qy0 = std::min(qy0, q[k].position.y);
            qy1 = std::max(qy1, q[k].position.y);
        }
        if (qx1 <= x0 || qx0 >= x1 || qy1 <= y0 || qy0 >= y1) {
            for (int k = 0; k < 4; ++k) q[k].position = {x0, y0};
            continue;
        }
        // The interpolation needs the unclipped corners, since earlier passes of the loop have
        // already moved some of them.
        const UiVertex o[4] = {q[0], q[1], q[2], q[3]};
        for (int k = 0; k < 4; ++k) {
            Vector2& p = q[k].position;
            const Vector2 clamped{std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
            if (clamped.x == p.x && clamped.y == p.y) continue;
            // Move the texture coordinate with the corner, along the quad's own edges.
            const int across = (k == 0 || k == 1) ? (k == 0 ? 3 : 2) : (k == 2 ? 1 : 0);
            const int along = (k == 0 || k == 3) ? (k == 0 ? 1 : 2) : (k == 1 ? 0 : 3);
            Vector2 uv = o[k].uv;
            const float dx = o[across].position.x - o[k].position.x;
            const float dy = o[along].position.y - o[k].position.y;
            // A corner at x 0 with its neighbour at 100, clamped to 25, takes a quarter of the
            // texture step between them; a near-zero edge is skipped to avoid the division.
            if (std::fabs(dx) > 1e-6f) uv = uv + (o[across].uv - o[k].uv) * ((clamped.x - p.x) / dx);
            if (std::fabs(dy) > 1e-6f) uv = uv + (o[along].uv - o[k].uv) * ((clamped.y - p.y) / dy);
            q[k].uv = uv;
            p = clamped;
        }
    }
    for (; i < list.vertices.size(); ++i) {
        Vector2& p = list.vertices[i].position;
        p = {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
    }
}

} // namespace Engine
