#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class PlayerSetup;

// The player's movement. So far the start-up, death and respawn steps; walking, jumping,
// climbing and swimming come with the movement's own work.
class PlayerMovement : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerMovement)

public:
    // The early start-up with the hub.
    void Initialize(PlayerSetup* setup);
    // The late start-up, once the world stands.
    void Initialize();
    void ActivateMovement();
    void SetCanMove(bool Value);
    // Parks the body: kinematic, no velocity.
    void Died();
    void Respawn(bool withSpawn);

    // Flags the camera, the look area and the controls read.
    bool isOnWaterSurface = false;
    bool isUnderWater = false;
    bool isClimbingLadder = false;
    bool isCrouching = false;
    bool isRolling = false;
    bool _isRunningToggle = false;

    // Control requests; the jump, roll and dive are taken by the movement's own step.
    void RunToggle(bool Toggle) { _isRunningToggle = Toggle; }
    void CrouchNow() { isCrouching = !isCrouching; }
    void JumpNow() { m_JumpRequested = true; }
    void RollNow() { m_RollRequested = true; }
    void DiveNow() { m_DiveRequested = true; }
    bool JumpRequested() const { return m_JumpRequested; }
    bool RollRequested() const { return m_RollRequested; }
    bool DiveRequested() const { return m_DiveRequested; }

    bool CanMove() const { return m_CanMove; }
    bool IsLateInitialized() const { return m_LateInitialized; }

private:
    Engine::Rigidbody* Body() const;

    Engine::Ref<PlayerSetup> m_Setup;
    bool m_CanMove = false;
    bool m_LateInitialized = false;
    bool m_JumpRequested = false;
    bool m_RollRequested = false;
    bool m_DiveRequested = false;
};
