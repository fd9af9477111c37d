#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
struct SurfaceData;
class NavSystem;
}

// Bakes a navigation mesh at run time from the (non-trigger) colliders on layerMask, ignoring
// objects that carry a NavMeshAgent. The mesh is cut into square tiles of tileSize voxels on a
// world-anchored grid; UpdateNavMesh rebuilds only tiles whose colliders changed.
class NavMeshSurface : public MonoBehaviour {
    QV_COMPONENT(NavMeshSurface)
public:
    NavMeshSurface();
    NavMeshSurface(const NavMeshSurface& other);
    ~NavMeshSurface() override;

    std::uint32_t layerMask = LayerMask::AllLayers;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // Metres per voxel; 0 picks a third of the agent radius.
    float voxelSize = 0.0f;
    int tileSize = 64;

    // Rebuilds every tile. False (with a log line) when the settings are unusable.
    bool BuildNavMesh();
    // Rebuilds the tiles whose colliders moved, appeared, vanished or changed; returns how many.
    int UpdateNavMesh();
    void RemoveData();
    // The enabled surfaces of the loaded scenes.
    static std::vector<NavMeshSurface*> ActiveSurfaces();
    bool hasData() const;
    int tileCount() const;

    void OnEnable() override;
    void OnDisable() override;

    detail::SurfaceData* Data() const { return m_Data.get(); }

private:
    friend class detail::NavSystem;
    std::unique_ptr<detail::SurfaceData> m_Data;
};

} // namespace Engine
