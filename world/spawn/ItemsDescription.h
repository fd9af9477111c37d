#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// On the first child of a world item: the record the item stands for.
class ItemsDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemsDescription)

public:
    // The record itself, not a copy.
    std::shared_ptr<IItem> ItemDescription;
    // Decides which amount counts as the stack lying there.
    bool droppedByPlayer = false;

    // Marks the item as placed by the player: its root gets the placed-item record, which keeps
    // it with the placed-items saver.
    void PlaceItem(std::shared_ptr<IItem> Item);
    // The world item gives up Amount units; taking all it holds removes the item from the world.
    void GetItem(int Amount);
};
