#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Global::Types {

// Member names of an enumeration, in declaration order. Each enumeration's header
// specialises this with `static constexpr std::array members{...}` of (value, name) pairs.
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable<E>::members; };

// The member's name, or empty for a value without a member.
template <NamedEnum E>
constexpr std::string_view EnumMemberName(E value)
{
    for (const auto& [member, name] : EnumTable<E>::members) {
        if (member == value) return name;
    }
    return {};
}

// The member's name; a value without a member gives its decimal text, as saved data may hold
// numbers the game does not know.
template <NamedEnum E>
std::string EnumText(E value)
{
    const std::string_view name = EnumMemberName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Makes Engine::Text::Format and Text::EnumName print member names of the game's
// enumerations. Safe to call more than once.
void RegisterEnumNames();

} // namespace Global::Types
