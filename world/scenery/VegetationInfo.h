#pragma once

#include "core/types/SpawnerType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// The templates of one kind of vegetation.
class VegetationInfo {
public:
    std::vector<Engine::Ref<Engine::GameObject>> VegetationPrefabs;
    Global::Types::SpawnerType::VegetationSpawnerTagType VegetationType =
        Global::Types::SpawnerType::VegetationSpawnerTagType::None;

    // The only one, a uniform pick of several, none of none.
    Engine::GameObject* GetRandomVegetationPrefab() const;
};
