#pragma once

#include "core/types/AIType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/MovementBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class NavMeshAgent;
} // namespace Engine

class AISetup;
class AISpawner;

// A creature's brain: it roams near its spawner, goes to the noises it hears, chases or flees a
// target it has seen, attacks at close range and is recalled when it loses everything it saw.
class AIMovement : public MovementBase {
    QV_COMPONENT(AIMovement)

public:
    using RoamingMode = Global::Types::AIType::RoamingMode;
    using Aggressiveness = Global::Types::AIType::Aggressiveness;
    using SpawnState = Global::Types::AIType::SpawnState;
    using Clip = std::shared_ptr<Engine::AudioClip>;

    static constexpr float IdleInterval = 5.0f;
    static constexpr float RoamInterval = 8.0f;
    static constexpr float RoamRadius = 10.0f;
    static constexpr float NoiseScatter = 5.0f;
    static constexpr float FleeDistance = 7.0f;
    static constexpr float DropTargetDistance = 70.0f;
    static constexpr float FrontConeAngle = 87.0f;

    Engine::Ref<AISpawner> Spawner;
    float MaxSightDist = 20.0f;
    float PeripheralSightDist = 3.0f;
    float AttackTriggerDist = 1.0f;
    Aggressiveness AI_Aggressiveness = Aggressiveness::AlwaysChase;
    SpawnState AI_SpawnState = SpawnState::Awake;
    float Initial_HealthToFleePercent = 0.5f;
    // Height of the eyes above the root, where sight rays start.
    float EyeHeight = 1.5f;
    Clip idleSound, sawPlayerSound, attackSound;
    std::vector<Clip> FootstepSounds;
    std::vector<std::string> TargetTags;
    std::vector<float> FootstepSoundPercentages{0.25f, 0.75f};

    float _hVelo = 0.0f;
    float _inputSpeed = 0.0f;
    int _checkSightCounter = 0;
    RoamingMode _roamingMode = RoamingMode::None;
    Engine::Ref<AISetup> _aiSetup;
    Engine::Vector3 _rayDir;
    Engine::Vector3 _targetPosHorizontal;
    Engine::RaycastHit _rayHit;
    Engine::Coroutine _enterRoamingModeEnum;
    Engine::Coroutine _enterSleepMode;
    bool _isActive = false;
    bool _isAttacking = false;
    float clipLength = 0.0f;
    // Every noise that reached the brain, heeded or not.
    int NoisesHeard = 0;
    Engine::Vector3 LastNoisePosition;

    void Initialize(AISetup* AiSetup);
    void ToggleExistence(bool value);
    void HeardNoise(const Engine::Vector3& noisePosition);
    void CheckSight(Engine::Transform* Target);
    bool CheckSight(Engine::Transform* Target, const Engine::Vector3& RayPos, const Engine::Vector3& RayDir,
                    float Distance);
    void CheckSightToTarget();
    void FollowTarget(const Engine::Vector3& TargetPosition);
    void FleeTarget(const Engine::Vector3& FleeFrom);
    void ToggleRoamingMode(RoamingMode Mode);
    void InitializeSpawnState();
    void Recall();
    void Attack();
    void AttackDone();
    void FootStep();
    void SetCanMove(bool Value) override;

    void JumpNow();
    void CrouchNow();
    void LayDownNow();
    void StandUpNow();
    bool CheckIfActive() const;
    void Layer_PlayOneShot(std::string Name, int LayerIndex);

    void Update() override;

    // How the brain is doing, for tests and the trace.
    RoamingMode Mode() const { return _roamingMode; }
    bool IsActive() const { return _isActive; }

private:
    Engine::Routine IdleRoutine();
    Engine::Routine RoamRoutine();
    Engine::Routine LayerOneShot(std::string name, int layer);
    Engine::NavMeshAgent* Agent() const;
    bool AgentReady() const;
    void PlayOnce(const Clip& clip) const;
    void GoHome();
    void EndAttack();
    // Unknown values are reported once per call and move nowhere.
    void ReportAggressiveness(const char* caller) const;
};
