#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Texture2D;

class ImageConversion {
public:
    // PNG bytes of RGBA pixels given top row first; empty on bad sizes.
    static std::vector<std::uint8_t> EncodeRgbaToPNG(const std::vector<std::uint8_t>& rgba, int width, int height);
    // A texture keeps row 0 at the bottom; the PNG shows it the right way up.
    static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
    // Written atomically; false with a log line on failure.
    static bool WritePNG(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

    // One grey channel scaled to 0..1, top row first. A colour image gives its luminance.
    struct GreyImage {
        int width = 0;
        int height = 0;
        int bitDepth = 0;   // 8 or 16, as stored
        std::vector<float> values;
    };
    // PNG (8- or 16-bit) and the other formats stb_image reads, keeping all 16 bits where the
    // file has them. False with the reason (image unchanged) on bad data.
    static bool DecodeGrey(std::span<const std::uint8_t> bytes, GreyImage& image, std::string* error = nullptr);
};

} // namespace Engine
