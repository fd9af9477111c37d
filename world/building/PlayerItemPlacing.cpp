#include "world/building/PlayerItemPlacing.h"

#include <utility>

void PlayerItemPlacing::StartBuilding(std::shared_ptr<IItem> item)
{
    if (!item) return;
    m_Item = std::move(item);
    isBuilding = true;
}
