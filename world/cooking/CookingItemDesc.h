#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// A food icon of the cooking screen; pressing it puts the food on the player's cooking spot.
class CookingItemDesc : public Engine::MonoBehaviour {
    QV_COMPONENT(CookingItemDesc)

public:
    std::shared_ptr<IItem> foodItem;

    void Awake() override;
    void Choose();
};
