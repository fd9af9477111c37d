#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// On an item the player placed freely: the record it stands for.
class ItemPlacedDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemPlacedDescription)

public:
    std::shared_ptr<IItem> ItemDescription;

    // The placed item gives up Amount units; taking all it holds removes it from the world.
    void GetItem(int Amount);
};
