#include "game/progression/PlayerStats.h"

#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>

Engine::Ref<PlayerStats> PlayerStats::Instance;

namespace {

std::string StatName(PlayerStats::PlayerStatsList stats)
{
    using S = PlayerStats::PlayerStatsList;
    switch (stats) {
    case S::MaxHealth: return "MaxHealth";
    case S::HealthRegen: return "HealthRegen";
    case S::Stamina: return "Stamina";
    case S::Hunger: return "Hunger";
    case S::Thirst: return "Thirst";
    case S::Oxygen: return "Oxygen";
    case S::Accuracy: return "Accuracy";
    case S::Strength: return "Strength";
    case S::Sneak: return "Sneak";
    }
    return std::to_string(static_cast<int>(stats));
}

} // namespace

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

const int* PlayerStats::LevelField(PlayerStatsList stats) const
{
    switch (stats) {
    case PlayerStatsList::MaxHealth: return &Level_MaxHealth;
    case PlayerStatsList::HealthRegen: return &Level_HealthRegen;
    case PlayerStatsList::Stamina: return &Level_Stamina;
    case PlayerStatsList::Hunger: return &Level_Hunger;
    case PlayerStatsList::Thirst: return &Level_Thirst;
    case PlayerStatsList::Oxygen: return &Level_Oxygen;
    case PlayerStatsList::Accuracy: return &Level_Accuracy;
    case PlayerStatsList::Strength: return &Level_Strength;
    case PlayerStatsList::Sneak: return &Level_Sneak;
    }
    return nullptr;
}

const int* PlayerStats::MaxLevelField(PlayerStatsList stats) const
{
    switch (stats) {
    case PlayerStatsList::MaxHealth: return &maxLevel_MaxHealth;
    case PlayerStatsList::HealthRegen: return &maxLevel_HealthRegen;
    case PlayerStatsList::Stamina: return &maxLevel_Stamina;
    case PlayerStatsList::Hunger: return &maxLevel_Hunger;
    case PlayerStatsList::Thirst: return &maxLevel_Thirst;
    case PlayerStatsList::Oxygen: return &maxLevel_Oxygen;
    case PlayerStatsList::Accuracy: return &maxLevel_Accuracy;
    case PlayerStatsList::Strength: return &maxLevel_Strength;
    case PlayerStatsList::Sneak: return &maxLevel_Sneak;
    }
    return nullptr;
}

int PlayerStats::Look(const int* field, PlayerStatsList stats) const
{
    if (field != nullptr) return *field;
    Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Get Stat Level",
                             "[Get Stat Level Error] Stat: " + StatName(stats) + " do not exist", {},
                             gameObject()->name);
    return 0;
}

int PlayerStats::GetStatLevel(PlayerStatsList stats) const { return Look(LevelField(stats), stats); }

int PlayerStats::GetStatMaxLevel(PlayerStatsList stats) const { return Look(MaxLevelField(stats), stats); }

void PlayerStats::AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource)
{
    if (currentExperiencePoints >= ExperienceCap) return;
    currentExperiencePoints = std::min(ExperienceCap, currentExperiencePoints +
                                                          Global::Constants::Common::GetExperiencePoint(experienceSource));
}
