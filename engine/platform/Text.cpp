/*
 * Formats numbers and composite strings such as "{0,8:N2}", and provides small string helpers.
 * FormatArgs parses each item and passes its argument to FormatOne, which picks a layout from the
 * argument's kind and the format text. The number helpers work on the magnitude and add the sign
 * last; exact midpoints are detected from the binary value and rounded away from zero. Enum names
 * sit in one shared registry behind a mutex and must be registered before a lookup can find them.
 * Malformed items and formats that do not apply are logged and still produce text.
 */
#include "engine/platform/Text.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {

// Upper limit for requested decimals and precision, which also bounds how long a formatted number
// can get.
constexpr int MaxPrecision = 99;

// ---- exact rounding -------------------------------------------------------------------------

// value = mantissa * 2^exponent with an odd mantissa (value > 0, finite).
void DecomposeOdd(double value, std::uint64_t& mantissa, int& exponent)
{
    int binaryExponent = 0;
    // frexp gives a fraction in [0.5, 1), and a double holds 53 significant bits, so scaling by
    // 2^53 yields a whole number without loss. 2.5 is 0.625 * 2^2, which becomes 5 * 2^50 with
    // exponent -51, and the loop below reduces that to 5 * 2^-1.
    const double fraction = std::frexp(value, &binaryExponent);
    mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent = binaryExponent - 53;
    // A zero mantissa would never leave this loop, so callers must deal with zero first.
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
}

// Whether value (> 0) lies exactly halfway between two multiples of 10^-position.
bool IsMidpoint(double value, int position)
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    DecomposeOdd(value, mantissa, exponent);
    // An odd mantissa times 2^-k has exactly k decimals. So 2.5 (5 * 2^-1) is a midpoint at
    // position 0 and 0.125 (2^-3) is one at position 2, while the double nearest to 2.675 has many
    // more decimals and is not one.
    if (position >= 0) {
        // Such a value has exactly `position + 1` decimals, the last one a 5.
        return exponent < 0 && -exponent == position + 1;
    }
    // A midpoint between multiples of 10^j is an odd multiple of 5^j * 2^(j-1).
    const int j = -position;
    // 5^27 is the largest power of five that fits in 64 bits. The limit loses no midpoints,
    // because a mantissa below 2^53 cannot be a multiple of 5^23 or more. For 250 and position -2,
    // the value is 125 * 2^1, the exponent equals j - 1, and 125 is divisible by 25, so it is a
    // midpoint.
    if (j > 27 || exponent != j - 1)
        return false;
    std::uint64_t fivePower = 1;
    for (int i = 0; i < j; ++i)
        fivePower *= 5;
    return mantissa % fivePower == 0;
}

// Adds one unit in the last place of a digit string that may hold a '.'.
void IncrementDigits(std::string& digits)
{
    // Works from the right and carries through nines, so "1.99" becomes "2.00".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it == '9') {
            *it = '0';
            continue;
        }
        ++*it;
        return;
    }
    // Reached only when every digit was a 9: "99.9" has turned into "00.0" and now becomes
    // "100.0".
    digits.insert(digits.begin(), '1');
}

// |value| with `decimals` fraction digits, e.g. "1234.57".
std::string FixedDigits(double magnitude, int decimals)
{
    // Zero is answered here because DecomposeOdd cannot take it.
    if (magnitude == 0.0)
        return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    // Away from a midpoint there is only one nearest result, so fmt's own rounding is used as it
    // is. Only ties need the steps below, since fmt would send them to the even digit.
    if (!IsMidpoint(magnitude, decimals))
        return fmt::format("{:.{}f}", magnitude, decimals);
    // A midpoint has exactly one more decimal, so this is the exact value.
    std::string exact = fmt::format("{:.{}f}", magnitude, decimals + 1);
    // Drops the final 5 and then rounds up: 0.125 with two decimals goes from "0.125" to "0.12" to
    // "0.13".
    exact.pop_back();
    // With no decimals wanted, removing the 5 from "2.5" leaves "2.", so the point has to go
    // before the increment gives "3".
    if (exact.back() == '.')
        exact.pop_back();
    IncrementDigits(exact);
    return exact;
}

