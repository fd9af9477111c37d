/*
 * Keeps a rectangle's anchored layout values and the Transform's local position in agreement.
 * Setters that affect placement store their value and run ApplyAnchoredPosition, which derives the
 * local position from the parent's rectangle; OnPoseChanged works the other way when the position
 * is set directly. m_SyncedLocal and m_SyncedParent record the last agreed state, which lets
 * SyncWithParent detect a resized parent. A resize is not pushed down to children: they catch up
 * in their own sync, which GetWorldCorners runs for the whole chain before it reads the matrix.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Engine {

namespace {
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
} // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), m_AnchorMin(other.m_AnchorMin), m_AnchorMax(other.m_AnchorMax), m_Pivot(other.m_Pivot),
      m_SizeDelta(other.m_SizeDelta), m_AnchoredPosition(other.m_AnchoredPosition),
      m_SyncedLocal(other.m_SyncedLocal), m_SyncedParent(other.m_SyncedParent)
{
}

Rect RectTransform::ParentRect() const
{
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const
{
    // Picks the point between the anchors at the pivot's fraction. With a parent spanning x
    // -100..100, anchors 0 and 1 and pivot 0.5, the fraction is 0.5 and the reference lands at x
    // 0.
    const Vector2 a{Mathf::Lerp(m_AnchorMin.x, m_AnchorMax.x, m_Pivot.x),
                    Mathf::Lerp(m_AnchorMin.y, m_AnchorMax.y, m_Pivot.y)};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Rect RectTransform::rect() const
{
    // The parent's size is worked out afresh up the chain on each call, so the result is current
    // even before a sync.
    const Rect pr = ParentRect();
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180; equal
    // anchors leave sizeDelta as the full size.
    const Vector2 size{pr.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x,
                       pr.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y};
    return Rect(-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y);
}

void RectTransform::ApplyAnchoredPosition()
{
    const Rect pr = ParentRect();
    m_SyncedParent = pr;
    const Vector2 ref = AnchorReference(pr);
    const Vector3 local(ref.x + m_AnchoredPosition.x, ref.y + m_AnchoredPosition.y, localPosition().z);
    // Recorded before the early return and before the move, so both paths leave this transform
    // marked as synced.
    m_SyncedLocal = local;
    if (Same(local, localPosition())) return;
    // While this flag is set OnPoseChanged returns at once, so the move is not read back as a
    // direct one.
    m_Applying = true;
    SetLocalPosition(local);
    m_Applying = false;
}

void RectTransform::SyncWithParent()
{
    if (ParentRect() != m_SyncedParent || !Same(localPosition(), m_SyncedLocal)) ApplyAnchoredPosition();
}

void RectTransform::SyncChain()
{
    std::vector<RectTransform*> chain;
    for (Transform* t = this; t; t = t->parent()) {
        if (auto* r = dynamic_cast<RectTransform*>(t)) chain.push_back(r);
    }
    // The chain was gathered from this transform upwards, so walking it backwards settles
    // ancestors before descendants.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncWithParent();
}

void RectTransform::OnPoseChanged()
{
    if (m_Applying) return;
    if (Same(localPosition(), m_SyncedLocal)) return;
    // Moved through the Transform: the anchored position follows the new local position.
    const Rect pr = ParentRect();
    const Vector2 ref = AnchorReference(pr);
    // The inverse of ApplyAnchoredPosition: the offset is whatever remains after the reference
    // point is taken away.
    m_AnchoredPosition = {localPosition().x - ref.x, localPosition().y - ref.y};
    m_SyncedLocal = localPosition();
    m_SyncedParent = pr;
}

Vector2 RectTransform::anchoredPosition() const
{
    // A move made through the parent chain since the last sync does not change the anchored
    // values; only a direct move of this transform does, and that is caught in OnPoseChanged.
    return m_AnchoredPosition;
}

Vector2 RectTransform::offsetMin() const { return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot); }
Vector2 RectTransform::offsetMax() const
{
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::one() - m_Pivot);
}

void RectTransform::SetAnchorMin(const Vector2& v)
{
    m_AnchorMin = v;
    ApplyAnchoredPosition();
}

void RectTransform::SetAnchorMax(const Vector2& v)
{
    m_AnchorMax = v;
    ApplyAnchoredPosition();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max)
{
    m_AnchorMin = min;
    m_AnchorMax = max;
    ApplyAnchoredPosition();
}

void RectTransform::SetPivot(const Vector2& v)
{
    m_Pivot = v;
    ApplyAnchoredPosition();
}

void RectTransform::SetSizeDelta(const Vector2& v)
{
    // The own position does not depend on the own size; children catch up in their sync.
    m_SizeDelta = v;
}

void RectTransform::SetAnchoredPosition(const Vector2& v)
{
    m_AnchoredPosition = v;
    ApplyAnchoredPosition();
}

void RectTransform::SetOffsetMin(const Vector2& v)
{
    // Moves the lower corner and keeps the upper one. With pivot 0.5, size 100 and position 0,
    // going from -50 to -30 gives size 80 and position 10, so the upper offset stays 50.
    const Vector2 offset = v - offsetMin();
    m_SizeDelta -= offset;
    m_AnchoredPosition += Vector2::Scale(offset, Vector2::one() - m_Pivot);
    ApplyAnchoredPosition();
}

void RectTransform::SetOffsetMax(const Vector2& v)
{
    const Vector2 offset = v - offsetMax();
    // Here the lower corner stays: raising the upper offset from 50 to 70 in the same setup gives
    // size 120 and position 10.
    m_SizeDelta += offset;
    m_AnchoredPosition += Vector2::Scale(offset, m_Pivot);
    ApplyAnchoredPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect pr = ParentRect();
    Vector2 sd = m_SizeDelta;
    // Takes off the part the anchors already span: for a size of 150 in a parent 200 wide with
    // anchors 0.25 and 0.75, sizeDelta becomes 50.
    if (axis == Axis::Horizontal) sd.x = size - pr.width * (m_AnchorMax.x - m_AnchorMin.x);
    else sd.y = size - pr.height * (m_AnchorMax.y - m_AnchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromMax = edge == Edge::Right || edge == Edge::Top;
    const int axis = horizontal ? 0 : 1;
    const float anchor = fromMax ? 1.0f : 0.0f;
    Vector2 amin = m_AnchorMin, amax = m_AnchorMax, sd = m_SizeDelta, ap = m_AnchoredPosition;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // Measures from the edge to the pivot. A right inset of 10 with size 40 and pivot 0.5 gives
    // -30, which puts the right side 10 inside the parent's edge.
    ap[axis] = fromMax ? -inset - size * (1.0f - m_Pivot[axis]) : inset + size * m_Pivot[axis];
    m_AnchorMin = amin;
    m_AnchorMax = amax;
    m_SizeDelta = sd;
    m_AnchoredPosition = ap;
    ApplyAnchoredPosition();
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const
{
    const Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0.0f};
    c[1] = {r.xMin(), r.yMax(), 0.0f};
    c[2] = {r.xMax(), r.yMax(), 0.0f};
    c[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const
{
    // The sync may write local positions, hence the cast; without it the matrix could still
    // reflect the parent's former size.
    const_cast<RectTransform*>(this)->SyncChain();
    GetLocalCorners(c);
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& p : c) p = m.MultiplyPoint3x4(p);
}

} // namespace Engine
