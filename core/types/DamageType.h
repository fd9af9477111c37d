/*
 * Defines the numeric kinds used to describe damage and gives each a table pairing its values with
 * printable names. The enclosing class is only a scope, since its constructor is deleted.
 * EnumMemberName and EnumText read the tables at the point of use, while RegisterEnumNames passes
 * them on to Engine::Text.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class DamageType {
public:
    DamageType() = delete;

    // The effect a hit carries into the target's health.
    enum class DamageEffect : std::int32_t {
        None = 0,
        Pierce = 1,
        Water = 2,
        Ice = 3,
        Fire = 4,
        Toxic = 5,
        Acid = 6,
        Smoke = 7,
        Explosion = 8,
        Crash = 9,
        Slice = 10,
    };

    // Size class of a melee weapon; there is no member 0.
    enum class MeleeType : std::int32_t {
        // Numbering starts at 1, so a zero-initialised MeleeType matches no table entry and
        // EnumText prints it as 0.
        Small = 1,
        Medium = 2,
        Large = 3,
    };

    // Area damage applied once or repeatedly.
    enum class DamageFrequency : std::int32_t {
        OneShot = 0,
        Continuous = 1,
    };
};

template <>
struct EnumTable<DamageType::DamageEffect> {
    using E = DamageType::DamageEffect;
    // The array size is deduced from the pairs, so a member left out here still compiles; EnumText
    // then prints its number, for example 10 instead of Slice.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Pierce, std::string_view("Pierce")},
        std::pair{E::Water, std::string_view("Water")},
        std::pair{E::Ice, std::string_view("Ice")},
        std::pair{E::Fire, std::string_view("Fire")},
        std::pair{E::Toxic, std::string_view("Toxic")},
        std::pair{E::Acid, std::string_view("Acid")},
        std::pair{E::Smoke, std::string_view("Smoke")},
        std::pair{E::Explosion, std::string_view("Explosion")},
        std::pair{E::Crash, std::string_view("Crash")},
        std::pair{E::Slice, std::string_view("Slice")},
    };
};

template <>
struct EnumTable<DamageType::MeleeType> {
    using E = DamageType::MeleeType;
    static constexpr std::array members{
        std::pair{E::Small, std::string_view("Small")},
        std::pair{E::Medium, std::string_view("Medium")},
        std::pair{E::Large, std::string_view("Large")},
    };
};

template <>
struct EnumTable<DamageType::DamageFrequency> {
    using E = DamageType::DamageFrequency;
    static constexpr std::array members{
        std::pair{E::OneShot, std::string_view("OneShot")},
        std::pair{E::Continuous, std::string_view("Continuous")},
    };
};

} // namespace Global::Types
