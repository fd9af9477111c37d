/*
 * Turns an animation state's life into named calls on the character's event bus. On first use
 * Initialize finds the bus on the animator's object, and the three callbacks go through it before
 * TriggerAnimatorEvent sends EventName, with IntegerValue if PassInteger is set. During updates an
 * index and a cycle counter pick the next point to wait for; leaving the state resets both when
 * UpdateEvent is on.
 */
#include "game/player/AnimatorEvent_ProgressTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"

void AnimatorEvent_ProgressTrigger::Initialize(Engine::Animator& animator)
{
    if (!_initialized) {
        _initialized = true;
        if (Engine::GameObject* go = animator.gameObject())
            _eventSubscriptionHandler = go->GetComponent<AnimatorEventSubscriptionHandler>();
    }
    GetPercentageOverride();
}

void AnimatorEvent_ProgressTrigger::GetPercentageOverride()
{
    const AnimatorEventSubscriptionHandler* bus = _eventSubscriptionHandler.Get();
    // The handler's points replace this state's own once; the flag then keeps later calls from
    // copying the list again.
    if (bus == nullptr || !bus->IsProgressTriggerOverriden || _isProgressTriggerOverriden) return;
    _isProgressTriggerOverriden = true;
    UpdateRaisePercentage = bus->UpdateRaisePercentage;
}

void AnimatorEvent_ProgressTrigger::TriggerAnimatorEvent()
{
    AnimatorEventSubscriptionHandler* bus = _eventSubscriptionHandler.Get();
    if (bus == nullptr) return;
    if (PassInteger)
        bus->InvokeAction(EventName, IntegerValue);
    else
        bus->InvokeAction(EventName);
}

void AnimatorEvent_ProgressTrigger::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    if (!EnterEvent) return;
    Initialize(animator);
    TriggerAnimatorEvent();
    percentIndexTrigger = 0;
    _loopCounter = 0;
}

void AnimatorEvent_ProgressTrigger::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                                                  int)
{
    if (!UpdateEvent) return;
    Initialize(animator);
    const auto count = static_cast<int>(UpdateRaisePercentage.size());
    // An empty list ends here, before it is indexed.
    if (percentIndexTrigger >= count) return;
    // Completed cycles, not the length in seconds: the points repeat once per cycle on a
    // looping state of any length.
    const float threshold =
        UpdateRaisePercentage[static_cast<std::size_t>(percentIndexTrigger)] + static_cast<float>(_loopCounter);
    // One point at most goes out per update. With points 0.25 and 0.75, the second cycle waits for
    // 1.25 and then 1.75.
    if (stateInfo.normalizedTime < threshold) return;
    TriggerAnimatorEvent();
    ++percentIndexTrigger;
    if (percentIndexTrigger >= count) {
        percentIndexTrigger = 0;
        ++_loopCounter;
    }
}

void AnimatorEvent_ProgressTrigger::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    if (ExitEvent) {
        Initialize(animator);
        TriggerAnimatorEvent();
    }
    if (UpdateEvent) {
        percentIndexTrigger = 0;
        _loopCounter = 0;
    }
}
