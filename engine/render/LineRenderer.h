#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

// A strip of camera-facing segments through a list of points.
class LineRenderer : public Renderer {
    QV_COMPONENT(LineRenderer)
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;
    DrawKind drawKind() const override { return DrawKind::Line; }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored with a log line.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return m_Positions; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> m_Positions;
};

} // namespace Engine
