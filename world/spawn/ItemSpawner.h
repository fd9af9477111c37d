#pragma once

#include "core/types/ItemDropType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/spawn/DelayedTriggerPoint.h"

#include <optional>

// A loot point: rolls its loot table at the first entry of each generation, hides the item when
// the body leaves and shows it again at the next entry.
class ItemSpawner : public DelayedTriggerPoint {
    QV_COMPONENT(ItemSpawner)

public:
    static inline int s_globalSpawnToggleID = 1;

    Global::Types::ItemDropType::DropType spawnType = Global::Types::ItemDropType::DropType::None;
    Engine::Ref<Engine::GameObject> itemSpawned;
    int itemSpawnedID = -1;
    // The point's own chance in place of its table's SpawnRate; unset for the table's.
    std::optional<float> spawnRate;

    static void ToggleGlobalSpawn() { ++s_globalSpawnToggleID; }

    void Spawn();
    void DestroySpawned();

protected:
    void HandleEntry() override { Spawn(); }
    void HandleLeave() override { DestroySpawned(); }

private:
    int _localSpawnToggleID = 0;
};
