/*
 * Drives the player's body from the joystick on land, on ladders and in water. In each physics
 * step FixedUpdate caches the position, lets SwimUpdate settle the water state and probe the
 * ground, then has MoveUpdate turn the stick into a climb, a swim or a walk, so the later stages
 * rely on flags the earlier ones set. Update feeds the resulting velocity to the animator and
 * camera. Vaults, rolls and hard landings take the movement permission away and return it from a
 * coroutine or an animation event. Initialize(Setup) has to come first, since most parts are
 * reached through the setup it stores.
 */
#include "game/player/PlayerMovement.h"

#include "combat/ai/AISightTrigger.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/types/CameraConstants.h"
#include "core/types/Common.h"
#include "core/utilities/NumRemap.h"
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Text.h"
#include "game/camera/PlayerCamera.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/crosshair/CrosshairController.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/ambient/AmbientManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

using Global::Debugging;
using Global::Types::MovementType;
using Engine::Vector3;

namespace {

constexpr const char* LogTitle = "Player movement";

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void Tooltip(std::string_view title, std::string_view text, float duration, ToolTipManager::UiClickType sound)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, text, duration, sound);
}

void Tooltip(std::string_view title, std::string_view text, ToolTipManager::UiClickType sound)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, text, sound);
}

} // namespace

// ---- parts --------------------------------------------------------------------------------

Engine::Rigidbody* PlayerMovement::Body() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    if (setup != nullptr && setup->CharacterRigidbody) return setup->CharacterRigidbody.Get();
    // Before Initialize(Setup) has run there is no setup to ask, so the body is sought on this
    // object.
    return gameObject()->GetComponent<Engine::Rigidbody>();
}

Engine::CapsuleCollider* PlayerMovement::HubCapsule() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    return setup != nullptr ? setup->CharacterCollider.Get() : nullptr;
}

AnimEventsCaller* PlayerMovement::Facade() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    return setup != nullptr ? setup->CharacterAnimEventsCaller.Get() : nullptr;
}

void PlayerMovement::MoveBody(const Vector3& worldPosition)
{
    transform()->SetPosition(worldPosition);
    // Probes see the poses of the last step until the world hears of the move.
    Engine::Physics::SyncTransforms();
}

void PlayerMovement::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) const
{
    const PlayerSetup* setup = _playerSetup.Get();
    if (!clip || setup == nullptr) return;
    if (Engine::AudioSource* source = setup->CharacterAudioSource.Get()) source->PlayOneShot(clip);
}

void PlayerMovement::Report(const std::string& what) const
{
    Debugging::Print(Debugging::MessageLevel::Log, LogTitle, what, {}, gameObject()->name);
}

void PlayerMovement::ReportOnce(const std::string& key, const std::string& what)
{
    // The key's hash picks one of 32 bits, so the shift stays in range and no strings are kept.
    // Keys that land on the same bit share one report.
    const unsigned bit = 1u << (std::hash<std::string>{}(key) % 32u);
    if ((m_Reported & bit) != 0) return;
    m_Reported |= bit;
    Debugging::Print(Debugging::MessageLevel::Warning, LogTitle, what, {}, gameObject()->name);
}

// ---- start-up, death, respawn -----------------------------------------------------------------

void PlayerMovement::Initialize(PlayerSetup* Setup)
{
    MovementBase::Initialize(Setup);
    _playerSetup = Setup;
    if (Setup != nullptr) {
        if (AISightTrigger* trigger = Setup->SightTrigger.Get()) trigger->Initialize();
    }
    // Kinematic and without permission to move, the body waits from here until ActivateMovement
    // releases it.
    if (Engine::Rigidbody* body = Body()) body->SetIsKinematic(true);
    SetCanMove(false);
    inputSpeed = Initial_MovementSpeed;
    _inputSpeed_ClimbLadder = Initial_ClimbLadderSpeed;
    const int layer = Engine::LayerMask::NameToLayer("MyPlayer");
    // Without the layer the rest of the set-up stands and the objects keep the layers they had.
    if (layer < 0) {
        Debugging::Print(Debugging::MessageLevel::Error, "Layer",
                         "[MyPlayer] layer do not exist. Please add this new layer.", {}, gameObject()->name);
        return;
    }
    if (Engine::Rigidbody* body = Body()) body->gameObject()->layer = layer;
    if (Engine::CapsuleCollider* main = MainBodyCollider.Get()) main->gameObject()->layer = layer;
}

void PlayerMovement::Initialize()
{
    const PlayerSetup* setup = _playerSetup.Get();
    // The look control is initialized along with the search for the joystick area, so once the
    // area is known a respawn skips both.
    if (!joyStickArea) {
        // The hub may be missing outside the game scene.
        if (const CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) joyStickArea = canvas->JoyStickAreaTrfm;
        if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->Initialize();
    }
    if (Engine::Rigidbody* body = Body(); body != nullptr && body->transform()->childCount() > 0)
        body->transform()->GetChild(0)->SetLocalPosition(PlayerRendererInitPos);
    if (setup != nullptr) {
        if (PlayerCamera* cam = setup->CharacterCam.Get()) cam->SetCameraParent();
        if (Engine::AudioSource* source = setup->CharacterAudioSource.Get()) source->Pause();
    }
    m_LateInitialized = true;
}

void PlayerMovement::ActivateMovement()
{
    SetCanMove(true);
    if (Engine::Rigidbody* body = Body()) body->SetIsKinematic(false);
}

void PlayerMovement::SetCanMove(bool Value)
{
    MovementBase::SetCanMove(Value);
    if (Value) return;
    // Losing permission stops the body sideways at once but keeps v.y, so someone in mid-air goes
    // on falling. A kinematic body is left alone, as physics is not moving it.
    if (Engine::Rigidbody* body = Body(); body != nullptr && !body->isKinematic()) {
        const Vector3 v = body->velocity();
        body->SetVelocity({0.0f, v.y, 0.0f});
    }
}

void PlayerMovement::SetCanSprint(bool Value)
{
    MovementBase::SetCanSprint(Value);
    // With the toggle cleared, the next Move calls Run(false), which ends the sprint and its
    // stamina drain.
    if (!Value) _isRunningToggle = false;
}

void PlayerMovement::Died()
{
    // Leaving the water comes before the body is parked: UnDive turns gravity back on and may
    // shift the body through StandUpNow.
    if (isUnderWater) UnDive();
    if (_isRunning || _isRunningToggle) {
        Run(false);
        _isRunningToggle = false;
    }
    if (Engine::Rigidbody* body = Body()) {
        // Stopped first, then made kinematic, so no old speed is left when Respawn releases the
        // body.
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetIsKinematic(true);
    }
    MoveBody(Global::Constants::Common::Player::TemporaryPosition);
}

