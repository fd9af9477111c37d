#pragma once

// The three shared enumerations the item model needs, until the shared vocabulary headers
// are in place; at that point this file only includes them.

#include <cstdint>

namespace Global::Types {

class CharStatusTypes {
public:
    CharStatusTypes() = delete;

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
};

class DamageType {
public:
    DamageType() = delete;

    // There is no member 0.
    enum class MeleeType : std::int32_t {
        Small = 1,
        Medium = 2,
        Large = 3,
    };
};

class HealthType {
public:
    HealthType() = delete;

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
};

} // namespace Global::Types
