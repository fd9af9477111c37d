#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <vector>

// The respawn points of a map: its own list, or the positions of its children.
class PlayerSpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerSpawner)

public:
    // The last spawner created.
    static Engine::Ref<PlayerSpawner> Instance;

    std::vector<Engine::Vector3> positions;

    void Awake() override;
    void OnDestroy() override;

    // One of the positions, chosen uniformly; without any, where the player stands now, and without
    // a player the spawner's own position.
    Engine::Vector3 RandomRespawnPoint() const;
};
