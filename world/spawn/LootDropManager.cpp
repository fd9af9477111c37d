#include "world/spawn/LootDropManager.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "world/spawn/ItemsDescription.h"

Engine::Ref<LootDropManager> LootDropManager::Instance;

void LootDropManager::Awake()
{
    if (!Instance) Instance = this;
}

Engine::GameObject* LootDropManager::DropItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                              bool droppedByPlayer)
{
    using Global::Debugging;
    const Engine::GameObject* prefab = item ? item->itemPrefab.Get() : nullptr;
    if (prefab == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't drop item.",
                         "Item [" + (item ? item->itemName : std::string("none")) + "] has no world object to drop.",
                         {}, gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
        return nullptr;
    }
    Engine::GameObject* dropped = Engine::Instantiate(prefab, pos, Engine::Quaternion::identity());
    if (dropped == nullptr) return nullptr;
    Engine::Transform* root = dropped->transform();
    if (root->childCount() > 0) {
        if (auto* description = root->GetChild(0)->gameObject()->GetComponent<ItemsDescription>()) {
            description->ItemDescription = item;
            description->droppedByPlayer = droppedByPlayer;
        }
    }
    return dropped;
}
