/*
 * Runs one drivable car from set-up to burnt wreck. Initialize has to come first, since it works
 * out the per-wheel limits and finds the wheel models that driving relies on. Gas merely stores a
 * wish in inputGas; FixedUpdate turns it into wheel torques, burns fuel and picks a target pitch,
 * and LateUpdate then moves the wheel models and eases the engine sound. Collisions and repairs
 * change carHealth and pass through SetCarHealthState, which shows smoke or fire and, at zero,
 * starts the wreck routine. Two flags mark the end: destroyedCalled from the moment the car is
 * lost, isDestroyed once it has stopped being a car.
 */
#include "world/vehicles/CarControlListener.h"

#include "combat/health/IHealth.h"
#include "combat/noise/NoiseSource.h"
#include "core/common/Debugging.h"
#include "core/storage/CarStorageItemDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "save/CarsSaver.h"
#include "save/GameSavingManager.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/vehicles/RadioPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

using Global::Debugging;

namespace {

constexpr float ChainExplosionDistance = 7.0f;
constexpr float ExplosionLift = 7.0f;
constexpr float BurnSeconds = 10.0f;
constexpr float WreckSeconds = 30.0f;
constexpr int StopFadeFrames = 1000;

void Warn(const CarControlListener& car, const std::string& text)
{
    Debugging::Print(Debugging::MessageLevel::Warning, "Car set-up", text, {}, car.gameObject()->name);
}

} // namespace

// Gives null when the slot's source is missing, so callers test the result. The slot is not
// range-checked and must be 0 to 3.
Engine::AudioSource* CarControlListener::Source(int slot) const
{
    return AudioSources[static_cast<std::size_t>(slot)].Get();
}

void CarControlListener::Initialize(std::shared_ptr<Car> Info)
{
    carDesc = std::move(Info);
    _playerSetup = PlayerSetup::Instance;
    _rigidbody = GetComponent<Engine::Rigidbody>();

    // Each of the four wheels gets a quarter of the car's total, so a MaxBrakeSpeed of 15 becomes
    // 3.75 per wheel. Changing Speed or MaxBrakeSpeed after this has no effect on driving until
    // the set-up runs again.
    AllWheelsMaxSpeed = Speed * 0.25f;
    AllWheelsMaxBrake = MaxBrakeSpeed * 0.25f;

    if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetCenterOfMass(IdleCOG);
    else Warn(*this, "The car has no rigid body; it cannot drive.");

    int wheels = 0;
    for (std::size_t i = 0; i < WheelColliders.size(); ++i) {
        Engine::WheelCollider* wheel = WheelColliders[i].Get();
        if (!wheel) continue;
        ++wheels;
        Engine::Transform* t = wheel->transform();
        // The wheel's visible model is the first child of its collider. A collider without
        // children leaves null here, and Steer and LateUpdate then pass over that wheel.
        WheelRendererTrfm[i] = t->childCount() > 0 ? t->GetChild(0) : nullptr;
        WheelTrfm[i] = t;
    }
    if (wheels == 0) Warn(*this, "The car has no wheel colliders; it cannot drive.");

    if (Engine::Transform* parent = CarCollidersParent.Get()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) CarColliders.emplace_back(parent->GetChild(i)->gameObject());
    }

    ToggleBackLights(false, true);

    if (!SteeringWheel) SteeringWheel = transform()->Find("SteeringWheel");
    if (!SeatsParent && transform()->childCount() > 0) SeatsParent = transform()->GetChild(0);

    // The list is rebuilt just when its length differs from the children of SeatsParent; a
    // template list of matching length keeps its own entries and order.
    if (Engine::Transform* seats = SeatsParent.Get(); seats && seats->childCount() > 0 && seats->childCount() != Seats.size()) {
        // Filled afresh, so a second set-up cannot leave stale or doubled seats.
        Seats.clear();
        SeatsOccupied.clear();
        for (std::size_t i = 0; i < seats->childCount(); ++i) {
            Seats.emplace_back(seats->GetChild(i));
            SeatsOccupied.push_back(false);
        }
    }
    // One flag per seat, whatever the template held.
    SeatsOccupied.resize(Seats.size(), false);
    if (Seats.empty()) Warn(*this, "The car has no seats; nobody can ride it.");

    // Slots 0 to 2 each hold one fixed clip. Slot 3 gets none, because crashes are played on it as
    // one-shots.
    const std::shared_ptr<Engine::AudioClip>* clips[3] = {&EngineIdle, &BrakeSound, &HonkSound};
    for (int slot = 0; slot < 3; ++slot) {
        if (Engine::AudioSource* source = Source(slot)) source->SetClip(*clips[slot]);
        else Warn(*this, "The car lacks audio source " + std::to_string(slot) + ".");
    }

    _meshRenderer = GetComponent<Engine::MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = GetComponentInChildren<Engine::MeshRenderer>();
    noiseSource = GetComponent<NoiseSource>();

    // Spawned or saved values out of range are held inside the tank and the health bar.
    if (max_CarFuel < 0) max_CarFuel = 0;
    // The upper bounds are corrected before the clamps below, as std::clamp is undefined when its
    // low bound exceeds its high one. A maximum health of at least 1 also keeps the
    // share-of-maximum tests in SetCarHealthState meaningful.
    if (max_CarHealth < 1) max_CarHealth = 1;
    if (carFuel < 0 || carFuel > max_CarFuel) {
        Warn(*this, "Fuel " + std::to_string(carFuel) + " is outside the tank; held inside it.");
        carFuel = std::clamp(carFuel, 0, max_CarFuel);
    }
    if (carHealth < 0 || carHealth > max_CarHealth) {
        Warn(*this, "Health " + std::to_string(carHealth) + " is outside its range; held inside it.");
        carHealth = std::clamp(carHealth, 0, max_CarHealth);
    }

    // Comes last, so the car is handed to the saver with its seats filled and its fuel and health
    // already within range.
    RegisterCar();
}

