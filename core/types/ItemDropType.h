/*
 * Defines the ids of the loot tables and the names they print as. The thousands digit carries the
 * category and the rest counts entries within it, so an id can be placed in its category by
 * arithmetic alone: 5003 divided by 1000 gives 5, the Food band.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class ItemDropType {
public:
    ItemDropType() = delete;

    // Loot table ids, one band of 1000 per category.
    enum class DropType : std::int32_t {
        // Lies below the bands. A zero-initialised DropType is 0, which is neither None nor any
        // other member.
        None = -1,
        // Explicit numbers keep the existing ids fixed when an entry is added. A new one takes the
        // next free number of its band, so the entry after Gun_Farm_1 at 1003 would be 1004.
        Gun_Small_1 = 1000,
        Gun_Large_1 = 1001,
        Gun_Sniper_1 = 1002,
        Gun_Farm_1 = 1003,
        Melee_Random_1 = 2000,
        Melee_Kitchen_1 = 2001,
        Melee_Military_1 = 2002,
        Tool_Common_1 = 3000,
        Tool_Common_2 = 3001,
        Material_Wood_1 = 4000,
        Material_Random_1 = 4001,
        Food_Frozen_1 = 5000,
        Food_Random_1 = 5001,
        Food_Farm_1 = 5002,
        Food_Pizza_1 = 5003,
        Food_Burger_1 = 5004,
        Medicine_Random_1 = 6000,
        Medicine_Random_2 = 6001,
        Clothes_Random_1 = 7000,
        Clothes_Top_1 = 7001,
        Clothes_Bottom_1 = 7002,
        Clothes_Accessory_1 = 7003,
        Clothes_Bag_1 = 7004,
        // Animal and zombie entries follow the order of the concrete kinds in
        // HealthType::SubHealthTypes but not their numbers: Animal_Cow is 4002 there and
        // Animal_Cow_1 is 8001 here. A plain cast between the two enumerations therefore does not
        // give the matching entry.
        Animal_Chicken_1 = 8000,
        Animal_Cow_1 = 8001,
        Animal_Elk_1 = 8002,
        // These seven names also appear in SubHealthTypes with other numbers, so the printed text
        // Zombie_Runner alone does not tell 9002 from 3003.
        Zombie_Common = 9000,
        Zombie_Zombeast = 9001,
        Zombie_Runner = 9002,
        Zombie_Crawler = 9003,
        Zombie_Blaster = 9004,
        Zombie_NightChaser = 9005,
        Zombie_Glob = 9006,
    };
};

template <>
struct EnumTable<ItemDropType::DropType> {
    using E = ItemDropType::DropType;
    // EnumMemberName scans this array from the front, so a lookup costs more the further down its
    // entry stands, and an unknown id costs a full pass.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Gun_Small_1, std::string_view("Gun_Small_1")},
        std::pair{E::Gun_Large_1, std::string_view("Gun_Large_1")},
        std::pair{E::Gun_Sniper_1, std::string_view("Gun_Sniper_1")},
        std::pair{E::Gun_Farm_1, std::string_view("Gun_Farm_1")},
        std::pair{E::Melee_Random_1, std::string_view("Melee_Random_1")},
        std::pair{E::Melee_Kitchen_1, std::string_view("Melee_Kitchen_1")},
        std::pair{E::Melee_Military_1, std::string_view("Melee_Military_1")},
        std::pair{E::Tool_Common_1, std::string_view("Tool_Common_1")},
        std::pair{E::Tool_Common_2, std::string_view("Tool_Common_2")},
        std::pair{E::Material_Wood_1, std::string_view("Material_Wood_1")},
        std::pair{E::Material_Random_1, std::string_view("Material_Random_1")},
        std::pair{E::Food_Frozen_1, std::string_view("Food_Frozen_1")},
        std::pair{E::Food_Random_1, std::string_view("Food_Random_1")},
        std::pair{E::Food_Farm_1, std::string_view("Food_Farm_1")},
        std::pair{E::Food_Pizza_1, std::string_view("Food_Pizza_1")},
        std::pair{E::Food_Burger_1, std::string_view("Food_Burger_1")},
        std::pair{E::Medicine_Random_1, std::string_view("Medicine_Random_1")},
        std::pair{E::Medicine_Random_2, std::string_view("Medicine_Random_2")},
        std::pair{E::Clothes_Random_1, std::string_view("Clothes_Random_1")},
        std::pair{E::Clothes_Top_1, std::string_view("Clothes_Top_1")},
        std::pair{E::Clothes_Bottom_1, std::string_view("Clothes_Bottom_1")},
        std::pair{E::Clothes_Accessory_1, std::string_view("Clothes_Accessory_1")},
        std::pair{E::Clothes_Bag_1, std::string_view("Clothes_Bag_1")},
        std::pair{E::Animal_Chicken_1, std::string_view("Animal_Chicken_1")},
        std::pair{E::Animal_Cow_1, std::string_view("Animal_Cow_1")},
        std::pair{E::Animal_Elk_1, std::string_view("Animal_Elk_1")},
        std::pair{E::Zombie_Common, std::string_view("Zombie_Common")},
        std::pair{E::Zombie_Zombeast, std::string_view("Zombie_Zombeast")},
        std::pair{E::Zombie_Runner, std::string_view("Zombie_Runner")},
        std::pair{E::Zombie_Crawler, std::string_view("Zombie_Crawler")},
        std::pair{E::Zombie_Blaster, std::string_view("Zombie_Blaster")},
        std::pair{E::Zombie_NightChaser, std::string_view("Zombie_NightChaser")},
        std::pair{E::Zombie_Glob, std::string_view("Zombie_Glob")},
    };
};

} // namespace Global::Types
