/*
 * Converts screen points to a rectangle's world or local space by casting a ray at its plane, and
 * projects world points to the screen. The containment test builds on the local conversion and
 * that on the world one, so a null rectangle or a missed plane comes back as false through all
 * three.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& p,
                                                              const Camera* camera, Vector3& world)
{
    if (!rect) return false;
    // Brings the layout up to date before the rotation and position below define the plane.
    const_cast<RectTransform*>(rect)->SyncChain();
    const Ray ray = camera ? camera->ScreenPointToRay(p) : Ray(Vector3(p.x, p.y, -100000.0f), Vector3::forward());
    const Plane plane(rect->rotation() * Vector3::back(), rect->position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) {
        // The ray may start on the far side of the plane; try the other way.
        const Ray back(ray.origin, -ray.direction);
        // The reverse ray is tried only without a camera; with one, a plane missed by the forward
        // ray remains a miss.
        if (camera || !plane.Raycast(back, enter)) return false;
        world = back.GetPoint(enter);
        return true;
    }
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& p,
                                                              const Camera* camera, Vector2& local)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, p, camera, world)) return false;
    const Vector3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& p,
                                                        const Camera* camera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, p, camera, local)) return false;
    // The plane is unbounded, so the hit must still be compared with the rectangle; doing so in
    // local space accounts for rotation and scale, and the edges count as inside.
    const Rect r = rect->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

} // namespace Engine
