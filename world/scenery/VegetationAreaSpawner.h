#pragma once

#include "core/types/SpawnerType.h"
#include "engine/core/Behaviour.h"

#include <array>

// A rectangle of the map, outlined by its two corner children, where one kind of vegetation grows.
class VegetationAreaSpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(VegetationAreaSpawner)

public:
    Global::Types::SpawnerType::VegetationMainSpawnerType MainSpawnerType =
        Global::Types::SpawnerType::VegetationMainSpawnerType::None;
    int VegetationDensity = 100;
    // Lowest and highest ground height vegetation may stand at.
    std::array<float, 2> SpawnHeightRange{12.2f, 200.0f};
    Global::Types::SpawnerType::VegetationSpawnerTagType VegetationType =
        Global::Types::SpawnerType::VegetationSpawnerTagType::None;

    void Start() override;
};
