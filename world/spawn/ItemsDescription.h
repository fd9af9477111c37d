#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class ItemPlacedDescription;

// On the first child of a world item: the record the item stands for.
class ItemsDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemsDescription)

public:
    // The record itself, not a copy.
    std::shared_ptr<IItem> ItemDescription;
    // True for items the player dropped or placed.
    bool droppedByPlayer = false;

    // Marks the world item as placed by the player and gives its root the placed-item record.
    void PlaceItem(const std::shared_ptr<IItem>& Item);
    // Takes Amount from the stack lying there (the record's currentAmount, whoever dropped it):
    // the whole stack removes the world item, less leaves exactly the rest.
    void GetItem(int Amount);

    ItemPlacedDescription* PlacedItemDescription() const;

    void Update() override;

private:
    Engine::Ref<ItemPlacedDescription> _placedItemDesc;
};
