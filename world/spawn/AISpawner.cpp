#include "world/spawn/AISpawner.h"

#include "combat/ai/AIMovement.h"

void AISpawner::RemoveAIFromDeleteList()
{
    AISpawned.Reset();
    AISpawnedScript.Reset();
}

void AISpawner::DisableSpawned()
{
    if (AISpawned.Get() == nullptr) return;
    if (AIMovement* brain = AISpawnedScript.Get()) brain->ToggleExistence(false);
}
