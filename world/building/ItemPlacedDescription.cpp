#include "world/building/ItemPlacedDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

void ItemPlacedDescription::GetItem(int Amount)
{
    const int held = ItemDescription ? ItemDescription->currentAmount : 0;
    if (Amount >= held) {
        Engine::Destroy(gameObject());
        return;
    }
    ItemDescription->currentAmount = held - Amount;
}
