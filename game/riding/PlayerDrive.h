#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CarControlListener;
class PlayerSetup;

// The player side of riding. So far getting out; entering and driving come with riding's own
// work.
class PlayerDrive : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerDrive)

public:
    Engine::Ref<PlayerSetup> playerSetup;
    // The car ridden, none on foot; the car entered last (kept after leaving).
    Engine::Ref<CarControlListener> currControlListener;
    Engine::Ref<Engine::Transform> currentCar;
    int seatIndex = -1;
    bool IsRiding = false;

    // The driving inputs the controls give: gas -1..1, steer -1..1.
    float GasInput = 0.0f;
    float SteerInput = 0.0f;
    bool LightsOn = false;
    bool IsHonking = false;

    // None leaves the car ridden.
    void RideCar(Engine::Transform* Car);
    void Gas(float value) { GasInput = value; }
    void Steer(float value) { SteerInput = value; }
    void Lights() { LightsOn = !LightsOn; }
    void Honk(bool Toggle) { IsHonking = Toggle; }
};
