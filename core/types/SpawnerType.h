/*
 * Defines which zombie set or vegetation a spawner uses, with printable names for each value. For
 * the zombie sets the names also carry meaning, since IsNightType looks the value up in its
 * EnumTable and searches the text, so that table takes part in game logic as well as in output.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class SpawnerType {
public:
    SpawnerType() = delete;

    // Which zombie spawn set a spawner draws from.
    enum class ZombieSpawnSetDifficulty : std::int32_t {
        // The number is one less than the digit in the name: Difficulty_3 is 2.
        Difficulty_1 = 0,
        Difficulty_2 = 1,
        Difficulty_3 = 2,
        Difficulty_4 = 3,
        // The number 1000 is not what marks a night set. The name alone is tested, so a new night
        // set needs Night in its table entry.
        Difficulty_Night_1 = 1000,
    };

    enum class VegetationSpawnerTagType : std::int32_t {
        None = 0,
        All = 1,
        // Tag numbers run one ahead of their names, because None and All take 0 and 1: Tag3 is 4.
        Tag1 = 2,
        Tag2 = 3,
        Tag3 = 4,
        Tag4 = 5,
        Tag5 = 6,
    };

    enum class VegetationMainSpawnerType : std::int32_t {
        None = 0,
        Tree = 1,
        Grass = 2,
    };

    // True for the night sets: those whose member name contains "Night". A value without a
    // member is not a night set.
    static bool IsNightType(ZombieSpawnSetDifficulty difficulty);
};

template <>
struct EnumTable<SpawnerType::ZombieSpawnSetDifficulty> {
    using E = SpawnerType::ZombieSpawnSetDifficulty;
    // Dropping Night from an entry's text, or leaving the entry out, makes IsNightType return
    // false for that set.
    static constexpr std::array members{
        std::pair{E::Difficulty_1, std::string_view("Difficulty_1")},
        std::pair{E::Difficulty_2, std::string_view("Difficulty_2")},
        std::pair{E::Difficulty_3, std::string_view("Difficulty_3")},
        std::pair{E::Difficulty_4, std::string_view("Difficulty_4")},
        std::pair{E::Difficulty_Night_1, std::string_view("Difficulty_Night_1")},
    };
};

template <>
struct EnumTable<SpawnerType::VegetationSpawnerTagType> {
    using E = SpawnerType::VegetationSpawnerTagType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::All, std::string_view("All")},
        std::pair{E::Tag1, std::string_view("Tag1")},
        std::pair{E::Tag2, std::string_view("Tag2")},
        std::pair{E::Tag3, std::string_view("Tag3")},
        std::pair{E::Tag4, std::string_view("Tag4")},
        std::pair{E::Tag5, std::string_view("Tag5")},
    };
};

template <>
struct EnumTable<SpawnerType::VegetationMainSpawnerType> {
    using E = SpawnerType::VegetationMainSpawnerType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Tree, std::string_view("Tree")},
        std::pair{E::Grass, std::string_view("Grass")},
    };
};

} // namespace Global::Types
