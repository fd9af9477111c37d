/*
 * Picks the detail level a camera sees by comparing the object's projected height with a falling
 * list of thresholds. SetLODs puts the thresholds in order, RecalculateBounds derives the size and
 * reference point, RelativeHeight projects them and SelectLOD scans the list. Awake and OnDestroy
 * maintain the shared list behind All, with m_Registered preventing double entries.
 */
#include "engine/render/LODGroup.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Created on first use, so it does not depend on static initialisation order. It holds plain
// pointers without ownership, so a group has to leave before its memory goes.
std::vector<LODGroup*>& Registry()
{
    static std::vector<LODGroup*> all;
    return all;
}
} // namespace

LODGroup::~LODGroup()
{
    // Covers a group destroyed without a prior OnDestroy; after OnDestroy the flag is false and
    // nothing is searched.
    if (m_Registered) std::erase(Registry(), this);
}

void LODGroup::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
    }
}

void LODGroup::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        m_Registered = false;
    }
}

const std::vector<LODGroup*>& LODGroup::All() { return Registry(); }

void LODGroup::SetLODs(std::vector<LOD> lods)
{
    float previous = 1.0f;
    bool adjusted = false;
    for (LOD& l : lods) {
        float h = l.screenRelativeTransitionHeight;
        if (!(h >= 0.0f)) h = 0.0f;   // also catches NaN
        // Each height is capped by the one before it, starting from 1: 0.5, 0.7, 0.2 becomes 0.5,
        // 0.5, 0.2.
        h = std::min(h, previous);
        if (h != l.screenRelativeTransitionHeight) adjusted = true;
        l.screenRelativeTransitionHeight = h;
        previous = h;
    }
    if (adjusted) Log::Warning("LODGroup: transition heights must fall from 1 to 0; adjusted");
    m_Lods = std::move(lods);
}

void LODGroup::RecalculateBounds()
{
    bool any = false;
    Bounds total;
    for (const LOD& l : m_Lods) {
        for (const auto& r : l.renderers) {
            if (!r) continue;
            const Bounds b = r->bounds();
            // The first box replaces the default one, which would otherwise count as part of the
            // object.
            if (!any) total = b;
            else total.Encapsulate(b);
            any = true;
        }
    }
    if (!any) return;
    localReferencePoint = transform()->InverseTransformPoint(total.center);
    const Vector3 s = total.size();
    const Vector3 scale = transform()->lossyScale();
    // The renderers' box is in world space, so a largest side of 6 at scale 2 is stored as 3;
    // RelativeHeight multiplies the scale back in. The 1e-6 floor avoids dividing by zero.
    const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z), 1e-6f});
    size = std::max({s.x, s.y, s.z}) / maxScale;
}

float LODGroup::RelativeHeight(const Camera& camera) const
{
    const Vector3 scale = transform()->lossyScale();
    const float worldSize = size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float h;
    if (camera.orthographic) {
        h = worldSize / (2.0f * std::max(camera.orthographicSize, 1e-6f));
    } else {
        const Vector3 ref = transform()->TransformPoint(localReferencePoint);
        const float distance = Vector3::Distance(ref, camera.transform()->position());
        const float halfTan = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
        // At distance 10 with a 60 degree field of view the visible height is 2 * 10 * tan(30°),
        // about 11.55, so a 2-unit object gives about 0.17 before the bias.
        h = worldSize / (2.0f * std::max(distance, 1e-6f) * halfTan);
    }
    return h * QualitySettings::lodBias;
}

int LODGroup::SelectLOD(const Camera& camera) const
{
    if (m_Lods.empty()) return -1;
    // A forced level skips the size test, so it is shown however small the object is; an index
    // past the end becomes the last level.
    if (m_Forced >= 0) return std::min(m_Forced, lodCount() - 1);
    const float h = RelativeHeight(camera);
    const int first = std::clamp(QualitySettings::maximumLODLevel, 0, lodCount() - 1);
    for (int i = 0; i < lodCount(); ++i) {
        // Thresholds never rise, so the first one reached is the right level. With first = 1 a
        // match at level 0 gives 1, while an object below the last threshold is still culled.
        if (h >= m_Lods[static_cast<std::size_t>(i)].screenRelativeTransitionHeight) return std::max(i, first);
    }
    return -1;
}

} // namespace Engine
