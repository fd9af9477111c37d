#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<Renderer*>& Registry()
{
    static std::vector<Renderer*> all;
    return all;
}
} // namespace

Renderer::Renderer() = default;

Renderer::Renderer(const Renderer& other)
    : Component(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder), m_SharedMaterial(other.m_SharedMaterial), m_Enabled(other.m_Enabled),
      m_OwnsInstance(false)
{
}

Renderer::~Renderer()
{
    if (m_Registered) std::erase(Registry(), this);
}

void Renderer::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
    }
}

void Renderer::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        m_Registered = false;
    }
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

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
    }
    return m_Mesh;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row) {
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

const Mesh* MeshRenderer::DrawnMesh() const
{
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* mesh = DrawnMesh();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    if (!mesh) return Bounds(m.GetPosition(), Vector3::zero());
    return TransformBounds(mesh->bounds(), m);
}

} // namespace Engine
