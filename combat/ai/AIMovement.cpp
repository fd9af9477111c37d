/*
 * Drives an AI through its roaming modes. ToggleRoamingMode is the one place that starts the idle
 * and roam coroutines, while Update handles the modes that react to a noise or a sighted target.
 * CheckSight locks a target and HeardNoise sends the AI towards or away from a sound; from then on
 * Update decides when to attack, go home or be recalled. Movement goes through the nav mesh agent,
 * and m_CanMove and _isAttacking together hold the AI still during a swing until the Attack1_End
 * event. Initialize must run before the rest.
 */
#include "combat/ai/AIMovement.h"

#include "combat/ai/AIDamage.h"
#include "combat/ai/AISetup.h"
#include "combat/ai/AISightArea.h"
#include "combat/ai/AISightTrigger.h"
#include "combat/health/AIHealth.h"
#include "core/common/Debugging.h"
#include "core/types/EnumText.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "world/spawn/AISpawner.h"

#include <cmath>
#include <string>

namespace {

// Infinite values are turned down as well as NaN, since either would spoil the distances and
// destinations computed from them.
bool Finite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ReportBadPosition(const char* caller, const std::string& name)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "AI position not a number",
                             "A position handed to the AI is not a number; ignored.", "", name + " | " + caller);
}

// Where a sight ray aims: the middle of the character's solid body, not its feet.
Engine::Vector3 AimPointOf(Engine::Transform* target)
{
    Engine::GameObject* go = target->gameObject();
    // The target's own solid collider is preferred. Only if it has none are its active children
    // searched, leaving out layers 16 and 17, and the bare position is the last resort.
    for (Engine::Collider* c : go->GetComponents<Engine::Collider>()) {
        if (c->enabled() && !c->isTrigger()) return c->bounds().center;
    }
    for (Engine::Collider* c : go->GetComponentsInChildren<Engine::Collider>(false)) {
        if (c->enabled() && !c->isTrigger() && c->gameObject()->layer != 17 && c->gameObject()->layer != 16)
            return c->bounds().center;
    }
    return target->position();
}

} // namespace

Engine::NavMeshAgent* AIMovement::Agent() const
{
    const AISetup* setup = _aiSetup.Get();
    return setup != nullptr ? setup->AIAgent.Get() : nullptr;
}

// Checked before a destination is set: the agent has to exist, be enabled and stand on the nav
// mesh. A true result also means Agent() is not null.
bool AIMovement::AgentReady() const
{
    const Engine::NavMeshAgent* agent = Agent();
    return agent != nullptr && agent->isActiveAndEnabled() && agent->isOnNavMesh();
}

void AIMovement::PlayOnce(const Clip& clip) const
{
    if (!clip) return;
    const AISetup* setup = _aiSetup.Get();
    Engine::AudioSource* source = setup != nullptr ? setup->CharacterAudioSource.Get() : nullptr;
    if (source != nullptr && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void AIMovement::ReportAggressiveness(const char* caller) const
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "AI aggressiveness not handled.",
                             "Aggressiveness: " + std::to_string(static_cast<int>(AI_Aggressiveness)), "", caller);
}

// AiSetup must not be null, as it is used unchecked below. It is stored before Agent() is called,
// because Agent() looks it up, and ToggleExistence comes last so the first mode starts on a
// finished setup.
void AIMovement::Initialize(AISetup* AiSetup)
{
    MovementBase::Initialize(AiSetup);
    _aiSetup = AiSetup;
    _inputSpeed = Initial_MovementSpeed;
    if (Engine::NavMeshAgent* agent = Agent()) agent->SetSpeed(Initial_MovementSpeed);
    if (AnimatorEventSubscriptionHandler* bus = AiSetup->CharacterAnimatorEventHandler.Get()) {
        // This event is the normal end of a swing; until it arrives, or something else lets the AI
        // move again, the AI stands still.
        bus->Subscribe("Attack1_End", [this] { AttackDone(); }, this);
        bus->Subscribe("Footstep_Update", [this] { FootStep(); }, this);
        bus->SetUpdateRaisePercentages(FootstepSoundPercentages);
    }
    if (AISightArea* area = AiSetup->SightArea.Get()) area->Initialize(AiSetup, MaxSightDist, TargetTags);
    if (AISightTrigger* trigger = AiSetup->SightTrigger.Get()) trigger->Initialize();
    ToggleExistence(true);
}

