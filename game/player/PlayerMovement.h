/*
 * Declares a movement component whose modes share one body and one set of state fields, so ground
 * movement, vaults, ladders and swimming have to agree on flags such as _isSwimming and
 * m_Vaulting. Start-up has two stages: Initialize with a PlayerSetup first, then Initialize
 * without arguments. Stick input becomes a direction through PoolInput, while the vault probes
 * yield an optional hit and VaultNow needs an actual one. Actions that span several steps are
 * routines, and their handles are stored beside the flags.
 */
#pragma once

#include "core/types/MovementType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/MovementBase.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Forward declarations suffice because these types appear here only inside Ref or as pointers;
// code that dereferences them needs the full headers.
class PlayerSetup;
class VirtualJoystick;
class AnimEventsCaller;

// Moves the local player's body: walking, running, stances, jumps with vaults, rolls, ladders
// and the water band. Driven by forces in the body's own axes on a capsule rigid body whose
// origin is the capsule's centre.
class PlayerMovement : public MovementBase {
    QV_COMPONENT(PlayerMovement)

public:
    Engine::Ref<PlayerSetup> _playerSetup;
    std::shared_ptr<Engine::AudioClip> toggleCrouchStandSound, JumpSound, JumpLandSound;
    // Force factor over the first second of continuous input.
    Engine::AnimationCurve SmoothMovement = Engine::AnimationCurve::Linear(0.0f, 0.4f, 1.0f, 1.0f);
    int RunStaminaUsage = 1;
    int SwimStaminaUsage = 1;
    // A positive threshold, while falling gives a negative vertical velocity, so a comparison has
    // to use the magnitude or flip the sign. With gravity at 9.81, a speed of 1.5 is reached after
    // a drop of roughly 0.11.
    float FallVelocityForLandTrigger = 1.5f;
    float groundCheckDistance = 0.01f;
    float shellOffset = 0.1f;
    Engine::Vector3 groundCheckOffset{0.0f, -0.1f, 0.0f};
    Engine::Vector3 PlayerRendererInitPos{0.0f, -0.8f, 0.0f};
    Engine::Ref<Engine::CapsuleCollider> MainBodyCollider;
    Engine::Ref<Engine::Transform> VaultChecker_Low1, VaultChecker_Low2, VaultChecker_High, VaultChecker_HeightChecker;
    float currVelo = 0.0f;
    float crosshair_Crouch = 0.75f, crosshair_Idle = 1.0f, crosshair_Walk = 1.25f, crosshair_Run = 1.5f,
          crosshair_Jump = 1.75f;
    // SmoothMovement is linear from 0.4 at 0 to 1.0 at 1, so evaluating it at 0.5 gives 0.7.
    float _smoothMoveEval = 0.0f;
    std::string _runStaminaUsageID = "Running";
    std::string _swimStaminaUsageID = "Swimming";
    float _runState = 0.0f;
    float _rollTime = 1.0f;
    float _rollLerper = 0.0f;
    double _unstuckTime = 0.0;
    Engine::Vector3 _localVelocity;
    bool _isRunning = false;
    bool _isRunningToggle = false;
    bool _isMoving = false;
    Engine::Vector3 _v3Velocity;
    Engine::Vector3 _moveVector;
    float inputSpeed = 0.0f;
    float currentSpeed = 0.0f;
    Engine::Vector3 horizontalMovement;
    Engine::Vector3 slowdownV;
    float accelerationSpeed = 1100.0f;
    float deaccelerationSpeed = 15.0f;
    Engine::Ref<Engine::Transform> joyStickArea;
    Engine::Vector3 mPoolInputDir;
    Engine::Ref<Engine::Transform> analogParent;
    Engine::Ref<VirtualJoystick> virtualJoystick;
    // The neutral factor: 1.0 leaves an input unscaled until another value is set.
    float mScaleWithDirectionMultiplier = 1.0f;
    float mScaleWithDirectionForwardPercent = 1.0f;
    Engine::Vector3 mScaleWithDirectionNormalized;
    float fallVelocity = 0.0f;
    bool previouslyGrounded = false;
    std::string lastGround, currGround;
    Engine::Vector3 _climbingTargPos, _ladderPos;
    float _ladderPosTop = 0.0f, _ladderPosBottom = 0.0f, _climbDistToTargPos = 0.0f, _inputSpeed_ClimbLadder = 0.0f;
    Engine::Vector3 _ladderOutputVect;
    // Starts at minus infinity so that the time elapsed since the last exit is infinite before the
    // first ladder; a start of 0 would look like an exit at clock zero.
    double _ladderExitTime = -std::numeric_limits<double>::infinity();
    // The order belowWaterLevel < waterLevel < WaterTopHeight matters: a transition to 11.76468
    // stays under 12.0 and so remains in the water. Raising this to 12.0 or more would make
    // surfacing count as leaving it.
    float waterLevel = 11.76468f;
    float belowWaterLevel = 11.26795f;
    float swimDiveTransitionSpeed = 0.95f;
    // At or above this height a height transition leaves the water.
    static constexpr float WaterTopHeight = 12.0f;
    bool isOnWaterSurface = false;
    bool isUnderWater = false;
    bool _isSwimming = false;
    bool _swimDiveTransition = false;
    float _swimDiveTransitionTarget = 0.0f;
    float _swimDiveTransitionLerp = 0.0f;
    float transformPos_Y = 0.0f;
    Engine::Vector3 transformPos_XZ;
    Engine::Ref<Engine::GameObject> bubblesPrefab;
    std::shared_ptr<Engine::AudioClip> diveSoundEffect;
    Engine::Vector3 vaultDirection, vaultTargetTransitionPos, vaultTargetSnapPos;

