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

    // With the switch on, the frame's render pass draws only frames asked for with RequestFrame
    // (screenshots of long scripted runs without paying for every frame on the software GL).
    static void SetDrawRequestedFramesOnly(bool on) { s_RequestedOnly = on; }
    static bool drawRequestedFramesOnly() { return s_RequestedOnly; }
    // The next frame's render pass draws.
    static void RequestFrame() { s_Requested = true; }
    // Whether the last frame's render pass drew.
    static bool lastFrameDrawn() { return s_LastDrawn; }
    static void BuildFrame(RenderFrame& frame);
    // One camera into its target texture (or the screen when it has none) now.
    static bool RenderCamera(Camera& camera);
    // Renderers this camera draws: on its culling mask, inside the layer cull distance and
    // the frustum, and on the level of detail chosen for it.
    static void Cull(const Camera& camera, std::vector<Renderer*>& visible);

private:
    static inline bool s_Installed = false;
    static inline bool s_RequestedOnly = false;
    static inline bool s_Requested = false;
    static inline bool s_LastDrawn = false;
};

} // namespace Engine