// |value| to `precision` significant digits: digits "dddd" and the power of ten of the first.
void SignificantDigits(double magnitude, int precision, std::string& digits, int& exponent10)
{
    if (magnitude == 0.0) {
        // The full count of zeros is still produced, because Scientific reads digits[0] and the
        // decimals after it.
        digits.assign(static_cast<std::size_t>(precision), '0');
        exponent10 = 0;
        return;
    }
    // Takes the exponent and at most count digits from text like "1.234e+05". Further digits are
    // cut off, not rounded.
    auto split = [&](const std::string& scientific, int count) {
        const auto e = scientific.find('e');
        exponent10 = std::atoi(scientific.c_str() + e + 1);
        digits.clear();
        for (std::size_t i = 0; i < e && static_cast<int>(digits.size()) < count; ++i)
            if (scientific[i] != '.')
                digits += scientific[i];
    };
    // Scientific notation puts one digit before the point, hence precision - 1. The precision must
    // be at least 1.
    split(fmt::format("{:.{}e}", magnitude, precision - 1), precision);
    // A midpoint rounded to even keeps its power of ten; one rounded up needs no change.
    if (IsMidpoint(magnitude, precision - 1 - exponent10)) {
        // Formats again with one extra digit, which split then cuts off, leaving the truncated
        // digits to be raised. 25 at one significant digit first gives "2e+01"; as a midpoint it
        // is redone from "2.5e+01", cut to "2" and raised to "3", which stands for 30.
        split(fmt::format("{:.{}e}", magnitude, precision), precision);
        IncrementDigits(digits);
        if (static_cast<int>(digits.size()) > precision) {
            digits.pop_back();
            ++exponent10;
        }
    }
}

std::string Group(std::string_view integerDigits)
{
    std::string grouped;
    grouped.reserve(integerDigits.size() + integerDigits.size() / 3);
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. In "1234567" that happens at index 1 (six left) and index 4 (three left), giving
        // "1,234,567". The input must hold digits only, with no sign or point.
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += integerDigits[i];
    }
    return grouped;
}

bool AllZero(std::string_view digits)
{
    // Also true for an empty string, which CustomPattern can produce for zero under a pattern like
    // "#".
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.' || c == ','; });
}

// Inserts rather than "-" + body: the temporary trips a false -Wrestrict in optimised GCC 12 builds.
std::string WithSign(bool negative, std::string body)
{
    // The sign depends on the rounded digits, not on the value, so -0.004 with two decimals prints
    // "0.00" and not "-0.00".
    if (negative && !AllZero(body))
        body.insert(0, 1, '-');
    return body;
}

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// "1234.57" -> "1,234.57"
std::string GroupFixed(const std::string& fixed)
{
    // Only the part before the point is grouped; the fraction is appended untouched.
    const auto point = fixed.find('.');
    if (point == std::string::npos)
        return Group(fixed);
    return Group(std::string_view(fixed).substr(0, point)) + fixed.substr(point);
}

std::string Fixed(double value, int decimals, bool grouped)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Rounding the magnitude makes ties go away from zero on both sides: 2.5 gives "3" and -2.5
    // gives "-3" with no decimals.
    std::string body = FixedDigits(std::fabs(value), decimals);
    if (grouped)
        body = GroupFixed(body);
    return WithSign(std::signbit(value), std::move(body));
}

std::string ExponentText(int exponent10, char letter, int minDigits)
{
    // The sign is always written and minDigits only pads: exponent 5 gives "E+05" with two digits
    // and "E+005" with three.
    return fmt::format("{}{}{:0{}}", letter, exponent10 < 0 ? '-' : '+', std::abs(exponent10), minDigits);
}