    // Early start-up with the hub: kinematic and not allowed to move.
    void Initialize(PlayerSetup* Setup);
    // Late start-up once the world stands, and on respawn.
    void Initialize();
    void ActivateMovement();
    void SetCanMove(bool Value) override;
    void SetCanSprint(bool Value) override;
    void Run(bool Toggle);
    // Only stores the flag; nothing else happens until other code reads _isRunningToggle.
    void RunToggle(bool Toggle) { _isRunningToggle = Toggle; }
    void SetRunStateValue(float TargetValue);
    void CrosshairTrigger(std::string_view crosshairState);
    void Died();
    void Respawn(bool WasDead);
    void Unstuck();

    void GroundCheck();
    void JumpLand();
    void JumpNow();
    // An empty optional means there is no hit to use, so test the result before passing its value
    // to VaultNow, which takes a reference and cannot express a miss.
    std::optional<Engine::RaycastHit> CheckVaultLow1() const;
    std::optional<Engine::RaycastHit> CheckVaultLow2() const;
    std::optional<Engine::RaycastHit> CheckVaultHigh() const;
    void VaultNow(Global::Types::MovementType::Vault VaultType, const Engine::RaycastHit& VaultSensorHit);
    void VaultSnapCheck(Global::Types::MovementType::Vault VaultType);
    void VaultDone();
    void ResetRendererPos();
    void RollNow();
    void CrouchNow();
    void LayDownNow();
    void StandUpNow();

    void ClimbLadder(bool isClimbing, const Engine::Vector3& lookPos, const Engine::Vector3& snapPos);
    Engine::Vector3 RotateWithLadderView();
    void MoveClimbLadder();
    void ExitLadder();
    void SwimUpdate();
    void DiveNow();
    void SwimNow();
    void UnDive();
    Engine::Vector3 RotateWithDivingView() const;
    void MoveSwim();

    // The stick after normalising and direction scaling, as this step uses it.
    Engine::Vector3 PoolInput();
    // Takes the direction by value, so scaling it cannot alter the caller's vector; use the
    // returned one.
    Engine::Vector3 PoolInput_ScaleWithDirection(Engine::Vector3 direction);
    void Move();
    void MoveUpdate();

    bool IsVaulting() const { return m_Vaulting; }
    bool IsLateInitialized() const { return m_LateInitialized; }
    // Asks _canMove() on each call and caches nothing here, so the answer can change between two
    // calls.
    bool CanMove() const { return _canMove(); }

    void Update() override;
    void FixedUpdate() override;

private:
    Engine::Rigidbody* Body() const;
    Engine::CapsuleCollider* HubCapsule() const;
    AnimEventsCaller* Facade() const;
    void MoveBody(const Engine::Vector3& worldPosition);
    void StartHeightTransition(float target);
    void RegisterSwimming();
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) const;
    void Report(const std::string& what) const;
    void ReportOnce(const std::string& key, const std::string& what);

    Engine::Routine RunStateEnum(float target);
    Engine::Routine EJumpLand();
    Engine::Routine RollNowEnum();
    Engine::Routine ResetRendererPosEnum();
    // The name is taken by value so the suspended routine does not depend on the caller's string.
    // The id identifies which vault the timeout was started for, which m_VaultId can be compared
    // against.
    Engine::Routine VaultTimeout(std::string stateName, int vaultId);

    // One handle for each of the five routines above. Keeping it allows a running routine to be
    // stopped before another of its kind starts, as two at once would compete for the same state.
    Engine::Coroutine _runAnimationEnum, enum_JumpLand, _rollNowEnum, _resetRendererPosEnum, m_VaultTimeout;
    bool m_LateInitialized = false;
    bool m_Vaulting = false;
    int m_VaultId = 0;
    bool m_SubscribedVaultEnd[2]{};
    // The vertical speed of the last airborne step: the solver may stop the body in the step
    // that touches ground, before the probe sees it.
    float m_LastAirborneVelocityY = 0.0f;
    unsigned m_Reported = 0;
};
