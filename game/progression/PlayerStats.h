#pragma once

#include "engine/core/Behaviour.h"
#include "core/types/HealthType.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

// The character's skill levels and experience, as far as the footstep noise and the health
// read and pay them.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    static Engine::Ref<PlayerStats> Instance;

    enum class PlayerStatsList : int {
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

    int Level_MaxHealth = 0;
    int Level_HealthRegen = 0;
    int Level_Stamina = 0;
    int Level_Hunger = 0;
    int Level_Thirst = 0;
    int Level_Oxygen = 0;
    int Level_Accuracy = 0;
    int Level_Strength = 0;
    int Level_Sneak = 0;
    int Experience = 0;
    int maxLevel_Sneak = 20;
    bool initialized = false;
    // Called once when initialisation completes.
    std::vector<std::function<void()>> playerStatsInitialized;

    void Awake() override;
    void OnDestroy() override;
    void FinishInitialization();
    // 0 for a value outside the list.
    int GetStatLevel(PlayerStatsList stats) const;
    // The kill's experience by the creature's kind.
    void AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource);
};
