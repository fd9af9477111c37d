/*
 * Keeps the list of live renderers, makes private copies of materials and meshes on demand, and
 * caches the world boxes of mesh renderers. Awake appends to the list, Unregister leaves a null
 * hole, and All closes the holes before anyone iterates. The box cache follows two change stamps:
 * a new shape stamp looks up the mesh and transform again, a new pose stamp recomputes the box.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Registration order is kept (it orders the frame's dynamic draws): a leaving renderer leaves
// a hole filled in by one compaction, so unloading many renderers is linear, not quadratic.
struct RendererRegistry {
    std::vector<Renderer*> list;
    // Has to match the number of null entries in the list, because All skips compaction when it is
    // zero.
    std::size_t holes = 0;
};

RendererRegistry& Registry()
{
    static RendererRegistry registry;
    return registry;
}

bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
} // namespace

Renderer::Renderer() = default;

// The copy shares the material without owning it, so its first material() call makes a separate
// one. It also starts unregistered and joins the list in its own Awake.
Renderer::Renderer(const Renderer& other)
    : Component(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder), m_SharedMaterial(other.m_SharedMaterial), m_Enabled(other.m_Enabled),
      m_OwnsInstance(false)
{
}

Renderer::~Renderer() { Unregister(); }

void Renderer::Awake()
{
    if (!m_Registered) {
        RendererRegistry& r = Registry();
        m_RegistryIndex = r.list.size();
        r.list.push_back(this);
        m_Registered = true;
    }
}

void Renderer::OnDestroy() { Unregister(); }

void Renderer::Unregister()
{
    if (!m_Registered) return;
    m_Registered = false;
    RendererRegistry& r = Registry();
    if (m_RegistryIndex < r.list.size() && r.list[m_RegistryIndex] == this) {
        r.list[m_RegistryIndex] = nullptr;
        ++r.holes;
    }
}

// Closes holes in place and updates each moved renderer's index: [A, null, C] becomes [A, C], with
// C now at 1. The result is the live list itself, so a renderer waking during a loop over it can
// invalidate the iterators.
const std::vector<Renderer*>& Renderer::All()
{
    RendererRegistry& r = Registry();
    if (r.holes > 0) {
        std::size_t write = 0;
        for (Renderer* renderer : r.list) {
            if (renderer == nullptr) continue;
            renderer->m_RegistryIndex = write;
            r.list[write++] = renderer;
        }
        r.list.resize(write);
        r.holes = 0;
    }
    return r.list;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_SharedMaterial = std::move(material);
    m_OwnsInstance = false;
}

std::shared_ptr<Material> Renderer::material()
{
    if (!m_OwnsInstance) {
        if (m_SharedMaterial) {
            auto copy = std::make_shared<Material>(*m_SharedMaterial);
            copy->name = m_SharedMaterial->name + " (Instance)";
            m_SharedMaterial = std::move(copy);
        } else {
            m_SharedMaterial = std::make_shared<Material>("Standard");
        }
        m_OwnsInstance = true;
    }
    return m_SharedMaterial;
}

std::shared_ptr<Mesh> MeshFilter::mesh()
{
    if (!m_OwnsInstance) {
        auto copy = m_Mesh ? std::make_shared<Mesh>(*m_Mesh) : std::make_shared<Mesh>();
        if (m_Mesh) copy->name = m_Mesh->name + " Instance";
        m_Mesh = std::move(copy);
        m_OwnsInstance = true;
        // Tells the MeshRenderer that its cached raw pointer is out of date, as this filter has
        // just let go of the mesh it pointed to.
        ChangeStamps::BumpShape(StampSlot());
    }
    return m_Mesh;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row) {
        // Absolute values make each axis add to the size whatever its sign. A quarter turn about Z
        // takes extents (2, 1, 0) to (1, 2, 0).
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

void MeshRenderer::Refresh(std::uint64_t shape) const
{
    const GameObject* go = gameObject();
    const MeshFilter* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
    m_Mesh = filter ? filter->sharedMesh().get() : nullptr;
    m_Transform = go ? go->transform() : nullptr;
    m_Shape = shape;
    m_Pose = 0;
}

const Mesh* MeshRenderer::DrawnMesh() const
{
    const std::uint64_t shape = ChangeStamps::Of(StampSlot()).shape;
    if (shape != m_Shape) Refresh(shape);
    return m_Mesh;
}

Bounds MeshRenderer::bounds() const
{
    const ChangeStamps::Entry stamps = ChangeStamps::Of(StampSlot());
    if (stamps.shape != m_Shape) Refresh(stamps.shape);
    // Unchanged stamps keep the filter, and with it the mesh, alive; a box edited in place on
    // a shared mesh is caught by comparing it.
    const Mesh* mesh = m_Mesh;
    if (mesh != nullptr && stamps.pose == m_Pose && SameBits(mesh->bounds().center, m_LocalBounds.center)
        && SameBits(mesh->bounds().extents, m_LocalBounds.extents))
        return m_WorldBounds;
    const Matrix4x4& m = m_Transform->localToWorldMatrix();
    // Without a mesh the box is a point at the object's position, and it is not cached.
    if (!mesh) return Bounds(m.GetPosition(), Vector3::zero());
    m_WorldBounds = TransformBounds(mesh->bounds(), m);
    m_LocalBounds = mesh->bounds();
    m_Pose = stamps.pose;
    return m_WorldBounds;
}

} // namespace Engine
