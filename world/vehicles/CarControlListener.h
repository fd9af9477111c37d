#pragma once

#include "core/data/Car.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class CarStorageItemDatabase;

// A drivable car. So far its record and its trunk; driving, fuel and damage come with the car work.
class CarControlListener : public Engine::MonoBehaviour {
    QV_COMPONENT(CarControlListener)

public:
    std::shared_ptr<Car> carDesc;
    // The trunk, or none.
    Engine::Ref<CarStorageItemDatabase> Storage;
};
