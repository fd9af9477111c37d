/*
 * Turns a rectangle and an optional sprite into quads or triangles on the draw list. Populate
 * first settles the colour, the texture and its UV range, and may shrink the rectangle to the
 * sprite's aspect. It then takes one branch: nine-part border, whole quad, cropped quad, or a
 * radial fan whose rim points come from EdgePoint. Shapes are worked out in local space and
 * converted to screen pixels as they are added, so the rectangle must be settled before any branch
 * runs.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

// The point where a ray from the centre at this angle (degrees, 0 = +x, counter-clockwise)
// leaves the rectangle.
Vector2 EdgePoint(const Rect& r, const Vector2& centre, float degrees)
{
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Keeps the smallest distance to a side the ray is heading for. The 1e-6 threshold matters
    // when the centre lies on a side: at 90 degrees the cosine comes out as a tiny non-zero value,
    // and a slightly negative one would meet the left side at distance 0 and collapse the point
    // onto the centre.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - centre.y) / d.y);
    if (t > 1e29f) t = 0.0f;
    return centre + d * t;
}

} // namespace

void Image::SetFillAmount(float value) { m_FillAmount = Mathf::Clamp01(value); }

void Image::Populate(UiDrawList& list, const UiDrawContext& ctx)
{
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Color32 c(FinalColor(ctx));
    if (c.a == 0) return;
    const Texture2D* tex = nullptr;
    Rect uvRect(0, 0, 1, 1);
    if (sprite) {
        // A sprite without a texture draws the placeholder, while no sprite at all leaves the
        // texture null for a plain colour.
        tex = sprite->texture ? sprite->texture.get() : Texture2D::placeholderTexture().get();
        uvRect = sprite->textureRect();
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0) {
            const float spriteAspect = sprite->rect.width / sprite->rect.height;
            // Shrinks the dimension that is too long and shares the spare room out by the pivot. A
            // square sprite in a 300 by 100 rectangle with pivot 0.5 becomes 100 wide and moves
            // right by 200 * 0.5 = 100.
            if (r.width / r.height > spriteAspect) {
                const float w = r.height * spriteAspect;
                r.x += (r.width - w) * rt->pivot().x;
                r.width = w;
            } else {
                const float h = r.width / spriteAspect;
                r.y += (r.height - h) * rt->pivot().y;
                r.height = h;
            }
        }
    }
    auto toScreen = [&](const Vector2& p) {
        const Vector3 s = ctx.localToScreen.MultiplyPoint3x4({p.x, p.y, 0.0f});
        return Vector2(s.x, s.y);
    };
    // Maps a point by its position in the whole (possibly shrunk) rectangle, so a partly filled
    // image shows a cropped sprite and not a squeezed one. A zero-sized side maps to 0 to avoid
    // dividing by it.
    auto uvAt = [&](const Vector2& p) {
        const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
        const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
        return Vector2(uvRect.x + fx * uvRect.width, uvRect.y + fy * uvRect.height);
    };
    auto quad = [&](const Rect& q) {
        const Vector2 pts[4] = {{q.xMin(), q.yMin()}, {q.xMin(), q.yMax()}, {q.xMax(), q.yMax()}, {q.xMax(), q.yMin()}};
        const Vector2 screen[4] = {toScreen(pts[0]), toScreen(pts[1]), toScreen(pts[2]), toScreen(pts[3])};
        const Vector2 uvs[4] = {uvAt(pts[0]), uvAt(pts[1]), uvAt(pts[2]), uvAt(pts[3])};
        list.AddQuad(tex, screen, uvs, c);
    };

    // A sliced image without a sprite or border falls through to the single quad below.
    if (type == Type::Sliced && sprite && sprite->border.sqrMagnitude() > 0.0f) {
        // Nine parts: the corners keep their size, the edges stretch one way, the middle both.
        const Vector4 b = sprite->border;
        float left = b.x, bottom = b.y, right = b.z, top = b.w;
        // Borders wider than the rectangle shrink together, keeping their ratio: 30 and 10 in a
        // width of 20 scale by 0.5 to 15 and 5, which leaves no middle.
        const float sx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1.0f;
        const float sy = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1.0f;
        left *= sx;
        right *= sx;
        bottom *= sy;
        top *= sy;
        const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
        const Rect tr = uvRect;
        // UV per sprite pixel. The cuts use the unscaled border, so a squeezed corner still shows
        // its whole source area: a 64 pixel sprite spanning 0.25 in U puts a 16 pixel border at
        // 0.0625.
        const float tw = sprite->rect.width > 0 ? tr.width / sprite->rect.width : 0.0f;
        const float th = sprite->rect.height > 0 ? tr.height / sprite->rect.height : 0.0f;
        const float us[4] = {tr.xMin(), tr.xMin() + b.x * tw, tr.xMax() - b.z * tw, tr.xMax()};
        const float vs[4] = {tr.yMin(), tr.yMin() + b.y * th, tr.yMax() - b.w * th, tr.yMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
                const Vector2 pts[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
                const Vector2 screen[4] = {toScreen(pts[0]), toScreen(pts[1]), toScreen(pts[2]), toScreen(pts[3])};
                const Vector2 uvs[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
                list.AddQuad(tex, screen, uvs, c);
            }
        }
        return;
    }
    if (type != Type::Filled || m_FillAmount >= 1.0f) {
        quad(r);
        return;
    }
    if (m_FillAmount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
        Rect q = r;
        q.width = r.width * m_FillAmount;
        // Origin 1 keeps the far edge fixed: a width of 200 filled to 0.25 starts 150 from the
        // left. Other values grow from the left.
        if (fillOrigin == 1) q.x = r.xMax() - q.width;
        quad(q);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        Rect q = r;
        q.height = r.height * m_FillAmount;
        if (fillOrigin == 1) q.y = r.yMax() - q.height;
        quad(q);
        return;
    }

    // Radial fills: a fan from the pivot corner or edge, swept from the origin side.
    Vector2 centre = r.center();
    float start = 0.0f, sweep = 360.0f;
    if (fillMethod == FillMethod::Radial90) {
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};   // clockwise start angles
        // The origin is a plain public int, so it is clamped before it indexes the tables.
        const int o = std::clamp(fillOrigin, 0, 3);
        centre = Vector2(r.x + corners[o].x * r.width, r.y + corners[o].y * r.height);
        start = starts[o];
        sweep = 90.0f;
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {180.0f, 90.0f, 0.0f, 270.0f};
        const int o = std::clamp(fillOrigin, 0, 3);
        centre = Vector2(r.x + edges[o].x * r.width, r.y + edges[o].y * r.height);
        start = starts[o];
        sweep = 180.0f;
    } else {
        static const float starts[4] = {270.0f, 180.0f, 90.0f, 0.0f};
        start = starts[std::clamp(fillOrigin, 0, 3)];
    }
    const float dir = fillClockwise ? -1.0f : 1.0f;
    if (fillMethod == FillMethod::Radial90 || fillMethod == FillMethod::Radial180) {
        // For the corner and edge fans the origin side is where a clockwise sweep starts.
        if (!fillClockwise) start += dir * -sweep;
    }
    const float total = sweep * m_FillAmount;
    std::vector<float> angles;
    // Slices span at most 5 degrees, with no fewer than two: a full circle filled to 0.25 sweeps
    // 90 degrees in 18 slices.
    const int steps = std::max(2, static_cast<int>(std::ceil(total / 5.0f)));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + dir * total * static_cast<float>(i) / static_cast<float>(steps));
    const Vector2 sc = toScreen(centre);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = EdgePoint(r, centre, angles[i]);
        const Vector2 b = EdgePoint(r, centre, angles[i + 1]);
        list.AddTriangle(tex, {sc, uvAt(centre), c}, {toScreen(a), uvAt(a), c}, {toScreen(b), uvAt(b), c});
    }
}

} // namespace Engine
