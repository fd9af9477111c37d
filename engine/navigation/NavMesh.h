#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

// Queries over every built NavMeshSurface. Every walkable polygon is area 0, so an area mask only
// has to include bit 0.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point on a navigation mesh within maxDistance of source.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // A straight-line path over the mesh; partial when the target cannot be reached.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
};

} // namespace Engine
