/*
 * Defines the ambience selector and its EnumTable, which gives each of the five values the text of
 * its own name.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class AmbientType {
public:
    AmbientType() = delete;

    // Looping ambience selector.
    enum class Ambient : std::int32_t {
        None = 0,
        Normal = 1,
        UnderWater = 2,
        Rain = 3,
        Snow = 4,
    };
};

template <>
struct EnumTable<AmbientType::Ambient> {
    using E = AmbientType::Ambient;
    // The views point at string literals, so they own nothing and stay valid for the whole run.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Normal, std::string_view("Normal")},
        std::pair{E::UnderWater, std::string_view("UnderWater")},
        std::pair{E::Rain, std::string_view("Rain")},
        std::pair{E::Snow, std::string_view("Snow")},
    };
};

} // namespace Global::Types
