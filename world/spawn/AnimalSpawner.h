#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

// An animal point: one animal at its first entry in a scene.
class AnimalSpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(AnimalSpawner)

public:
    enum class SpawnType : std::int32_t { Forest = 0, Farm = 1 };

    SpawnType spawnType = SpawnType::Forest;
    Engine::Ref<Engine::GameObject> spawnedAnimal;
    Engine::Ref<Engine::Transform> myTrfm;
    bool hasSpawned = false;

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void SpawnNow();
};

// A car point: one car at its first entry in a scene, unless a car stands nearby.
class CarSpawner : public Engine::MonoBehaviour {
    QV_COMPONENT(CarSpawner)

public:
    enum class SpawnType : std::int32_t { villageCar = 0, militaryCar = 1, policeCar = 2, farmCar = 3 };

    SpawnType spawnType = SpawnType::villageCar;
    std::string spawnTypeString;
    Engine::Vector3 myPos;
    Engine::Quaternion myRot;
    Engine::Vector3 boxDimensions{7.0f, 7.0f, 4.0f};
    Engine::Vector3 vectorUp{0.0f, 2.0f, 0.0f};

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void SpawnNow();
    bool HasSpawned() const { return _hasSpawned; }

private:
    bool _hasSpawned = false;
};

// Bases of spawners the maps may carry; they do nothing.
class SpawnerBase : public Engine::MonoBehaviour {
    QV_COMPONENT(SpawnerBase)
public:
    virtual void Spawn() {}
    virtual void Despawn() {}
    virtual void HideSpawned() {}
};

class HordeSpawner : public SpawnerBase {
    QV_COMPONENT(HordeSpawner)
public:
    void Spawn() override {}
    void Despawn() override {}
    void HideSpawned() override {}
};

class VillageSpawnDetector : public Engine::MonoBehaviour {
    QV_COMPONENT(VillageSpawnDetector)
};

class VillageSpawnDetectorCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(VillageSpawnDetectorCaller)
};
