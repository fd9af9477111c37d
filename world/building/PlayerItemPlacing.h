#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// Free placing of an item from the inventory. So far only its start; the preview and the
// placing come with the building work.
class PlayerItemPlacing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerItemPlacing)

public:
    bool isBuilding = false;

    void StartBuilding(std::shared_ptr<IItem> item);

private:
    std::shared_ptr<IItem> m_Item;
};
