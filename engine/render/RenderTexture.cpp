/*
 * Sizes the CPU pixel store of a render target and hands out temporary targets, each newly
 * allocated.
 */
#include "engine/render/RenderTexture.h"

#include "engine/platform/Log.h"

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depth)
{
    if (width < 1 || height < 1) Log::Warningf("RenderTexture: {}x{} raised to at least 1x1", width, height);
    m_Width = width < 1 ? 1 : width;
    m_Height = height < 1 ? 1 : height;
    m_Depth = depth;
    Fill(Color32(0, 0, 0, 0));
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth)
{
    return std::make_shared<RenderTexture>(width, height, depth);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    // Drops only the active reference; the texture lives on until its last shared_ptr is gone.
    if (active == texture) active.reset();
}

} // namespace Engine
