#pragma once

#include "engine/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Camera;
class Renderer;

// Gathers the scene every frame (from Runtime::onRender) and hands it to the back-end.
class RenderSystem {
public:
    // Subscribes to the frame once; starts with the null back-end.
    static void Install();
    static bool installed() { return s_Installed; }
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& backend();

    // The UI toolkit fills the overlay pass through this.
    using UiSource = std::function<void(UiDrawList&, int width, int height)>;
    static void SetUiSource(UiSource source);

    // Builds and renders one frame now.
    static void RenderNow();
    static void BuildFrame(RenderFrame& frame);
    // One camera into its target texture (or the screen when it has none) now.
    static bool RenderCamera(Camera& camera);
    // Renderers this camera draws: on its culling mask, inside the layer cull distance and
    // the frustum, and on the level of detail chosen for it.
    static void Cull(const Camera& camera, std::vector<Renderer*>& visible);

private:
    static inline bool s_Installed = false;
};

} // namespace Engine
