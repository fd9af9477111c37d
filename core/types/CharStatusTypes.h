/*
 * Describes a character status along four separate scales: which condition it is, what it does to
 * the character, whether it is good or bad, and how strong it is. Each scale is a scoped enum with
 * an EnumTable specialisation below that pairs its values with their names. The enums and tables
 * are kept in step by hand, since nothing here derives one from the other.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class CharStatusTypes {
public:
    CharStatusTypes() = delete;

    // The fixed 32-bit base lets a cast from any such integer compile and keep its number: 13
    // would be a valid value of this type, yet match no enumerator and no row of its table.
    enum class CharStatusType : std::int32_t {
        None = 0,
        Bleeding = 1,
        Infection = 2,
        BrokenLeg = 3,
        BrokenArm = 4,
        Nausea = 5,
        Burning = 6,
        Wet = 7,
        Freezing = 8,
        Starving = 9,
        Dehydrated = 10,
        NoAir = 11,
        OverEncumbered = 12,
    };

    // Numbers overlap with CharStatusType, so a bare integer does not tell which enum it came
    // from: 3 is BrokenLeg there and DamageOverTime here. The scoped enums stop the two from being
    // mixed without a cast.
    enum class CharStatusEffect : std::int32_t {
        None = 0,
        CantSprint = 1,
        SlowMovement = 2,
        DamageOverTime = 3,
        FastFreeze = 4,
        CantIntake = 5,
        WeakMelee = 6,
    };

    // Whether a status is good or bad for the character; the status icons pick their frame by it.
    enum class CharStatusImpact : std::int32_t {
        Neutral = 0,
        Positive = 1,
        Negative = 2,
    };

    // Has no None: a zero-initialised intensity already reads as Low, unlike the type and effect
    // enums, where zero means nothing is set.
    enum class CharStatusIntensity : std::int32_t {
        Low = 0,
        Medium = 1,
        High = 2,
    };
};

template <>
struct EnumTable<CharStatusTypes::CharStatusType> {
    using E = CharStatusTypes::CharStatusType;
    // One row per enumerator, in the order of the enum, from None at 0 to OverEncumbered at 12. A
    // new status needs a row here too; the array size then follows by itself.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Bleeding, std::string_view("Bleeding")},
        std::pair{E::Infection, std::string_view("Infection")},
        std::pair{E::BrokenLeg, std::string_view("BrokenLeg")},
        std::pair{E::BrokenArm, std::string_view("BrokenArm")},
        std::pair{E::Nausea, std::string_view("Nausea")},
        std::pair{E::Burning, std::string_view("Burning")},
        std::pair{E::Wet, std::string_view("Wet")},
        std::pair{E::Freezing, std::string_view("Freezing")},
        std::pair{E::Starving, std::string_view("Starving")},
        std::pair{E::Dehydrated, std::string_view("Dehydrated")},
        std::pair{E::NoAir, std::string_view("NoAir")},
        std::pair{E::OverEncumbered, std::string_view("OverEncumbered")},
    };
};

template <>
struct EnumTable<CharStatusTypes::CharStatusEffect> {
    using E = CharStatusTypes::CharStatusEffect;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::CantSprint, std::string_view("CantSprint")},
        std::pair{E::SlowMovement, std::string_view("SlowMovement")},
        std::pair{E::DamageOverTime, std::string_view("DamageOverTime")},
        std::pair{E::FastFreeze, std::string_view("FastFreeze")},
        std::pair{E::CantIntake, std::string_view("CantIntake")},
        std::pair{E::WeakMelee, std::string_view("WeakMelee")},
    };
};

template <>
struct EnumTable<CharStatusTypes::CharStatusImpact> {
    using E = CharStatusTypes::CharStatusImpact;
    static constexpr std::array members{
        std::pair{E::Neutral, std::string_view("Neutral")},
        std::pair{E::Positive, std::string_view("Positive")},
        std::pair{E::Negative, std::string_view("Negative")},
    };
};

template <>
struct EnumTable<CharStatusTypes::CharStatusIntensity> {
    using E = CharStatusTypes::CharStatusIntensity;
    static constexpr std::array members{
        std::pair{E::Low, std::string_view("Low")},
        std::pair{E::Medium, std::string_view("Medium")},
        std::pair{E::High, std::string_view("High")},
    };
};

} // namespace Global::Types
