#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// On the root of an item the player placed freely: keeps it with the placed-items saver while
// it stands and lets the player pick the stack up again.
class ItemPlacedDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemPlacedDescription)

public:
    // Its currentAmount is the stack lying there.
    std::shared_ptr<IItem> ItemDescription;
    bool setUpDone = false;

    void SetUpObject();
    // Takes Amount from the stack; taking all of it removes the object (and its save entry).
    void GetItem(int Amount);

    void OnDestroy() override;
};
