/*
 * Copies this component's layer distances into the camera on the same object at Awake and
 * OnEnable, so a field changed later takes effect only after another Refresh.
 */
#include "engine/render/LayerCulling.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Engine {

void LayerCulling::Awake() { Refresh(); }

void LayerCulling::OnEnable() { Refresh(); }

void LayerCulling::Refresh()
{
    Camera* camera = gameObject()->GetComponent<Camera>();
    if (camera == nullptr) return;
    // A NaN, infinite, zero or negative multiplier counts as 1.
    const float multiplier = std::isfinite(distanceMultiplier) && distanceMultiplier > 0.0f ? distanceMultiplier : 1.0f;
    for (std::size_t layer = 0; layer < camera->layerCullDistances.size(); ++layer) {
        // With no own distance, a default of 200 and a multiplier of 1.5, the layer gets 300.
        const float own = layerDistances[layer] > 0.0f ? layerDistances[layer] : defaultCullDistance;
        // 0 means "the far clip" to the camera, so it stays 0 whatever the multiplier.
        camera->layerCullDistances[layer] = own > 0.0f ? own * multiplier : 0.0f;
    }
}

} // namespace Engine
