#include "combat/noise/NoiseBroadcastManager.h"

Engine::Ref<NoiseBroadcastManager> NoiseBroadcastManager::Instance;

void NoiseBroadcastManager::Awake()
{
    if (!Instance) Instance = this;
}

void NoiseBroadcastManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void NoiseBroadcastManager::BroadcastNoise(const Engine::Vector3& noisePosition, float noiseRange)
{
    lastNoisePosition = noisePosition;
    lastNoiseRange = noiseRange;
    ++noiseCount;
}
