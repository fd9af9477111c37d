#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {

class Camera;
class Renderer;

struct LOD {
    // The object's height on screen as a fraction of the screen height, at and above which
    // this level is shown. Levels go from the most detailed (highest threshold) down.
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

// Shows one level of detail per camera by the object's size on screen; below the last level
// nothing is drawn.
class LODGroup : public Component {
    QV_COMPONENT(LODGroup)
public:
    LODGroup() = default;
    LODGroup(const LODGroup& other) : Component(other), enabled(other.enabled),
        localReferencePoint(other.localReferencePoint), size(other.size), m_Lods(other.m_Lods) {}
    ~LODGroup() override;

    bool enabled = true;
    Vector3 localReferencePoint;
    // Largest side of the object in local units.
    float size = 1.0f;

    const std::vector<LOD>& GetLODs() const { return m_Lods; }
    // Thresholds are clamped to [0, 1] and made non-increasing (logged when changed).
    void SetLODs(std::vector<LOD> lods);
    int lodCount() const { return static_cast<int>(m_Lods.size()); }
    // Fits size and reference point to the renderers' bounds.
    void RecalculateBounds();
    // -1 returns to automatic selection.
    void ForceLOD(int index) { m_Forced = index; }

    // Height on screen as a fraction of the screen height for this camera (lodBias applied).
    float RelativeHeight(const Camera& camera) const;
    // The level shown to this camera, or -1 when culled.
    int SelectLOD(const Camera& camera) const;

    void Awake() override;
    void OnDestroy() override;
    static const std::vector<LODGroup*>& All();

private:
    std::vector<LOD> m_Lods;
    int m_Forced = -1;
    bool m_Registered = false;
};

} // namespace Engine
