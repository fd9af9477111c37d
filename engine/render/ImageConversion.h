#pragma once

#include <cstdint>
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
};

} // namespace Engine
