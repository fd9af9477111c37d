#pragma once

#include "core/types/SpawnerType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "world/scenery/VegetationInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class VegetationAreaSpawner;

// Fills the areas of its class (trees or grass) once per scene start, one area a frame, by casting
// rays onto the terrain; everything it makes hangs under its first child.
class VegetationMainSpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(VegetationMainSpawner)

public:
    static std::vector<Engine::Ref<VegetationMainSpawner>> MainSpawnerInstances;

    Global::Types::SpawnerType::VegetationMainSpawnerType MainSpawnerType =
        Global::Types::SpawnerType::VegetationMainSpawnerType::None;
    float VegetationDenseMultiplier = 1.0f;
    std::vector<VegetationInfo> VegetationInfos;
    std::string TargetTag = "Terrain";
    std::uint32_t TargetLayers = 0;

    void Awake() override;
    void Start() override;

    void RegisterBoundary(VegetationAreaSpawner* VegetationSpawner);
    void Spawn();
    void SpawnInsideArea(VegetationAreaSpawner& VegetationBoundary, Engine::Vector3 Boundary1, Engine::Vector3 Boundary2);

    // Attempts an area gets: density times the multiplier, halves to even.
    static int AttemptsFor(float multiplier, int density);
    bool IsFilling() const { return _spawnEnum.IsRunning(); }
    std::size_t RegisteredAreas() const { return _vegetationBoundariesList.size(); }

private:
    Engine::Routine FillAreas();

    std::vector<Engine::Ref<VegetationAreaSpawner>> _vegetationBoundariesList;
    Engine::Coroutine _spawnEnum;
};
