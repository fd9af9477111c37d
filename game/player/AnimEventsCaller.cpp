/*
 * Turns game state into animator parameters, and carries animation events back into damage,
 * footstep sounds and noise. The parameter setters go through the SetAnimation helpers, which do
 * nothing when PlayerAnimator finds no animator. Damage calls and camera changes reach their
 * partners through the setup that OnEnable takes from the parent object. A footstep plays a clip
 * for the ground and then broadcasts a noise range cached by ResetMovemenNoiseRange. An emote runs
 * from PlayEmotion to DoneEmote, for some emotes with the camera detached.
 */
#include "game/player/AnimEventsCaller.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/PlayerHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "core/common/Debugging.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/platform/Text.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerStats.h"
#include "game/riding/PlayerDrive.h"

#include <exception>

using Global::Debugging;

namespace {

bool IsWholeBodyJump(IItem::AnimType type)
{
    switch (type) {
    case IItem::AnimType::Melee_Punch:
    case IItem::AnimType::Melee_Small:
    case IItem::AnimType::Consumable_Food:
    case IItem::AnimType::Consumable_Drink:
    case IItem::AnimType::Clothing_Shirt:
    case IItem::AnimType::Clothing_Pants: return true;
    default: return false;
    }
}

} // namespace

void AnimEventsCaller::OnEnable()
{
    // The setup lookup and the first range calculation happen once; later enables change nothing,
    // so a new parent is not picked up.
    if (m_Enabled) return;
    m_Enabled = true;
    if (Engine::Transform* parent = transform()->parent()) _playerSetup = parent->gameObject()->GetComponent<PlayerSetup>();
    ResetMovemenNoiseRange();
}

PlayerSetup* AnimEventsCaller::playerSetup() const { return _playerSetup.Get(); }

Engine::Animator* AnimEventsCaller::PlayerAnimator() const
{
    // Falls back to an animator on this same object when the setup is missing or has none.
    const PlayerSetup* setup = _playerSetup.Get();
    if (setup != nullptr && setup->CharacterAnimator) return setup->CharacterAnimator.Get();
    return gameObject()->GetComponent<Engine::Animator>();
}

void AnimEventsCaller::SetAnimationTrigger(std::string_view parameterName)
{
    if (Engine::Animator* a = PlayerAnimator()) a->SetTrigger(parameterName);
}

void AnimEventsCaller::SetAnimationFloat(std::string_view paramName, float paramValue)
{
    if (Engine::Animator* a = PlayerAnimator()) a->SetFloat(paramName, paramValue);
}

float AnimEventsCaller::GetAnimationFloat(std::string_view paramName) const
{
    const Engine::Animator* a = PlayerAnimator();
    return a != nullptr ? a->GetFloat(paramName) : 0.0f;
}

void AnimEventsCaller::SetAnimationBool(std::string_view paramName, bool paramValue)
{
    if (Engine::Animator* a = PlayerAnimator()) a->SetBool(paramName, paramValue);
}

bool AnimEventsCaller::GetAnimationBool(std::string_view paramName) const
{
    const Engine::Animator* a = PlayerAnimator();
    return a != nullptr && a->GetBool(paramName);
}

void AnimEventsCaller::SetAnimationInteger(std::string_view paramName, int paramValue)
{
    if (Engine::Animator* a = PlayerAnimator()) a->SetInteger(paramName, paramValue);
}

void AnimEventsCaller::SetMovementSpeed(float speed) { SetAnimationFloat("currVelo", Engine::Mathf::Clamp(speed, -1.0f, 1.0f)); }

void AnimEventsCaller::SetForwardMovementSpeed(float Speed)
{
    // Sends a share of MaxMovementSpeed: with 3.8, a speed of 1.9 gives 0.5 and a speed of 5 is
    // clamped to 1. FootstepEvent reads this value and hSpeed to tell whether the player moves.
    SetAnimationFloat("zSpeed", Engine::Mathf::Clamp(Speed / MaxMovementSpeed, -1.0f, 1.0f));
}

void AnimEventsCaller::SetSideMovementSpeed(float Speed)
{
    SetAnimationFloat("hSpeed", Engine::Mathf::Clamp(Speed / MaxMovementSpeed, -1.0f, 1.0f));
}

void AnimEventsCaller::SetVerticalMovementSpeed(float speed) { SetAnimationFloat("ySpeed", speed); }

void AnimEventsCaller::SetRunState(float RunState) { SetAnimationFloat("RunState", RunState); }

void AnimEventsCaller::SetJumpType(IItem::AnimType animType) { SetAnimationBool("isJumpAnimWholeBody", IsWholeBodyJump(animType)); }

void AnimEventsCaller::AttackTrigger() { SetAnimationTrigger("AttackTrigger"); }

void AnimEventsCaller::AttackTrigger(bool trigger) { SetAnimationBool("Attack", trigger); }

