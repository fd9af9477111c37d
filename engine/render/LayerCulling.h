#pragma once

#include "engine/core/Behaviour.h"

#include <array>

namespace Engine {

class Camera;

// Per-layer draw distances for the camera on the same object, scaled by one multiplier (the
// draw-distance setting). Refresh writes them into Camera::layerCullDistances.
class LayerCulling : public Behaviour {
    QV_COMPONENT(LayerCulling)
public:
    // For layers without a distance of their own; 0 leaves them at the far clip.
    float defaultCullDistance = 0.0f;
    // Per layer; 0 takes defaultCullDistance.
    std::array<float, 32> layerDistances{};
    float distanceMultiplier = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void Refresh();
};

} // namespace Engine
