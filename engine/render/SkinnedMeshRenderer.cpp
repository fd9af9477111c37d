/*
 * Chooses the transform a skinned mesh is drawn with and derives both the draw matrix and the
 * world bounds from it, so the box stays where the mesh is drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace Engine {

const Transform* SkinnedMeshRenderer::DrawTransform() const
{
    if (const auto* binding = GetComponent<BoneBinding>()) {
        if (const Transform* root = binding->rootBone.Get()) return root;
    }
    return transform();
}

Matrix4x4 SkinnedMeshRenderer::DrawMatrix() const { return DrawTransform()->localToWorldMatrix(); }

Bounds SkinnedMeshRenderer::bounds() const
{
    const Matrix4x4 m = DrawMatrix();
    // Without a mesh the box shrinks to a point.
    if (!m_Mesh) return Bounds(m.GetPosition(), Vector3::zero());
    return TransformBounds(m_Mesh->bounds(), m);
}

} // namespace Engine