void AnimEventsCaller::SetAttackCanCharge(bool Value) { SetAnimationBool("IsAttackCanCharge", Value); }

void AnimEventsCaller::SetAimingMode(bool Value) { SetAnimationBool("isAiming", Value); }

int AnimEventsCaller::ConvertAnimationTypeToAnimatorIndex(IItem::AnimType animationType)
{
    const auto& members = Global::Types::EnumTable<IItem::AnimType>::members;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == animationType) return static_cast<int>(i);
    return static_cast<int>(members.size());
}

void AnimEventsCaller::SetEquipment(IItem::AnimType animationType)
{
    const int index = ConvertAnimationTypeToAnimatorIndex(animationType);
    // A list too short for the index and an empty slot both lead to the error below, and the
    // animator keeps the controller it had. A missing animator is passed over without a message.
    if (index >= 0 && static_cast<std::size_t>(index) < equipmentAnimators.size() &&
        equipmentAnimators[static_cast<std::size_t>(index)]) {
        if (Engine::Animator* a = PlayerAnimator()) a->SetRuntimeAnimatorController(equipmentAnimators[static_cast<std::size_t>(index)]);
        return;
    }
    Debugging::Print(Debugging::MessageLevel::Error, "An error has occured while setting equipment animation.",
                     Engine::Text::Format("Set equipment animator set error. Index out of bounds. Animation type: ({0}){1}. "
                                          "Equipment animator list count is: {2}",
                                          static_cast<int>(animationType), Global::Types::EnumText(animationType),
                                          static_cast<int>(equipmentAnimators.size())),
                     {}, gameObject()->name);
}

void AnimEventsCaller::EventCaller(AnimEvent animationEventType, int metadata)
{
    if (animationEventType == AnimEvent::FootStep) PlayWalkSound(metadata);
}

void AnimEventsCaller::TriggerDamage()
{
    if (PlayerSetup* setup = playerSetup())
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->TriggerDamage();
}

// Called by DamageTriggerAnimEvent at a set progress of its state, while TriggerDamage arrives as
// a named animation event.
void AnimEventsCaller::TriggerStopDamage()
{
    if (PlayerSetup* setup = playerSetup())
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->TriggerStopDamage();
}

void AnimEventsCaller::PlayWalkSound(int leftOrRight)
{
    // These two grounds give neither sound nor noise, as the return also skips the broadcast
    // below.
    if (currGround == "Water" || currGround == "Null") return;
    const std::vector<std::shared_ptr<Engine::AudioClip>>* clips = nullptr;
    if (leftOrRight == -1) {
        if (currGround == "Terrain" || currGround == "Bed") clips = &grassLeft;
        else if (currGround == "Road") clips = &roadClip;
        else clips = &groundLeft;
    } else {
        if (currGround == "Terrain") clips = &grassRight;
        else if (currGround == "Road") clips = &roadClip;
        else clips = &groundRight;
    }
    const PlayerSetup* setup = _playerSetup.Get();
    // An empty clip list silences the step but does not stop the noise broadcast.
    if (!clips->empty() && setup != nullptr) {
        const int pick = Engine::Random::Range(0, static_cast<int>(clips->size()));
        if (Engine::AudioSource* source = setup->CharacterAudioSource.Get())
            source->PlayOneShot((*clips)[static_cast<std::size_t>(pick)], FootStepVolume);
    }
    // A standard exception from the broadcast is logged as a warning, so it does not break out
    // into the animation callback that led here.
    try {
        NoiseBroadcastManager* noise = NoiseBroadcastManager::Instance.Get();
        if (noise == nullptr) return;
        const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
        const PlayerMovement* movement = setup != nullptr ? setup->CharacterMovement.Get() : nullptr;
        float range = _current_noiseRange_Walking;
        // Running is tested first and wins when both flags are set; without health and movement
        // the walking range stands.
        if (health != nullptr && health->IsRunning) range = _current_noiseRange_Running;
        else if (movement != nullptr && movement->isCrouching) range = _current_noiseRange_Crouching;
        noise->BroadcastNoise(transform()->position(), range);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Warning, "[Footsteps Noise broadcast] Error broadcasting footstep noise",
                         e.what(), {}, gameObject()->name);
    }
}