void AIMovement::ToggleExistence(bool value)
{
    if (gameObject() == nullptr || gameObject()->IsMarkedForDestroy()) return;
    // A brain never set up is still shown or hidden as asked.
    if (value == _isActive && gameObject()->activeSelf() == value) return;
    if (value) {
        // The flag and the object are switched on first, because ToggleRoamingMode refuses to do
        // anything for an inactive AI.
        _isActive = true;
        gameObject()->SetActive(true);
        InitializeSpawnState();
        return;
    }
    ToggleRoamingMode(RoamingMode::None);
    // Off the mesh the change above is refused; switched off is None all the same, so switching
    // on again restarts the spawn-state mode.
    StopCoroutine(_enterRoamingModeEnum);
    StopCoroutine(_enterSleepMode);
    _roamingMode = RoamingMode::None;
    _isActive = false;
    gameObject()->SetActive(false);
}

void AIMovement::InitializeSpawnState()
{
    if (AI_SpawnState == SpawnState::Awake) {
        SetCanMove(true);
        ToggleRoamingMode(RoamingMode::Roam);
    } else if (AI_SpawnState == SpawnState::Sleeping) {
        // A sleeper stays where it is but still sees: sight needs the AI free to move.
        SetCanMove(true);
        ToggleRoamingMode(RoamingMode::Idle);
    }
}

void AIMovement::ToggleRoamingMode(RoamingMode Mode)
{
    // Asking for the current mode again does nothing, so running coroutines are not restarted. Off
    // the mesh or inactive, the request is dropped and the old mode stays.
    if (Mode == _roamingMode || !_isActive || !gameObject()->activeInHierarchy() || !AgentReady()) return;
    _roamingMode = Mode;
    // Old coroutines are stopped before new ones start. The idle loop accepts both Idle and Roam,
    // so on a change between the two the old loop would carry on beside the new one.
    StopCoroutine(_enterSleepMode);
    StopCoroutine(_enterRoamingModeEnum);
    _enterSleepMode = {};
    _enterRoamingModeEnum = {};
    // Roaming runs both loops and Idle only the sounds. The other modes start no coroutine and are
    // driven from Update.
    if (Mode == RoamingMode::Roam) {
        _enterSleepMode = StartCoroutine(IdleRoutine());
        _enterRoamingModeEnum = StartCoroutine(RoamRoutine());
    } else if (Mode == RoamingMode::Idle) {
        _enterSleepMode = StartCoroutine(IdleRoutine());
    }
}

Engine::Routine AIMovement::IdleRoutine()
{
    while (_roamingMode == RoamingMode::Idle || _roamingMode == RoamingMode::Roam) {
        PlayOnce(idleSound);
        co_await Engine::WaitForSeconds(IdleInterval);
    }
}

Engine::Routine AIMovement::RoamRoutine()
{
    while (_roamingMode == RoamingMode::Roam) {
        const AISpawner* spawner = Spawner.Get();
        // Looked up again on each pass. With a spawner the AI stays around it; without one each
        // trip starts from where it stands, so it can drift away.
        const Engine::Vector3 home = spawner != nullptr ? spawner->transform()->position() : transform()->position();
        // If the agent is not ready this trip is skipped, but the loop keeps going and tries again
        // after the interval.
        if (Engine::NavMeshAgent* agent = Agent(); agent != nullptr && AgentReady())
            agent->SetDestination(home + Engine::Random::insideUnitSphere() * RoamRadius);
        co_await Engine::WaitForSeconds(RoamInterval);
    }
}

