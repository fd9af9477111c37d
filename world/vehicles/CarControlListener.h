#pragma once

#include "core/data/Car.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"

#include <array>
#include <memory>
#include <vector>

class CarStorageItemDatabase;
class NoiseSource;
class PlayerSetup;
class RadioPlayer;

// A drivable car: engine, fuel, gas and brakes on four wheel colliders, steering, lights, horn,
// seats, and its health with smoke, fire, wreck and explosion.
class CarControlListener : public Engine::MonoBehaviour {
    QV_COMPONENT(CarControlListener)

public:
    static constexpr float _handBrakeTorque = 100.0f;
    static constexpr float _brakeTriggerThreshold = 0.1f;
    static constexpr float _handBrakeTriggerThreshold = 3.0f;
    // Height at or below which a running car counts as fallen out of the world.
    static constexpr float FallHeight = 10.0f;
    // Physics layer of wrecks and previews, which ray casts ignore.
    static constexpr int IgnoreRaycastLayer = 2;

    // ---- parts set in the template ----
    Engine::Ref<::RadioPlayer> RadioPlayer;
    // The trunk, or none.
    Engine::Ref<CarStorageItemDatabase> Storage;
    Engine::Vector3 IdleCOG{0.0f, 0.1f, 0.0f};
    float EngineStartDuration = 2.0f;
    float TopSpeed = 10.0f;
    float Speed = 0.0f;
    float MaxBrakeSpeed = 15.0f;
    float SteerAngle = 25.0f;
    Engine::Ref<Engine::Transform> SeatsParent;
    std::vector<Engine::Ref<Engine::Transform>> Seats;
    std::vector<bool> SeatsOccupied;
    std::shared_ptr<Engine::AudioClip> EngineStart;
    std::shared_ptr<Engine::AudioClip> EngineIdle;
    std::shared_ptr<Engine::AudioClip> BrakeSound;
    std::shared_ptr<Engine::AudioClip> HonkSound;
    float soundMinPitch = 0.5f;
    float soundMaxPitch = 1.5f;
    // 0 engine, 1 start and brake, 2 horn, 3 crashes.
    std::array<Engine::Ref<Engine::AudioSource>, 4> AudioSources;
    std::array<Engine::Ref<Engine::WheelCollider>, 4> WheelColliders;
    std::vector<Engine::Ref<Engine::GameObject>> CarColliders;
    Engine::Ref<Engine::Transform> CarCollidersParent;
    Engine::Ref<NoiseSource> noiseSource;
    std::vector<Engine::Ref<Engine::GameObject>> CarLights;
    Engine::Ref<Engine::GameObject> BackLight;
    Engine::Ref<Engine::Transform> SteeringWheel;
    Engine::Vector3 SteeringWheel_RotLeft{-54.469f, -59.358f, 53.948f};
    Engine::Vector3 SteeringWheel_RotRight{-54.469f, 59.358f, -53.948f};

    // ---- health and its effects ----
    int max_CarHealth = 5000;
    int carHealth = 0;
    Engine::Ref<Engine::Transform> smokePosition;
    Engine::Ref<Engine::GameObject> carSmokePrefab1;
    Engine::Ref<Engine::GameObject> carSmokePrefab2;
    Engine::Ref<Engine::GameObject> carFirePrefab;
    Engine::Ref<Engine::GameObject> carExplosionPrefab;
    std::shared_ptr<Engine::AudioClip> crashSound;
    float DamageRadius = 4.0f;
    int DamagePower = 400;

    // ---- run-time ----
    std::shared_ptr<Car> carDesc;
    bool engineIsOn = false;
    int max_CarFuel = 500;
    int carFuel = 0;
    bool isDestroyed = false;
    bool destroyedCalled = false;
    float AllWheelsMaxSpeed = 0.0f;
    float AllWheelsMaxBrake = 0.0f;
    float inputGas = 0.0f;
    float SteerDirection = 0.0f;
    float currSpeed = 0.0f;
    std::array<Engine::Ref<Engine::Transform>, 4> WheelRendererTrfm;
    std::array<Engine::Ref<Engine::Transform>, 4> WheelTrfm;
    Engine::Ref<Engine::GameObject> lastPrefab;
    int _lastState = -1;
    bool smoke1 = false;
    bool smoke2 = false;
    int impact = 0;
    int inputDamage = 0;
    Engine::Vector3 myPos;
    Engine::Ref<CarControlListener> otherControlListener;

    void Initialize(std::shared_ptr<Car> Info);
    // A car destroyed under its rider puts the rider out first, so the player is not destroyed with it.
    void OnDestroy() override;
    int GetAndSetAvailableSeat();
    void StartEngine();
    void OffEngine();
    void Gas(int direction);
    void Steer(float Direction);
    void OpenLights();
    void ToggleBackLights(bool Value, bool PlayBrakeSounds);
    void Honk(bool Toggle);
    void RefillFuel(int amount);

    void SetCarHealthState();
    void SetCarHealthState(int state) { SetCarHealthStateNow(state); }
    void SetCarHealthStateNow(int state);
    void Destroyed(bool Explode);
    void ReceiveExplosion();
    void StartExplosionDamage();
    void FixCar(int amount);
    void ApplyFix(int amount) { FixCar(amount); }

    // The pitch the engine sound eases towards.
    float TargetPitch() const { return _targetPitch; }
    bool IsStarting() const { return _StartEngineEnum.IsRunning() && !engineIsOn; }

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void RegisterCar();
    void LerpEnginePitch(float TargetPitch) { _targetPitch = TargetPitch; }
    void DriveWheel(Engine::WheelCollider* wheel, int direction);
    float ForwardSpeed() const;
    void StopRoutine(Engine::Coroutine& routine);
    bool PlayerRidesThis() const;
    void PutPlayerOut() const;
    Engine::AudioSource* Source(int slot) const;
    Engine::Routine StartEngineRoutine();
    Engine::Routine OffEngineRoutine();
    Engine::Routine DestroyedRoutine(bool Explode);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Renderer> _meshRenderer;
    Engine::Ref<PlayerSetup> _playerSetup;
    Engine::Vector3 _wheelPosition;
    Engine::Quaternion _wheelRotation;
    float _inputTorque = 0.0f;
    float _gasTimer = 0.0f;
    // Running time since the last speed and fuel line of the log.
    float _driveLogTimer = 0.0f;
    float _targetPitch = 0.0f;
    Engine::Coroutine _StartEngineEnum;
    Engine::Coroutine _OffEngineEnum;
    Engine::Coroutine _destroyedEnum;
    // Every smoke and fire object shown, so good health can clear them all.
    std::vector<Engine::Ref<Engine::GameObject>> _effects;
};
