#pragma once

#include "engine/core/ChangeStamps.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class Mesh;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything drawn in the 3D scene. Always on unless switched off with SetEnabled.
class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    bool enabled() const { return m_Enabled; }
    // A switch is a change of the object's shape stamp, so culling that keeps the flag knows.
    void SetEnabled(bool value)
    {
        if (m_Enabled == value) return;
        m_Enabled = value;
        ChangeStamps::BumpShape(StampSlot());
    }
    bool IsEnabledSelf() const override { return m_Enabled; }

    // The material as shared with other renderers; editing it changes them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_SharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made from the shared material on first use; from then on
    // sharedMaterial() returns the copy as well.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // World-space box of what is drawn.
    virtual Bounds bounds() const = 0;
    // What the frame builder draws it as, read without a cast per renderer and frame.
    enum class DrawKind : std::uint8_t { Other, Mesh, SkinnedMesh, Particles, Line };
    virtual DrawKind drawKind() const { return DrawKind::Other; }
    // Set by the render system: seen by some camera in the last rendered frame.
    bool isVisible() const { return m_Visible; }

    void Awake() override;
    void OnDestroy() override;

    // Live scene renderers (templates are never listed).
    static const std::vector<Renderer*>& All();

    // Engine internals.
    void SetVisible(bool v) { m_Visible = v; }

private:
    void Unregister();

    std::shared_ptr<Material> m_SharedMaterial;
    bool m_Enabled = true;
    bool m_Visible = false;
    bool m_OwnsInstance = false;
    bool m_Registered = false;
    std::size_t m_RegistryIndex = 0;
};

class MeshFilter : public Component {
    QV_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh)
    {
        m_Mesh = std::move(mesh);
        m_OwnsInstance = false;
        ChangeStamps::BumpShape(StampSlot());
    }
    // A copy of the shared mesh owned by this filter, made on first use.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> m_Mesh;
    bool m_OwnsInstance = false;
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
    QV_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    // A copy looks its filter and bounds up afresh.
    MeshRenderer(const MeshRenderer& other) : Renderer(other) {}
    // Kept until the object's pose stamp moves, its shape stamp moves (components, the
    // filter's mesh) or the mesh's box changes, so culling by several cameras and systems
    // computes it once; checking it reads the stamps, not the object, filter or transform.
    Bounds bounds() const override;
    DrawKind drawKind() const override { return DrawKind::Mesh; }
    // The filter's mesh, or null.
    const Mesh* DrawnMesh() const;

private:
    // The filter's mesh and the transform, looked up afresh under the current shape stamp.
    void Refresh(std::uint64_t shape) const;

    mutable std::uint64_t m_Shape = 0;   // the shape stamp m_Mesh and m_Transform hold for
    mutable std::uint64_t m_Pose = 0;    // the pose stamp the world box holds for
    mutable const Mesh* m_Mesh = nullptr;
    mutable const Transform* m_Transform = nullptr;
    mutable Bounds m_WorldBounds;
    mutable Bounds m_LocalBounds;
};

// World box of a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const struct Matrix4x4& matrix);

} // namespace Engine