void AIMovement::Update()
{
    if (!_isActive || !gameObject()->activeInHierarchy()) return;
    AISetup* setup = _aiSetup.Get();
    if (setup == nullptr) return;
    if (const ::AIHealth* health = setup->AIHealth.Get(); health != nullptr && health->isDead) return;
    // The speed is passed to the animator before the movement check, so the animation still
    // follows an AI that is held in place.
    if (const Engine::NavMeshAgent* agent = Agent()) _hVelo = agent->velocity().magnitude();
    if (Engine::Animator* animator = setup->CharacterAnimator.Get()) animator->SetFloat("hSpeed", _hVelo);
    // During a swing Update ends here, so no new destination or attack is chosen until the AI may
    // move again.
    if (!m_CanMove) return;
    if (_roamingMode == RoamingMode::HearNoise) {
        const Engine::NavMeshAgent* agent = Agent();
        if (agent != nullptr) {
            // The remaining distance says nothing about the new path while that path is still
            // being computed.
            if (agent->pathPending()) return;
            if (agent->remainingDistance() > agent->stoppingDistance()) return;
            // Without a path but still faster than about 0.7 m/s (0.5 squared speed), the AI is
            // coasting and has not arrived yet.
            if (!agent->hasPath() && agent->velocity().sqrMagnitude() > 0.5f) return;
        }
        GoHome();
        return;
    }
    if (_roamingMode == RoamingMode::TargetSighted) {
        Engine::Transform* target = setup->TargetLocked.Get();
        if (target != nullptr && target->gameObject()->activeInHierarchy()) {
            if (_isAttacking) {
                Engine::Vector3 look = target->position();
                look.y = transform()->position().y;
                _targetPosHorizontal = look;
                transform()->LookAt(look);
            }
            CheckSightToTarget();
            return;
        }
        // The target is gone or inactive. With no other candidate in the sight area the AI is
        // recalled; otherwise it heads home and can sight one on the way.
        const AISightArea* area = setup->SightArea.Get();
        if (area == nullptr || !area->HasPotentialTarget()) {
            Recall();
            return;
        }
        GoHome();
    }
}

void AIMovement::GoHome()
{
    if (const AISpawner* spawner = Spawner.Get()) FollowTarget(spawner->transform()->position());
    ToggleRoamingMode(RoamingMode::Roam);
}

// Casts no ray despite its name: a locked target is kept behind cover too, and is dropped here
// only by distance.
void AIMovement::CheckSightToTarget()
{
    AISetup* setup = _aiSetup.Get();
    if (!_isActive || _roamingMode != RoamingMode::TargetSighted || setup == nullptr) return;
    Engine::Transform* target = setup->TargetLocked.Get();
    if (target == nullptr) return;
    // Does its work on every fourth call: the counter goes 1, 2, 3 and returns, then reaches 4 and
    // starts again from 0.
    if (++_checkSightCounter < 4) return;
    _checkSightCounter = 0;
    const Engine::Vector3 targetPosition = target->position();
    switch (AI_Aggressiveness) {
    case Aggressiveness::AlwaysChase: FollowTarget(targetPosition); break;
    case Aggressiveness::AlwaysFlee: FleeTarget(targetPosition); break;
    case Aggressiveness::ChaseThenFleeOnLowHealth: {
        const ::AIHealth* health = setup->AIHealth.Get();
        // The percentage is used as a fraction: 0.25 of a maximum of 100 gives 25, so the AI
        // chases at 26 and flees at 25. Without a health it flees.
        const bool chase =
            health != nullptr
            && health->CurrentHealth()
                   > Engine::Mathf::RoundToInt(Initial_HealthToFleePercent * static_cast<float>(health->Initial_MaxHealth));
        if (chase) FollowTarget(targetPosition);
        else FleeTarget(targetPosition);
        break;
    }
    default: ReportAggressiveness("CheckSightToTarget"); break;
    }
    const float distance = Engine::Vector3::Distance(transform()->position(), targetPosition);
    // Dropping the lock leaves the mode as it is; the next Update finds no target and decides
    // between recall and going home.
    if (distance > DropTargetDistance) {
        setup->TargetLocked.Reset();
        return;
    }
    // Reached whatever the aggressiveness, so a fleeing AI also strikes when the target is close
    // enough.
    if (::AIDamage* damage = setup->AIDamage.Get(); damage != nullptr && damage->CheckIfCanAttack(distance, AttackTriggerDist))
        Attack();
}

