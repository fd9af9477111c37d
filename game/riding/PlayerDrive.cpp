/*
 * Seats the player in a car and takes them out again, with RideCar as the switch between GetIn and
 * GetOut. GetIn claims a seat, attaches the body to it with its physics off and swaps the control
 * screens; GetOut reverses this and leaves the physics to UnmountEnum, one fixed step later. Seat
 * 0 drives: gas, lights and horn go straight to the car, while steering is ramped by SteerEnum.
 * IsRiding, seatIndex and currControlListener together decide whether an input reaches the car.
 */
#include "game/riding/PlayerDrive.h"

#include "core/common/Debugging.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/vehicles/CarControlListener.h"

#include <algorithm>
#include <string>

using Global::Debugging;

namespace {

void Show(const Engine::Ref<Engine::GameObject>& screen, bool show)
{
    if (Engine::GameObject* s = screen.Get()) s->SetActive(show);
}

void PrintAction(const std::string& content)
{
    Debugging::Print(Debugging::MessageLevel::Log, "Player actions", content, {}, "PlayerDrive");
}

} // namespace

void PlayerDrive::OnEnable() { TakeScreens(); }

// Copies the screen references from the canvas hub once. If the hub is not there yet, the flag
// stays false and RideCar tries again on the next press.
void PlayerDrive::TakeScreens()
{
    if (m_HasScreens) return;
    const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    if (hub == nullptr) return;
    m_HasScreens = true;
    CarcontrolUI = hub->CarControlUI;
    CarUnmountUI = hub->CarUnmountUI;
    PlayerControlUI1 = hub->JoyStickArea;
    PlayerControlUI2 = hub->ControlButtons;
}

// The seat number alone is not enough: seatIndex starts at 0, so a player who has never ridden
// would pass for a driver.
bool PlayerDrive::IsDriver() const { return IsRiding && seatIndex == 0 && currControlListener; }

void PlayerDrive::RideCar(Engine::Transform* Car)
{
    _steerDirection = 0.0f;
    TakeScreens();
    // While riding, Car is ignored: pressing on a second car only gets the player out, and a
    // further press is needed to enter it.
    if (IsRiding || (currControlListener && Car == nullptr))
        GetOut();
    else
        GetIn(Car);
}

void PlayerDrive::GetOut()
{
    CarControlListener* car = currControlListener.Get();
    PlayerSetup* setup = _playerSetup.Get();
    // Must run before seatIndex is cleared below, since only the driver's exit stops the car; a
    // passenger leaves it running.
    if (car != nullptr && seatIndex == 0) {
        car->Gas(0);
        car->Steer(0.0f);
        car->OffEngine();
    }
    // Frees the seat claimed in GetIn so that it can be taken again. The range check also covers a
    // seatIndex of -1.
    if (car != nullptr && seatIndex >= 0 && static_cast<std::size_t>(seatIndex) < car->SeatsOccupied.size())
        car->SeatsOccupied[static_cast<std::size_t>(seatIndex)] = false;
    seatIndex = -1;
    IsRiding = false;
    // A ramp left running would keep writing driveDir to the animator after the player has left
    // the car.
    if (_steerEnum) StopCoroutine(_steerEnum);

    // The step is not checked against walls; getting stuck is what the unstuck action is for.
    Engine::Transform* body = transform();
    // Steps to the body's own left, 1.2 by default, while it is still attached and so turned with
    // the seat.
    body->SetPosition(body->position() - body->right() * CarExitPosMultiplier);
    body->SetParent(nullptr, true);
    if (_unmountEnum) StopCoroutine(_unmountEnum);
    _unmountEnum = StartCoroutine(UnmountEnum());

    currControlListener.Reset();
    if (setup != nullptr) {
        if (PlayerCamera* camera = setup->CharacterCam.Get()) camera->CarView(false, nullptr);
        if (AnimEventsCaller* anim = setup->CharacterAnimEventsCaller.Get()) anim->SetAnimationBool("isDriving", false);
    }
    Show(CarcontrolUI, false);
    Show(CarUnmountUI, false);
    Show(PlayerControlUI1, true);
    Show(PlayerControlUI2, true);
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->HideCarStats();
    if (setup != nullptr) {
        if (PlayerHealth* health = setup->CharacterHealth.Get()) {
            health->RemoveHeatResistance(RidingResistance);
            health->RemoveColdResistance(RidingResistance);
        }
    }
    PrintAction("Got out of " + std::string(currentCar ? currentCar->gameObject()->name : std::string("the car")));
}

