/*
 * Watches animator states and tells the character's AnimEventsCaller when a point is reached or an
 * emote state ends. Find looks the caller up on the animator's own object and caches it in the
 * behaviour. Entering a damage or footstep state resets its progress, and updates then compare
 * normalized time with the next point.
 */
#include "game/player/AnimStateEvents.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerSetup.h"

#include <cmath>

namespace {

AnimEventsCaller* Find(Engine::Ref<AnimEventsCaller>& cached, Engine::Animator& animator)
{
    if (!cached) {
        if (Engine::GameObject* go = animator.gameObject()) cached = go->GetComponent<AnimEventsCaller>();
    }
    return cached.Get();
}

} // namespace

void DamageTriggerAnimEvent::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&, int) { eventFired = false; }

void DamageTriggerAnimEvent::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int)
{
    if (eventFired) return;
    AnimEventsCaller* caller = Find(animEventsCaller, animator);
    // Without a caller the event stays unfired, so the next update tries again.
    if (caller == nullptr || stateInfo.normalizedTime < caller->percentToStartDamageTrigger) return;
    eventFired = true;
    caller->TriggerStopDamage();
}

void FootstepEvent::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&, int)
{
    percentIndexTrigger = 0;
    cycles = 0;
}

void FootstepEvent::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int)
{
    const auto count = static_cast<int>(percentToStartDamageTrigger.size());
    if (count == 0) return;
    if (percentIndexTrigger >= count) {
        percentIndexTrigger = 0;
        ++cycles;
    }
    const auto i = static_cast<std::size_t>(percentIndexTrigger);
    // Normalized time grows past 1 in a looping state, hence the added cycles: points 0.2 and 0.7
    // fall due at 0.2, 0.7, 1.2 and 1.7.
    if (stateInfo.normalizedTime < percentToStartDamageTrigger[i] + static_cast<float>(cycles)) return;
    // Returns before the index moves on, which keeps the point pending while both speeds are low.
    if (std::fabs(animator.GetFloat("hSpeed")) < MinimumSpeed && std::fabs(animator.GetFloat("zSpeed")) < MinimumSpeed)
        return;
    if (eventType == AnimEventsCaller::AnimEvent::FootStep) {
        // A point without a metadata entry passes 0, the right foot.
        if (AnimEventsCaller* caller = Find(animEventsCaller, animator))
            caller->PlayWalkSound(i < metadata.size() ? metadata[i] : 0);
    }
    ++percentIndexTrigger;
}

void FootstepEvent::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&, int)
{
    percentIndexTrigger = 0;
    cycles = 0;
}

void EmoteAnimEvent::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    if (AnimEventsCaller* caller = Find(animEventsCaller, animator)) caller->DoneEmote();
}

void EmotionCaller::PlayEmotion(const std::string& emotionName)
{
    const PlayerSetup* setup = PlayerSetup::Instance.Get();
    if (setup == nullptr) return;
    if (AnimEventsCaller* caller = setup->CharacterAnimEventsCaller.Get()) caller->PlayEmotion(emotionName);
}