void AIMovement::CheckSight(Engine::Transform* Target)
{
    AISetup* setup = _aiSetup.Get();
    if (Target == nullptr || setup == nullptr || !_isActive || !m_CanMove) return;
    // An active target keeps the lock; others are looked at only once it is gone.
    if (const Engine::Transform* locked = setup->TargetLocked.Get(); locked != nullptr && locked->gameObject()->activeInHierarchy())
        return;
    const Engine::Vector3 own = transform()->position();
    if (!Finite(Target->position()) || !Finite(own)) {
        ReportBadPosition("CheckSight", gameObject()->name);
        return;
    }
    _rayDir = Target->position() - own;
    const Engine::Vector3 forward = transform()->forward();
    // An angle means nothing for a vector of almost no length, so a target right at the AI's
    // position counts as being in front.
    const bool nearZero = _rayDir.sqrMagnitude() < 1e-10f || forward.sqrMagnitude() < 1e-10f;
    // The angle is measured from straight ahead to either side, so a FrontConeAngle of 60 covers
    // 120 degrees. Inside it the AI sees as far as MaxSightDist, outside only as far as
    // PeripheralSightDist.
    const float allowed =
        nearZero || Engine::Vector3::Angle(_rayDir, forward) < FrontConeAngle ? MaxSightDist : PeripheralSightDist;
    const Engine::Vector3 eye = own + Engine::Vector3::up() * EyeHeight;
    if (!CheckSight(Target, eye, AimPointOf(Target) - eye, allowed)) return;
    // Done only on entering the mode: the AI is freed to move and taken off its spawner's delete
    // list, so it is not removed in the middle of a chase.
    if (_roamingMode != RoamingMode::TargetSighted) {
        SetCanMove(true);
        if (AISpawner* spawner = Spawner.Get()) spawner->RemoveAIFromDeleteList();
    }
    setup->TargetLocked = Target;
    PlayOnce(sawPlayerSound);
    ToggleRoamingMode(RoamingMode::TargetSighted);
}

bool AIMovement::CheckSight(Engine::Transform* Target, const Engine::Vector3& RayPos, const Engine::Vector3& RayDir,
                            float Distance)
{
    // Cleared first, so a failed check never leaves an earlier hit behind.
    _rayHit = {};
    if (Target == nullptr) return false;
    // Solid things only, and never the AI's own body the ray starts in: the nearest hit past the
    // AI's own colliders decides.
    std::vector<const Engine::Collider*> own;
    // Collected anew on each call and including inactive children, so changes to the AI's body are
    // picked up.
    for (const Engine::Collider* c : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) own.push_back(c);
    Engine::RaycastHit hit;
    if (!Engine::Physics::RaycastSkipping(RayPos, RayDir.normalized(), hit, own, Distance,
                                          Engine::Physics::DefaultRaycastLayers, Engine::QueryTriggerInteraction::Ignore))
        return false;
    const Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr) return false;
    _rayHit = hit;
    // The nearest solid thing must be the target or a part of it; a wall in between is hit first
    // and makes this false.
    return hit.transform.Get() == Target || collider->transform()->IsChildOf(Target);
}

