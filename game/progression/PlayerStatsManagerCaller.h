#pragma once

#include "engine/core/Behaviour.h"
#include "game/progression/PlayerStats.h"

// On a skills-screen row and on its level-up button: forwards the press to the screen.
class PlayerStatsManagerCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStatsManagerCaller)

public:
    PlayerStats::PlayerStatsList statType = PlayerStats::PlayerStatsList::MaxHealth;

    // A row was pressed.
    void LevelUpStat();
    // The level-up button was pressed.
    void LevelUpStatNow();
};
