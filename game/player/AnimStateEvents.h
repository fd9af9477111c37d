#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "game/player/AnimEventsCaller.h"

#include <vector>

// The stop-damage point of an attack state, once per entry.
class DamageTriggerAnimEvent : public Engine::StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(DamageTriggerAnimEvent)

public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    Engine::Ref<AnimEventsCaller> animEventsCaller;
    bool eventFired = false;
};

// Footsteps at points of a walk or run state; the points come round again every cycle of a
// looping state, so steps go on while the player walks.
class FootstepEvent : public Engine::StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(FootstepEvent)

public:
    std::vector<float> percentToStartDamageTrigger{0.0f};
    AnimEventsCaller::AnimEvent eventType = AnimEventsCaller::AnimEvent::FootStep;
    // Foot per point: -1 left, anything else right.
    std::vector<int> metadata{0};

    // Below this animator speed a point waits.
    static constexpr float MinimumSpeed = 0.24f;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    Engine::Ref<AnimEventsCaller> animEventsCaller;
    int percentIndexTrigger = 0;
    int cycles = 0;
};

// The end of an emote.
class EmoteAnimEvent : public Engine::StateMachineBehaviour {
    QV_STATE_BEHAVIOUR(EmoteAnimEvent)

public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    Engine::Ref<AnimEventsCaller> animEventsCaller;
};

// Bound to the emote buttons.
class EmotionCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(EmotionCaller)

public:
    void PlayEmotion(const std::string& emotionName);
};