// Lays out significant digits the way "G" does: fixed when -5 < exponent < precision.
std::string GeneralLayout(std::string digits, int exponent10, int precision, char exponentLetter)
{
    // Trailing zeros are dropped, but one digit stays so that digits[0] below exists.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    if (exponent10 > -5 && exponent10 < precision) {
        // Digits "15" with exponent -3 need two zeros after the point and give "0.0015".
        if (exponent10 < 0)
            return "0." + std::string(static_cast<std::size_t>(-exponent10 - 1), '0') + digits;
        // All digits lie left of the point, so zeros fill the missing places: "12" with exponent 3
        // gives "1200".
        if (count <= exponent10 + 1)
            return digits + std::string(static_cast<std::size_t>(exponent10 + 1 - count), '0');
        // The point falls inside the digits: "12345" with exponent 2 gives "123.45".
        return digits.substr(0, static_cast<std::size_t>(exponent10 + 1)) + "." +
               digits.substr(static_cast<std::size_t>(exponent10 + 1));
    }
    // Outside the fixed range one digit goes before the point, so "15" with exponent 20 gives
    // "1.5E+20" at precision 15.
    std::string text(1, digits[0]);
    if (count > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += ExponentText(exponent10, exponentLetter, 2);
    return text;
}

std::string General(double value, int precision, char exponentLetter = 'E')
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Returns before any sign handling, so negative zero also prints as "0".
    if (value == 0.0)
        return "0";
    std::string digits;
    int exponent10 = 0;
    SignificantDigits(std::fabs(value), precision, digits, exponent10);
    return WithSign(std::signbit(value), GeneralLayout(std::move(digits), exponent10, precision, exponentLetter));
}

std::string Scientific(double value, int decimals, char exponentLetter)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    std::string digits;
    int exponent10 = 0;
    // One digit stands before the point, so decimals + 1 significant digits are needed. 1234.5
    // with two decimals yields "123" and exponent 3, printed as "1.23E+003".
    SignificantDigits(std::fabs(value), decimals + 1, digits, exponent10);
    std::string text(1, digits[0]);
    if (decimals > 0) {
        text += '.';
        text.append(digits, 1);
    }
    text += ExponentText(exponent10, exponentLetter, 3);
    // A nonzero value has a nonzero first digit here, so the value itself can decide the sign;
    // negative zero gets none.
    if (std::signbit(value) && value != 0.0)
        text.insert(0, 1, '-');
    return text;
}

// Shortest digits that read back as the same value, laid out like "G".
std::string RoundTrip(double value, bool isFloat)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (value == 0.0)
        return "0";
    // fmt's plain "{}" is the shortest round-trip form, e.g. "0.30000000000000004" or "1e+20".
    const std::string shortest =
        isFloat ? fmt::format("{}", static_cast<float>(std::fabs(value))) : fmt::format("{}", std::fabs(value));
    // The shortest text was made from a float when isFloat is set, because the widened double of
    // 0.1f would need many more digits. It is now split into plain digits and a power of ten so
    // that GeneralLayout can lay it out afresh.
    const auto e = shortest.find('e');
    const std::string mantissa = shortest.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi(shortest.c_str() + e + 1);
    const auto point = mantissa.find('.');
    const int integerLength = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    std::string digits;
    for (const char c : mantissa)
        if (c != '.')
            digits += c;
    const auto leadingZeros = static_cast<int>(std::min(digits.find_first_not_of('0'), digits.size()));
    digits.erase(0, static_cast<std::size_t>(leadingZeros));
    // Power of ten of the first nonzero digit. "0.00123" has one integer digit and three leading
    // zeros, so 1 - 1 - 3 = -3; "1e+20" gives 1 - 1 - 0 + 20 = 20.
    const int exponent10 = integerLength - 1 - leadingZeros + exponent;
    // 9 and 17 digits are enough to identify any float or double. Here they only set where
    // exponent form begins, and no digits are cut.
    return WithSign(std::signbit(value), GeneralLayout(std::move(digits), exponent10, isFloat ? 9 : 17, 'E'));
}

// ---- custom patterns ("0.00", "#,##0.#", "0%") ----------------------------------------------

