#include "world/building/PlayerItemPlacing.h"

#include <utility>

Engine::Ref<PlayerItemPlacing> PlayerItemPlacing::Instance;

void PlayerItemPlacing::Awake()
{
    if (!Instance) Instance = this;
}

void PlayerItemPlacing::StartBuilding(std::shared_ptr<IItem> item)
{
    if (!item) return;
    m_Item = std::move(item);
    isBuilding = true;
}

void PlayerItemPlacing::BuildNow()
{
    if (canBuild) ++m_Built;
}

void PlayerItemPlacing::StopBuilding() { isBuilding = false; }
