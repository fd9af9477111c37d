/*
 * Holds the settings and state that link the animator calls, footsteps and emotes. State
 * behaviours call in through PlayWalkSound, TriggerStopDamage and DoneEmote, while animation
 * events arrive by name through InvokeAnimationEvent. OnEnable has to run before the calls that
 * need the player's setup.
 */
#pragma once

#include "core/items/IItem.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerSetup;

// The one way game code drives the player's animator: parameters, the held item's override
// controller, footsteps with their noise, and emotes.
class AnimEventsCaller : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
    QV_COMPONENT(AnimEventsCaller)

public:
    // Animation events carry this as a plain integer that is cast back, so an existing value must
    // keep its number.
    enum class AnimEvent { FootStep = 0 };

    // The speed that maps to 1 in the forward and side parameters; it is a divisor and must not be
    // 0.
    float MaxMovementSpeed = 3.8f;
    // Base noise ranges, which ResetMovemenNoiseRange scales into the current ones.
    float Initial_noiseRange_Crouching = 3.0f;
    float Initial_noiseRange_Walking = 5.0f;
    float Initial_noiseRange_Running = 10.0f;
    // Normalized time from which DamageTriggerAnimEvent stops the damage: 0.8 is 80 percent of the
    // state's length.
    float percentToStartDamageTrigger = 0.8f;
    float _current_noiseRange_Crouching = 3.0f;
    float _current_noiseRange_Walking = 5.0f;
    float _current_noiseRange_Running = 10.0f;
    // One per animation family, in the family enumeration's order.
    std::vector<std::shared_ptr<Engine::RuntimeAnimatorController>> equipmentAnimators;
    std::vector<std::shared_ptr<Engine::AudioClip>> grassLeft, grassRight, groundLeft, groundRight, roadClip;
    // Compared as text in PlayWalkSound; a name it does not list gets the ground clips.
    std::string currGround;
    float FootStepVolume = 0.4f;
    bool isEmotionPlaying = false;
    // The emote's name with its Anim_ prefix, kept after the emote ends.
    std::string emotionPlaying;
    std::vector<std::string> EmotionNames;
    bool cameraDetached = false;

    void OnEnable() override;

    void SetAnimationTrigger(std::string_view parameterName);
    void SetAnimationFloat(std::string_view paramName, float paramValue);
    float GetAnimationFloat(std::string_view paramName) const;
    void SetAnimationBool(std::string_view paramName, bool paramValue);
    bool GetAnimationBool(std::string_view paramName) const;
    void SetAnimationInteger(std::string_view paramName, int paramValue);

    void SetMovementSpeed(float speed);
    void SetForwardMovementSpeed(float Speed);
    void SetSideMovementSpeed(float Speed);
    void SetVerticalMovementSpeed(float speed);
    void SetRunState(float RunState);
    void SetJumpType(IItem::AnimType animType);
    void AttackTrigger();
    void AttackTrigger(bool trigger);
    void SetAttackCanCharge(bool Value);
    void SetAimingMode(bool Value);

    void SetEquipment(IItem::AnimType animationType);
    // Position among the family values; past the end for a value that is no family.
    static int ConvertAnimationTypeToAnimatorIndex(IItem::AnimType animationType);
    void SetAnimPercentageToTriggerExit(float value) { percentToStartDamageTrigger = value; }

    void EventCaller(AnimEvent animationEventType, int metadata);
    void TriggerDamage();
    void TriggerStopDamage();
    // -1 the left foot, anything else the right.
    void PlayWalkSound(int leftOrRight);
    void ResetMovemenNoiseRange();
    void PlayEmotion(std::string_view emotionName);
    void DoneEmote();
    static bool CheckIfMustDetachCamera(std::string_view _emotionPlaying);
    void DetachCamera();
    void AttachCamera();

    bool InvokeAnimationEvent(const Engine::AnimationEvent& event) override;

    PlayerSetup* playerSetup() const;

private:
    Engine::Animator* PlayerAnimator() const;

    Engine::Ref<PlayerSetup> _playerSetup;
    bool m_Enabled = false;
    // True while a callback waits for the player stats, so that just one is queued.
    bool m_WaitingForStats = false;
};