std::string CustomPattern(double value, std::string_view pattern)
{
    // Only the first section; ';' sections for negatives and zero are not supported.
    std::string prefix, suffix, integerPart, fractionPart;
    // The loop sorts the pattern into a prefix, integer placeholders, fraction placeholders and a
    // suffix, and the number is built afterwards. "$#,##0.00 x" splits into "$", "#,##0", "00" and
    // " x", so 1234.5 prints as "$1,234.50 x".
    bool seenPlaceholder = false, seenPoint = false, percent = false;
    std::string pendingLiteral;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == ';')
            break;
        if (c == '0' || c == '#') {
            if (seenPlaceholder)
                suffix.clear(); // literals between placeholders are dropped
            seenPlaceholder = true;
            (seenPoint ? fractionPart : integerPart) += c;
            continue;
        }
        // A point starts the fraction only after a placeholder or directly before one. In "v. 0"
        // it is followed by a space and stays a literal.
        if (c == '.' && !seenPoint && (seenPlaceholder || (i + 1 < pattern.size() && (pattern[i + 1] == '0' || pattern[i + 1] == '#')))) {
            seenPoint = true;
            seenPlaceholder = true;
            suffix.clear();
            continue;
        }
        // Kept in place for now, because its meaning depends on whether more integer placeholders
        // follow. A comma before the first placeholder or after the point is a literal.
        if (c == ',' && seenPlaceholder && !seenPoint) {
            integerPart += c;
            continue;
        }
        std::string literal;
        // A backslash makes the next character literal, so an escaped '%' does not scale. A
        // backslash at the very end stands for itself.
        if (c == '\\' && i + 1 < pattern.size()) {
            literal = pattern[++i];
        } else if (c == '\'' || c == '"') {
            // Quoted text is copied as it is, and an unclosed quote runs to the end of the
            // pattern.
            const auto end = pattern.find(c, i + 1);
            literal = std::string(pattern.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
            i = end == std::string_view::npos ? pattern.size() : end;
        } else {
            // The sign is printed where it stands and also asks for scaling by 100. The flag is
            // set once, so a second '%' does not scale again.
            if (c == '%')
                percent = true;
            literal = c;
        }
        (seenPlaceholder ? suffix : prefix) += literal;
    }

    // With no placeholder the value is not shown, and only the literals come out.
    if (!seenPlaceholder)
        return prefix;
    if (!std::isfinite(value))
        return NonFinite(value);

    // Commas right before the point (or the end) divide by 1000; others ask for grouping.
    int scaleDivisions = 0;
    // "0," turns 1234567 into 1234.567 and prints "1235", while "#,##0," also groups and prints
    // "1,235".
    while (!integerPart.empty() && integerPart.back() == ',') {
        integerPart.pop_back();
        ++scaleDivisions;
    }
    const bool grouped = integerPart.find(',') != std::string::npos;
    // Removes the grouping commas so that the counts below see placeholders only.
    std::erase(integerPart, ',');

    // Scaling comes before rounding so that the decimals apply to the number shown: 0.1234 under
    // "0.0%" becomes 12.34 and prints "12.3%".
    double scaled = value;
    if (percent)
        scaled *= 100.0;
    for (int i = 0; i < scaleDivisions; ++i)
        scaled /= 1000.0;

    const auto firstZero = integerPart.find('0');
    // Every place from the first '0' to the point must be filled, even one written as '#': "#0##"
    // requires three digits.
    const std::size_t minInteger = firstZero == std::string::npos ? 0 : integerPart.size() - firstZero;
    const auto maxFraction = static_cast<int>(std::min<std::size_t>(fractionPart.size(), MaxPrecision));
    const auto lastZero = fractionPart.rfind('0');
    // Likewise every decimal up to the last '0' is required: "0#0#" keeps at least three.
    const std::size_t minFraction = lastZero == std::string::npos ? 0 : lastZero + 1;

    const std::string fixed = FixedDigits(std::fabs(scaled), maxFraction);
    const auto point = fixed.find('.');
    std::string integerDigits = fixed.substr(0, point);
    std::string fractionDigits = point == std::string::npos ? "" : fixed.substr(point + 1);
    // Optional decimals vanish when they are zero: 1.5 under "0.0##" goes from "500" to "5".
    while (fractionDigits.size() > minFraction && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    // Removes even a lone zero, so 0.5 under "#.##" prints ".5"; the padding below restores it
    // where the pattern has a '0'.
    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    // Padding comes before grouping so that added zeros are grouped too: 7 under "0,000" becomes
    // "0007" and then "0,007".
    if (integerDigits.size() < minInteger)
        integerDigits.insert(0, minInteger - integerDigits.size(), '0');
    if (grouped)
        integerDigits = Group(integerDigits);

    std::string number = integerDigits;
    if (!fractionDigits.empty())
        number.append(".").append(fractionDigits);
    // The minus goes in front of the prefix, so -5 under "$0" prints "-$5". It is left out when
    // rounding left only zeros.
    const bool negative = std::signbit(scaled) && !AllZero(number);
    return (negative ? "-" : "") + prefix + number + suffix;
}

