#pragma once

#include "engine/math/Vector3.h"
#include "game/player/MovementBase.h"

// A creature's brain. So far it takes the noises it hears; roaming, chasing and fleeing come
// with the AI's own work.
class AIMovement : public MovementBase {
    QV_COMPONENT(AIMovement)

public:
    void HeardNoise(const Engine::Vector3& noisePosition);

    int NoisesHeard = 0;
    Engine::Vector3 LastNoisePosition;
};