// Gives the body back to physics after one fixed step, once GetOut has moved and detached it.
// GetIn stops a pending run, so a quick re-entry does not wake the body in the seat.
Engine::Routine PlayerDrive::UnmountEnum()
{
    co_await Engine::WaitForFixedUpdate();
    const PlayerSetup* setup = _playerSetup.Get();
    // A dead player's body stays parked where death left it.
    if (setup != nullptr) {
        if (const PlayerHealth* health = setup->CharacterHealth.Get(); health != nullptr && health->isDead) co_return;
    }
    Engine::Rigidbody* body = setup != nullptr ? setup->CharacterRigidbody.Get() : nullptr;
    if (body == nullptr) body = gameObject()->GetComponent<Engine::Rigidbody>();
    if (body != nullptr) body->SetIsKinematic(false);
    Engine::CapsuleCollider* collider = setup != nullptr ? setup->CharacterCollider.Get() : nullptr;
    if (collider != nullptr) collider->SetEnabled(true);
    // Drops the tilt taken over from the car and keeps the heading: angles of (12, 90, -5) become
    // (0, 90, 0).
    const float yaw = transform()->eulerAngles().y;
    transform()->SetEulerAngles({0.0f, yaw, 0.0f});
}

// Every refusal comes before the first change to the player, so a refused call leaves the player
// as it was.
void PlayerDrive::GetIn(Engine::Transform* Car)
{
    if (Car == nullptr) return;
    CarControlListener* car = Car->gameObject()->GetComponent<CarControlListener>();
    // A wrecked car or one with every seat taken is refused without a word.
    if (car == nullptr || car->carHealth <= 0) return;
    // The claim is the last check because the seat is given back only in GetOut; a refusal after
    // it would keep the seat occupied.
    const int seat = car->GetAndSetAvailableSeat();
    if (seat < 0) return;
    PlayerSetup* setup = _playerSetup.Get();

    currentCar = Car;
    if (setup != nullptr)
        if (PlayerCamera* camera = setup->CharacterCam.Get()) camera->CarView(true, Car);
    if (seat == 0) Show(CarcontrolUI, true);
    Show(CarUnmountUI, true);
    Show(PlayerControlUI1, false);
    Show(PlayerControlUI2, false);
    if (setup != nullptr)
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->UnequipItem();
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) {
        hub->ShowCarStats();
        hub->UpdateCarHealth(car->carHealth, car->max_CarHealth);
        hub->UpdateCarFuel(car->carFuel, car->max_CarFuel);
    }
    seatIndex = seat;
    IsRiding = true;
    currControlListener = car;
    // An UnmountEnum still waiting from the last exit would switch physics and the collider back
    // on while the player is seated.
    if (_unmountEnum) StopCoroutine(_unmountEnum);

    Engine::Rigidbody* body = setup != nullptr ? setup->CharacterRigidbody.Get() : nullptr;
    if (body == nullptr) body = gameObject()->GetComponent<Engine::Rigidbody>();
    // Kinematic and without its collider, the body follows the seat instead of being pushed about
    // by the car around it.
    if (body != nullptr) body->SetIsKinematic(true);
    if (setup != nullptr)
        if (Engine::CapsuleCollider* collider = setup->CharacterCollider.Get()) collider->SetEnabled(false);
    // A seat without a node of its own falls back to the car's root transform.
    Engine::Transform* seatNode = static_cast<std::size_t>(seat) < car->Seats.size()
                                      ? car->Seats[static_cast<std::size_t>(seat)].Get()
                                      : nullptr;
    transform()->SetParent(seatNode != nullptr ? seatNode : Car, false);
    transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform()->SetLocalRotation(Engine::Quaternion::identity());
    if (setup != nullptr) {
        if (Engine::Transform* upper = setup->CharacterUpperBody.Get()) upper->SetLocalRotation(Engine::Quaternion::identity());
        if (AnimEventsCaller* anim = setup->CharacterAnimEventsCaller.Get()) anim->SetAnimationBool("isDriving", true);
    }
    if (seat == 0) car->StartEngine();
    if (setup != nullptr) {
        if (PlayerHealth* health = setup->CharacterHealth.Get()) {
            health->AddHeatResistance(RidingResistance);
            health->AddColdResistance(RidingResistance);
        }
    }
    PrintAction("Got into " + Car->gameObject()->name + " on seat " + std::to_string(seat));
}

