#include "game/progression/PlayerStats.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"

#include <string>

Engine::Ref<PlayerStats> PlayerStats::Instance;

namespace {

int Look(const std::map<PlayerStats::PlayerStatsList, int>& table, PlayerStats::PlayerStatsList stats,
         const PlayerStats& owner)
{
    if (auto it = table.find(stats); it != table.end()) return it->second;
    const std::string name = stats == PlayerStats::PlayerStatsList::Accuracy ? "Accuracy"
                                                                              : std::to_string(static_cast<int>(stats));
    Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Get Stat Level",
                             "[Get Stat Level Error] Stat: " + name + " do not exist", {}, owner.gameObject()->name);
    return 0;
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

int PlayerStats::GetStatLevel(PlayerStatsList stats) const { return Look(Levels, stats, *this); }

int PlayerStats::GetStatMaxLevel(PlayerStatsList stats) const { return Look(MaxLevels, stats, *this); }
