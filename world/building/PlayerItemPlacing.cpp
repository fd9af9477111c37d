#include "world/building/PlayerItemPlacing.h"

Engine::Ref<PlayerItemPlacing> PlayerItemPlacing::Instance;

void PlayerItemPlacing::Awake()
{
    if (!Instance) Instance = this;
}

void PlayerItemPlacing::BuildNow()
{
    if (canBuild) ++m_Built;
}

void PlayerItemPlacing::StopBuilding() { isBuilding = false; }
