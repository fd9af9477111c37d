#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A stretch of text with one style, from markup with <b>, <i>, <color=name|#hex> and <size=n>.
struct RichTextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<int> size;
};

// Tags that are unknown, malformed or closed out of order are kept as literal text.
std::vector<RichTextRun> ParseRichText(std::string_view markup);
// The colour names the markup accepts ("red", "grey", "orange", ...).
bool NamedColor(std::string_view name, Color& out);

} // namespace Engine
