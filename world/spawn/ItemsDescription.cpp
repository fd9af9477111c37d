#include "world/spawn/ItemsDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "world/building/ItemPlacedDescription.h"
#include "world/spawn/LootDropManager.h"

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

void ItemsDescription::Update()
{
    // A held item hangs from a hand; only one lying in the world on a body of its own can be
    // pressed through the ground.
    Engine::Transform* root = transform()->parent();
    if (root == nullptr || root->parent() != nullptr) return;
    auto* body = root->gameObject()->GetComponent<Engine::Rigidbody>();
    if (body == nullptr || body->isKinematic()) return;
    if (LootDropManager* loot = LootDropManager::Instance.Get()) loot->KeepAboveGround(*root->gameObject(), *body);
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
