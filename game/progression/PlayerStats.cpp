#include "game/progression/PlayerStats.h"

#include "core/types/Common.h"

Engine::Ref<PlayerStats> PlayerStats::Instance;

void PlayerStats::Awake()
{
    if (!Instance) Instance = this;
}

void PlayerStats::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void PlayerStats::FinishInitialization()
{
    initialized = true;
    const auto listeners = std::move(playerStatsInitialized);
    playerStatsInitialized.clear();
    for (const auto& listener : listeners)
        if (listener) listener();
}

int PlayerStats::GetStatLevel(PlayerStatsList stats) const
{
    switch (stats) {
    case PlayerStatsList::MaxHealth: return Level_MaxHealth;
    case PlayerStatsList::HealthRegen: return Level_HealthRegen;
    case PlayerStatsList::Stamina: return Level_Stamina;
    case PlayerStatsList::Hunger: return Level_Hunger;
    case PlayerStatsList::Thirst: return Level_Thirst;
    case PlayerStatsList::Oxygen: return Level_Oxygen;
    case PlayerStatsList::Accuracy: return Level_Accuracy;
    case PlayerStatsList::Strength: return Level_Strength;
    case PlayerStatsList::Sneak: return Level_Sneak;
    }
    return 0;
}

void PlayerStats::AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource)
{
    Experience += Global::Constants::Common::GetExperiencePoint(experienceSource);
}
