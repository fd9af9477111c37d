#pragma once

#include "core/types/HealthType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

// The character's skill levels and experience, as far as the footstep noise, the head-up display
// and the health read and pay them.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    enum class PlayerStatsList : std::int32_t {
        MaxHealth = 0,
        HealthRegen = 1,
        Stamina = 2,
        Hunger = 3,
        Thirst = 4,
        Oxygen = 5,
        Accuracy = 6,
        Strength = 7,
        Sneak = 8,
    };

    // Total experience at which the experience stops growing.
    static constexpr int ExperienceCap = 4305;

    static Engine::Ref<PlayerStats> Instance;

    int currentExperiencePoints = 0;
    int Level_MaxHealth = 0;
    int Level_HealthRegen = 0;
    int Level_Stamina = 0;
    int Level_Hunger = 0;
    int Level_Thirst = 0;
    int Level_Oxygen = 0;
    int Level_Accuracy = 0;
    int Level_Strength = 0;
    int Level_Sneak = 0;
    int maxLevel_MaxHealth = 40;
    int maxLevel_HealthRegen = 20;
    int maxLevel_Stamina = 20;
    int maxLevel_Hunger = 20;
    int maxLevel_Thirst = 20;
    int maxLevel_Oxygen = 20;
    int maxLevel_Accuracy = 20;
    int maxLevel_Strength = 20;
    int maxLevel_Sneak = 20;
    bool initialized = false;
    // Called once when initialisation completes.
    std::vector<std::function<void()>> playerStatsInitialized;

    void Awake() override;
    void OnDestroy() override;
    void FinishInitialization();

    // 0 with a warning for a value outside the list.
    int GetStatLevel(PlayerStatsList stats) const;
    int GetStatMaxLevel(PlayerStatsList stats) const;
    // The kill's experience by the creature's kind, up to the cap.
    void AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource);

private:
    const int* LevelField(PlayerStatsList stats) const;
    const int* MaxLevelField(PlayerStatsList stats) const;
    int Look(const int* field, PlayerStatsList stats) const;
};
