#pragma once

#include "engine/math/Color.h"

#include <string>

namespace Engine {

struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and "RRGGBB" (hex digits in either case; alpha
    // defaults to opaque). On failure returns false and leaves color untouched.
    static bool TryParseHtmlString(const std::string& text, Color& color);
    // Uppercase "RRGGBB" / "RRGGBBAA" of the colour clamped to [0, 1] and rounded to 8 bits.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

} // namespace Engine