void CarControlListener::RegisterCar()
{
    // Registered first, so a fresh car has its id before its trunk is filed under it.
    if (CarsSaver* saver = GameSavingManager::CarsSaver()) saver->WhitelistCar(this);
    if (auto* trunk = Storage.Get()) trunk->InitializeNew(this);
}

// Claims the lowest free seat and marks it taken in the same call: with flags {true, false, false}
// it returns 1. A result of -1 means the car is full or has no seats.
int CarControlListener::GetAndSetAvailableSeat()
{
    for (std::size_t i = 0; i < SeatsOccupied.size(); ++i) {
        if (!SeatsOccupied[i]) {
            SeatsOccupied[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The handle is reset even when the routine has already ended, so callers can use this on a handle
// in either state before starting a new one.
void CarControlListener::StopRoutine(Engine::Coroutine& routine)
{
    if (routine.IsRunning()) StopCoroutine(routine);
    routine.Reset();
}

void CarControlListener::StartEngine()
{
    if (isDestroyed) return;
    if (carFuel <= 0) {
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Fuel", "Empty car fuel", ToolTipManager::UiClickType::Error);
        return;
    }
    if (Engine::AudioSource* engine = Source(0)) {
        engine->SetEnabled(true);
        engine->Play();
    }
    if (Engine::AudioSource* starter = Source(1)) {
        starter->SetEnabled(true);
        if (EngineStart) starter->PlayOneShot(EngineStart);
    }
    // The clip's real length replaces the template's duration, so the engine counts as running
    // when the starter sound is over. Without a clip the template value stands.
    if (EngineStart) EngineStartDuration = EngineStart->length();

    // A fade left over from OffEngine would go on lowering the pitch and at its end stop the
    // source just started. A pending start is dropped too, so two cannot overlap.
    StopRoutine(_StartEngineEnum);
    StopRoutine(_OffEngineEnum);
    _StartEngineEnum = StartCoroutine(StartEngineRoutine());

    // The lights come on without the brake sound, which would otherwise play from the same source
    // as the starter.
    ToggleBackLights(true, false);

    if (!noiseSource) noiseSource = GetComponent<NoiseSource>();
    if (NoiseSource* noise = noiseSource.Get()) noise->StartBroadcastLoop();
}

Engine::Routine CarControlListener::StartEngineRoutine()
{
    // Until this wait is over engineIsOn stays false, so Gas, OpenLights and FixedUpdate do
    // nothing and IsStarting reports true. The radio follows three seconds after the engine
    // catches.
    co_await Engine::WaitForSeconds(EngineStartDuration);
    engineIsOn = true;
    co_await Engine::WaitForSeconds(3.0f);
    if (::RadioPlayer* radio = RadioPlayer.Get()) radio->ToggleRadio(true);
}

void CarControlListener::OffEngine()
{
    if (isDestroyed) return;
    engineIsOn = false;
    Steer(0.0f);
    ToggleBackLights(false, true);
    for (const auto& light : CarLights) {
        if (Engine::GameObject* l = light.Get(); l && l->activeSelf()) l->SetActive(false);
    }
    if (NoiseSource* noise = noiseSource.Get()) noise->StopBroadcasting();
    if (::RadioPlayer* radio = RadioPlayer.Get()) radio->ToggleRadio(false);

    StopRoutine(_OffEngineEnum);
    // Switching off during the start must cancel the pending start; otherwise it would set
    // engineIsOn again a moment later.
    StopRoutine(_StartEngineEnum);
    _OffEngineEnum = StartCoroutine(OffEngineRoutine());

    // FixedUpdate leaves the wheels alone once the engine is off, so the last torques would stay
    // in force. They are replaced here by no drive and the hand brake, which holds the parked car.
    for (const auto& w : WheelColliders) {
        if (Engine::WheelCollider* wheel = w.Get()) {
            wheel->SetMotorTorque(0.0f);
            wheel->SetBrakeTorque(_handBrakeTorque);
        }
    }
}

// Lets the engine sound run down before its source is stopped. LateUpdate does not touch the pitch
// while engineIsOn is false, so the two do not pull against each other.
Engine::Routine CarControlListener::OffEngineRoutine()
{
    for (int frame = 0; frame < StopFadeFrames; ++frame) {
        Engine::AudioSource* engine = Source(0);
        if (!engine) co_return;
        // Each frame removes a share of the remaining pitch, which nears zero without a definite
        // end, so 0.1 counts as silent. Capping the share at 1 keeps a very long frame from
        // pushing the pitch below zero.
        if (engine->pitch() <= 0.1f) break;
        const float pitch = engine->pitch();
        engine->SetPitch(pitch + (0.0f - pitch) * std::min(Engine::Time::deltaTime(), 1.0f));
        co_await Engine::WaitForEndOfFrame();
    }
    // Also when the frames ran out (a paused game fades nothing): the engine must not keep humming.
    if (Engine::AudioSource* engine = Source(0)) {
        engine->SetPitch(0.0f);
        engine->Stop();
        engine->SetEnabled(false);
    }
    engineIsOn = false;
}

void CarControlListener::Gas(int direction)
{
    if (isDestroyed || !engineIsOn) return;
    // Just the sign of direction counts: 5 and 1 ask for the same forward drive, and 0 lets the
    // car coast. The wish stays in inputGas for the following physics steps until another call
    // changes it.
    const int sign = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
    inputGas = AllWheelsMaxSpeed * static_cast<float>(sign);
}

void CarControlListener::Steer(float Direction)
{
    if (isDestroyed) return;
    SteerDirection = Direction;
    // The first two slots of WheelColliders are the steered wheels, so their order in the template
    // matters. A Direction of 0.5 with a SteerAngle of 25 turns them by 12.5 degrees.
    for (std::size_t i = 0; i < 2; ++i) {
        Engine::WheelCollider* wheel = WheelColliders[i].Get();
        if (wheel && WheelRendererTrfm[i]) wheel->SetSteerAngle(SteerAngle * Direction);
    }
    if (Engine::Transform* wheel = SteeringWheel.Get()) {
        // Maps -1..1 onto 0..1 between the two end rotations. Straight ahead gives 0.5, where the
        // default y angles of -59.358 and 59.358 cancel to 0. The clamp holds the model at its
        // stops; the wheel angle above is not clamped.
        const float t = std::clamp((Direction + 1.0f) * 0.5f, 0.0f, 1.0f);
        wheel->SetLocalEulerAngles(SteeringWheel_RotLeft + (SteeringWheel_RotRight - SteeringWheel_RotLeft) * t);
    }
}

void CarControlListener::OpenLights()
{
    if (isDestroyed || !engineIsOn || CarLights.empty()) return;
    const Engine::GameObject* first = CarLights.front().Get();
    // The first lamp decides for the whole set, so lamps that have drifted apart come back into
    // step. A first lamp that no longer exists counts as off.
    const bool turnOn = !(first && first->activeSelf());
    for (const auto& light : CarLights) {
        if (Engine::GameObject* l = light.Get()) l->SetActive(turnOn);
    }
    ButtonsSoundManager::PlayOnInstance(1);
}

void CarControlListener::ToggleBackLights(bool Value, bool PlayBrakeSounds)
{
    Engine::GameObject* light = BackLight.Get();
    // DriveWheel calls this for each wheel in each physics step. Leaving early when nothing
    // changes keeps the brake sound from restarting each time.
    if (!light || light->activeSelf() == Value) return;
    light->SetActive(Value);
    if (!PlayBrakeSounds) return;
    if (Engine::AudioSource* brake = Source(1)) {
        if (Value) brake->Play();
        else brake->Stop();
    }
}

void CarControlListener::Honk(bool Toggle)
{
    Engine::AudioSource* horn = Source(2);
    if (!horn) return;
    if (Toggle) horn->Play();
    else horn->Stop();
}

void CarControlListener::RefillFuel(int amount)
{
    // Anything above the tank's size is lost: 450 plus 100 in a tank of 500 gives 500. The log
    // line shows the amount asked for, not the amount that fitted.
    carFuel = std::min(carFuel + amount, max_CarFuel);
    Debugging::Print(Debugging::MessageLevel::Log, "Car fuel",
                     "refuelled " + std::to_string(amount) + " to " + std::to_string(carFuel) + "/" + std::to_string(max_CarFuel),
                     {}, gameObject()->name);
}

float CarControlListener::ForwardSpeed() const
{
    const Engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return 0.0f;
    // Turning the velocity into the car's own axes leaves z as speed along its nose: positive
    // forward, negative in reverse, with sideways sliding left out.
    return transform()->InverseTransformDirection(body->velocity()).z;
}

void CarControlListener::DriveWheel(Engine::WheelCollider* wheel, int direction)
{
    const float v = ForwardSpeed();
    // Against the motion the gas brakes; the direction's sign makes both cases one.
    if (static_cast<float>(direction) * v < -_brakeTriggerThreshold) {
        wheel->SetBrakeTorque(AllWheelsMaxBrake);
        wheel->SetMotorTorque(0.0f);
        ToggleBackLights(true, true);
        _targetPitch = soundMinPitch;
    } else if (v < TopSpeed) {
        // The torque shrinks as the car nears TopSpeed: at 7.5 of 10 a quarter of inputGas is
        // left. The tapered value is used above half of TopSpeed, and below that the full gas
        // applies.
        _inputTorque = (TopSpeed - v) / TopSpeed * inputGas;
        wheel->SetMotorTorque(currSpeed > TopSpeed * 0.5f ? _inputTorque : inputGas);
        wheel->SetBrakeTorque(0.0f);
        ToggleBackLights(false, true);
        _targetPitch = soundMaxPitch;
    }
}

void CarControlListener::FixedUpdate()
{
    if (!engineIsOn || isDestroyed) return;

    // Falling is tested while the engine runs, since the method has returned by now for a car that
    // is off. It leads to a wreck without fire or blast.
    if (!destroyedCalled && transform()->position().y <= FallHeight) {
        Destroyed(false);
        if (isDestroyed) return;
    }
    if (carFuel <= 0) {
        OffEngine();
        return;
    }

    currSpeed = ForwardSpeed();
    if (inputGas != 0.0f) {
        const int direction = inputGas > 0.0f ? 1 : -1;
        for (const auto& w : WheelColliders) {
            if (Engine::WheelCollider* wheel = w.Get()) DriveWheel(wheel, direction);
        }
    } else {
        // With no gas the car rolls freely above 3 and is held by the hand brake at or below it.
        // Backward speeds are negative and so fall under the threshold too.
        const float brake = currSpeed <= _handBrakeTriggerThreshold ? _handBrakeTorque : 0.0f;
        for (const auto& w : WheelColliders) {
            if (Engine::WheelCollider* wheel = w.Get()) {
                wheel->SetMotorTorque(0.0f);
                wheel->SetBrakeTorque(brake);
            }
        }
        ToggleBackLights(false, true);
        _targetPitch = soundMinPitch;
    }

    _gasTimer += Engine::Time::deltaTime();
    _driveLogTimer += Engine::Time::deltaTime();
    if (_driveLogTimer + 1e-4f >= 1.0f) {
        _driveLogTimer = 0.0f;
        char line[64];
        std::snprintf(line, sizeof line, "speed %.1f m/s, fuel %d/%d", static_cast<double>(currSpeed), carFuel, max_CarFuel);
        Debugging::Print(Debugging::MessageLevel::Log, "Car drive", line, {}, gameObject()->name);
    }
    // One unit of fuel lasts a second with gas and two without, so a full default tank of 500 runs
    // 500 seconds driving or 1000 idling.
    const float limit = inputGas != 0.0f ? 1.0f : 2.0f;
    // A little slack: fifty steps of 0.02 s add up to just under 1 in floats.
    if (_gasTimer + 1e-4f >= limit) {
        _gasTimer = 0.0f;
        carFuel -= 1;
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->UpdateCarFuel(carFuel, max_CarFuel);
        if (carFuel <= 0) {
            carFuel = 0;
            OffEngine();
        }
    }
}

void CarControlListener::LateUpdate()
{
    if (!engineIsOn || isDestroyed) return;
    for (std::size_t i = 0; i < WheelColliders.size(); ++i) {
        Engine::WheelCollider* wheel = WheelColliders[i].Get();
        Engine::Transform* model = WheelRendererTrfm[i].Get();
        if (!wheel || !WheelTrfm[i] || !model) continue;
        // The physics wheel knows its suspension travel, steering and spin; copying its world pose
        // to the model makes these visible.
        wheel->GetWorldPose(_wheelPosition, _wheelRotation);
        model->SetPositionAndRotation(_wheelPosition, _wheelRotation);
    }
    if (Engine::AudioSource* engine = Source(0); engine && !Engine::Mathf::Approximately(engine->pitch(), _targetPitch)) {
        const float pitch = engine->pitch();
        // Closes a share of the gap equal to the frame time: from 0.5 towards 1.5 in a 0.02 s
        // frame the pitch becomes 0.52. The cap at 1 prevents overshoot after a long frame.
        engine->SetPitch(pitch + (_targetPitch - pitch) * std::min(Engine::Time::deltaTime(), 1.0f));
    }
}

// ---- damage ----

bool CarControlListener::PlayerRidesThis() const
{
    const PlayerSetup* player = PlayerSetup::Instance.Get();
    const PlayerDrive* drive = player ? player->CharacterDrive.Get() : nullptr;
    return drive && drive->currentCar.Get() == transform() && drive->IsRiding;
}

void CarControlListener::PutPlayerOut() const
{
    if (!PlayerRidesThis()) return;
    // PlayerRidesThis has just found both the player and its drive, so they are used here without
    // another test.
    PlayerSetup::Instance->CharacterDrive->RideCar(nullptr);
}

void CarControlListener::OnDestroy() { PutPlayerOut(); }

void CarControlListener::OnCollisionEnter(const Engine::Collision& collision)
{
    // Damage grows with the square of the closing speed: 10 gives 50 points and 20 gives 200. The
    // same number sets the crash volume below, 0.5 and 2.0 in these cases.
    impact = Engine::Mathf::RoundToInt(0.5f * collision.relativeVelocity.sqrMagnitude());
    // Once the car is lost its health stays at zero, and further knocks just make noise.
    if (!isDestroyed && !destroyedCalled) {
        carHealth -= impact;
        const PlayerSetup* player = PlayerSetup::Instance.Get();
        const PlayerDrive* drive = player ? player->CharacterDrive.Get() : nullptr;
        if (drive && drive->currControlListener.Get() == this) {
            if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->UpdateCarHealth(carHealth, max_CarHealth);
        }
        SetCarHealthState();
    }
    if (Engine::AudioSource* engine = Source(0); engine && !engine->isActiveAndEnabled()) {
        if (isDestroyed || destroyedCalled) {
            engine->SetLoop(false);
            engine->Stop();
        }
        engine->SetEnabled(true);
    }
    if (Engine::AudioSource* crash = Source(3); crash && crashSound)
        crash->PlayOneShot(crashSound, static_cast<float>(impact) * 0.01f);
}

void CarControlListener::SetCarHealthState()
{
    const float health = static_cast<float>(carHealth);
    const float max = static_cast<float>(max_CarHealth);
    // The narrower band must be tested first, or the 20 percent test would take its cases. With a
    // maximum of 5000, 499 gives state 1, 500 to 999 give state 2, and 1000 upwards gives state 0.
    if (carHealth <= 0) {
        SetCarHealthStateNow(3);
    } else if (max * 0.1f > health) {
        smoke1 = true;
        SetCarHealthStateNow(1);
    } else if (max * 0.2f > health) {
        smoke2 = true;
        SetCarHealthStateNow(2);
    } else {
        SetCarHealthStateNow(0);
    }
}

void CarControlListener::SetCarHealthStateNow(int state)
{
    // Collisions report the state again and again; without this check each one would add another
    // smoke. _lastState begins at -1, so the first report gets through.
    if (state == _lastState) return;
    _lastState = state;
    Debugging::Print(Debugging::MessageLevel::Log, "Car damage",
                     "state " + std::to_string(state) + " at health " + std::to_string(carHealth) + "/" +
                         std::to_string(max_CarHealth),
                     {}, gameObject()->name);
    auto show = [this](const Engine::Ref<Engine::GameObject>& effect) {
        if (!effect || !smokePosition) return;
        lastPrefab = Engine::Instantiate(effect.Get(), smokePosition.Get(), false);
        _effects.emplace_back(lastPrefab);
    };
    auto clear = [this] {
        for (const auto& effect : _effects) {
            if (Engine::GameObject* e = effect.Get()) Engine::Destroy(e);
        }
        _effects.clear();
        lastPrefab = nullptr;
    };
    switch (state) {
    case 1:
        show(carSmokePrefab1);
        break;
    case 2:
        // The second smoke replaces whatever was shown.
        clear();
        show(carSmokePrefab2);
        break;
    case 3:
        show(carFirePrefab);
        // The fire is shown first, so DestroyedRoutine finds lastPrefab set and does not light a
        // second one.
        Destroyed(true);
        break;
    default:
        // Back at good health: nothing smokes, and a later hit may smoke again.
        clear();
        smoke1 = false;
        smoke2 = false;
        break;
    }
}

void CarControlListener::Destroyed(bool Explode)
{
    if (destroyedCalled) return;
    _destroyedEnum = StartCoroutine(DestroyedRoutine(Explode));
}

void CarControlListener::ReceiveExplosion()
{
    // A blast can reach several colliders of one car and call this for each; the ones after the
    // first must not start the routine again.
    if (destroyedCalled || _destroyedEnum.IsRunning()) return;
    Destroyed(true);
}

Engine::Routine CarControlListener::DestroyedRoutine(bool Explode)
{
    destroyedCalled = true;
    carHealth = 0;
    if (Explode) {
        // Reached by a car that goes up without passing through state 3, such as one caught in a
        // neighbour's blast while nothing was smoking.
        if (!lastPrefab && carFirePrefab && smokePosition) {
            lastPrefab = Engine::Instantiate(carFirePrefab.Get(), smokePosition.Get(), false);
            _effects.emplace_back(lastPrefab);
        }
        // While it burns the car is lost but not yet isDestroyed, so it still drives and its rider
        // has ten seconds to leave. A chain of cars therefore goes off in steps of about ten
        // seconds.
        co_await Engine::WaitForSeconds(BurnSeconds);
    } else {
        PutPlayerOut();
    }

    isDestroyed = true;
    if (Engine::AudioSource* engine = Source(0)) engine->SetEnabled(false);
    // The object outlives this call by 30 seconds, which leaves time for the blast below and for
    // the blackened wreck to be seen.
    Engine::Destroy(gameObject(), WreckSeconds);
    if (currSpeed != 0.0f) {
        for (const auto& w : WheelColliders) {
            if (Engine::WheelCollider* wheel = w.Get()) {
                wheel->SetBrakeTorque(AllWheelsMaxBrake);
                wheel->SetMotorTorque(0.0f);
            }
        }
    }
    // StartExplosionDamage masks this layer out, so the wreck's own colliders are not among those
    // its blast finds. The body parts need the change as well, because a layer belongs to one
    // object and not to its children.
    gameObject()->layer = IgnoreRaycastLayer;
    for (const auto& c : CarColliders) {
        if (Engine::GameObject* o = c.Get()) o->layer = IgnoreRaycastLayer;
    }
    for (const auto& light : CarLights) {
        if (Engine::GameObject* l = light.Get()) Engine::Destroy(l);
    }
    if (Engine::GameObject* back = BackLight.Get()) Engine::Destroy(back);
    PutPlayerOut();

    co_await Engine::WaitForEndOfFrame();
    co_await Engine::WaitForFixedUpdate();

    if (!Explode) co_return;
    if (Engine::GameObject* fire = lastPrefab.Get()) Engine::Destroy(fire);
    if (carExplosionPrefab)
        lastPrefab = Engine::Instantiate(carExplosionPrefab.Get(), transform()->position(), transform()->rotation());
    StartExplosionDamage();
    // The lift is added to the present velocity, so a moving wreck keeps its course while it is
    // thrown up.
    if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(body->velocity() + Engine::Vector3(0.0f, ExplosionLift, 0.0f));
    if (Engine::Renderer* renderer = _meshRenderer.Get()) {
        if (auto material = renderer->material()) material->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

void CarControlListener::StartExplosionDamage()
{
    myPos = transform()->position();
    // Bit 2 is cleared and the other 31 stay set, so the search covers all layers except that of
    // wrecks.
    const std::uint32_t mask = ~(1u << IgnoreRaycastLayer);
    const std::vector<Engine::Collider*> attackedCols =
        Engine::Physics::OverlapSphere(myPos, DamageRadius, mask, Engine::QueryTriggerInteraction::Ignore);
    // A body of many colliders is hurt once.
    std::unordered_set<const IHealth*> hurt;
    for (Engine::Collider* col : attackedCols) {
        if (!col) continue;
        const Engine::Vector3 colPos = col->transform()->position();
        const float d = Engine::Vector3::Distance(myPos, colPos);
        // Damage falls off evenly with distance: radius 4 and power 400 give 300 at distance 1. A
        // collider can overlap the sphere while its origin lies outside, say at 5, which would
        // give -100; the lower bound makes that 0.
        inputDamage = std::max(0, Engine::Mathf::FloorToInt((DamageRadius - d) / DamageRadius * static_cast<float>(DamagePower)));
        if (IHealth* health = col->GetComponentInParent<IHealth>()) {
            // The insert succeeds once per health object, so the first collider found sets the
            // damage for the whole body.
            if (hurt.insert(health).second)
                health->ReceiveDamage(inputDamage, IHealth::KnockBack::Hard, IHealth::DamageEffect::Explosion);
            continue;
        }
        if (!col->gameObject()->CompareTag("Vehicle")) continue;
        // The control is looked up on the topmost object, so a car parented under something else
        // is not found here.
        otherControlListener = col->transform()->root()->gameObject()->GetComponent<CarControlListener>();
        CarControlListener* other = otherControlListener.Get();
        if (!other || other == this) continue;
        if (Engine::Vector3::Distance(colPos, myPos) <= ChainExplosionDistance) other->ReceiveExplosion();
        else other->carHealth -= inputDamage;
    }
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        if (PlayerCamera* cam = player->CharacterCam.Get()) cam->CameraShake(CamControlExtension::CamShakeType::Explosion);
    }
}

void CarControlListener::FixCar(int amount)
{
    // A car already burning or wrecked stays lost.
    if (destroyedCalled) return;
    carHealth = std::min(carHealth + amount, max_CarHealth);
    // The new health is judged afresh, so a repair to 20 percent or more clears the smoke, while a
    // smaller one may just change it.
    SetCarHealthState();
}
