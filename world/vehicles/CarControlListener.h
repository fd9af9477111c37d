#pragma once

#include "core/data/Car.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class CarStorageItemDatabase;

// A drivable car. So far its record, its trunk, and its fuel and health with their maxima (the
// spawner sets them); driving and damage come with the car work.
class CarControlListener : public Engine::MonoBehaviour {
    QV_COMPONENT(CarControlListener)

public:
    std::shared_ptr<Car> carDesc;
    // The trunk, or none.
    Engine::Ref<CarStorageItemDatabase> Storage;
    int max_CarFuel = 500;
    int carFuel = 0;
    int max_CarHealth = 5000;
    int carHealth = 0;

    // Sets the car up once, right after the spawner created it. Info must be this car's own record.
    void Initialize(std::shared_ptr<Car> Info);
    // Fuel and repair from the player's tools, each capped at its maximum.
    void RefillFuel(int amount);
    void FixCar(int amount);
};
