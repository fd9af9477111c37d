#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace Engine {

class Transform;

// A mesh bound to a skeleton through the BoneBinding on the same object. Until skinning is
// drawn, the whole mesh follows the binding's root bone rigidly (its own transform without one).
class SkinnedMeshRenderer : public Renderer {
    QV_COMPONENT(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;
    DrawKind drawKind() const override { return DrawKind::SkinnedMesh; }

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }

    // The transform the mesh is drawn with: the root bone, else the renderer's own.
    const Transform* DrawTransform() const;
    Matrix4x4 DrawMatrix() const;
    const Mesh* DrawnMesh() const { return m_Mesh.get(); }
    Bounds bounds() const override;

private:
    std::shared_ptr<Mesh> m_Mesh;
};

} // namespace Engine
