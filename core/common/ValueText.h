#pragma once

#include "core/types/EnumText.h"
#include "engine/platform/Text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Brindlecap::Serializables {

// A value as text for error messages: names for the game's enumerations, invariant-culture
// numbers, strings as they are, and the type's name for anything that has no text.
template <class T>
std::string ValueText(const T& value)
{
    if constexpr (Global::Types::NamedEnum<T>) {
        return Global::Types::EnumText(value);
    } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view> ||
                         fmt::is_formattable<T>::value) {
        return Engine::Text::Format("{0}", value);
    } else {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
    }
}

} // namespace Brindlecap::Serializables
