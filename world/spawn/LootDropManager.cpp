#include "world/spawn/LootDropManager.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "engine/platform/Random.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "world/spawn/ItemsDescription.h"

Engine::Ref<LootDropManager> LootDropManager::Instance;

void LootDropManager::Awake()
{
    // The newest one takes over, so the one of the scene now loaded is used.
    Instance = this;
}

namespace {

// The component on the first child that carries the record; none when the object has no place for it.
ItemsDescription* RecordHolder(const Engine::GameObject& object)
{
    const Engine::Transform* root = object.transform();
    if (root == nullptr || root->childCount() == 0) return nullptr;
    return root->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
}

} // namespace

Engine::GameObject* LootDropManager::DropItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                              bool droppedByPlayer)
{
    using Global::Debugging;
    const auto refuse = [&](const std::string& why) -> Engine::GameObject* {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't drop item.", why, {},
                         gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
        return nullptr;
    };
    const Engine::GameObject* prefab = item ? item->itemPrefab.Get() : nullptr;
    if (prefab == nullptr)
        return refuse("Item [" + (item ? item->itemName : std::string("none")) + "] has no world object to drop.");
    // An object that cannot carry the record would leave the item nowhere: the caller keeps it.
    if (RecordHolder(*prefab) == nullptr)
        return refuse("The world object of [" + item->itemName +
                      "] has no first child with an ItemsDescription to carry it.");
    Engine::GameObject* dropped = Engine::Instantiate(prefab, pos, Engine::Quaternion::identity());
    if (dropped == nullptr) return refuse("The world object of [" + item->itemName + "] could not be made.");
    ItemsDescription* description = RecordHolder(*dropped);
    if (description == nullptr) {
        Engine::Destroy(dropped);
        return refuse("The world object of [" + item->itemName + "] lost its ItemsDescription.");
    }
    description->ItemDescription = item;
    description->droppedByPlayer = droppedByPlayer;
    return dropped;
}

Engine::GameObject* LootDropManager::PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                               const Engine::Quaternion& rot, bool droppedByPlayer)
{
    Engine::GameObject* placed = DropItem(item, pos, droppedByPlayer);
    if (placed == nullptr) return nullptr;
    RecordHolder(*placed)->PlaceItem(item);
    placed->transform()->SetRotation(rot);
    return placed;
}

void LootDropManager::DropItem(const Engine::Vector3& pos, Global::Types::ItemDropType::DropType dropType)
{
    ItemSpawnDatabase* spawns = ItemSpawnDatabase::Instance.Get();
    if (spawns == nullptr) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Item spawn type error.",
                                 "No loot tables in the scene", {}, gameObject()->name);
        return;
    }
    spawns->RandomItem(dropType, pos, false);
}

void LootDropManager::TreeDrop(const Engine::Vector3& Pos)
{
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (items == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        const Engine::Vector3 at = Pos + Engine::Vector3(0.0f, 2.5f, 0.0f) + Engine::Random::insideUnitSphere() * 0.5f;
        if (auto wood = items->GetItem(std::string_view("Wood"))) DropItem(wood, at, false);
    }
}