void PlayerMovement::Respawn(bool WasDead)
{
    (void)WasDead;
    try {
        gameObject()->SetActive(true);
        if (PlayerSetup* setup = _playerSetup.Get()) setup->Spawn();
        Initialize();
        ActivateMovement();
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot respawn player",
                         std::string("An error has occured while respawning player.\n\n") + e.what(), {},
                         gameObject()->name);
    }
}

void PlayerMovement::Unstuck()
{
    const double now = Engine::Time::timeAsDouble();
    // Allowed once a minute. Used at 100 s it is open again at 160 s, and a try at 130 s is told
    // to wait 30 seconds.
    if (now >= _unstuckTime) {
        if (PlayerSetup* setup = _playerSetup.Get()) {
            setup->StopAllActivities();
            setup->RandomSpawn();
            Engine::Physics::SyncTransforms();
        }
        _unstuckTime = now + 60.0;
        return;
    }
    const double remaining = _unstuckTime - now;
    Tooltip("Cannot unstuck",
            "Please wait after " + Engine::Text::Format("{0:N0}", remaining) +
                " second(s) before performing unstuck again.",
            ToolTipManager::UiClickType::Error);
}

// ---- frame and step ---------------------------------------------------------------------------

void PlayerMovement::Update()
{
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health == nullptr || health->isDead) return;
    // Exhaustion just clears the wish to run; the next Move acts on it and ends the sprint.
    if (health->IsRunning && health->currentStamina <= 0) _isRunningToggle = false;
    Engine::Rigidbody* body = Body();
    if (body == nullptr) return;
    // In the body's own axes x is the sideways speed and z the forward speed, whichever way the
    // player faces.
    _localVelocity = transform()->InverseTransformDirection(body->velocity());
    currVelo = _localVelocity.magnitude();
    if (AnimEventsCaller* facade = Facade()) {
        facade->SetMovementSpeed(currVelo);
        facade->SetSideMovementSpeed(_localVelocity.x);
        facade->SetForwardMovementSpeed(_localVelocity.z);
        facade->SetVerticalMovementSpeed(_localVelocity.y);
    }
    if (body->isKinematic()) return;
    float tilt = 0.0f;
    if (std::fabs(_localVelocity.x) > Global::Constants::CameraConstants::RollTriggerThreshold) {
        constexpr float maxRoll = Global::Constants::CameraConstants::MaxRoll;
        // Sideways speeds of -3 to 3 map to the full roll either way, and the minus sign turns the
        // direction round: 3 gives -maxRoll.
        tilt = -Brindlecap::Math::NumRemap::Remap(_localVelocity.x, -3.0f, 3.0f, -maxRoll, maxRoll);
    }
    if (PlayerCamera* cam = setup->CharacterCam.Get(); cam != nullptr && cam->CamControlExtension)
        cam->CamControlExtension->OverrideCameraRollAngle(tilt);
}

void PlayerMovement::FixedUpdate()
{
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health == nullptr || health->isDead) return;
    const Vector3 p = transform()->position();
    // Cached before the two updates below, which read them: SwimUpdate the height, MoveUpdate the
    // flat position for the ladder.
    transformPos_XZ = {p.x, 0.0f, p.z};
    transformPos_Y = p.y;
    SwimUpdate();
    MoveUpdate();
    // Remembered for the landing: by the time the ground is detected, the contact may already have
    // taken the fall speed out of the body.
    if (Engine::Rigidbody* body = Body(); body != nullptr && !IsGrounded) m_LastAirborneVelocityY = body->velocity().y;
}

Vector3 PlayerMovement::PoolInput()
{
    Vector3 direction;
    Engine::Transform* area = joyStickArea.Get();
    if (area != nullptr && area->childCount() > 0) {
        if (!virtualJoystick) {
            analogParent = area->GetChild(0);
            virtualJoystick = analogParent->gameObject()->GetComponent<VirtualJoystick>();
        }
        if (const VirtualJoystick* stick = virtualJoystick.Get()) direction = {stick->Horizontal(), 0.0f, stick->Vertical()};
    }
    // A NaN or infinite reading counts as no input; it would otherwise pass through the force into
    // the body's velocity.
    if (!IsFinite(direction)) direction = {};
    // Caps the length at 1 so diagonals are no faster: (1, 0, 1) becomes about (0.71, 0, 0.71),
    // while a half-pushed stick stays slow.
    if (direction.sqrMagnitude() > 1.0f) direction = direction.normalized();
    mPoolInputDir = direction;
    return PoolInput_ScaleWithDirection(direction);
}

Vector3 PlayerMovement::PoolInput_ScaleWithDirection(Vector3 direction)
{
    // Input shorter than about 0.22 goes back unscaled. On a ladder backwards means down, so it is
    // not slowed either.
    if (isClimbingLadder || direction.sqrMagnitude() < 0.05f) return direction;
    mScaleWithDirectionNormalized = direction.normalized();
    // Maps the forward share from -1..1 to 0..1. With a backwards multiplier of 0.5, straight
    // ahead gives 1, sideways 0.75 and straight back 0.5.
    mScaleWithDirectionForwardPercent = (mScaleWithDirectionNormalized.z + 1.0f) * 0.5f;
    mScaleWithDirectionMultiplier = Initial_MovementSpeedBackwardsMultiplier +
                                    mScaleWithDirectionForwardPercent * (1.0f - Initial_MovementSpeedBackwardsMultiplier);
    return direction * mScaleWithDirectionMultiplier;
}

