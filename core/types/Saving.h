#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class Saving {
public:
    Saving() = delete;

    // Whether a saver writes into the character's or the world's folder.
    enum class SaveDataType : std::int32_t {
        Player = 0,
        World = 1,
    };
};

template <>
struct EnumTable<Saving::SaveDataType> {
    using E = Saving::SaveDataType;
    static constexpr std::array members{
        std::pair{E::Player, std::string_view("Player")},
        std::pair{E::World, std::string_view("World")},
    };
};

} // namespace Global::Types
