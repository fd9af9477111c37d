/*
 * Pins down the exact text that number formatting, custom patterns, argument substitution and the
 * small string helpers return. Most format tests build a table of expected and actual strings and
 * pass it to ExpectAll. Tests of malformed items also count warnings through a LogCapture, which
 * has to exist before the formatting calls run. Those calls run while a table is being built, so
 * anything they depend on, such as enum names, must be set up above the table.
 */
#include "engine/platform/Text.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Testing::LogCapture;

// Both strings are finished before the comparison starts, so a failure shows the two texts but not
// the format string that produced them.
struct FormatCase {
    std::string expected;
    std::string actual;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. Failures are
// reported at the line inside this loop; find the row by its expected text.
void ExpectAll(const std::vector<FormatCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// The case of the format letter carries into the output: X gives FF, x gives ff, e gives a small
// exponent letter. Hex width follows the argument's type, so -1 is eight digits as int but two as
// int8_t. D counts digits without the sign, hence -042 for D3. A negative value that rounds to
// zero loses its minus: -0.04 gives 0.0, while -0.06 gives -0.1. The smallest int64 is included
// because its magnitude does not fit in int64.
TEST(TextFormat, StandardNumberFormats)
{
    ExpectAll({
        {"1,234.57", Text::Format("{0:n2}", 1234.567)},
        {"1,234.57", Text::Format("{0:N2}", 1234.567f)},
        {"1,234,568", Text::Format("{0:N0}", 1234567.8)},
        {"-1,234,567.89", Text::Format("{0:N}", -1234567.891)},
        {"999.00", Text::Format("{0:N2}", 999)},
        {"1,000", Text::Format("{0:N0}", 1000)},
        {"-9,223,372,036,854,775,808.0", Text::Format("{0:N1}", std::numeric_limits<std::int64_t>::min())},
        {"3.1", Text::Format("{0:F1}", 3.14159)},
        {"3.14", Text::Format("{0:F}", 3.14159)},
        {"1235", Text::Format("{0:F0}", 1234.5678)},
        {"12.00", Text::Format("{0:F2}", 12)},
        {"0.0", Text::Format("{0:F1}", -0.04)},
        {"-0.1", Text::Format("{0:F1}", -0.06)},
        {"00042", Text::Format("{0:D5}", 42)},
        {"-042", Text::Format("{0:D3}", -42)},
        {"FF", Text::Format("{0:X}", 255)},
        {"00ff", Text::Format("{0:x4}", 255)},
        {"FFFFFFFF", Text::Format("{0:X}", -1)},
        {"FF", Text::Format("{0:X}", std::int8_t{-1})},
        {"12.35 %", Text::Format("{0:P}", 0.12345)},
        {"50 %", Text::Format("{0:P0}", 0.5)},
        {"1.234568E+004", Text::Format("{0:E}", 12345.678)},
        {"1.23e-005", Text::Format("{0:e2}", 0.0000123)},
        {"1.23E+04", Text::Format("{0:G3}", 12345)},
        {"12345", Text::Format("{0:G}", 12345)},
        {"0.1", Text::Format("{0:R}", 0.1f)},
        {"0.30000000000000004", Text::Format("{0:R}", 0.1 + 0.2)},
    });
}

// Ties move away from zero, so 2.5 gives 3 where rounding to even would give 2. Everything else is
// decided by the full binary value, not by the decimal literal: 2.45 is stored slightly high and
// goes up, 1.005 slightly low and goes down. G counts significant digits instead of decimals, so
// 95.0 with G1 carries into a new power of ten and becomes 1E+02.
TEST(TextFormat, MidpointsOfExactValues_RoundAwayFromZero)
{
    // These values are exact in binary, so they are true midpoints.
    ExpectAll({
        {"0.13", Text::Format("{0:F2}", 0.125)},
        {"-0.13", Text::Format("{0:F2}", -0.125)},
        {"3", Text::Format("{0:F0}", 2.5)},
        {"1", Text::Format("{0:F0}", 0.5)},
        {"-4", Text::Format("{0:F0}", -3.5)},
        {"-3", Text::Format("{0:F0}", -2.5)},
        {"2.3", Text::Format("{0:F1}", 2.25)},
        {"9.9", Text::Format("{0:F1}", 9.95f)}, // 9.9499998..., not a midpoint
        {"1,000", Text::Format("{0:N0}", 999.5)},
        {"0.001", Text::Format("{0:F3}", 0.0009765625)}, // 2^-10, ten decimals: not a midpoint at 3
        {"2.5", Text::Format("{0:F1}", 2.45)},   // 2.4500000000000001776...
        {"1.00", Text::Format("{0:F2}", 1.005)}, // 1.00499999999999989...
        {"3E+01", Text::Format("{0:G1}", 25.0)},
        {"1.2E+05", Text::Format("{0:G2}", 115000.0)},
        {"1E+02", Text::Format("{0:G1}", 95.0)},
        {"1048577", Text::Format("{0:G7}", 1048576.5)},
    });
    // The direct functions must round ties the same way as the format strings; FormatNumber also
    // groups thousands.
    EXPECT_EQ(Text::ToFixed(0.125, 2), "0.13");
    EXPECT_EQ(Text::FormatNumber(-1234.5, 0), "-1,235");
}

TEST(TextToString, FloatUsesSevenSignificantDigits)
{
    ExpectAll({
        {"0.1", Text::ToString(0.1f)},
        {"1.5", Text::ToString(1.5f)},
        {"100", Text::ToString(100.0f)},
        {"1E+10", Text::ToString(1e10f)},
        {"1.234568", Text::ToString(1.23456789f)},
        {"-0.3333333", Text::ToString(-1.0f / 3.0f)},
        {"1234567", Text::ToString(1234567.0f)},
        {"1.234568E+07", Text::ToString(12345678.0f)},
        {"0.0001", Text::ToString(0.0001f)},
        {"1E-05", Text::ToString(0.00001f)},
        {"0", Text::ToString(0.0f)},
        {"0", Text::ToString(-0.0f)},
        {"3.402823E+38", Text::ToString(std::numeric_limits<float>::max())},
        {"NaN", Text::ToString(std::numeric_limits<float>::quiet_NaN())},
        {"Infinity", Text::ToString(std::numeric_limits<float>::infinity())},
        {"-Infinity", Text::ToString(-std::numeric_limits<float>::infinity())},
        {"0.3", Text::ToString(0.1 + 0.2)},
        {"3.14159265358979", Text::ToString(3.14159265358979323846)},
        {"1E+15", Text::ToString(1e15)},
        {"123456789012345", Text::ToString(123456789012345.0)},
        {"42", Text::ToString(42)},
        {"True", Text::ToString(true)},
    });
    // Default formatting in Format matches ToString.
    EXPECT_EQ(Text::Format("{0} {1}", 1.23456789f, 0.1), "1.234568 0.1");
}

// A 0 forces a digit and a # shows one only when it matters, so 0.5 is 0.5 under 0.## but .5 under
// #.##. A percent sign multiplies by 100. A comma straight after the last integer digit divides by
// 1000: 1500 becomes 1.5, then rounds to 2K. The minus is dropped when the rounded result is zero,
// as with -0.001.
TEST(TextFormat, CustomPatterns)
{
    ExpectAll({
        {"3.14", Text::Format("{0:0.00}", 3.14159)},
        {"3.10", Text::Format("{0:0.00}", 3.1)},
        {"3.1", Text::Format("{0:0.#}", 3.14)},
        {"3", Text::Format("{0:0.#}", 3.0)},
        {"0", Text::Format("{0:0.#}", 0.0)},
        {"0.5", Text::Format("{0:0.##}", 0.5)},
        {".5", Text::Format("{0:#.##}", 0.5)},
        {"007", Text::Format("{0:000}", 7)},
        {"1,234,567.9", Text::Format("{0:#,##0.0}", 1234567.89)},
        {"-12.35", Text::Format("{0:0.00}", -12.345)},
        {"0.00", Text::Format("{0:0.00}", -0.001)},
        {"45%", Text::Format("{0:0%}", 0.45)},
        {"12.5 m", Text::Format("{0:0.0 m}", 12.46)},
        {"x=1.5", Text::Format("{0:'x='0.0}", 1.5)},
        {"1.3", Text::Format("{0:0.0}", 1.25)},
        {"2K", Text::Format("{0:0,K}", 1500)},
    });
}

TEST(TextFormat, ArgumentsAlignmentAndEscapes)
{
    // Fog is deliberately absent from the registration below, so it exercises the fallback to the
    // numeric value, 7.
    enum class Weather { Clear, Rain, Fog = 7 };
    Text::RegisterEnumNames<Weather>({{Weather::Clear, "Clear"}, {Weather::Rain, "Rain"}});
    const std::string name = "Ann";
    // Doubled braces stand for one literal brace, so {{{0}}} with 5 is an open brace, the item,
    // then a close brace. Alignment pads the text after formatting: 1.5 becomes 1.50, four
    // characters, and width 5 adds one space on the left; a negative width pads on the right. D on
    // an enum prints its number even when a name is registered. A null C string gives empty text.
    ExpectAll({
        {"Ann has 3 items", Text::Format("{0} has {1} items", name, 3)},
        {"b a b", Text::Format("{1} {0} {1}", "a", "b")},
        {"{0} is literal", Text::Format("{{0}} is literal", 5)},
        {"{5}", Text::Format("{{{0}}}", 5)},
        {"[   42][42   ]", Text::Format("[{0,5}][{0,-5}]", 42)},
        {"[ 1.50]", Text::Format("[{0,5:F2}]", 1.5)},
        {"Rain Clear 7", Text::Format("{0} {1} {2}", Weather::Rain, Weather::Clear, Weather::Fog)},
        {"1", Text::Format("{0:D}", Weather::Rain)},
        {"True False", Text::Format("{0} {1}", true, false)},
        {"c", Text::Format("{0}", 'c')},
        {"", Text::Format("{0}", static_cast<const char*>(nullptr))},
        {"no args", Text::Format("no args")},
        {"{ 0 }", Text::Format("{{ {0} }}", 0)},
    });
    EXPECT_EQ(Text::EnumName(Weather::Rain), "Rain");
    EXPECT_EQ(Text::EnumName(Weather::Fog), "7");
}

TEST(TextFormat, BadItems_AreLeftAsWrittenAndReported)
{
    // Has to be constructed before the table, whose initialisers already make the calls that log.
    LogCapture log;
    // An array of its own instead of ExpectAll, because its size is also the expected number of
    // warnings. A row added here must therefore warn exactly once. The index of twenty nines
    // exceeds 64 bits, so it checks that parsing an overflowing index does not wrap round to a
    // valid one.
    const std::pair<const char*, std::string> cases[] = {
        {"a {2} b", Text::Format("a {2} b", 1, 2)},
        {"{x}", Text::Format("{x}", 1)},
        {"a {0", Text::Format("a {0", 1)},
        {"1 }", Text::Format("{0} }", 1)},
        {"{-1}", Text::Format("{-1}", 1)},
        {"{}", Text::Format("{}", 1)},
        {"{0,x}", Text::Format("{0,x}", 1)},
        {"{99999999999999999999}", Text::Format("{99999999999999999999}", 1)},
        {"{0}", Text::Format("{0}")},
    };
    for (const auto& [expected, actual] : cases)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(std::size(cases)));
    // Comes from the first row: two arguments have indexes 0 and 1, so index 2 has nothing to
    // refer to.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no argument 2"));
}

TEST(TextFormat, FormatNotForTheType_FallsBackToDefaultText)
{
    LogCapture log;
    EXPECT_EQ(Text::Format("{0:D2}", 1.5), "1.5");
    EXPECT_EQ(Text::Format("{0:Z}", 3), "3");
    EXPECT_EQ(Text::Format("{0:F2}", "text"), "text");
    // Three calls fall back but two warnings are expected, so one kind of mismatch is silent; the
    // count does not tell which.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(TextFormat, HugePrecisionIsCappedNotCrashing)
{
    const std::string text = Text::Format("{0:F999999999}", 1.0);
    // One digit and the point make 2, followed by the 99 decimals at which precision is capped.
    EXPECT_EQ(text.size(), 2u + 99u);
    // A negative number of decimals acts like zero decimals.
    EXPECT_EQ(Text::ToFixed(1.0, -3), "1");
    EXPECT_EQ(Text::Format("{0:N2}", std::nan("")), "NaN");
}

TEST(TextHelpers, CaseTrimAndSearch)
{
    EXPECT_EQ(Text::ToLower("AbC Ü"), "abc Ü");
    EXPECT_EQ(Text::ToUpper("abc ü"), "ABC Ü") << "letters beyond ASCII are capitalised too";
    EXPECT_EQ(Text::Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(Text::Trim("   "), "");
    EXPECT_TRUE(Text::StartsWith("Zombie", "Zom"));
    // The prefix is longer than the text, so the answer must be false without comparing past the
    // end.
    EXPECT_FALSE(Text::StartsWith("Zo", "Zom"));
    EXPECT_TRUE(Text::EndsWith("save.json", ".json"));
    EXPECT_TRUE(Text::Contains("backpack", "pack"));
    EXPECT_FALSE(Text::Contains("backpack", "Pack"));
}

TEST(TextHelpers, SplitReplaceJoin)
{
    // Neighbouring separators give an empty entry. With the third argument true, empty entries are
    // dropped, including the one after a trailing comma.
    EXPECT_EQ(Text::Split("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Text::Split("a,b,,c,", ',', true), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Text::Split("one::two", "::"), (std::vector<std::string>{"one", "two"}));
    // Empty text gives one empty entry, not an empty list. An empty separator matches nowhere and
    // returns the text whole.
    EXPECT_EQ(Text::Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Text::Split("abc", ""), (std::vector<std::string>{"abc"}));
    // Replaced text is not searched again. Otherwise each new aa would match once more and the
    // call would never end.
    EXPECT_EQ(Text::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Text::Replace("hello", "", "x"), "hello");
    EXPECT_EQ(Text::Replace("a.b.c", ".", ""), "abc");
    const std::vector<std::string> parts{"x", "y", "z"};
    EXPECT_EQ(Text::Join(", ", parts), "x, y, z");
    EXPECT_EQ(Text::Join(", ", std::vector<std::string>{}), "");
}

} // namespace
} // namespace Engine
