#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AISpawner;

// The AI brain of a creature: here only its home point and showing or hiding it.
class AIMovement : public Engine::MonoBehaviour {
    QV_COMPONENT(AIMovement)

public:
    // The spawn point that made it; its home for roaming.
    Engine::Ref<AISpawner> Spawner;

    // Nothing when the object is gone or already in that state.
    void ToggleExistence(bool value);
};
