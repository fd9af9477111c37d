#include "world/spawn/ItemsDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "world/building/ItemPlacedDescription.h"

void ItemsDescription::PlaceItem(const std::shared_ptr<IItem>& Item)
{
    droppedByPlayer = true;
    ItemDescription = Item;
    Engine::Transform* parent = transform()->parent();
    Engine::GameObject* root = parent ? parent->gameObject() : gameObject();
    auto* placed = root->AddComponent<ItemPlacedDescription>();
    _placedItemDesc = placed;
    placed->ItemDescription = Item;
    placed->SetUpObject();
}

void ItemsDescription::GetItem(int Amount)
{
    if (!ItemDescription || Amount <= 0) return;
    // Every stack counts from what lies there, so a partly taken loot stack is not counted anew.
    const int lying = ItemDescription->currentAmount;
    if (Amount >= lying) {
        Engine::Transform* parent = transform()->parent();
        Engine::Destroy(parent ? parent->gameObject() : gameObject());
        return;
    }
    ItemDescription->currentAmount = lying - Amount;
}

ItemPlacedDescription* ItemsDescription::PlacedItemDescription() const { return _placedItemDesc.Get(); }
