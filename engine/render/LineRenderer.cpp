/*
 * Stores a line's points as given and converts them to world space only on request. The bounds are
 * built from those converted points, so they follow the transform when useWorldSpace is off.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

// A negative count becomes 0, since the cast would turn it into a huge size.
void LineRenderer::SetPositionCount(int count) { m_Positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= positionCount()) {
        Log::Errorf("LineRenderer.SetPosition: index {} is out of bounds ({} points)", index, positionCount());
        return;
    }
    m_Positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    // Unlike SetPosition, a bad index is not logged here.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return m_Positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const
{
    if (useWorldSpace) return m_Positions;
    std::vector<Vector3> out;
    out.reserve(m_Positions.size());
    for (const Vector3& p : m_Positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const
{
    const auto pts = WorldPositions();
    if (pts.empty()) return Bounds(transform()->position(), Vector3::zero());
    // The box starts at the first point so that the world origin is not drawn into it.
    Bounds b(pts[0], Vector3::zero());
    for (const Vector3& p : pts) b.Encapsulate(p);
    // The points alone leave out the strip's thickness, so the box grows by the wider end.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

} // namespace Engine
