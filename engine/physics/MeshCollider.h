#pragma once

#include "engine/physics/Collider.h"

#include <memory>
#include <vector>

namespace Engine {

// Triangles in the object's local space. A convex collider uses their hull and may move with a
// body; a concave one is always static (it follows its transform but never joins a body).
class MeshCollider : public Collider {
    QV_COMPONENT(MeshCollider)
public:
    // Indices are triples into vertices; out-of-range or non-finite data is refused with a log line.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<int>& triangles() const { return m_Triangles; }
    bool convex() const { return m_Convex; }
    void SetConvex(bool value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    bool IsConcave() const override { return !m_Convex; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Bounds LocalBounds() const override;

private:
    std::vector<Vector3> m_Vertices;
    std::vector<int> m_Triangles;
    bool m_Convex = false;
};

} // namespace Engine
