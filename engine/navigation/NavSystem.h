#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class NavMeshAgent;
class NavMeshSurface;
}

namespace Engine::detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// A built surface: the tiled mesh, a query over it and the crowd of its agents.
struct SurfaceData {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    std::unique_ptr<dtCrowd, NavMeshDeleter> crowd;
    dtQueryFilter filter;
    // What each built tile was made from; a changed fingerprint means a rebuild.
    std::map<std::pair<int, int>, std::uint64_t> tiles;
    float tileWorld = 0.0f;
    float cellSize = 0.0f;
    float cellHeight = 0.0f;
    std::vector<NavMeshAgent*> agents;  // by crowd index
    std::uint64_t rebuilds = 0;          // updates that changed tiles
    std::uint64_t rebuildsSeen = 0;      // as of the last crowd update
};

// Keeps the surfaces and agents, ticks the crowds once per frame and builds tiles.
class NavSystem {
public:
    static void Install();
    static void Update(float dt);

    static void AddSurface(NavMeshSurface* s);
    static void RemoveSurface(NavMeshSurface* s);
    static void AddAgent(NavMeshAgent* a);
    static void RemoveAgent(NavMeshAgent* a);
    static const std::vector<NavMeshSurface*>& Surfaces();

    static bool Build(NavMeshSurface& s);
    static int Rebuild(NavMeshSurface& s, bool all);

    // The nearest mesh point within the half extents over every surface.
    static bool Nearest(const Vector3& p, const Vector3& halfExtents, NavMeshSurface*& surface, dtPolyRef& ref,
                        Vector3& point);

    // Puts the agent into its surface's crowd near position.
    static bool Place(NavMeshAgent& a, const Vector3& position);
    static void Unplace(NavMeshAgent& a);

    // On by default: agents the crowd's update would leave unchanged skip it. Off runs every
    // agent through it (tests compare the two).
    static void SetSitOut(bool on);
    // How many agents sat out the last update.
    static int SatOutLastUpdate();

private:
    static void SitOut(SurfaceData& d, std::vector<int>& out);
    static void PreUpdate(NavMeshAgent& a);
    static void PostUpdate(NavMeshAgent& a, float dt);
};

} // namespace Engine::detail