void PlayerMovement::MoveUpdate()
{
    // Applied once here for whichever branch follows, so the slow-down of 0.5 holds on ladders and
    // in water too.
    _moveVector = PoolInput() * _speedMultiplier;
    if (isClimbingLadder) {
        // transformPos_XZ has y 0, so the ladder's snap point must have y 0 as well, or its height
        // counts as distance.
        _climbDistToTargPos = Vector3::Distance(transformPos_XZ, _climbingTargPos);
        if (_climbDistToTargPos > 0.05f) {
            // Farther than 1 from the snap point the climb is given up; between 0.05 and 1 the
            // player is still being drawn in and cannot climb yet.
            if (_climbDistToTargPos > 1.0f) {
                ClimbLadder(false, {}, {});
                return;
            }
            const Vector3 p = transform()->position();
            const Vector3 target{_climbingTargPos.x, p.y, _climbingTargPos.z};
            // Closes a fixed share of the gap per step: at a step of 0.02 s that is 4 percent,
            // quick at first and slower near the ladder.
            MoveBody(Vector3::Lerp(p, target, std::min(2.0f * Engine::Time::fixedDeltaTime(), 1.0f)));
            // Brought to the player's own height so that LookAt turns the body without tilting it.
            _ladderPos.y = transform()->position().y;
            transform()->LookAt(_ladderPos);
            Engine::Physics::SyncTransforms();
            return;
        }
        _moveVector = RotateWithLadderView();
        MoveClimbLadder();
        return;
    }
    if (isUnderWater) {
        _moveVector = RotateWithDivingView();
        MoveSwim();
        return;
    }
    // The stick vector seen through the camera has to point steeply down. With the stick fully
    // forward, y is minus the sine of the pitch, so a dive needs more than about 49 degrees.
    if (isOnWaterSurface && RotateWithDivingView().y < -0.75f) {
        DiveNow();
        MoveSwim();
        return;
    }
    Move();
}

void PlayerMovement::Move()
{
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr;
    const PlayerDrive* drive = setup != nullptr ? setup->CharacterDrive.Get() : nullptr;
    const bool riding = drive != nullptr && drive->IsRiding;
    Engine::Rigidbody* body = Body();
    // While something else has control, the camera's walk and sprint effects are cleared a single
    // time, on the step where moving ends.
    if (!_canMove() || riding || isRolling || body == nullptr) {
        if (_isMoving) {
            _isMoving = false;
            if (cam != nullptr) cam->ClearCameraControlAdditives();
        }
        return;
    }
    const float dt = Engine::Time::fixedDeltaTime();
    // Puts back the land value after MoveSwim has raised the drag to 5.
    body->SetDrag(0.5f);
    _v3Velocity = _moveVector;
    const bool wasMoving = _isMoving;
    const bool hasInput = !Engine::Mathf::Approximately(_v3Velocity.x, 0.0f) ||
                          !Engine::Mathf::Approximately(_v3Velocity.z, 0.0f);
    if (hasInput) {
        _isMoving = true;
        // Seconds of unbroken input, held at 1, which the SmoothMovement curve below turns into a
        // share of the force. Letting go starts the ramp over.
        _smoothMoveEval = std::min(_smoothMoveEval + dt, 1.0f);
    } else {
        _isMoving = false;
        _smoothMoveEval = 0.0f;
    }

    Vector3 velocity = body->velocity();
    currentSpeed = velocity.magnitude();
    Vector3 horizontal{velocity.x, 0.0f, velocity.z};
    // Caps the horizontal speed alone, so a fall keeps its pace. With a limit of 2, a velocity of
    // (3, -5, 4) becomes (1.2, -5, 1.6).
    if (horizontal.magnitude() > inputSpeed) horizontal = horizontal.normalized() * inputSpeed;
    horizontalMovement = {horizontal.x, velocity.y, horizontal.z};
    body->SetVelocity(horizontalMovement);

    // Over deep water the ground probe finds nothing: a swimmer at the surface is driven and
    // braked as on the ground, not left adrift with the air's share of the force.
    const bool footing = IsGrounded || isOnWaterSurface;
    if (footing) {
        // A smoothing time, not a rate: the smaller value without input brings the body to rest
        // faster.
        deaccelerationSpeed = _isMoving ? 0.5f : 0.25f;
        Vector3 v = body->velocity();
        v.x = Engine::Mathf::SmoothDamp(v.x, 0.0f, slowdownV.x, deaccelerationSpeed, Engine::Mathf::Infinity, dt);
        v.z = Engine::Mathf::SmoothDamp(v.z, 0.0f, slowdownV.z, deaccelerationSpeed, Engine::Mathf::Infinity, dt);
        // Target and value are the same, so damping leaves the vertical speed as it is.
        v.y = Engine::Mathf::SmoothDamp(v.y, v.y, slowdownV.y, deaccelerationSpeed, Engine::Mathf::Infinity, dt);
        body->SetVelocity(v);
    }

    const float g = SmoothMovement.Evaluate(_smoothMoveEval);
    float side = g * _v3Velocity.x * accelerationSpeed;
    float forward = g * _v3Velocity.z * accelerationSpeed;
    // In the air the stick keeps a small share of its force, 0.001 by default, so a jump's course
    // can hardly be changed.
    if (!footing) {
        side *= AirMovementMultiplier;
        forward *= AirMovementMultiplier;
    }
    body->AddRelativeForce({side, 0.0f, forward});

    const bool wasRunning = _isRunning;
    // Asked again in each step that gets here: easing the stick back to half or less ends the
    // sprint without touching the toggle. Under a slow-down of 0.5 the vector cannot exceed half,
    // so sprinting stops as well.
    Run(_isRunningToggle && _moveVector.z > 0.5f);

    if ((wasMoving != _isMoving || wasRunning != _isRunning) && cam != nullptr) {
        using Additive = PlayerCamera::CamRotAdditiveType;
        if (_isMoving) {
            cam->CameraControlAdditive(_isRunning ? Additive::Sprint : Additive::Walk, true);
        } else {
            cam->CameraControlAdditive(Additive::Walk, false);
            cam->CameraControlAdditive(Additive::Sprint, false);
        }
    }
    const PlayerEquipment* equipment = setup != nullptr ? setup->CharacterEquipment.Get() : nullptr;
    if ((equipment == nullptr || !equipment->IsAttacking) && IsGrounded) CrosshairTrigger(hasInput ? "Run" : "Idle");
}

// ---- running -----------------------------------------------------------------------------------

