#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// Something that makes a noise by itself (a running car): once when it first runs, or again
// every `repeatRate` seconds while `loop` is set.
class NoiseSource : public Engine::MonoBehaviour {
    QV_COMPONENT(NoiseSource)

public:
    int range = 0;
    bool playOnStart = true;
    bool loop = false;
    float start = 0.0f;
    float repeatRate = 5.0f;
    Engine::Coroutine _broadcastLoopEnum;

    void Start() override;
    void BroadcastNoise();
    void StartBroadcastLoop();
    void StopBroadcasting();

private:
    Engine::Routine BroadcastLoop();
};