void AIMovement::HeardNoise(const Engine::Vector3& noisePosition)
{
    // Count and position are recorded before any check, so they also cover noises the AI then
    // ignores.
    ++NoisesHeard;
    LastNoisePosition = noisePosition;
    // A target in sight matters more than a sound.
    if (_roamingMode == RoamingMode::TargetSighted) return;
    if (!Finite(noisePosition)) {
        ReportBadPosition("HeardNoise", gameObject()->name);
        return;
    }
    // Also ends a swing in progress, through SetCanMove.
    SetCanMove(true);
    const Engine::Vector3 point = noisePosition + Engine::Random::insideUnitSphere() * NoiseScatter;
    switch (AI_Aggressiveness) {
    case Aggressiveness::AlwaysChase:
    case Aggressiveness::ChaseThenFleeOnLowHealth: FollowTarget(point); break;
    case Aggressiveness::AlwaysFlee: FleeTarget(point); break;
    default: ReportAggressiveness("HeardNoise"); break;
    }
    // Leaving Roam stops its coroutine, which would otherwise replace the noise destination at its
    // next interval. For a second noise this call does nothing, but the destination above has
    // already been updated.
    ToggleRoamingMode(RoamingMode::HearNoise);
}

void AIMovement::FollowTarget(const Engine::Vector3& TargetPosition)
{
    if (!_isActive || !AgentReady()) return;
    if (!Finite(TargetPosition)) {
        ReportBadPosition("FollowTarget", gameObject()->name);
        return;
    }
    Agent()->SetDestination(TargetPosition);
}

void AIMovement::FleeTarget(const Engine::Vector3& FleeFrom)
{
    if (!_isActive || !AgentReady()) return;
    if (!Finite(FleeFrom)) {
        ReportBadPosition("FleeTarget", gameObject()->name);
        return;
    }
    const Engine::Vector3 own = transform()->position();
    // Aims at a point FleeDistance away, straight opposite the threat. From (10, 0, 0) with the
    // threat at (7, 0, 0) and a distance of 5, the AI runs to (15, 0, 0).
    Agent()->SetDestination(own + (own - FleeFrom).normalized() * FleeDistance);
}

void AIMovement::Recall()
{
    AISetup* setup = _aiSetup.Get();
    if (setup != nullptr) setup->TargetLocked.Reset();
    AISpawner* spawner = Spawner.Get();
    // Owned means the spawner still refers to this very AI, not merely that a spawner is set.
    const bool owned = spawner != nullptr && spawner->AISpawnedScript.Get() == this;
    ToggleExistence(false);
    // Nobody would ever switch a forgotten AI on again.
    if (!owned) {
        Engine::Destroy(gameObject());
        return;
    }
    // Moved only after being switched off, so it does not visibly jump and starts from the spawner
    // when switched on again.
    transform()->SetPosition(spawner->transform()->position());
}

void AIMovement::Attack()
{
    // A swing in progress is never restarted; the flag is cleared in EndAttack.
    if (_isAttacking) return;
    _isAttacking = true;
    SetCanMove(false);
    const AISetup* setup = _aiSetup.Get();
    if (setup != nullptr) {
        if (Engine::Animator* animator = setup->CharacterAnimator.Get()) animator->SetTrigger("Attack1");
    }
    if (Engine::NavMeshAgent* agent = Agent()) agent->updateRotation = false;
    PlayOnce(attackSound);
}

// Leaves m_CanMove alone, since after a knock-back the swing ends while the AI must stay still.
void AIMovement::EndAttack()
{
    _isAttacking = false;
    const AISetup* setup = _aiSetup.Get();
    if (setup != nullptr) {
        // Clears a trigger the animator has not used yet, so it cannot start a late swing.
        if (Engine::Animator* animator = setup->CharacterAnimator.Get()) animator->ResetTrigger("Attack1");
    }
    if (Engine::NavMeshAgent* agent = Agent()) agent->updateRotation = true;
}

