#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AIMovement;

// A zombie point: the home of the zombie it made, which it switches on and off as the player
// comes and goes until the zombie has seen the player.
class AISpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(AISpawner)

public:
    Engine::Ref<Engine::GameObject> AISpawned;
    Engine::Ref<AIMovement> AISpawnedScript;

    // The zombie saw the player: the point lets it go.
    void RemoveAIFromDeleteList();
    // Hides the owned zombie.
    void DisableSpawned();
};
