#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace Engine {

// OpenGL 3.3 core: forward lighting with one directional light and ambient, vertex colours,
// fog, a procedural sky fed by the skybox material, an optional shadow map, instanced
// batches of identical mesh and material, blended transparent and particle geometry, and the
// UI pass on top. Needs a current GL context (the Window makes one).
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;

    // Compiles the shaders; false with a reason when the context cannot run them.
    bool Initialize(std::string& error);
    const char* name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool RenderOffscreen(const RenderFrame& frame, std::vector<Color32>& pixels) override;

    struct Stats {
        std::size_t drawCalls = 0;
        std::size_t instances = 0;
    };
    const Stats& lastStats() const { return m_Stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    Stats m_Stats;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace Engine
