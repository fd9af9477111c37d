/*
 * Tests colour parsing and formatting, HSV conversion, the byte form Color32, and blending. Most
 * tests run a local table of inputs and expected results, and compare parsed colours as bytes, so
 * the rounding to 0-255 is part of what they check.
 */
#include "MathTestUtil.h"

#include "engine/math/ColorUtility.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

TEST(ColorUtility, TryParseHtmlString_AcceptsHexForms)
{
    struct Case {
        std::string text;
        Color32 expected;
    };
    // In the short forms each digit is doubled, so 8 becomes 0x88 = 136. Without an alpha part the
    // colour is opaque.
    const std::vector<Case> cases = {
        {"#FF8000", {255, 128, 0, 255}},  {"#ff8000", {255, 128, 0, 255}}, {"FF8000", {255, 128, 0, 255}},
        {"#F80", {255, 136, 0, 255}},     {"#F808", {255, 136, 0, 136}},   {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#000000", {0, 0, 0, 255}},      {"#aBcDeF", {0xAB, 0xCD, 0xEF, 255}},
    };
    for (const auto& c : cases) {
        Color color = Color::magenta();
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
}

TEST(ColorUtility, TryParseHtmlString_RejectsBadInputAndLeavesColorAlone)
{
    // The hash may be left out only with six digits, so "F80" and "12345678" are refused. The last
    // entry holds a zero byte, hence the explicit length of 7, and its literal is split so that
    // the zeros after it are not read as part of the escape.
    const std::vector<std::string> bad = {
        "", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "12G456", "F80", "12345678",
        " #FF0000", "#FF0000 ", "#FF-000", "red", std::string("#FF\0" "000", 7),
    };
    for (const auto& text : bad) {
        // An unusual starting colour makes any partial write show up.
        Color color(0.25f, 0.5f, 0.75f, 1.0f);
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, Color(0.25f, 0.5f, 0.75f, 1.0f)) << text;
    }
}

TEST(ColorUtility, ToHtmlString_RoundsClampsAndUsesUppercase)
{
    struct Case {
        Color color;
        std::string rgb;
        std::string rgba;
    };
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80. Channels outside 0 to 1 are clamped, and 10
    // keeps its leading zero as 0A.
    const std::vector<Case> cases = {
        {Color(1, 0.5f, 0, 1), "FF8000", "FF8000FF"},
        {Color(2, -1, 0.999f, 0), "FF00FF", "FF00FF00"},
        {Color(10 / 255.0f, 171 / 255.0f, 205 / 255.0f, 0.5f), "0AABCD", "0AABCD80"},
        {Color::clear(), "000000", "00000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
    }
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color::yellow()), parsed));
    EXPECT_EQ(parsed, Color::yellow());
}

TEST(Color, HSV_RoundTripsAndKnownHues)
{
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For (1, 0, 0.5) the hue comes out at -1/12 and wraps to 11/12. Greys and black have no hue,
    // and report 0.
    const std::vector<Case> cases = {
        {Color::red(), 0, 1, 1},          {Color::green(), 1 / 3.0f, 1, 1}, {Color::blue(), 2 / 3.0f, 1, 1},
        {Color(1, 0, 0.5f), 11 / 12.0f, 1, 1}, {Color::gray(), 0, 0, 0.5f}, {Color::black(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No expected value is negative, so an output left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb);
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red()); // hue wraps
    // The last argument decides whether brightness above 1 is kept; without it, 2 is cut to white.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false), Color::white());
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, true), Color(2, 2, 2, 1));
}

TEST(Color, Color32Conversion_ClampsRoundsAndSurvivesNaN)
{
    EXPECT_EQ(Color32(Color(1.5f, -0.2f, 0.5f, 1)), Color32(255, 0, 128, 255));
    // A NaN channel becomes 0.
    EXPECT_EQ(Color32(Color(std::nanf(""), 0, 0, 1)), Color32(0, 0, 0, 255));
    const Color back = Color32(10, 20, 30, 40);
    EXPECT_EQ(Color32(back), Color32(10, 20, 30, 40));
    // 127.5 rounds up to 128 here too.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(128, 50, 5, 128));
}

TEST(Color, GrayscaleAndLerp)
{
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color(0.2f, 3, 1).maxColorComponent(), 3.0f);
    // Lerp limits the factor to 1, while the unclamped form runs past the start: 0 + (1 - 0) * -1
    // = -1.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, -1));
}

} // namespace
