/*
 * Sends the object's position and range to the NoiseBroadcastManager instance, once or from a
 * coroutine that tests `loop` before each noise; without an instance the noise is dropped.
 */
#include "combat/noise/NoiseSource.h"

#include "combat/noise/NoiseBroadcastManager.h"
#include "engine/core/Transform.h"

void NoiseSource::Start()
{
    if (!playOnStart) return;
    if (loop) StartBroadcastLoop();
    else BroadcastNoise();
}

void NoiseSource::BroadcastNoise()
{
    if (NoiseBroadcastManager* noise = NoiseBroadcastManager::Instance.Get())
        noise->BroadcastNoise(transform()->position(), static_cast<float>(range));
}

void NoiseSource::StartBroadcastLoop()
{
    // Ends a loop already running, so repeated calls never leave two.
    StopBroadcasting();
    _broadcastLoopEnum = StartCoroutine(BroadcastLoop());
}

void NoiseSource::StopBroadcasting()
{
    StopCoroutine(_broadcastLoopEnum);
    _broadcastLoopEnum = {};
}

Engine::Routine NoiseSource::BroadcastLoop()
{
    while (loop) {
        BroadcastNoise();
        co_await Engine::WaitForSeconds(repeatRate);
    }
}