void PlayerMovement::Run(bool Toggle)
{
    // Move calls this step after step, so an unchanged state has to cost nothing and show no
    // tooltip.
    if (Toggle == _isRunning) return;
    if (Toggle && !_canSprintStatusEffect()) {
        Tooltip("Can't run", "I can't run due to a <i>health status effect</i>", 3.0f, ToolTipManager::UiClickType::None);
        return;
    }
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    const bool affordable = health != nullptr && health->currentStamina - RunStaminaUsage >= 0;
    // Taken over even if the sprint below is not entered. The next step then finds nothing
    // changed, so the tooltip about missing stamina shows once instead of in each step.
    _isRunning = Toggle;
    if (health != nullptr) health->IsRunning = Toggle;
    PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr;
    if (Toggle && affordable && !isCrouching && !isLayingDown && !isUnderWater && !isOnWaterSurface) {
        // The drain runs under its own id, and Run(false) has to stop it with the same one.
        health->StartStaminaDeter(_runStaminaUsageID, RunStaminaUsage);
        inputSpeed = Initial_SprintSpeed;
        _inputSpeed_ClimbLadder = Initial_ClimbLadderSprint;
        if (cam != nullptr) cam->SetCameraViewAngle(57.0f);
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get(); equipment != nullptr && equipment->IsAiming)
            equipment->ScopeAim();
        CrosshairTrigger("Run");
        SetRunStateValue(1.0f);
    } else if (!Toggle) {
        if (health != nullptr) health->StopStaminaDeter(_runStaminaUsageID);
        inputSpeed = Initial_MovementSpeed;
        _inputSpeed_ClimbLadder = Initial_ClimbLadderSpeed;
        if (cam != nullptr) cam->SetCameraViewAngle(65.0f);
        CrosshairTrigger("Walk");
        SetRunStateValue(0.0f);
    }
    if (!affordable) Tooltip("Stamina depleted", "I need to rest", ToolTipManager::UiClickType::Error);
}

void PlayerMovement::SetRunStateValue(float TargetValue)
{
    // Two blends at once would write _runState in turns.
    StopCoroutine(_runAnimationEnum);
    _runAnimationEnum = StartCoroutine(RunStateEnum(TargetValue));
}

Engine::Routine PlayerMovement::RunStateEnum(float target)
{
    const float start = _runState;
    float t = 0.0f;
    while (t < 1.0f) {
        // Counts to 1 in half a second. The blend begins at the value an interrupted one left:
        // from 0.4 towards 1, a quarter of a second brings 0.7.
        t += 2.0f * Engine::Time::deltaTime();
        _runState = start + (target - start) * std::min(t, 1.0f);
        if (AnimEventsCaller* facade = Facade()) facade->SetRunState(_runState);
        co_await Engine::WaitForEndOfFrame();
    }
}

void PlayerMovement::CrosshairTrigger(std::string_view crosshairState)
{
    CrosshairController* crosshair = CrosshairController::Instance.Get();
    if (crosshair == nullptr) return;
    float scale = crosshair_Idle;
    if (crosshairState == "Jump") scale = crosshair_Jump;
    else if (crosshairState == "Run") scale = crosshair_Run;
    else if (crosshairState == "Walk") scale = crosshair_Walk;
    else if (crosshairState == "Crouch") scale = crosshair_Crouch;
    crosshair->ChangeScale(scale);
}

// ---- ground, landing ----------------------------------------------------------------------------

void PlayerMovement::GroundCheck()
{
    AnimEventsCaller* facade = Facade();
    if (facade == nullptr) {
        ReportOnce("facade", "The player has no animator facade; the ground test is skipped");
        return;
    }
    Engine::Rigidbody* body = Body();
    const Engine::CapsuleCollider* capsule = HubCapsule();
    if (body == nullptr || capsule == nullptr) return;
    previouslyGrounded = IsGrounded;
    // With a positive shellOffset the sphere is thinner than the capsule, so a wall touching its
    // side stays out of the sweep.
    const float radius = capsule->radius() * (1.0f - shellOffset);
    // How far the sphere's centre travels. A capsule 1.6 high with a radius of 0.3 needs 0.5 to
    // get from its middle to the centre of its lower cap, and groundCheckDistance comes on top.
    const float reach = capsule->height() / 2.0f - capsule->radius() + groundCheckDistance;
    Engine::RaycastHit hit;
    bool ground = Engine::Physics::SphereCast(transform()->position() + groundCheckOffset, radius, Vector3::down(), hit,
                                              reach, Engine::Physics::AllLayers, Engine::QueryTriggerInteraction::Ignore);
    if (ground) {
        const float up = hit.normal.y;
        // Landing needs flatter ground than staying on it does. With the default limits a slope
        // may have about 32 degrees to land and 39 to keep standing, so at 35 the state does not
        // flicker.
        ground = up > Initial_GroundMaxYSlope_AfterLanding || (previouslyGrounded && up > Initial_GroundMaxYSlope_Grounded);
    }
    if (ground) {
        if (!previouslyGrounded) {
            IsGrounded = true;
            facade->SetAnimationBool("isGrounded", true);
            // Both values are negative in a fall, so min picks the faster one.
            const float vy = std::min(body->velocity().y, m_LastAirborneVelocityY);
            fallVelocity = std::isfinite(vy) ? -vy : 0.0f;
            int damage = 0;
            // Tested on the full fall speed, before the damage-free part is taken off it below.
            if (fallVelocity >= FallVelocityForLandTrigger) JumpLand();
            if (fallVelocity > Initial_FallVelocityWithDamage) {
                fallVelocity -= Initial_FallVelocityWithDamage;
                // Landing at 10 m/s with the default limit of 8 leaves 2, and the multiplier of 10
                // makes that 20 damage.
                damage = Engine::Mathf::RoundToInt(fallVelocity * Initial_FallDamageMultiplier);
                const PlayerSetup* setup = _playerSetup.Get();
                if (PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr)
                    health->ReceiveDamage(static_cast<float>(damage), Global::Types::DamageType::DamageEffect::Crash);
            }
            if (std::isfinite(vy) && -vy >= FallVelocityForLandTrigger)
                Report(Engine::Text::Format("Landed at {0:0.00} m/s, damage {1}", -vy, damage));
        }
        // Compared before the new tag is read, so a change of surface reaches the facade at the
        // following check.
        if (lastGround != currGround) {
            lastGround = currGround;
            facade->currGround = currGround;
        }
        if (const Engine::GameObject* go = hit.gameObject.Get()) currGround = go->tag;
    } else if (IsGrounded) {
        IsGrounded = false;
        facade->SetAnimationBool("isGrounded", false);
        currGround = "Null";
        facade->currGround = "Null";
        CrosshairTrigger("Jump");
    }
    // Just the moment of landing ends a climb, so one started while standing at the foot of a
    // ladder goes on.
    if (!previouslyGrounded && IsGrounded) {
        isJumping = false;
        if (isClimbingLadder) ClimbLadder(false, {}, {});
    }
}

void PlayerMovement::JumpLand()
{
    PlayClip(JumpLandSound);
    const PlayerSetup* setup = _playerSetup.Get();
    if (PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr)
        cam->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Bob, true);
    // A second landing within the pause starts it over instead of letting the first one end it
    // early.
    StopCoroutine(enum_JumpLand);
    enum_JumpLand = StartCoroutine(EJumpLand());
}

