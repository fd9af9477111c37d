#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// Broadcasts a noise of range at its position, once and then every repeatRate seconds while loop
// is set, so creatures can hear a running engine.
class NoiseSource : public Engine::MonoBehaviour {
    QV_COMPONENT(NoiseSource)

public:
    float range = 20.0f;
    float repeatRate = 5.0f;
    bool loop = true;

    // (Re)starts the loop.
    void StartBroadcastLoop();
    void StopBroadcasting();
    bool IsBroadcasting() const { return _broadcastLoopEnum.IsRunning(); }

private:
    Engine::Routine BroadcastLoop();
    Engine::Coroutine _broadcastLoopEnum;
};
