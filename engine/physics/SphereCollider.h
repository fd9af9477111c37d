/*
 * Describes a ball by a local centre and a radius, from which the overrides give the Collider base
 * its shape and bounds.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
    QV_COMPONENT(SphereCollider)
public:
    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& value);
    // Must be positive and finite; anything else is refused with a log line.
    float radius() const { return m_Radius; }
    void SetRadius(float value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Vector3 ShapeCenter() const override { return m_Center; }
    // The second argument is the full edge length, hence the doubled radius: the default 0.5 gives
    // a cube 1 wide around the centre.
    Bounds LocalBounds() const override { return Bounds(m_Center, Vector3::one() * (2.0f * m_Radius)); }
    Bounds WorldBounds() const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
};

} // namespace Engine