Engine::Routine PlayerMovement::EJumpLand()
{
    SetCanMove(false);
    co_await Engine::WaitForSeconds(0.3f);
    SetCanMove(true);
}

// ---- jumps and vaults ---------------------------------------------------------------------------

namespace {

std::optional<Engine::RaycastHit> Probe(const Engine::Transform* node)
{
    if (node == nullptr) return std::nullopt;
    Engine::RaycastHit hit;
    // Solid things only: a spawn point's trigger volume beside a wall must not read as a taller wall.
    if (!Engine::Physics::Raycast(node->position(), node->forward(), hit, 0.5f, Engine::Physics::DefaultRaycastLayers,
                                  Engine::QueryTriggerInteraction::Ignore))
        return std::nullopt;
    return hit;
}

} // namespace

std::optional<Engine::RaycastHit> PlayerMovement::CheckVaultLow1() const { return Probe(VaultChecker_Low1.Get()); }
std::optional<Engine::RaycastHit> PlayerMovement::CheckVaultLow2() const { return Probe(VaultChecker_Low2.Get()); }
std::optional<Engine::RaycastHit> PlayerMovement::CheckVaultHigh() const { return Probe(VaultChecker_High.Get()); }

void PlayerMovement::JumpNow()
{
    // A ladder can be jumped off at any height, but a press in mid-air is refused. This comes
    // before the stamina request, so a refused press costs none.
    if (!isClimbingLadder && !(IsGrounded && !isJumping)) return;
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health == nullptr || !health->AddStamina(-20, true)) return;
    // On the ground CrouchNow acts as the toggle back to standing, so the jump starts at full
    // height.
    if (isCrouching) CrouchNow();
    isJumping = true;
    Engine::Rigidbody* body = Body();
    if (body == nullptr) return;
    if (isClimbingLadder) {
        body->SetUseGravity(true);
        body->SetConstraints(Engine::RigidbodyConstraints::None);
        // The last assignment counts: the position is released from the ladder's FreezeAll, while
        // rotation stays frozen. The push below needs this.
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        if (AnimEventsCaller* facade = Facade()) facade->SetAnimationBool("isClimbing", false);
        isClimbingLadder = false;
        if (Engine::Transform* upper = setup->CharacterUpperBody.Get()) upper->SetLocalRotation(Engine::Quaternion::identity());
        const PlayerCamera* cam = setup->CharacterCam.Get();
        const Engine::Camera* view = cam != nullptr ? cam->playerCamera.Get() : nullptr;
        const Vector3 forward = view != nullptr ? view->transform()->forward() : transform()->forward();
        body->AddForce(forward * Initial_JumpSpeed, Engine::ForceMode::Impulse);
        Report("Off ladder (jump)");
    } else {
        if (!VaultChecker_Low1 || !VaultChecker_Low2 || !VaultChecker_High)
            ReportOnce("probes", "The player has no vault probes; jumps never vault");
        const auto low1 = CheckVaultLow1();
        const auto low2 = CheckVaultLow2();
        const auto high = CheckVaultHigh();
        AnimEventsCaller* facade = Facade();
        // The pattern of hits picks the move. The second low probe without the high one means a
        // high vault, the first low probe alone a low vault; anything else is a plain jump.
        if (low2 && !high) {
            SetCanMove(false);
            if (facade != nullptr) facade->SetAnimationTrigger("Vault_High");
            VaultNow(MovementType::Vault::Vault_High, *low2);
        } else if (low1 && !low2 && !high) {
            SetCanMove(false);
            if (facade != nullptr) facade->SetAnimationTrigger("Vault_Low1");
            VaultNow(MovementType::Vault::Vault_Low1, *low1);
        } else {
            body->AddForce(Vector3::up() * Initial_JumpSpeed, Engine::ForceMode::Impulse);
        }
    }
    PlayClip(JumpSound);
}

void PlayerMovement::VaultNow(MovementType::Vault VaultType, const Engine::RaycastHit& VaultSensorHit)
{
    PlayerSetup* setup = _playerSetup.Get();
    Engine::Rigidbody* body = Body();
    if (setup == nullptr || body == nullptr) return;
    if (PlayerCamera* cam = setup->CharacterCam.Get()) cam->IsRotationOverriden = true;
    const Vector3 p = transform()->position();
    transform()->LookAt(Vector3(VaultSensorHit.point.x, p.y, VaultSensorHit.point.z));
    if (Engine::CapsuleCollider* main = MainBodyCollider.Get()) main->SetEnabled(true);
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetEnabled(false);
    // Kinematic, so gravity and contacts leave the body alone until VaultDone places it.
    body->SetIsKinematic(true);
    Engine::Physics::SyncTransforms();
    if (PlayerEquipment* equipment = setup->CharacterEquipment.Get(); equipment != nullptr && equipment->IsAiming)
        equipment->ScopeAim();
    vaultDirection = -VaultSensorHit.normal;
    // Needs the turn towards the wall and vaultDirection from above, and the synced poses for its
    // rays.
    VaultSnapCheck(VaultType);

    m_Vaulting = true;
    const std::string kind(Global::Types::EnumMemberName(VaultType));
    const auto slot = static_cast<std::size_t>(VaultType);
    AnimatorEventSubscriptionHandler* bus = setup->CharacterAnimatorEventHandler.Get();
    // One listener per kind is enough: the end is harmless once the vault is over.
    if (bus != nullptr && slot < 2 && !m_SubscribedVaultEnd[slot]) {
        m_SubscribedVaultEnd[slot] = true;
        bus->Subscribe(kind + "_End", [this] { VaultDone(); }, this);
    }
    StopCoroutine(m_VaultTimeout);
    // The raised id makes this time-out the valid one; it ends the vault if the animation's event
    // fails to come.
    m_VaultTimeout = StartCoroutine(VaultTimeout(kind, ++m_VaultId));
    Report("Vault " + kind);
}

