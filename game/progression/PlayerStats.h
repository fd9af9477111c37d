#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The player's stat levels, as far as the footstep noise and the head-up display read them.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    enum class PlayerStatsList : std::int32_t {
        Accuracy = 6,
    };

    static Engine::Ref<PlayerStats> Instance;

    int Level_Sneak = 0;
    int maxLevel_Sneak = 20;
    bool initialized = false;
    // Called once when initialisation completes.
    std::vector<std::function<void()>> playerStatsInitialized;

    // Current and maximum level of each stat the player has.
    std::map<PlayerStatsList, int> Levels;
    std::map<PlayerStatsList, int> MaxLevels;

    void Awake() override;
    void OnDestroy() override;
    void FinishInitialization();

    // 0 with a warning for a stat the player does not have.
    int GetStatLevel(PlayerStatsList stats) const;
    int GetStatMaxLevel(PlayerStatsList stats) const;
};
