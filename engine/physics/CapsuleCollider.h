#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A capsule along one local axis; height is the whole length including both caps and is never
// shorter than the diameter.
class CapsuleCollider : public Collider {
    QV_COMPONENT(CapsuleCollider)
public:
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& value);
    // Must be positive and finite; anything else is refused with a log line.
    float radius() const { return m_Radius; }
    void SetRadius(float value);
    // Must be finite and not negative.
    float height() const { return m_Height; }
    void SetHeight(float value);
    int direction() const { return m_Direction; }
    void SetDirection(int axis);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeCenter() const override { return m_Center; }
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = YAxis;
};

} // namespace Engine