void AIMovement::AttackDone()
{
    // A knock-back that cut the swing short keeps the AI still until it recovers.
    if (_knockedBack) {
        EndAttack();
        return;
    }
    SetCanMove(true);
    // SetCanMove has already ended a running swing; this call also clears the trigger if the event
    // came with no swing in progress.
    EndAttack();
}

void AIMovement::SetCanMove(bool Value)
{
    Engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr) agent->updateRotation = Value;
    m_CanMove = Value;
    // The agent would go on along its old path, so its own position is set as the destination to
    // halt it.
    if (!Value && AgentReady()) agent->SetDestination(transform()->position());
    // Moving again ends a swing whose end never came (a knock-back skipped it).
    if (Value && _isAttacking) EndAttack();
}

void AIMovement::FootStep()
{
    if (FootstepSounds.empty()) return;
    // The upper bound has to be exclusive for the index to be valid: 3 sounds give 0 to 2.
    const int index = Engine::Random::Range(0, static_cast<int>(FootstepSounds.size()));
    PlayOnce(FootstepSounds[static_cast<std::size_t>(index)]);
}

void AIMovement::JumpNow()
{
    if (isJumping || !IsGrounded) return;
    // Blocks further jumps until it is cleared, which does not happen in this method.
    isJumping = true;
    const AISetup* setup = _aiSetup.Get();
    if (setup == nullptr) return;
    if (Engine::Rigidbody* body = setup->CharacterRigidbody.Get())
        body->AddForce(Engine::Vector3::up() * Initial_JumpSpeed, Engine::ForceMode::Impulse);
}

// Works as a toggle: a second call stands the AI up again, which also ends lying down.
void AIMovement::CrouchNow()
{
    if (isCrouching) {
        StandUpNow();
        return;
    }
    isCrouching = true;
    _inputSpeed = Initial_CrouchSpeed;
    const AISetup* setup = _aiSetup.Get();
    if (setup == nullptr) return;
    if (Engine::CapsuleCollider* c = setup->CharacterCollider.Get()) c->SetHeight(1.0f);
}

void AIMovement::LayDownNow()
{
    if (isLayingDown) {
        StandUpNow();
        return;
    }
    // Changes the speed but, unlike crouching, not the collider's height.
    isLayingDown = true;
    _inputSpeed = Initial_LayDownSpeed;
}

void AIMovement::StandUpNow()
{
    isCrouching = false;
    isLayingDown = false;
    _inputSpeed = Initial_MovementSpeed;
    const AISetup* setup = _aiSetup.Get();
    if (setup == nullptr) return;
    // Undoes the height of 1.0 set by crouching.
    if (Engine::CapsuleCollider* c = setup->CharacterCollider.Get()) c->SetHeight(1.6f);
}

bool AIMovement::CheckIfActive() const { return AgentReady(); }

void AIMovement::Layer_PlayOneShot(std::string Name, int LayerIndex)
{
    StartCoroutine(LayerOneShot(std::move(Name), LayerIndex));
}

// The name is taken by value because the coroutine outlives the call that started it. The layer
// keeps full weight for clipLength seconds, whichever name is given, and then drops back to 0.
Engine::Routine AIMovement::LayerOneShot(std::string name, int layer)
{
    const AISetup* setup = _aiSetup.Get();
    Engine::Animator* animator = setup != nullptr ? setup->CharacterAnimator.Get() : nullptr;
    if (animator == nullptr) co_return;
    animator->SetLayerWeight(layer, 1.0f);
    animator->SetBool(name, true);
    animator->SetBool(name, false);
    co_await Engine::WaitForSeconds(clipLength);
    if (Engine::Animator* still = setup != nullptr ? setup->CharacterAnimator.Get() : nullptr)
        still->SetLayerWeight(layer, 0.0f);
}
