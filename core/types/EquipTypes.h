/*
 * Defines the weapon slot and the hand side as numbers, each with a table of the names they print
 * as.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class EquipTypes {
public:
    EquipTypes() = delete;

    // Holster slot of a weapon.
    enum class EquipType : std::int32_t {
        None = 0,
        Primary = 1,
        Secondary = 2,
    };

    // There is no member for neither hand: a zero-initialised value is Left, unlike EquipType,
    // where zero is None.
    enum class LeftRightHand : std::int32_t {
        Left = 0,
        Right = 1,
    };
};

template <>
struct EnumTable<EquipTypes::EquipType> {
    using E = EquipTypes::EquipType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Primary, std::string_view("Primary")},
        std::pair{E::Secondary, std::string_view("Secondary")},
    };
};

template <>
struct EnumTable<EquipTypes::LeftRightHand> {
    using E = EquipTypes::LeftRightHand;
    static constexpr std::array members{
        std::pair{E::Left, std::string_view("Left")},
        std::pair{E::Right, std::string_view("Right")},
    };
};

} // namespace Global::Types