// The request is remembered even for a passenger. The cast cuts toward zero, so 0.9 reaches the
// car as 0 and -1 as -1.
void PlayerDrive::Gas(float direction)
{
    GasInput = direction;
    if (!IsDriver()) return;
    currControlListener->Gas(static_cast<int>(direction));
}

// Replaces a ramp in progress; the new one goes on from the current _steerDirection, so the wheel
// does not jump.
void PlayerDrive::Steer(float Direction)
{
    SteerInput = Direction;
    if (!IsDriver()) return;
    if (_steerEnum) StopCoroutine(_steerEnum);
    _steerEnum = StartCoroutine(SteerEnum(Direction));
}

// Moves the steering toward Direction by SteerSpeed times the fixed step. At speed 4 and a step of
// 0.02 s that is 0.08 a step, so 0 to 1 takes 13 steps, the last one clamped.
Engine::Routine PlayerDrive::SteerEnum(float Direction)
{
    const float targetSteer = Direction > _steerDirection ? 1.0f : -1.0f;
    // The sign tests end the ramp once a step has passed the target; comparing for equality alone
    // could swing past it forever.
    while (!Engine::Mathf::Approximately(_steerDirection, Direction) &&
           ((targetSteer < 0.0f && _steerDirection > Direction) || (targetSteer > 0.0f && _steerDirection < Direction))) {
        _steerDirection = std::clamp(_steerDirection + targetSteer * SteerSpeed * Engine::Time::fixedDeltaTime(), -1.0f, 1.0f);
        SteerCalculated(_steerDirection);
        co_await Engine::WaitForFixedUpdate();
    }
    // Lands exactly on the target: going from 0.1 to 0 in steps of 0.08 gives 0.02, then -0.06,
    // and this line makes it 0.
    _steerDirection = Direction;
    SteerCalculated(Direction);
}

// The car is steered only during a ride, but the animator gets the value either way, so the arms
// and the wheel share one number.
void PlayerDrive::SteerCalculated(float Direction)
{
    if (IsRiding)
        if (CarControlListener* car = currControlListener.Get()) car->Steer(Direction);
    if (const PlayerSetup* setup = _playerSetup.Get())
        if (AnimEventsCaller* anim = setup->CharacterAnimEventsCaller.Get()) anim->SetAnimationFloat("driveDir", Direction);
}

// The flag flips on each press, also from a passenger; the car hears of it only from the driver.
void PlayerDrive::Lights()
{
    LightsOn = !LightsOn;
    if (IsDriver()) currControlListener->OpenLights();
}

void PlayerDrive::Honk(bool Toggle)
{
    IsHonking = Toggle;
    if (IsDriver()) currControlListener->Honk(Toggle);
}
