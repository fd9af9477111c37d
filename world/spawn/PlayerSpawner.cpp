/*
 * Gathers a map's respawn points and picks one at random on request. Awake publishes the spawner
 * as Instance and fills the list that RandomRespawnPoint later reads.
 */
#include "world/spawn/PlayerSpawner.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/player/PlayerSetup.h"

#include <fmt/core.h>

Engine::Ref<PlayerSpawner> PlayerSpawner::Instance;

void PlayerSpawner::Awake()
{
    Instance = this;
    // A list set beforehand wins over the children, whose positions are copied once: a child moved
    // later doesn't change the list.
    if (!positions.empty()) return;
    Engine::Transform* own = transform();
    for (std::size_t i = 0; i < own->childCount(); ++i) positions.push_back(own->GetChild(i)->position());
}

void PlayerSpawner::OnDestroy()
{
    // A later spawner may have taken Instance over and must keep it.
    if (Instance.Get() == this) Instance.Reset();
}

Engine::Vector3 PlayerSpawner::RandomRespawnPoint() const
{
    if (!positions.empty()) {
        // Relies on Range leaving its upper bound out: four points give 0 to 3.
        const int index = Engine::Random::Range(0, static_cast<int>(positions.size()));
        const Engine::Vector3 p = positions[static_cast<std::size_t>(index)];
        Engine::Log::Info(fmt::format("Random position: {} | ({}, {}, {})", index, p.x, p.y, p.z));
        return p;
    }
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        const Engine::Vector3 current = player->transform()->position();
        Engine::Log::Info(fmt::format("Random position (No spawn points): ({}, {}, {})", current.x, current.y, current.z));
        return current;
    }
    // Neither points nor a player: the spawner itself is the one place the map names.
    const Engine::Vector3 own = transform()->position();
    Engine::Log::Warning(fmt::format("Random position (No spawn points, no player): the spawner's own ({}, {}, {})",
                                     own.x, own.y, own.z));
    return own;
}
