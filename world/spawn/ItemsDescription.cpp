#include "world/spawn/ItemsDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "world/building/ItemPlacedDescription.h"

void ItemsDescription::PlaceItem(std::shared_ptr<IItem> Item)
{
    droppedByPlayer = true;
    ItemDescription = std::move(Item);
    Engine::GameObject* root = transform()->root()->gameObject();
    auto* placed = root->GetComponent<ItemPlacedDescription>();
    if (placed == nullptr) placed = root->AddComponent<ItemPlacedDescription>();
    placed->ItemDescription = ItemDescription;
    placed->SetUpObject();
}

void ItemsDescription::GetItem(int Amount)
{
    // The record's current amount is what lies there, for loot as for dropped stacks: the
    // inventory takes that many, so counting anything else would create or lose units.
    const int held = ItemDescription ? ItemDescription->currentAmount : 0;
    if (Amount >= held) {
        Engine::Transform* parent = transform()->parent();
        Engine::Destroy(parent != nullptr ? parent->gameObject() : gameObject());
        return;
    }
    ItemDescription->currentAmount = held - Amount;
}
