/*
 * Classifies the owners of health at two levels, a broad kind and a concrete one, with numbering
 * that ties the two together. A concrete value lies less than RANGE_PER_TYPE above its kind's
 * value, so IsTypeOf and the IsLiving overloads need range checks alone and no lookup table. The
 * EnumTable specialisations serve text output and play no part in these tests.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class HealthType {
public:
    HealthType() = delete;

    // Kind of health owner; each kind owns the band [value, value + RANGE_PER_TYPE) of SubHealthTypes.
    // The NPC kind is spelt NCP here but NPC in SubHealthTypes; saved data depends only on the numbers.
    enum class HealthTypes : std::int32_t {
        None = -1,
        Player = 1000,
        NCP = 2000,
        Zombie = 3000,
        Animal = 4000,
        Destroyable = 5000,
    };

    // The _All members equal the HealthTypes value of their kind and sit at the bottom of its
    // band, so a cast from the broad kind gives the _All member: Zombie, 3000, becomes Zombie_All.
    // A new concrete kind must take a number inside its kind's band, or IsTypeOf will not match
    // it.
    enum class SubHealthTypes : std::int32_t {
        None = -1,
        Player_All = 1000,
        Player_Normal = 1001,
        NPC_All = 2000,
        NPC_Normal = 2001,
        Zombie_All = 3000,
        Zombie_Common = 3001,
        Zombie_Zombeast = 3002,
        Zombie_Runner = 3003,
        Zombie_Crawler = 3004,
        Zombie_Blaster = 3005,
        Zombie_NightChaser = 3006,
        Zombie_Glob = 3007,
        Animal_All = 4000,
        Animal_Chicken = 4001,
        Animal_Cow = 4002,
        Animal_Elk = 4003,
        Destroyable_All = 5000,
        Destroyable_Normal = 5001,
        Destroyable_Wood = 5002,
        Destroyable_Stone = 5003,
        Destroyable_Metal = 5004,
    };

    // Width of a band, added to its start to give the upper limit in IsTypeOf: Zombie_Runner,
    // 3003, is a Zombie because 3000 <= 3003 < 4000, and not an Animal because 3003 is below 4000.
    // Raising it above 1000 would make neighbouring bands overlap.
    static constexpr int RANGE_PER_TYPE = 1000;

    // Whether the concrete kind lies in the band of the kind; None belongs to no kind.
    static bool IsTypeOf(SubHealthTypes specificType, HealthTypes isTypeOf);
    // Players, NPCs, zombies and animals; neither None nor any destroyable.
    static bool IsLiving(HealthTypes healthType);
    // Accepts 0 up to 4999, so Animal_Elk at 4003 passes and Destroyable_All at 5000 does not. A
    // new living kind has to be numbered below Destroyable for both overloads to accept it.
    static bool IsLiving(SubHealthTypes subHealthType);
};

template <>
struct EnumTable<HealthType::HealthTypes> {
    using E = HealthType::HealthTypes;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Player, std::string_view("Player")},
        std::pair{E::NCP, std::string_view("NCP")},
        std::pair{E::Zombie, std::string_view("Zombie")},
        std::pair{E::Animal, std::string_view("Animal")},
        std::pair{E::Destroyable, std::string_view("Destroyable")},
    };
};

template <>
struct EnumTable<HealthType::SubHealthTypes> {
    using E = HealthType::SubHealthTypes;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Player_All, std::string_view("Player_All")},
        std::pair{E::Player_Normal, std::string_view("Player_Normal")},
        std::pair{E::NPC_All, std::string_view("NPC_All")},
        std::pair{E::NPC_Normal, std::string_view("NPC_Normal")},
        std::pair{E::Zombie_All, std::string_view("Zombie_All")},
        std::pair{E::Zombie_Common, std::string_view("Zombie_Common")},
        std::pair{E::Zombie_Zombeast, std::string_view("Zombie_Zombeast")},
        std::pair{E::Zombie_Runner, std::string_view("Zombie_Runner")},
        std::pair{E::Zombie_Crawler, std::string_view("Zombie_Crawler")},
        std::pair{E::Zombie_Blaster, std::string_view("Zombie_Blaster")},
        std::pair{E::Zombie_NightChaser, std::string_view("Zombie_NightChaser")},
        std::pair{E::Zombie_Glob, std::string_view("Zombie_Glob")},
        std::pair{E::Animal_All, std::string_view("Animal_All")},
        std::pair{E::Animal_Chicken, std::string_view("Animal_Chicken")},
        std::pair{E::Animal_Cow, std::string_view("Animal_Cow")},
        std::pair{E::Animal_Elk, std::string_view("Animal_Elk")},
        std::pair{E::Destroyable_All, std::string_view("Destroyable_All")},
        std::pair{E::Destroyable_Normal, std::string_view("Destroyable_Normal")},
        std::pair{E::Destroyable_Wood, std::string_view("Destroyable_Wood")},
        std::pair{E::Destroyable_Stone, std::string_view("Destroyable_Stone")},
        std::pair{E::Destroyable_Metal, std::string_view("Destroyable_Metal")},
    };
};

} // namespace Global::Types
