/*
 * Turns RGBA pixels or a texture into PNG bytes, and image bytes into a grid of grey floats. Both
 * EncodeToPNG and WritePNG go through EncodeRgbaToPNG, whose empty result is the failure signal
 * that WritePNG tests before it touches the disk. DecodeGrey stands apart from the encoders and
 * hands over its result only once decoding has succeeded.
 */
#include "engine/render/ImageConversion.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <limits>

namespace Engine {

std::vector<std::uint8_t> ImageConversion::EncodeRgbaToPNG(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    std::vector<std::uint8_t> out;
    // The signs are checked before the casts because a negative int would become a huge size_t. A
    // 2x3 image must bring exactly 2 * 3 * 4 = 24 bytes: stb reads by width and height alone and
    // would run past a shorter buffer.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return out;
    }
    // stb passes the encoded bytes to the callback, which appends them to out through the context
    // pointer. If encoding fails the callback does not run, so out stays empty. The stride of
    // width * 4 means rows are packed without padding.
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
            // Rows are mirrored on the way out: with h = 4, output row 0 reads texture row 3, the
            // top one.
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

bool ImageConversion::DecodeGrey(std::span<const std::uint8_t> bytes, GreyImage& image, std::string* error)
{
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // stb takes the length as an int, so a larger span has to be refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail(bytes.empty() ? "no image data" : "the image is too large");
    const int size = static_cast<int>(bytes.size());
    // The flag is global in stb_image; textures set it for themselves, heightfields read as stored.
    stbi_set_flip_vertically_on_load(0);
    int w = 0, h = 0, channels = 0;
    // Decoding fills a local image, so every failing return leaves the caller's image as it was.
    GreyImage out;
    // The 16-bit path is chosen first because the 8-bit loader would reduce such samples to 8
    // bits. Both branches ask for 1 channel, so the buffer holds w * h values whatever channels
    // reports, and the largest sample (65535 or 255) becomes 1.0.
    if (stbi_is_16_bit_from_memory(bytes.data(), size)) {
        stbi_us* data = stbi_load_16_from_memory(bytes.data(), size, &w, &h, &channels, 1);
        if (!data) return fail(std::string("not a readable image: ") + stbi_failure_reason());
        out.bitDepth = 16;
        out.values.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < out.values.size(); ++i) out.values[i] = static_cast<float>(data[i]) / 65535.0f;
        stbi_image_free(data);
    } else {
        stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 1);
        if (!data) return fail(std::string("not a readable image: ") + stbi_failure_reason());
        out.bitDepth = 8;
        out.values.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < out.values.size(); ++i) out.values[i] = static_cast<float>(data[i]) / 255.0f;
        stbi_image_free(data);
    }
    out.width = w;
    out.height = h;
    image = std::move(out);
    return true;
}

} // namespace Engine