void PlayerMovement::VaultSnapCheck(MovementType::Vault VaultType)
{
    const Vector3 p = transform()->position();
    Engine::RaycastHit hit;
    if (VaultType == MovementType::Vault::Vault_Low1) {
        vaultTargetTransitionPos = p + transform()->forward();
        // The ray starts 1 m above the landing point and reaches 5 cm below the body's height.
        // Level ground at the feet is out of reach, so the vault then ends at the old height; a
        // higher surface puts the body 0.8 above it.
        if (Engine::Physics::Raycast(vaultTargetTransitionPos + Vector3(0.0f, 1.0f, 0.0f), Vector3::down(), hit, 1.05f,
                                     Engine::Physics::DefaultRaycastLayers, Engine::QueryTriggerInteraction::Ignore))
            vaultTargetSnapPos = hit.point + Vector3(0.0f, 0.8f, 0.0f);
        else
            vaultTargetSnapPos = vaultTargetTransitionPos;
        return;
    }
    const Engine::Transform* checker = VaultChecker_HeightChecker.Get();
    // Looks down from above for the obstacle's top. A top at 2.0 puts the body at 2.8 and a
    // quarter of a metre towards the wall; without a hit it rises 1 m where it stands.
    if (checker != nullptr && Engine::Physics::Raycast(checker->position(), Vector3::down(), hit, 8.0f,
                                                       Engine::Physics::DefaultRaycastLayers,
                                                       Engine::QueryTriggerInteraction::Ignore))
        vaultTargetTransitionPos = {p.x + vaultDirection.x * 0.25f, hit.point.y + 0.8f, p.z + vaultDirection.z * 0.25f};
    else
        vaultTargetTransitionPos = p + Vector3(0.0f, 1.0f, 0.0f);
    vaultTargetSnapPos = vaultTargetTransitionPos;
}

void PlayerMovement::VaultDone()
{
    // The animation's event and the time-out can both arrive; the first one finishes the vault and
    // the other stops here.
    if (!m_Vaulting) return;
    m_Vaulting = false;
    ++m_VaultId;
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health != nullptr && health->isDead) return;   // the body is parked
    // Moved before the capsule and physics come back, so the body does not wake up inside the
    // obstacle it was vaulting.
    MoveBody(vaultTargetSnapPos);
    isJumping = false;
    if (Engine::CapsuleCollider* main = MainBodyCollider.Get()) main->SetEnabled(false);
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetEnabled(true);
    if (Engine::Rigidbody* body = Body()) body->SetIsKinematic(false);
    if (setup != nullptr) {
        if (PlayerCamera* cam = setup->CharacterCam.Get()) cam->IsRotationOverriden = false;
    }
    SetCanMove(true);
    ResetRendererPos();
}

Engine::Routine PlayerMovement::VaultTimeout(std::string stateName, int vaultId)
{
    co_await Engine::WaitForEndOfFrame();
    // Read after a frame's end, when the trigger has taken effect; an unknown state gives 0 and
    // leaves the grace time alone as the wait.
    const float length = StateLengthOf(_playerSetup.Get(), stateName);
    co_await Engine::WaitForSeconds(length + MissingEndGrace);
    if (m_Vaulting && vaultId == m_VaultId) VaultDone();
}

void PlayerMovement::ResetRendererPos()
{
    StopCoroutine(_resetRendererPosEnum);
    _resetRendererPosEnum = StartCoroutine(ResetRendererPosEnum());
}

Engine::Routine PlayerMovement::ResetRendererPosEnum()
{
    co_await Engine::WaitForEndOfFrame();
    const PlayerSetup* setup = _playerSetup.Get();
    const Engine::Animator* animator = setup != nullptr ? setup->CharacterAnimator.Get() : nullptr;
    if (animator != nullptr) animator->transform()->SetLocalPosition(PlayerRendererInitPos);
}

// ---- roll and stances ---------------------------------------------------------------------------

void PlayerMovement::RollNow()
{
    if (isRolling || !_canMove() || isJumping || !IsGrounded) return;
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health == nullptr || !health->AddStamina(-20, true)) return;
    isRolling = true;
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationTrigger("isRolling");
    if (PlayerEquipment* equipment = setup->CharacterEquipment.Get(); equipment != nullptr && equipment->IsAiming)
        equipment->ScopeAim();
    StopCoroutine(_rollNowEnum);
    _rollNowEnum = StartCoroutine(RollNowEnum());
    PlayClip(JumpSound);
}

Engine::Routine PlayerMovement::RollNowEnum()
{
    _rollLerper = 0.0f;
    // The main collider stands in for the capsule during the roll, as it does in a vault, and both
    // are switched back at the end.
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetEnabled(false);
    if (Engine::CapsuleCollider* main = MainBodyCollider.Get()) main->SetEnabled(true);
    SetCanMove(false);
    while (_rollLerper <= _rollTime) {
        // Counts physics steps, matching the wait below, so the roll's length does not depend on
        // the frame rate.
        _rollLerper += Engine::Time::fixedDeltaTime();
        if (Engine::Rigidbody* body = Body()) {
            body->AddForce(transform()->forward() * Initial_RollSpeed, Engine::ForceMode::Impulse);
            // horizontalMovement still holds the speed from before the roll, as Move returns early
            // while isRolling is set. Putting it back in each step keeps the impulses from adding
            // up.
            body->SetVelocity({horizontalMovement.x, 0.0f, horizontalMovement.z});
        }
        co_await Engine::WaitForFixedUpdate();
    }
    if (Engine::CapsuleCollider* main = MainBodyCollider.Get()) main->SetEnabled(false);
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetEnabled(true);
    isRolling = false;
    SetCanMove(true);
}

void PlayerMovement::CrouchNow()
{
    if (!IsGrounded) return;
    if (isCrouching) {
        StandUpNow();
        return;
    }
    isCrouching = true;
    inputSpeed = Initial_CrouchSpeed;
    // The capsule shrinks from 1.6 to 1.0, which takes 0.3 off each end; lowering the body by 0.3
    // keeps the feet on the ground.
    MoveBody(transform()->position() - transform()->up() * 0.3f);
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationFloat("positionState", 1.0f);
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetHeight(1.0f);
    Engine::Physics::SyncTransforms();
    PlayClip(toggleCrouchStandSound);
    CrosshairTrigger("Crouch");
}

void PlayerMovement::LayDownNow()
{
    if (!IsGrounded) return;
    if (isLayingDown) {
        StandUpNow();
        return;
    }
    isLayingDown = true;
    inputSpeed = Initial_LayDownSpeed;
    PlayClip(toggleCrouchStandSound);
}

// Common way back from crouching, lying and swimming; UnDive relies on it to take positionState
// from 3 back to 0.
void PlayerMovement::StandUpNow()
{
    // Only a crouch lowered the body: raising a standing one would drop it from 0.3 m, a landing
    // with its pause after every swim and every lying down.
    const bool wasCrouching = isCrouching;
    isCrouching = false;
    isLayingDown = false;
    inputSpeed = Initial_MovementSpeed;
    if (Engine::CapsuleCollider* capsule = HubCapsule()) capsule->SetHeight(1.6f);
    if (wasCrouching) MoveBody(transform()->position() + transform()->up() * 0.3f);
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationFloat("positionState", 0.0f);
    PlayClip(toggleCrouchStandSound);
}

