#pragma once

#include "core/types/HealthType.h"
#include "core/types/SpawnerType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "world/spawn/DelayedTriggerPoint.h"

class AIMovement;
class GameplayManager;

// A zombie point: rolls a zombie at the first entry of each generation, hides it when the body
// leaves and shows it again at the next entry.
class AISpawner : public DelayedTriggerPoint {
    QV_COMPONENT(AISpawner)

public:
    static inline int s_globalSpawnToggleID = 1;

    Engine::Ref<Engine::GameObject> AISpawned;
    Engine::Ref<AIMovement> AISpawnedScript;
    Global::Types::HealthType::SubHealthTypes AISpawnedType = Global::Types::HealthType::SubHealthTypes::None;
    Engine::Ref<GameplayManager> gameplayManager;
    Engine::Vector3 myPos;

    static void ToggleGlobalSpawn() { ++s_globalSpawnToggleID; }

    void Start() override;
    // The zombie saw the player: the point lets it go.
    void RemoveAIFromDeleteList();
    void Spawn();
    Engine::GameObject* SpawnNow(Global::Types::SpawnerType::ZombieSpawnSetDifficulty spawnType);
    void DisableSpawned();

    int LocalSpawnToggleID() const { return _localSpawnToggleID; }

protected:
    void HandleEntry() override { Spawn(); }
    void HandleLeave() override { DisableSpawned(); }

private:
    int _localSpawnToggleID = 0;
};
