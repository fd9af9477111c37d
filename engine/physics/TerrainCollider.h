#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

// A heightfield whose corner is the object's position: samples run along +x and +z over size.x by
// size.z metres, heights in metres above the object. Rotation and scale of the object are ignored.
class TerrainCollider : public Collider {
    QV_COMPONENT(TerrainCollider)
public:
    // heights has resolution * resolution samples, row by row along z; resolution >= 2.
    void SetHeights(int resolution, std::vector<float> heights, const Vector3& size);
    int resolution() const { return m_Resolution; }
    const Vector3& size() const { return m_Size; }
    const std::vector<float>& heights() const { return m_Heights; }
    // Height in metres of the surface below a world point (bilinear), relative to the object.
    float SampleHeight(const Vector3& worldPosition) const;

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    // Only the cells that reach into within (for baking one tile of a large terrain).
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices, const Bounds& within) const;
    bool IsConcave() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void ShapePose(Vector3& position, Quaternion& rotation) const override;

private:
    int m_Resolution = 0;
    std::vector<float> m_Heights;
    Vector3 m_Size;
    float m_MinHeight = 0.0f;
    float m_MaxHeight = 0.0f;
};

} // namespace Engine
