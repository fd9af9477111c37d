#include "game/startup/GameplayManager.h"

Engine::Ref<GameplayManager> GameplayManager::Instance;

void GameplayManager::Awake()
{
    if (!Instance) Instance = this;
}
