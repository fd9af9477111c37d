#include "engine/render/ImageConversion.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture2D.h"

#include <stb/stb_image_write.h>

namespace Engine {

std::vector<std::uint8_t> ImageConversion::EncodeRgbaToPNG(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return out;
    }
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* p = static_cast<const std::uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture)
{
    const int w = texture.width(), h = texture.height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = texture.GetPixel32(x, h - 1 - y);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            rgba[i] = c.r;
            rgba[i + 1] = c.g;
            rgba[i + 2] = c.b;
            rgba[i + 3] = c.a;
        }
    }
    return EncodeRgbaToPNG(rgba, w, h);
}

bool ImageConversion::WritePNG(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    const auto png = EncodeRgbaToPNG(rgba, width, height);
    if (png.empty()) {
        Log::Errorf("PNG '{}': {}x{} pixels cannot be encoded", path, width, height);
        return false;
    }
    if (!FileSystem::WriteAllBytesAtomic(path, png)) {
        Log::Errorf("PNG '{}' could not be written", path);
        return false;
    }
    return true;
}

} // namespace Engine
