/*
 * Tests a box against points, boxes and rays, and finds its nearest point to a given one. Each
 * method derives the corners from center and extents on every call, then works axis by axis.
 */
#include "engine/math/Bounds.h"

namespace Engine {

bool Bounds::Contains(const Vector3& point) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    // One axis with a gap between the boxes is enough to separate them.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    // Starting at 0 leaves out what lies behind the origin, so a box wholly behind the ray ends
    // with tExit below tEnter and misses.
    float tEnter = 0.0f;
    float tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to a slab either always or never lies inside it; dividing would give NaN.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first, so the two are swapped.
        if (t0 > t1) {
            const float tmp = t0;
            t0 = t1;
            t1 = tmp;
        }
        // Keeps the stretch common to the axes so far: 2 to 5 and 3 to 7 leave 3 to 5, but 2 to 5
        // and 6 to 7 leave nothing. Values are multiples of ray.direction, hence lengths only when
        // it has unit length.
        tEnter = Mathf::Max(tEnter, t0);
        tExit = Mathf::Min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    distance = tEnter;
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

} // namespace Engine
