#include "game/progression/PlayerStats.h"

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