// ---- ladders ------------------------------------------------------------------------------------

void PlayerMovement::ClimbLadder(bool isClimbing, const Vector3& lookPos, const Vector3& snapPos)
{
    Engine::Rigidbody* body = Body();
    const PlayerSetup* setup = _playerSetup.Get();
    if (body == nullptr || setup == nullptr) return;
    if (isClimbing) {
        // For 2 seconds after ExitLadder the ladder cannot be entered, which gives the push off it
        // time to carry the player clear.
        if (Engine::Time::timeAsDouble() - _ladderExitTime <= 2.0) return;
        if (isClimbingLadder) return;
        // Gravity and the position are taken from physics; MoveUpdate and MoveClimbLadder move the
        // transform instead.
        body->SetUseGravity(false);
        // Rotation stays frozen too: contacts on the ladder must not tip the body.
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get(); equipment != nullptr && equipment->IsAiming)
            equipment->ScopeAim();
    } else {
        if (!isClimbingLadder) return;
        body->SetUseGravity(true);
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    }
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationBool("isClimbing", isClimbing);
    isClimbingLadder = isClimbing;
    _climbingTargPos = snapPos;
    _ladderPos = lookPos;
    // The climb's range above the look point: with lookPos.y at 10 the player is let go at 14 or
    // at 10.3.
    _ladderPosTop = lookPos.y + 4.0f;
    _ladderPosBottom = lookPos.y + 0.3f;
    if (isClimbing) {
        if (Engine::Transform* upper = setup->CharacterUpperBody.Get()) upper->SetLocalRotation(Engine::Quaternion::identity());
    }
    Report(isClimbing ? "On ladder" : "Off ladder");
}

Vector3 PlayerMovement::RotateWithLadderView()
{
    // Forward on the stick becomes up. At full push and speed 2.1 that is 0.021 per step, or about
    // 1 m/s at 50 steps a second.
    _ladderOutputVect = transform()->rotation() * Vector3(0.0f, _moveVector.z, 0.0f) * 0.01f;
    return _ladderOutputVect;
}

void PlayerMovement::MoveClimbLadder()
{
    transform()->Translate(_moveVector * _inputSpeed_ClimbLadder, Engine::Space::Self);
    Engine::Physics::SyncTransforms();
    if (AnimEventsCaller* facade = Facade()) {
        const float dir = _moveVector.y < 0.0f ? -1.0f : (_moveVector.y > 0.0f ? 1.0f : 0.0f);
        if (facade->GetAnimationFloat("climbingDir") != dir) facade->SetAnimationFloat("climbingDir", dir);
    }
    const float y = transform()->position().y;
    if (y >= _ladderPosTop || y <= _ladderPosBottom) ExitLadder();
}

void PlayerMovement::ExitLadder()
{
    if (!isClimbingLadder) return;
    Engine::Rigidbody* body = Body();
    const PlayerSetup* setup = _playerSetup.Get();
    // Blocks a further jump until a landing clears the flag in GroundCheck.
    isJumping = true;
    _ladderExitTime = Engine::Time::timeAsDouble();
    if (body != nullptr) {
        body->SetUseGravity(true);
        body->SetConstraints(Engine::RigidbodyConstraints::None);
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    }
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationBool("isClimbing", false);
    isClimbingLadder = false;
    if (setup != nullptr) {
        if (Engine::Transform* upper = setup->CharacterUpperBody.Get()) upper->SetLocalRotation(Engine::Quaternion::identity());
    }
    // Comes after the constraints are eased; with the position frozen the push would have no
    // effect.
    if (body != nullptr)
        body->AddForce((transform()->forward() + transform()->up()) * Initial_JumpSpeed, Engine::ForceMode::Impulse);
    Report("Off ladder (end)");
}

// ---- water ------------------------------------------------------------------------------------

void PlayerMovement::RegisterSwimming()
{
    // Diving and surfacing in turn can reach this repeatedly; the flag lets the drain start once
    // per swim, until UnDive clears it.
    if (_isSwimming) return;
    _isSwimming = true;
    const PlayerSetup* setup = _playerSetup.Get();
    if (PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr)
        health->StartStaminaDeter(_swimStaminaUsageID, SwimStaminaUsage);
}

void PlayerMovement::StartHeightTransition(float target)
{
    // Sets the goal alone; SwimUpdate moves the body there, and a new call simply redirects a
    // running transition.
    _swimDiveTransition = true;
    _swimDiveTransitionTarget = target;
}

void PlayerMovement::SwimUpdate()
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr) return;
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    const float Y = transformPos_Y;
    const float vy = body->velocity().y;
    AnimEventsCaller* facade = Facade();
    // While a height transition runs, no new water state is chosen and the ground is not probed,
    // so heights passed on the way trigger nothing.
    if (!_swimDiveTransition) {
        if (!isOnWaterSurface && Y <= waterLevel) {
            if (facade != nullptr) facade->SetAnimationBool("OnWater", true);
            if (isUnderWater) {
                // A diver above belowWaterLevel who is not sinking comes up. Otherwise DiveNow is
                // called again, which returns at once for someone already under.
                if (Y > belowWaterLevel && vy > -0.1f) SwimNow();
                else DiveNow();
            } else if (vy <= -1.3f) {
                // A fall of 1.3 m/s or faster carries the player under; a slower entry floats.
                DiveNow();
            } else {
                SwimNow();
            }
            RegisterSwimming();
        } else if (!isUnderWater && Y < belowWaterLevel) {
            if (facade != nullptr) facade->SetAnimationBool("OnWater", true);
            DiveNow();
            RegisterSwimming();
        } else {
            if ((isUnderWater || isOnWaterSurface) && Y > waterLevel) {
                UnDive();
            } else if (isOnWaterSurface && health != nullptr && health->currentStamina <= SwimStaminaUsage) {
                // Once stamina is down to one portion of the swim drain, the swimmer can no longer
                // stay up.
                DiveNow();
                Tooltip("Stamina depleted", "I can't swim anymore. I'm sinking", ToolTipManager::UiClickType::Error);
            }
            // Someone under water at or below waterLevel does not get here, so the ground state
            // stays as it was.
            GroundCheck();
        }
    }
    // Not an else: a transition started above takes its first step right away.
    if (!_swimDiveTransition) return;
    const float y = transform()->position().y;
    // A part of the remaining gap, so a larger swimDiveTransitionSpeed is slower and 1 stops it.
    // At 0.9 a gap of 1 m shrinks to 0.9, then 0.81, and never quite closes, hence the 0.01
    // margins below.
    const float step = (_swimDiveTransitionTarget - y) * (1.0f - std::min(swimDiveTransitionSpeed, 1.0f));
    _swimDiveTransitionLerp = step;
    const Vector3 p = transform()->position();
    MoveBody({p.x, y + step, p.z});
    const float after = y + step;
    if (_swimDiveTransitionTarget == belowWaterLevel && after < belowWaterLevel + 0.01f) {
        _swimDiveTransition = false;
    } else if (_swimDiveTransitionTarget == waterLevel && after > waterLevel - 0.01f) {
        _swimDiveTransition = false;
    } else if (after >= WaterTopHeight) {
        _swimDiveTransition = false;
        UnDive();
    }
}

