#include "combat/noise/NoiseSource.h"

#include "combat/noise/NoiseBroadcastManager.h"
#include "engine/core/Transform.h"

void NoiseSource::StartBroadcastLoop()
{
    StopBroadcasting();
    _broadcastLoopEnum = StartCoroutine(BroadcastLoop());
}

void NoiseSource::StopBroadcasting()
{
    if (_broadcastLoopEnum.IsRunning()) StopCoroutine(_broadcastLoopEnum);
    _broadcastLoopEnum.Reset();
}

Engine::Routine NoiseSource::BroadcastLoop()
{
    do {
        if (NoiseBroadcastManager* noise = NoiseBroadcastManager::Instance.Get())
            noise->BroadcastNoise(transform()->position(), range);
        // A rate of 0 would broadcast every frame; one frame is the least wait anyway.
        co_await Engine::WaitForSeconds(repeatRate);
    } while (loop);
}