// ---- one argument ---------------------------------------------------------------------------

bool IsInteger(const Text::Arg& arg) { return arg.kind == Text::Arg::Kind::Int || arg.kind == Text::Arg::Kind::UInt; }

// IntegerDigits returns the magnitude alone, so callers pair it with this test and WithSign.
bool IsNegative(const Text::Arg& arg) { return arg.kind == Text::Arg::Kind::Int && arg.intValue < 0; }

std::string IntegerDigits(const Text::Arg& arg)
{
    if (arg.kind == Text::Arg::Kind::UInt)
        return fmt::format("{}", arg.uintValue);
    // Magnitude through unsigned so the most negative value does not overflow.
    const std::uint64_t magnitude = arg.intValue < 0 ? 0u - static_cast<std::uint64_t>(arg.intValue)
                                                     : static_cast<std::uint64_t>(arg.intValue);
    return fmt::format("{}", magnitude);
}

double AsDouble(const Text::Arg& arg)
{
    // Integers beyond 2^53 can lose low digits here, which is why the plain integer formats use
    // IntegerDigits instead.
    switch (arg.kind) {
    case Text::Arg::Kind::Int: return static_cast<double>(arg.intValue);
    case Text::Arg::Kind::UInt: return static_cast<double>(arg.uintValue);
    default: return arg.doubleValue;
    }
}

std::string DefaultText(const Text::Arg& arg)
{
    // An enum prints its name when one was supplied and otherwise falls back to its number.
    switch (arg.kind) {
    case Text::Arg::Kind::Int:
        if (arg.isEnum && !arg.text.empty())
            return arg.text;
        return fmt::format("{}", arg.intValue);
    case Text::Arg::Kind::UInt:
        if (arg.isEnum && !arg.text.empty())
            return arg.text;
        return fmt::format("{}", arg.uintValue);
    // Seven digits hide the noise of widening a float: 0.1f is about 0.100000001 as a double but
    // prints "0.1".
    case Text::Arg::Kind::Float: return General(arg.doubleValue, 7);
    case Text::Arg::Kind::Double: return General(arg.doubleValue, 15);
    case Text::Arg::Kind::Bool: return arg.intValue ? "True" : "False";
    case Text::Arg::Kind::Char:
    case Text::Arg::Kind::String: return arg.text;
    }
    return {};
}

// Accepts one letter with optional digits, such as "N2" or "x". Anything else returns false, and
// FormatOne then treats the text as a custom pattern. A precision of -1 means that none was given.
bool ParseStandard(std::string_view formatText, char& letter, int& precision)
{
    if (formatText.empty() || !std::isalpha(static_cast<unsigned char>(formatText[0])))
        return false;
    precision = -1;
    if (formatText.size() > 1) {
        int parsed = 0;
        for (const char c : formatText.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            // The cap keeps a long run of digits from overflowing int before the limit is applied
            // below.
            parsed = std::min(parsed * 10 + (c - '0'), 1000);
        }
        precision = std::min(parsed, MaxPrecision);
    }
    letter = formatText[0];
    return true;
}