void PlayerMovement::DiveNow()
{
    if (isUnderWater) return;
    // The flags change before anything that can fail, so an exception below is reported once and
    // not raised again in each step.
    isOnWaterSurface = false;
    isUnderWater = true;
    try {
        PlayerSetup* setup = _playerSetup.Get();
        if (setup == nullptr) return;
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->UnderWater(true);
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->EnableWaterControls();
        if (PlayerDrive* drive = setup->CharacterDrive.Get(); drive != nullptr && drive->IsRiding) drive->RideCar(nullptr);
        if (Engine::Rigidbody* body = Body()) body->SetUseGravity(false);
        if (Engine::Transform* upper = setup->CharacterUpperBody.Get()) {
            const float yawBefore = upper->localEulerAngles().y;
            upper->SetLocalEulerAngles({-70.0f, 0.0f, 0.0f});
            const float yawAfter = upper->localEulerAngles().y;
            transform()->Rotate(Vector3::right(), yawBefore - yawAfter, Engine::Space::Self);
        }
        StartHeightTransition(belowWaterLevel);
        if (const Engine::GameObject* bubbles = bubblesPrefab.Get()) {
            Engine::GameObject* made = Engine::Instantiate(bubbles);
            made->transform()->SetParent(transform(), false);
            made->transform()->SetLocalPosition({});
            // The bubbles rise for a while, then go.
            Engine::Destroy(made, 2.0f);
        }
        inputSpeed = Initial_SwimmingSpeed;
        currGround = "Water";
        if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->PlayUnderWaterAmbient();
        PlayClip(diveSoundEffect);
        if (AnimEventsCaller* facade = Facade()) {
            facade->currGround = "Water";
            facade->SetAnimationFloat("positionState", 3.0f);
        }
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->EquipItem(equipment->PunchItem);
        if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->PlayUnderWaterAmbient();
        Report("Dive");
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Player diving error",
                         std::string("An error has occured while player is diving\n\n") + e.what(), {},
                         gameObject()->name);
    }
}

void PlayerMovement::SwimNow()
{
    try {
        PlayerSetup* setup = _playerSetup.Get();
        if (setup == nullptr) return;
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->UnderWater(false);
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->EnableWaterControls();
        // The two calls above are repeated for someone already at the surface; the rest is for the
        // moment of arrival.
        if (isOnWaterSurface) return;
        isOnWaterSurface = true;
        if (PlayerDrive* drive = setup->CharacterDrive.Get(); drive != nullptr && drive->IsRiding) drive->RideCar(nullptr);
        if (Engine::Rigidbody* body = Body()) {
            body->SetUseGravity(false);
            // Takes out the speed of the fall, so the body is not carried past the surface it is
            // being drawn to.
            body->SetVelocity({});
        }
        if (isUnderWater) {
            isUnderWater = false;
            const float pitchBefore = transform()->localEulerAngles().x;
            // Keeps the heading and drops pitch and roll; the difference in pitch is handed on to
            // the upper body below.
            transform()->SetRotation(Engine::Quaternion::Euler({0.0f, transform()->eulerAngles().y, 0.0f}));
            const float pitchAfter = transform()->localEulerAngles().x;
            if (Engine::Transform* upper = setup->CharacterUpperBody.Get())
                upper->Rotate(Vector3::up(), pitchBefore - pitchAfter, Engine::Space::Self);
        }
        StartHeightTransition(waterLevel);
        inputSpeed = Initial_SwimmingSpeed;
        currGround = "Water";
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->EquipItem(equipment->PunchItem);
        if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->StopUnderWaterAmbient();
        PlayClip(diveSoundEffect);
        if (AnimEventsCaller* facade = Facade()) {
            facade->currGround = "Water";
            facade->SetAnimationFloat("positionState", 3.0f);
        }
        Report("Surface");
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Player swim error.",
                         "An error has occurred while entering the water.", e.what(), gameObject()->name);
    }
}

void PlayerMovement::UnDive()
{
    // Taken before the flags are cleared; it decides the report alone, and the rest runs out of
    // water as well.
    const bool wasInWater = isOnWaterSurface || isUnderWater;
    isOnWaterSurface = false;
    isUnderWater = false;
    _isSwimming = false;
    // A transition left running would go on pulling the body back to its old target.
    _swimDiveTransition = false;
    const PlayerSetup* setup = _playerSetup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health != nullptr) health->UnderWater(false);
    if (Engine::Rigidbody* body = Body()) body->SetUseGravity(true);
    inputSpeed = Initial_MovementSpeed;
    if (AnimEventsCaller* facade = Facade()) facade->SetAnimationBool("OnWater", false);
    StandUpNow();
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->EnableLandControls();
    if (health != nullptr) health->StopStaminaDeter(_swimStaminaUsageID);
    if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->StopUnderWaterAmbient();
    if (wasInWater) Report("Out of water");
}

// Camera pitch is included, so looking down or up turns forward input into a descent or a climb.
Vector3 PlayerMovement::RotateWithDivingView() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr;
    const Engine::Camera* view = cam != nullptr ? cam->playerCamera.Get() : nullptr;
    const Engine::Quaternion rotation = view != nullptr ? view->transform()->rotation() : transform()->rotation();
    return rotation * _moveVector;
}

void PlayerMovement::MoveSwim()
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr) return;
    // Heavy drag brings the swimmer to rest soon after the input ends.
    body->SetDrag(5.0f);
    _v3Velocity = _moveVector * inputSpeed;
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    if (health != nullptr && health->currentStamina <= SwimStaminaUsage) _v3Velocity.y = -1.0f;
    // The push is withheld once the body moves at inputSpeed, which caps the speed without
    // clamping it.
    if (body->velocity().magnitude() < inputSpeed) body->AddForce(_v3Velocity, Engine::ForceMode::Impulse);
}
