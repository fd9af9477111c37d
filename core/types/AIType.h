/*
 * Holds three scoped enums for AI behaviour and, for each, an EnumTable specialisation that pairs
 * its values with their names. The tables repeat the enumerators by hand, so one added to an enum
 * needs its own row in the matching table.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class AIType {
public:
    AIType() = delete;

    enum class Aggressiveness : std::int32_t {
        AlwaysChase = 0,
        ChaseThenFleeOnLowHealth = 1,
        AlwaysFlee = 2,
    };

    enum class SpawnState : std::int32_t {
        Awake = 0,
        Sleeping = 1,
    };

    // Zero is None here, while zero in the two enums above is already a real choice: AlwaysChase
    // and Awake.
    enum class RoamingMode : std::int32_t {
        None = 0,
        Idle = 1,
        Roam = 2,
        HearNoise = 3,
        TargetSighted = 4,
    };
};

template <>
struct EnumTable<AIType::Aggressiveness> {
    using E = AIType::Aggressiveness;
    // Array size and element type are deduced from the rows, so each row must stay a pair of E and
    // string_view.
    static constexpr std::array members{
        std::pair{E::AlwaysChase, std::string_view("AlwaysChase")},
        std::pair{E::ChaseThenFleeOnLowHealth, std::string_view("ChaseThenFleeOnLowHealth")},
        std::pair{E::AlwaysFlee, std::string_view("AlwaysFlee")},
    };
};

template <>
struct EnumTable<AIType::SpawnState> {
    using E = AIType::SpawnState;
    static constexpr std::array members{
        std::pair{E::Awake, std::string_view("Awake")},
        std::pair{E::Sleeping, std::string_view("Sleeping")},
    };
};

template <>
struct EnumTable<AIType::RoamingMode> {
    using E = AIType::RoamingMode;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Idle, std::string_view("Idle")},
        std::pair{E::Roam, std::string_view("Roam")},
        std::pair{E::HearNoise, std::string_view("HearNoise")},
        std::pair{E::TargetSighted, std::string_view("TargetSighted")},
    };
};

} // namespace Global::Types
