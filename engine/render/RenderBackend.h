#pragma once

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // The last frame's pixels, RGBA, top row first. False when the back-end has none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
    // Draws the frame (its cameras only) into an off-screen target of the frame's size and
    // returns its pixels, bottom row first. False when the back-end cannot.
    virtual bool RenderOffscreen(const RenderFrame& /*frame*/, std::vector<Color32>& /*pixels*/) { return false; }
};

// Draws nothing; keeps counts of the last frame for tests and headless runs.
class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(const RenderFrame& frame) override;

    std::uint64_t framesRendered = 0;
    std::size_t lastCameraCount = 0;
    std::size_t lastDrawCount = 0;   // opaque + transparent items over all cameras
    std::size_t lastUiQuadCount = 0;
};

} // namespace Engine
