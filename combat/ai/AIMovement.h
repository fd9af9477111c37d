#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/player/MovementBase.h"

class AISpawner;

// A creature's brain. So far it takes the noises it hears, knows the spawn point that made it
// and is shown or hidden by it; roaming, chasing and fleeing come with the AI's own work.
class AIMovement : public MovementBase {
    QV_COMPONENT(AIMovement)

public:
    void HeardNoise(const Engine::Vector3& noisePosition);

    // Nothing when the object is gone or already in that state.
    void ToggleExistence(bool value);

    int NoisesHeard = 0;
    Engine::Vector3 LastNoisePosition;
    // The spawn point that made it; its home for roaming.
    Engine::Ref<AISpawner> Spawner;
};
