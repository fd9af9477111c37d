/*
 * Picks one prefab of a vegetation kind, or null when the list is empty.
 */
#include "world/scenery/VegetationInfo.h"

#include "engine/platform/Random.h"

Engine::GameObject* VegetationInfo::GetRandomVegetationPrefab() const
{
    if (VegetationPrefabs.empty()) return nullptr;
    // A single prefab needs no random draw.
    if (VegetationPrefabs.size() == 1) return VegetationPrefabs.front().Get();
    const int i = Engine::Random::Range(0, static_cast<int>(VegetationPrefabs.size()));
    return VegetationPrefabs[static_cast<std::size_t>(i)].Get();
}
