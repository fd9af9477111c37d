#include "world/ambient/AmbientManager.h"

Engine::Ref<AmbientManager> AmbientManager::Instance;

void AmbientManager::Awake()
{
    if (!Instance) Instance = this;
}

void AmbientManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void AmbientManager::PlayUnderWaterAmbient()
{
    isUnderWaterAmbient = true;
    ++underWaterStarts;
}

void AmbientManager::StopUnderWaterAmbient() { isUnderWaterAmbient = false; }
