#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class AnimatorEventSubscriptionHandler;

// Raises a name on the character's event bus when its state is entered, at points of its
// normalized time, and when it is left.
class AnimatorEvent_ProgressTrigger : public Engine::StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(AnimatorEvent_ProgressTrigger)

public:
    std::string EventName;
    bool EnterEvent = false;
    bool UpdateEvent = false;
    // Normalized time: 0 the state's start, 1 the end of its first cycle.
    std::vector<float> UpdateRaisePercentage;
    bool ExitEvent = false;
    bool PassInteger = false;
    int IntegerValue = 0;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    void Initialize(Engine::Animator& animator);
    void GetPercentageOverride();
    void TriggerAnimatorEvent();

    int PercentIndex() const { return percentIndexTrigger; }
    int LoopCount() const { return _loopCounter; }

private:
    Engine::Ref<AnimatorEventSubscriptionHandler> _eventSubscriptionHandler;
    int percentIndexTrigger = 0;
    int _loopCounter = 0;
    bool _initialized = false;
    bool _isProgressTriggerOverriden = false;
};
