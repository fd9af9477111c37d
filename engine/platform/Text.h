#pragma once

#include <fmt/core.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

// Text formatting with the invariant culture: '.' for decimals, ',' for thousands.
class Text {
public:
    // One argument of Format, captured by value.
    struct Arg {
        enum class Kind { Int, UInt, Float, Double, Bool, Char, String };
        Kind kind = Kind::String;
        std::int64_t intValue = 0;
        std::uint64_t uintValue = 0;
        double doubleValue = 0.0;
        int bits = 0;          // width of the original integer type, for hex of negatives
        std::string text;      // strings; for enums the member name when one is registered
        bool isEnum = false;
    };

    // Composite formatting: "{index[,alignment][:format]}", with "{{" and "}}" for braces.
    // Numbers take the standard formats F, N, P, D, X, G, E, R (with an optional precision,
    // e.g. "N2", "F0", "X8"; precision is capped at 99) and basic custom patterns ("0.00",
    // "0.#", "#,##0", "000", "0%"). Midpoints of the exact binary value round away from zero
    // ("F2" of 0.125 is "0.13", "F0" of 2.5 is "3"); anything else is rounded to nearest.
    // A result that rounds to zero prints without a minus sign. Bad items (an index with no
    // argument, a stray brace) are left in the text as written and reported with Log::Warning.
    template <class... Args>
    static std::string Format(std::string_view composite, const Args&... args)
    {
        const std::array<Arg, sizeof...(Args)> captured{MakeArg(args)...};
        return FormatArgs(composite, std::span<const Arg>(captured.data(), captured.size()));
    }
    static std::string FormatArgs(std::string_view composite, std::span<const Arg> args);

    // "G7" for float and "G15" for double: 0.1f -> "0.1", 1e10f -> "1E+10",
    // 1.23456789f -> "1.234568". Non-finite values print as "NaN", "Infinity", "-Infinity".
    static std::string ToString(float value);
    static std::string ToString(double value);
    template <std::integral T>
    static std::string ToString(T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "True" : "False";
        else
            return fmt::format("{}", value);
    }

    // "N<decimals>": 1234.567, 2 -> "1,234.57".
    static std::string FormatNumber(double value, int decimals);
    // "F<decimals>": 1234.567, 2 -> "1234.57".
    static std::string ToFixed(double value, int decimals);

    // Enum member names for formatting; values without a registered name print as the integer.
    template <class T>
        requires std::is_enum_v<T>
    static void RegisterEnumNames(std::initializer_list<std::pair<T, std::string_view>> names)
    {
        std::vector<std::pair<std::int64_t, std::string>> entries;
        entries.reserve(names.size());
        for (const auto& [value, name] : names)
            entries.emplace_back(static_cast<std::int64_t>(value), std::string(name));
        RegisterEnumNamesFor(std::type_index(typeid(T)), std::move(entries));
    }

    template <class T>
        requires std::is_enum_v<T>
    static std::string EnumName(T value)
    {
        const auto raw = static_cast<std::int64_t>(value);
        if (auto name = LookupEnumName(std::type_index(typeid(T)), raw))
            return *name;
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
    }

    // ASCII case mapping; other bytes (UTF-8 sequences included) pass through unchanged.
    static std::string ToLower(std::string_view text);
    // UTF-8 aware for Latin, Greek and Cyrillic letters; other characters are kept.
    static std::string ToUpper(std::string_view text);
    // Removes ASCII white space at both ends.
    static std::string Trim(std::string_view text);
    static bool StartsWith(std::string_view text, std::string_view prefix);
    static bool EndsWith(std::string_view text, std::string_view suffix);
    static bool Contains(std::string_view text, std::string_view part);
    // An empty separator gives the whole text as one piece.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                          bool removeEmptyEntries = false);
    static std::vector<std::string> Split(std::string_view text, char separator, bool removeEmptyEntries = false);
    // Replaces every occurrence; an empty `from` changes nothing.
    static std::string Replace(std::string_view text, std::string_view from, std::string_view to);
    static std::string Join(std::string_view separator, std::span<const std::string> parts);

private:
    template <class T>
    static Arg MakeArg(const T& value)
    {
        Arg arg;
        if constexpr (std::is_same_v<T, bool>) {
            arg.kind = Arg::Kind::Bool;
            arg.intValue = value ? 1 : 0;
        } else if constexpr (std::is_same_v<T, char>) {
            arg.kind = Arg::Kind::Char;
            arg.text = std::string(1, value);
        } else if constexpr (std::is_enum_v<T>) {
            using Underlying = std::underlying_type_t<T>;
            arg = MakeArg(static_cast<Underlying>(value));
            arg.isEnum = true;
            if (auto name = LookupEnumName(std::type_index(typeid(T)), static_cast<std::int64_t>(value)))
                arg.text = *name;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            arg.kind = Arg::Kind::Int;
            arg.intValue = value;
            arg.bits = static_cast<int>(sizeof(T) * 8);
        } else if constexpr (std::is_integral_v<T>) {
            arg.kind = Arg::Kind::UInt;
            arg.uintValue = value;
            arg.bits = static_cast<int>(sizeof(T) * 8);
        } else if constexpr (std::is_same_v<T, float>) {
            arg.kind = Arg::Kind::Float;
            arg.doubleValue = static_cast<double>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            arg.kind = Arg::Kind::Double;
            arg.doubleValue = static_cast<double>(value);
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            arg.kind = Arg::Kind::String;
            arg.text = value ? value : "";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            arg.kind = Arg::Kind::String;
            arg.text = std::string(std::string_view(value));
        } else {
            static_assert(fmt::is_formattable<T>::value, "Text::Format cannot print this type");
            arg.kind = Arg::Kind::String;
            arg.text = fmt::format("{}", value);
        }
        return arg;
    }

    static void RegisterEnumNamesFor(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names);
    static std::optional<std::string> LookupEnumName(std::type_index type, std::int64_t value);
};

} // namespace Engine
