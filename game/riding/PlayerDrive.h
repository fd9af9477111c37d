#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class PlayerSetup;
class CarControlListener;

// The player side of riding: taking a free seat, becoming part of the car while seated, the
// walking and driving controls, and for the driver the gas, ramped steering, lights and horn.
class PlayerDrive : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerDrive)

public:
    // Heat and cold resistance a seat gives while riding.
    static constexpr float RidingResistance = 0.3f;

    Engine::Ref<CarControlListener> currControlListener;
    bool IsRiding = false;
    // 0 is the driver's seat; -1 after getting out.
    int seatIndex = 0;
    // Full steering ranges per second.
    float SteerSpeed = 4.0f;
    // The sideways step when getting out, in metres.
    float CarExitPosMultiplier = 1.2f;
    Engine::Ref<Engine::GameObject> CarcontrolUI;
    Engine::Ref<Engine::GameObject> CarUnmountUI;
    Engine::Ref<Engine::GameObject> PlayerControlUI1;
    Engine::Ref<Engine::GameObject> PlayerControlUI2;
    // The vehicle last entered; kept after getting out.
    Engine::Ref<Engine::Transform> currentCar;
    Engine::Ref<PlayerSetup> _playerSetup;
    // The steering value applied, -1..1.
    float _steerDirection = 0.0f;

    // What the on-screen controls last asked for (the car takes it only from the driver).
    float GasInput = 0.0f;
    float SteerInput = 0.0f;
    bool LightsOn = false;
    bool IsHonking = false;

    void OnEnable() override;

    void Initialize(PlayerSetup* Setup) { _playerSetup = Setup; }
    // Gets into Car, or out of the car ridden (none, or any car while riding).
    void RideCar(Engine::Transform* Car);
    void Gas(float direction);
    void Steer(float Direction);
    void SteerCalculated(float Direction);
    void Lights();
    void Honk(bool Toggle);
    bool IsDriver() const;

private:
    void TakeScreens();
    void GetOut();
    void GetIn(Engine::Transform* Car);
    Engine::Routine SteerEnum(float Direction);
    Engine::Routine UnmountEnum();

    Engine::Coroutine _steerEnum;
    Engine::Coroutine _unmountEnum;
    bool m_HasScreens = false;
};
