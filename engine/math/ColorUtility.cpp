/*
 * Converts colours to and from hexadecimal text. Parsing checks the length, then every digit, and
 * writes the result last; formatting goes through Color32, so its clamping and rounding decide the
 * digits.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Engine {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, std::uint8_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high half comes first: 175 is 10 and 15, written "AF".
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
}

} // namespace

bool ColorUtility::TryParseHtmlString(const std::string& text, Color& color)
{
    std::string_view digits(text);
    const bool hasHash = !digits.empty() && digits.front() == '#';
    if (hasHash) digits.remove_prefix(1);

    const std::size_t n = digits.size();
    // Without the hash only six digits are accepted, so a bare "FFF" is refused.
    const bool shortForm = hasHash && (n == 3 || n == 4);
    const bool longForm = n == 6 || (hasHash && n == 8);
    if (!shortForm && !longForm) return false;

    // The length check above limits n to 8, so the digits fit.
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexValue(digits[i]);
        if (values[i] < 0) return false;
    }

    // Alpha starts at 255 and keeps that value when the text gives three channels.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplying by 17 doubles the digit, as 16 * d + d: "8" becomes 136, the same as "88".
        const int v = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
        channels[i] = static_cast<std::uint8_t>(v);
    }
    color = Color(Color32(channels[0], channels[1], channels[2], channels[3]));
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color)
{
    const Color32 c(color);
    std::string out;
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color)
{
    const Color32 c(color);
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

} // namespace Engine
