#pragma once

#include "core/data/Car.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

class CarStorageItemDatabase;

// A drivable car. So far its record, its trunk, its fuel and health with their maxima (the
// spawner sets them), its seats, and the engine, gas, steering, lights and horn as a rider
// uses them; the wheels, sounds and damage come with the car work.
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
    bool engineIsOn = false;
    bool isDestroyed = false;
    float EngineStartDuration = 2.0f;
    float Speed = 0.0f;
    float inputGas = 0.0f;
    float SteerDirection = 0.0f;
    // Seat nodes, index 0 the driver's, with one taken flag each.
    std::vector<Engine::Ref<Engine::Transform>> Seats;
    std::vector<bool> SeatsOccupied;
    std::vector<Engine::Ref<Engine::GameObject>> CarLights;
    // Slot 2 is the horn.
    std::vector<Engine::Ref<Engine::AudioSource>> AudioSources;

    // Sets the car up once, right after the spawner created it. Info must be this car's own record.
    void Initialize(std::shared_ptr<Car> Info);
    // A car destroyed under its rider puts the rider out first, so the player is not destroyed with it.
    void OnDestroy() override;

    // Marks the first free seat taken and answers it; -1 when every seat is taken.
    int GetAndSetAvailableSeat();
    void StartEngine();
    void OffEngine();
    void Gas(int direction);
    void Steer(float Direction);
    void OpenLights();
    void Honk(bool Toggle);

private:
    Engine::Routine StartEngineEnum();
    Engine::Coroutine _StartEngineEnum;
};
