/*
 * Splits marked-up text into runs of uniform style in one left-to-right pass. ParseRichText keeps
 * the current style and a stack of the styles in force before each open tag, and an accepted tag
 * first flushes the text gathered so far. NamedColor resolves colour values that were not read as
 * hex. A tag left open stays in effect to the end of the text.
 */
#include "engine/ui/RichText.h"

#include "engine/math/ColorUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {

bool NamedColor(std::string_view name, Color& out)
{
    struct Named {
        const char* name;
        const char* hex;
    };
    static const Named kColors[] = {
        {"aqua", "#00ffff"},     {"black", "#000000"},   {"blue", "#0000ff"},    {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},     {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
        {"grey", "#808080"},     {"gray", "#808080"},    {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"},  {"maroon", "#800000"},  {"navy", "#000080"},    {"olive", "#808000"},
        {"orange", "#ffa500"},   {"purple", "#800080"},  {"red", "#ff0000"},     {"silver", "#c0c0c0"},
        {"teal", "#008080"},     {"white", "#ffffff"},   {"yellow", "#ffff00"},
    };
    std::string lower(name);
    // Matching ignores case. The unsigned char parameter matters, because tolower is undefined for
    // negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Named& n : kColors) {
        if (lower == n.name) return ColorUtility::TryParseHtmlString(n.hex, out);
    }
    return false;
}

std::vector<RichTextRun> ParseRichText(std::string_view s)
{
    enum class Kind { Bold, Italic, Colour, Size };
    struct Open {
        Kind kind;
        RichTextRun style;   // the style before the tag
    };
    std::vector<RichTextRun> runs;
    std::vector<Open> stack;
    RichTextRun current;

    auto flush = [&] {
        // Adjacent tags therefore produce no empty runs: "<b><i>x" gives a single run. Clearing
        // just the text below keeps the style going.
        if (current.text.empty()) return;
        runs.push_back(current);
        current.text.clear();
    };

    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            current.text += s[i++];
            continue;
        }
        const std::size_t close = s.find('>', i);
        // With no '>' left, no later tag can be complete either, so the rest is literal.
        if (close == std::string_view::npos) {
            current.text += s.substr(i);
            break;
        }
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        bool handled = false;
        if (!tag.empty() && tag[0] == '/') {
            const std::string_view nameTag = tag.substr(1);
            Kind kind{};
            bool known = true;
            if (nameTag == "b") kind = Kind::Bold;
            else if (nameTag == "i") kind = Kind::Italic;
            else if (nameTag == "color") kind = Kind::Colour;
            else if (nameTag == "size") kind = Kind::Size;
            else known = false;
            // Only the innermost open tag can be closed: in "<b><i>x</b>" the top of the stack is
            // italic, so "</b>" stays as text.
            if (known && !stack.empty() && stack.back().kind == kind) {
                flush();
                const RichTextRun before = stack.back().style;
                current.bold = before.bold;
                current.italic = before.italic;
                current.color = before.color;
                current.size = before.size;
                stack.pop_back();
                handled = true;
            }
        } else if (tag == "b" || tag == "i") {
            flush();
            // Saved after the flush but before the change, so the entry holds the outer style and
            // no text.
            stack.push_back({tag == "b" ? Kind::Bold : Kind::Italic, current});
            (tag == "b" ? current.bold : current.italic) = true;
            handled = true;
        } else if (tag.rfind("color=", 0) == 0) {
            std::string_view value = tag.substr(6);
            // The length check keeps a lone quote from matching itself as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            Color c;
            if ((!value.empty() && value[0] == '#' && ColorUtility::TryParseHtmlString(std::string(value), c)) ||
                NamedColor(value, c)) {
                flush();
                stack.push_back({Kind::Colour, current});
                current.color = c;
                handled = true;
            }
        } else if (tag.rfind("size=", 0) == 0) {
            const std::string_view value = tag.substr(5);
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must be a number in range, so "12px", which stops at the 'p', and
            // "0" are both left as literal text.
            if (ec == std::errc() && end == value.data() + value.size() && n > 0 && n <= 1000) {
                flush();
                stack.push_back({Kind::Size, current});
                current.size = n;
                handled = true;
            }
        }
        if (handled) {
            i = close + 1;
        } else {
            // Only the '<' is consumed, so a tag inside the rejected stretch is still found: in
            // "<x<b>y" the first try reads "x<b", and the later "<b>" then works.
            current.text += '<';
            ++i;
        }
    }
    flush();
    return runs;
}

} // namespace Engine
