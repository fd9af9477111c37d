/*
 * Defines the world difficulty scale and the names its levels print as.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class DifficultyType {
public:
    DifficultyType() = delete;

    // World difficulty.
    enum class Difficulty : std::int32_t {
        // The scale is signed around Normal, so a zero-initialised value is Normal, and code that
        // indexes an array by difficulty must shift by one first.
        Easy1 = -1,
        Normal = 0,
        Hard1 = 1,
        Hard2 = 2,
    };
};

template <>
struct EnumTable<DifficultyType::Difficulty> {
    using E = DifficultyType::Difficulty;
    static constexpr std::array members{
        std::pair{E::Easy1, std::string_view("Easy1")},
        std::pair{E::Normal, std::string_view("Normal")},
        std::pair{E::Hard1, std::string_view("Hard1")},
        std::pair{E::Hard2, std::string_view("Hard2")},
    };
};

} // namespace Global::Types