void AnimEventsCaller::ResetMovemenNoiseRange()
{
    PlayerStats* stats = PlayerStats::Instance.Get();
    // Until the stats are initialized the ranges stay as they are and the calculation is queued.
    // The flag keeps repeated calls from queuing it twice.
    if (stats != nullptr && !stats->initialized) {
        if (m_WaitingForStats) return;
        m_WaitingForStats = true;
        // The queued callback can outlive this component, so it holds a Ref and does nothing once
        // that reads null.
        Engine::Ref<AnimEventsCaller> self = this;
        stats->playerStatsInitialized.emplace_back([self] {
            if (AnimEventsCaller* me = self.Get()) {
                me->m_WaitingForStats = false;
                me->ResetMovemenNoiseRange();
            }
        });
        return;
    }
    // A whole-number quotient: the ranges halve only at the Sneak maximum.
    int q = 0;
    // With a maximum of 10, level 9 gives 0 and a factor of 1, while level 10 gives 1 and a factor
    // of 0.5, which takes walking from 5 to 2.5. Missing stats or a maximum of 0 leave the full
    // ranges.
    if (stats != nullptr && stats->maxLevel_Sneak != 0) q = stats->Level_Sneak / stats->maxLevel_Sneak;
    const float factor = 1.0f - 0.5f * static_cast<float>(q);
    // Worked out from the initial values, not the current ones, so repeated calls do not shrink
    // the ranges further.
    _current_noiseRange_Crouching = Initial_noiseRange_Crouching * factor;
    _current_noiseRange_Walking = Initial_noiseRange_Walking * factor;
    _current_noiseRange_Running = Initial_noiseRange_Running * factor;
}

void AnimEventsCaller::PlayEmotion(std::string_view emotionName)
{
    const PlayerSetup* setup = _playerSetup.Get();
    // The checks come before any change, so a refused emote leaves the running one and the camera
    // as they were. Without a setup they are all skipped.
    if (setup != nullptr) {
        if (const PlayerMovement* movement = setup->CharacterMovement.Get()) {
            if (movement->currVelo > 0.1f) return;
            // Nor while riding, swimming, climbing or dead: the emote states have no way back from those.
            if (movement->isOnWaterSurface || movement->isUnderWater || movement->isClimbingLadder) return;
        }
        if (const PlayerDrive* drive = setup->CharacterDrive.Get(); drive != nullptr && drive->IsRiding) return;
        if (const PlayerHealth* health = setup->CharacterHealth.Get(); health != nullptr && health->isDead) return;
    }
    int index = -1;
    // The loop runs to the end, so a name listed twice takes its last position.
    for (std::size_t i = 0; i < EmotionNames.size(); ++i)
        if (EmotionNames[i] == emotionName) index = static_cast<int>(i);
    if (index < 0) {
        SetAnimationInteger("Emote", 0);
        return;
    }
    isEmotionPlaying = true;
    emotionPlaying = "Anim_" + std::string(emotionName);
    // Going straight from a detached emote to an ordinary one brings the camera back here. Both
    // calls return at once when the camera is already in the wanted state.
    if (CheckIfMustDetachCamera(emotionPlaying)) DetachCamera();
    else AttachCamera();
    // Emote 0 is what an unknown name sends, so found names start at 1. The number is set before
    // the trigger, so it is in place when the trigger takes effect.
    SetAnimationInteger("Emote", index + 1);
    SetAnimationTrigger("isEmote");
}

void AnimEventsCaller::DoneEmote()
{
    if (!isEmotionPlaying) return;
    isEmotionPlaying = false;
    // The name of the last emote is still stored at this point and decides whether the camera has
    // to come back.
    if (cameraDetached && CheckIfMustDetachCamera(emotionPlaying)) AttachCamera();
}

bool AnimEventsCaller::CheckIfMustDetachCamera(std::string_view _emotionPlaying)
{
    // Expects the name with the prefix PlayEmotion adds: Dance1 in the list arrives as
    // Anim_Dance1, and the bare name would not match.
    return _emotionPlaying == "Anim_Dance1" || _emotionPlaying == "Anim_Dance2" || _emotionPlaying == "Anim_Spin" ||
           _emotionPlaying == "Anim_Bow";
}

void AnimEventsCaller::DetachCamera()
{
    if (cameraDetached) return;
    cameraDetached = true;
    const PlayerSetup* setup = _playerSetup.Get();
    if (PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr)
        cam->ChangeCameraViewTemp(PlayerCamera::CameraState::Anim_Emotion);
}

void AnimEventsCaller::AttachCamera()
{
    if (!cameraDetached) return;
    cameraDetached = false;
    const PlayerSetup* setup = _playerSetup.Get();
    if (PlayerCamera* cam = setup != nullptr ? setup->CharacterCam.Get() : nullptr) cam->ChangeCameraViewTemp_Revert();
}

bool AnimEventsCaller::InvokeAnimationEvent(const Engine::AnimationEvent& event)
{
    if (event.functionName == "EventCaller") {
        // The float carries the foot and is cut to a whole number, so -1.0 becomes -1, the left
        // foot. An event type that EventCaller does not know has no effect but still counts as
        // handled.
        EventCaller(static_cast<AnimEvent>(event.intParameter), static_cast<int>(event.floatParameter));
        return true;
    }
    if (event.functionName == "TriggerDamage") {
        TriggerDamage();
        return true;
    }
    return false;
}
