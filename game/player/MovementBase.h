#pragma once

#include "core/types/MovementType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

class CharacterSetupBase;

// What the player's and the creatures' movement share: speeds and ground thresholds, stance
// and motion flags, the two permissions and the knock-back reaction.
class MovementBase : public Engine::MonoBehaviour {
public:
    float Initial_MovementSpeed = 2.0f;
    float Initial_MovementSpeedBackwardsMultiplier = 0.5f;
    float Initial_SprintSpeed = 4.0f;
    float Initial_SwimmingSpeed = 3.0f;
    float Initial_CrouchSpeed = 1.25f;
    float Initial_LayDownSpeed = 0.5f;
    float Initial_ClimbLadderSpeed = 2.1f;
    float Initial_ClimbLadderSprint = 2.1f;
    float Initial_JumpSpeed = 45.0f;
    float Initial_RollSpeed = 45.0f;
    float Initial_FallDamageMultiplier = 10.0f;
    float Initial_FallVelocityWithDamage = 8.0f;
    float Initial_GroundMaxYSlope_AfterLanding = 0.851f;
    float Initial_GroundMaxYSlope_Grounded = 0.774f;
    float AirMovementMultiplier = 0.001f;

    // Past the knock-back state's length an end that never came (an interrupted animation)
    // releases the character after this much more.
    static constexpr float MissingEndGrace = 1.0f;

    bool isCrouching = false;
    bool isLayingDown = false;
    bool isJumping = false;
    bool isRolling = false;
    bool IsGrounded = false;
    bool isClimbingLadder = false;
    bool _knockedBack = false;
    Engine::Ref<CharacterSetupBase> CharSetupBase;
    float _speedMultiplier = 1.0f;

    bool _canMove() const { return m_CanMove; }
    bool _canSprintStatusEffect() const { return m_CanSprintStatusEffect; }

    void Initialize(CharacterSetupBase* SetupBase);
    virtual void SetCanMove(bool Value);
    virtual void SetCanSprint(bool Value);
    void SetSlowDown(bool Enable);
    void KnockedBack(Global::Types::MovementType::KnockBack knockBack);
    void RecoverFromKnockBack(int KnockBackType);

protected:
    bool m_CanMove = false;
    bool m_CanSprintStatusEffect = false;

    // The length of the state a trigger just started, looked up after the animator has run.
    static float StateLengthOf(const CharacterSetupBase* setup, const std::string& stateName);

private:
    Engine::Routine KnockBackTimeout(std::string stateName, int knockBackId);

    int m_KnockBackId = 0;
    Engine::Coroutine m_KnockBackTimeout;
};