// Formats one argument without padding. badFormat is only ever set to true, so the caller must
// start it at false. Strings, chars and bools ignore the format text and do not count as a bad
// format.
std::string FormatOne(const Text::Arg& arg, std::string_view formatText, bool& badFormat)
{
    using Kind = Text::Arg::Kind;
    if (formatText.empty() || arg.kind == Kind::String || arg.kind == Kind::Char || arg.kind == Kind::Bool)
        return DefaultText(arg);

    char letter = 0;
    int precision = -1;
    if (!ParseStandard(formatText, letter, precision))
        return CustomPattern(AsDouble(arg), formatText);

    const bool integer = IsInteger(arg);
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    switch (upper) {
    case 'F':
    case 'N': {
        const int decimals = precision < 0 ? 2 : precision;
        // Integers skip the conversion to double so that large 64-bit values keep every digit;
        // their decimals are plain zeros.
        if (integer) {
            std::string body = upper == 'N' ? Group(IntegerDigits(arg)) : IntegerDigits(arg);
            if (decimals > 0)
                body.append(".").append(static_cast<std::size_t>(decimals), '0');
            return WithSign(IsNegative(arg), std::move(body));
        }
        return Fixed(arg.doubleValue, decimals, upper == 'N');
    }
    case 'P': {
        // 0.256 becomes 25.6 and prints "25.60 %"; NaN and the infinities get no percent sign.
        const double value = AsDouble(arg) * 100.0;
        return Fixed(value, precision < 0 ? 2 : precision, true) + (std::isfinite(value) ? " %" : "");
    }
    case 'D':
        if (integer) {
            std::string digits = IntegerDigits(arg);
            // The precision is a minimum digit count that excludes the sign, so -5 with "D3"
            // prints "-005".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return WithSign(IsNegative(arg), std::move(digits));
        }
        break;
    case 'X':
        if (integer) {
            std::uint64_t bitsValue = arg.kind == Kind::UInt ? arg.uintValue : static_cast<std::uint64_t>(arg.intValue);
            // Negative values were sign-extended to 64 bits, so the mask cuts them back to the
            // argument's own width: -1 with 8 bits prints "FF". A width of 64 is left out because
            // shifting by 64 is undefined.
            if (arg.bits > 0 && arg.bits < 64)
                bitsValue &= (std::uint64_t{1} << arg.bits) - 1;
            std::string digits = letter == 'X' ? fmt::format("{:X}", bitsValue) : fmt::format("{:x}", bitsValue);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return digits;
        }
        break;
    case 'G':
        // "G0" behaves like a bare "G".
        if (precision <= 0) {
            if (integer)
                return arg.isEnum ? DefaultText(arg) : WithSign(IsNegative(arg), IntegerDigits(arg));
            return General(arg.doubleValue, arg.kind == Kind::Float ? 7 : 15, letter == 'g' ? 'e' : 'E');
        }
        return General(AsDouble(arg), precision, letter == 'g' ? 'e' : 'E');
    // The letter is passed on as written, so "e2" gives a lowercase exponent.
    case 'E': return Scientific(AsDouble(arg), precision < 0 ? 6 : precision, letter);
    case 'R':
        if (integer)
            return WithSign(IsNegative(arg), IntegerDigits(arg));
        return RoundTrip(arg.doubleValue, arg.kind == Kind::Float);
    default: break;
    }
    // Reached for unknown letters, and for 'D' or 'X' on a floating-point value. The argument
    // still prints in its default form, and FormatArgs logs the problem.
    badFormat = true;
    return DefaultText(arg);
}

// ---- enum names -----------------------------------------------------------------------------

struct EnumRegistry {
    // Must be held for every access to names, reads included.
    std::mutex mutex;
    std::unordered_map<std::type_index, std::map<std::int64_t, std::string>> names;
};

EnumRegistry& Enums()
{
    // A local static is built on the first call, and that is thread-safe, so enum names can be
    // registered even from static initialisers in other source files.
    static EnumRegistry registry;
    return registry;
}

// A fixed ASCII set, so the result does not depend on the locale as std::isspace would.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

