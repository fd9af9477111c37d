#include "world/building/PlayerBuilding.h"

Engine::Ref<PlayerBuilding> PlayerBuilding::Instance;

void PlayerBuilding::Awake()
{
    if (!Instance) Instance = this;
}

void PlayerBuilding::BuildNow()
{
    if (canBuild) ++m_Built;
}

void PlayerBuilding::StopBuilding() { isBuilding = false; }
