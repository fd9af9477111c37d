#pragma once

#include "core/types/DifficultyType.h"
#include "core/types/HealthType.h"

#include <string>

// The current world's difficulty and the factors other parts take from it.
class DifficultyManager {
public:
    using DifficultyLevel = Global::Types::DifficultyType::Difficulty;
    using SubHealthTypes = Global::Types::HealthType::SubHealthTypes;

    DifficultyLevel Difficulty() const { return m_Difficulty; }
    void SetDifficulty(DifficultyLevel difficulty) { m_Difficulty = difficulty; }

    // On a zombie's maximum health; every other kind gets 1.
    float GetHealthMultiplier(SubHealthTypes HealthType) const;
    // On a zombie attacker's damage; every other kind gets 1.
    float GetDamageMultiplier(SubHealthTypes HealthType) const;
    // On the time between two hunger or thirst decrements (above 1 is slower).
    float GetHungerDurationMultiplier() const;
    float GetThirstDurationMultiplier() const;
    // Whether all inventory items drop when the player dies.
    bool GetDropItemWhenDied() const;
    // On every loot chance.
    float GetGlobalSpawnChanceMultiplier() const;

    // Empty, with an error report, for a value that is not a difficulty.
    static std::string GetDisplayName(DifficultyLevel difficulty);
    // The rich text the world-creation screen shows.
    static std::string GetDescription(DifficultyLevel difficulty);

private:
    DifficultyLevel m_Difficulty = DifficultyLevel::Normal;
};