// Copies literal text and replaces each item with its formatted argument. It does not stop at the
// first problem: faulty items are logged and copied through unchanged so that they show up in the
// output.
std::string Text::FormatArgs(std::string_view composite, std::span<const Arg> args)
{
    std::string out;
    out.reserve(composite.size() + 16 * args.size());
    auto complain = [&](std::string_view what) {
        Log::Warning(fmt::format("Text::Format: {} in \"{}\"", what, composite));
    };

    std::size_t i = 0;
    while (i < composite.size()) {
        const char c = composite[i];
        if (c == '}') {
            // A doubled brace stands for one literal brace.
            if (i + 1 < composite.size() && composite[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            complain("a lone '}'");
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }

        // {index[,alignment][:format]}
        const std::size_t start = i;
        // The first '}' ends the item, so format text cannot contain one, even in quotes.
        const std::size_t close = composite.find('}', start + 1);
        if (close == std::string_view::npos) {
            complain("an unclosed '{'");
            // With no closing brace left there is no item to parse, so the rest is copied and the
            // loop ends.
            out.append(composite.substr(start));
            break;
        }
        const std::string_view item = composite.substr(start + 1, close - start - 1);
        const auto colon = item.find(':');
        // Only the first colon separates, so "{0:00:00}" has the format "00:00".
        const std::string_view formatText = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        std::string_view head = item.substr(0, colon);
        // The comma is looked for before the colon only, which keeps the one in "{0:#,##0}" out of
        // the alignment.
        const auto comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        std::string_view alignText = comma == std::string_view::npos ? std::string_view{} : head.substr(comma + 1);
        auto trim = [](std::string_view s) {
            while (!s.empty() && IsSpace(s.front()))
                s.remove_prefix(1);
            while (!s.empty() && IsSpace(s.back()))
                s.remove_suffix(1);
            return s;
        };
        indexText = trim(indexText);
        alignText = trim(alignText);

        auto parseInt = [](std::string_view s, bool allowSign, long& value) {
            bool negative = false;
            if (allowSign && !s.empty() && s[0] == '-') {
                negative = true;
                s.remove_prefix(1);
            }
            // At most six digits are accepted, so the sum below cannot overflow a long. On failure
            // value keeps what it had.
            if (s.empty() || s.size() > 6)
                return false;
            long parsed = 0;
            for (const char d : s) {
                if (d < '0' || d > '9')
                    return false;
                parsed = parsed * 10 + (d - '0');
            }
            value = negative ? -parsed : parsed;
            return true;
        };

        long index = 0;
        long alignment = 0;
        // A comma with nothing after it, as in "{0,}", counts as malformed.
        if (!parseInt(indexText, false, index) ||
            (comma != std::string_view::npos && !parseInt(alignText, true, alignment))) {
            complain(fmt::format("a malformed item \"{{{}}}\"", item));
            out.append(composite.substr(start, close - start + 1));
            i = close + 1;
            continue;
        }
        // The index cannot be negative here, because its parse refuses a sign.
        if (index >= static_cast<long>(args.size())) {
            complain(fmt::format("no argument {} (only {} given)", index, args.size()));
            out.append(composite.substr(start, close - start + 1));
            i = close + 1;
            continue;
        }

        bool badFormat = false;
        std::string text = FormatOne(args[static_cast<std::size_t>(index)], formatText, badFormat);
        if (badFormat)
            complain(fmt::format("the format \"{}\" does not apply to argument {}", formatText, index));
        // The cap stops a huge alignment from creating huge padding. Text already at or over the
        // width is never cut.
        const auto width = static_cast<std::size_t>(std::min(std::labs(alignment), 1000L));
        if (text.size() < width) {
            const std::string padding(width - text.size(), ' ');
            // Negative alignment pads on the right: "ab" becomes "ab   " for "{0,-5}" and "   ab"
            // for "{0,5}".
            text = alignment < 0 ? text + padding : padding + text;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

std::string Text::ToString(float value) { return General(static_cast<double>(value), 7); }

std::string Text::ToString(double value) { return General(value, 15); }

std::string Text::FormatNumber(double value, int decimals)
{
    // A negative count of decimals is treated as 0.
    return Fixed(value, std::clamp(decimals, 0, MaxPrecision), true);
}

std::string Text::ToFixed(double value, int decimals)
{
    return Fixed(value, std::clamp(decimals, 0, MaxPrecision), false);
}

void Text::RegisterEnumNamesFor(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names)
{
    EnumRegistry& registry = Enums();
    std::lock_guard lock(registry.mutex);
    auto& table = registry.names[type];
    // Merges into names registered earlier for the type. A repeated value takes the later name, so
    // of two enumerators sharing a number the last one listed wins.
    for (auto& [value, name] : names)
        table[value] = std::move(name);
}

std::optional<std::string> Text::LookupEnumName(std::type_index type, std::int64_t value)
{
    EnumRegistry& registry = Enums();
    std::lock_guard lock(registry.mutex);
    const auto table = registry.names.find(type);
    if (table == registry.names.end())
        return std::nullopt;
    const auto it = table->second.find(value);
    if (it == table->second.end())
        return std::nullopt;
    // The copy is made while the lock is still held, so a later registration cannot change what
    // the caller got.
    return it->second;
}

// Changes ASCII letters only, unlike ToUpper; the bytes of multi-byte UTF-8 characters stay as
// they are.
std::string Text::ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

// The capital of a Latin, Greek or Cyrillic small letter; anything else is kept.
char32_t UpperOf(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, which sits among the letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    // The capital of this letter lies outside its own block, so the offset of 0x20 does not fit.
    if (c == 0xFF) return 0x178;
    // Must come before the even/odd rule below, whose range includes 0x131 and would map it to
    // 0x130.
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    // In these ranges each capital is even and its small letter follows it, so 0x101 becomes
    // 0x100.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
    // Here the pairs start on odd numbers instead, so 0x13A becomes 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    // The final sigma shares its capital with the ordinary sigma; subtracting 0x20 would give
    // 0x3A2, which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
    // The accented Greek vowels have no common distance to their capitals, so they are listed
    // singly.
    switch (c) {
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    default: break;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // These Cyrillic letters have their capitals 0x50 lower, so 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Writes one to three bytes, so c must be below 0x10000. 0xC9 takes the two-byte form and
    // becomes C3 89.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Decodes two-byte UTF-8 letters, maps them through UpperOf and encodes them again. The result can
// be shorter than the input, since 0x131 and 0x17F have ASCII capitals.
std::string Text::ToUpper(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Two-byte sequences hold every letter mapped here; other bytes pass through unchanged.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            // A lead byte without a continuation byte after it is not decoded; it is copied alone,
            // and the next byte is looked at afresh.
            if ((b1 & 0xC0) == 0x80) {
                // Joins five bits of the first byte with six of the second: C3 A9 gives 0xE9,
                // which UpperOf turns into 0xC9.
                const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
                AppendUtf8(out, UpperOf(c));
                i += 2;
                continue;
            }
        }
        out += (b0 >= 'a' && b0 <= 'z') ? static_cast<char>(b0 - 0x20) : text[i];
        ++i;
    }
    return out;
}

std::string Text::Trim(std::string_view text)
{
    // Narrows the view from both ends and copies once at the end; text of spaces only gives an
    // empty string.
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool Text::StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool Text::EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// An empty part is found in any text, even an empty one.
bool Text::Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Without removal, n separators give n + 1 parts: "a,,b" yields "a", "" and "b", and empty text
// yields one empty part.
std::vector<std::string> Text::Split(std::string_view text, std::string_view separator, bool removeEmptyEntries)
{
    std::vector<std::string> parts;
    auto add = [&](std::string_view part) {
        if (!removeEmptyEntries || !part.empty())
            parts.emplace_back(part);
    };
    // An empty separator would match without moving forward and loop forever, so the text is
    // returned as one part.
    if (separator.empty()) {
        add(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const auto found = text.find(separator, start);
        if (found == std::string_view::npos) {
            add(text.substr(start));
            return parts;
        }
        add(text.substr(start, found - start));
        // Continues after the whole separator, so matches do not overlap: "aaa" split by "aa"
        // gives "" and "a".
        start = found + separator.size();
    }
}

std::vector<std::string> Text::Split(std::string_view text, char separator, bool removeEmptyEntries)
{
    // The view points at the parameter, which lives until the inner call has returned its own
    // strings.
    return Split(text, std::string_view(&separator, 1), removeEmptyEntries);
}

std::string Text::Replace(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty search text would match at the same place forever, so the input is returned
    // unchanged.
    if (from.empty())
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto found = text.find(from, start);
        if (found == std::string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, found - start));
        out.append(to);
        // The search goes on in the source text, so inserted text is not searched again: replacing
        // "a" with "ab" in "aa" gives "abab" and ends.
        start = found + from.size();
    }
}

std::string Text::Join(std::string_view separator, std::span<const std::string> parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Separators go only between parts, so no parts give an empty string, while empty parts
        // keep the separators around them.
        if (i > 0)
            out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

} // namespace Engine
