#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

// A car model of the car catalogue, and the record of one car in the world.
class Car {
public:
    Car() = default;
    // The template is "CarPrefab/" + name.
    explicit Car(std::string name);
    Car(const Car& car) = default;
    Car& operator=(const Car& car) = default;

    std::string CarName;
    // Index in the car catalogue.
    int CarID = 0;
    // Marks a car that has no id in the world's saves yet (catalogue records and fresh copies).
    static constexpr int NoInstanceID = -1;

    // Identity of one car in the world's saves; its trunk's file is named after it. Ids from 0
    // up are real: a car saved with 0 keeps it.
    int InstanceID = NoInstanceID;

    bool HasInstanceID() const { return InstanceID >= 0; }
    Engine::Ref<Engine::GameObject> Prefab;
};
