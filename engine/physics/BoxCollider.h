#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
    QV_COMPONENT(BoxCollider)
public:
    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& value);
    // Every side must be positive and finite; anything else is refused with a log line.
    const Vector3& size() const { return m_Size; }
    void SetSize(const Vector3& value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeCenter() const override { return m_Center; }
    Bounds LocalBounds() const override { return Bounds(m_Center, m_Size); }

private:
    Vector3 m_Center;
    Vector3 m_Size = Vector3::one();
};

} // namespace Engine
