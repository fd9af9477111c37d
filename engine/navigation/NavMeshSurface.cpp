/*
 * Lists a surface with NavSystem while it is enabled and passes build requests on to it. The baked
 * result lives in m_Data and survives disabling, though agents are taken off it then.
 */
#include "engine/navigation/NavMeshSurface.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavSystem.h"

namespace Engine {

NavMeshSurface::NavMeshSurface() = default;

// The copy bakes its own mesh when asked.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : MonoBehaviour(other), layerMask(other.layerMask), agentRadius(other.agentRadius), agentHeight(other.agentHeight),
      agentClimb(other.agentClimb), agentSlope(other.agentSlope), voxelSize(other.voxelSize), tileSize(other.tileSize)
{
}

NavMeshSurface::~NavMeshSurface()
{
    // Must run while m_Data still exists, since taking the agents off needs its crowd.
    detail::NavSystem::RemoveSurface(this);
}

void NavMeshSurface::OnEnable() { detail::NavSystem::AddSurface(this); }

void NavMeshSurface::OnDisable()
{
    detail::NavSystem::RemoveSurface(this);
}

bool NavMeshSurface::BuildNavMesh()
{
    // Listing also makes sure the per-frame update is installed. An inactive surface is unlisted
    // again at once, yet its mesh is still built.
    detail::NavSystem::AddSurface(this);
    if (!isActiveAndEnabled()) detail::NavSystem::RemoveSurface(this);
    return detail::NavSystem::Build(*this);
}

int NavMeshSurface::UpdateNavMesh()
{
    if (!m_Data) return BuildNavMesh() ? tileCount() : 0;
    return detail::NavSystem::Rebuild(*this, false);
}

void NavMeshSurface::RemoveData()
{
    const bool listed = isActiveAndEnabled();
    // Agents have to leave before the crowd is destroyed; an active surface is then listed again
    // so a later build is found.
    detail::NavSystem::RemoveSurface(this);
    m_Data.reset();
    if (listed) detail::NavSystem::AddSurface(this);
}

std::vector<NavMeshSurface*> NavMeshSurface::ActiveSurfaces() { return detail::NavSystem::Surfaces(); }

bool NavMeshSurface::hasData() const { return m_Data && !m_Data->tiles.empty(); }

int NavMeshSurface::tileCount() const { return m_Data ? static_cast<int>(m_Data->tiles.size()) : 0; }

} // namespace Engine
