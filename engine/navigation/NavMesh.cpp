/*
 * Answers one-off navigation questions without an agent: the nearest mesh point, and a list of
 * corners between two positions. Both queries reset their output first, refuse non-finite
 * positions and masks without bit 0, then let NavSystem::Nearest choose a surface and polygon.
 */
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BulletConvert.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace Engine {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask)
{
    hit = NavMeshHit{};
    hit.position = Vector3::positiveInfinity();
    hit.distance = Mathf::Infinity;
    if (!detail::IsFinite(source) || std::isnan(maxDistance)) {
        Log::Error("NavMesh.SamplePosition: the position or distance is not a number; nothing found");
        return false;
    }
    if (maxDistance <= 0.0f || (areaMask & 1) == 0) return false;
    // An infinite maxDistance is accepted, so the half extents of the search box are capped to
    // stay finite.
    const float reach = std::min(maxDistance, 1e4f);
    NavMeshSurface* surface = nullptr;
    dtPolyRef ref = 0;
    Vector3 point;
    if (!detail::NavSystem::Nearest(source, Vector3(reach, reach, reach), surface, ref, point)) return false;
    const float d = Vector3::Distance(point, source);
    // The box reaches further at its corners than maxDistance: with a limit of 1, a point offset
    // by (0.9, 0, 0.9) lies in the box but about 1.27 away.
    if (d > maxDistance) return false;
    hit.position = point;
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path)
{
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!detail::IsFinite(source) || !detail::IsFinite(target)) {
        Log::Error("NavMesh.CalculatePath: a position is not a number; no path");
        return false;
    }
    if ((areaMask & 1) == 0) return false;
    NavMeshSurface* surface = nullptr;
    dtPolyRef startRef = 0;
    Vector3 start;
    if (!detail::NavSystem::Nearest(source, Vector3(2, 4, 2), surface, startRef, start)) return false;
    detail::SurfaceData& d = *surface->Data();
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    const float tgt[3] = {target.x, target.y, target.z};
    dtPolyRef endRef = 0;
    float end[3];
    // The target is looked up on the surface chosen for the source, so a path does not cross from
    // one surface to another.
    if (dtStatusFailed(d.query->findNearestPoly(tgt, ext, &d.filter, &endRef, end)) || endRef == 0) return false;
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const float s[3] = {start.x, start.y, start.z};
    const dtStatus status = d.query->findPath(startRef, endRef, s, end, &d.filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(status) || npolys == 0) return false;
    float endPoint[3] = {end[0], end[1], end[2]};
    // For an unreachable target, findPath ends at the polygon it got closest with. The end point
    // is pulled onto that polygon, since the corners must stay inside the polygon corridor.
    if (polys[npolys - 1] != endRef) {
        d.query->closestPointOnPoly(polys[npolys - 1], end, endPoint, nullptr);
    }
    float corners[kMaxPolys * 3];
    int ncorners = 0;
    d.query->findStraightPath(s, endPoint, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = polys[npolys - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT)
        ? NavMeshPathStatus::PathComplete
        : NavMeshPathStatus::PathPartial;
    return !path.corners.empty();
}

} // namespace Engine
