/*
 * Rolls one item per generation at a loot point and afterwards only switches that item on and off.
 * Spawn compares the point's toggle ID with the static one shared by all item points: a mismatch
 * destroys the old item and rolls anew, a match shows the one still held. DestroySpawned merely
 * deactivates the item, which is what lets the same one come back.
 */
#include "world/spawn/ItemSpawner.h"

#include "core/common/Debugging.h"
#include "core/data/ItemSpawnDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "world/spawn/ItemsDescription.h"

#include <exception>
#include <string>

using Global::Debugging;

void ItemSpawner::Spawn()
{
    if (_localSpawnToggleID != s_globalSpawnToggleID) {
        // Stored before the roll, so a missing database or a roll that yields nothing is not
        // repeated until the shared ID changes.
        _localSpawnToggleID = s_globalSpawnToggleID;
        if (Engine::GameObject* old = itemSpawned.Get()) Engine::Destroy(old);
        itemSpawned.Reset();
        // Stays -1 when there is no item or its first child carries no record.
        itemSpawnedID = -1;
        ItemSpawnDatabase* database = ItemSpawnDatabase::Instance.Get();
        if (database == nullptr) {
            Debugging::Print(Debugging::MessageLevel::Warning, "Item Spawner", "There is no item spawn database.", {},
                             gameObject()->name);
            return;
        }
        itemSpawned = database->RandomItem(spawnType, transform()->position(), true, spawnRate);
        const Engine::GameObject* item = itemSpawned.Get();
        const Engine::Transform* root = item ? item->transform() : nullptr;
        const ItemsDescription* description =
            root && root->childCount() > 0 ? root->GetChild(0)->gameObject()->GetComponent<ItemsDescription>() : nullptr;
        if (description && description->ItemDescription) itemSpawnedID = description->ItemDescription->itemID;
        if (item != nullptr)
            Debugging::Print(Debugging::MessageLevel::Log, "Item Spawner", item->name + " at " + gameObject()->name, {},
                             gameObject()->name);
        return;
    }
    // The reference is empty once the item has been destroyed, for example after its whole stack
    // was taken, and then nothing appears until the next generation.
    if (Engine::GameObject* item = itemSpawned.Get()) item->SetActive(true);
}

void ItemSpawner::DestroySpawned()
{
    try {
        if (Engine::GameObject* item = itemSpawned.Get()) {
            item->SetActive(false);
            Debugging::Print(Debugging::MessageLevel::Log, "Item Spawner", "Hidden at " + gameObject()->name, {},
                             gameObject()->name);
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Can't destroy spawned item.", e.what(),
                         "ItemSpawner.DestroyItemSpawned", {});
    }
}
