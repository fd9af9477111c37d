#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace Engine {

// A target a camera renders into (Camera::targetTexture, then Camera::Render). The pixels
// are kept on the CPU after each render so Texture2D::ReadPixels can copy them; row 0 is the
// bottom row.
class RenderTexture : public ScriptableObject {
    QV_ASSET(RenderTexture)
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth = 24);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    int depth() const { return m_Depth; }

    // Sizes below 1 are raised to 1 (and logged).
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 24);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Where Texture2D::ReadPixels reads from.
    static inline std::shared_ptr<RenderTexture> active;

    const std::vector<Color32>& pixels() const { return m_Pixels; }
    // Engine internals: the back-end stores what it rendered.
    void StorePixels(std::vector<Color32> pixels) { m_Pixels = std::move(pixels); }
    void Fill(Color32 c) { m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), c); }

private:
    int m_Width = 1;
    int m_Height = 1;
    int m_Depth = 24;
    std::vector<Color32> m_Pixels;
};

} // namespace Engine
