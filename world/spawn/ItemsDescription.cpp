#include "world/spawn/ItemsDescription.h"

#include "engine/core/GameObject.h"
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
