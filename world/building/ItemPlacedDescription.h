#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// The record of an item the player placed freely; here only what the placing sets.
class ItemPlacedDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemPlacedDescription)

public:
    std::shared_ptr<IItem> ItemDescription;

    // Makes the placed item known for saving.
    void SetUpObject() { isSetUp = true; }
    bool isSetUp = false;
};
