#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <map>

// The player's stat levels. So far the levels as the head-up display reads them.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    enum class PlayerStatsList : std::int32_t {
        Accuracy = 6,
    };

    static Engine::Ref<PlayerStats> Instance;

    // Current and maximum level of each stat the player has.
    std::map<PlayerStatsList, int> Levels;
    std::map<PlayerStatsList, int> MaxLevels;

    void Awake() override;

    // 0 with a warning for a stat the player does not have.
    int GetStatLevel(PlayerStatsList stats) const;
    int GetStatMaxLevel(PlayerStatsList stats) const;
};
