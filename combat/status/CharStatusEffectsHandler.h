#pragma once

#include "combat/status/CharStatus.h"
#include "combat/status/CharStatusEffects.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <utility>
#include <vector>

class CharacterSetupBase;
class CharStatusHandler;

// One active status: its definition copy and one effect object per effect at its intensity.
class CharStatusEffectExecutors {
public:
    using CharStatusEffect = ::CharStatus::CharStatusEffect;
    using ExecuteType = CharStatusEffectBase::ExecuteType;

    explicit CharStatusEffectExecutors(std::shared_ptr<::CharStatus> status) : CharStatus(std::move(status)) {}

    std::shared_ptr<::CharStatus> CharStatus;
    // In insertion order.
    std::vector<std::pair<CharStatusEffect, std::shared_ptr<CharStatusEffectBase>>> EffectExecutors;

    // False without a handler or status, or when no effect of the intensity has a class.
    bool Initialize(CharStatusHandler* Handler, std::shared_ptr<::CharStatus> Status);
    void ExecuteAll(ExecuteType Type);
    void StopExecuteAll();
    bool HasEffect(CharStatusEffect StatusEffect) const;
    // Takes the effect set of the current intensity; an effect the new set lacks is undone.
    void Reinitialize();
    CharStatusHandler* Handler() const;

private:
    Engine::Ref<CharStatusHandler> _handler;
};

using ExecutorPtr = std::shared_ptr<CharStatusEffectExecutors>;

// Holds a character's active statuses, runs their start effects, undoes them when they end,
// and runs the periodic effects of all of them in a timed loop.
class CharStatusEffectsHandler : public Engine::MonoBehaviour {
    QV_COMPONENT(CharStatusEffectsHandler)

public:
    using CharStatusType = CharStatus::CharStatusType;
    using CharStatusEffect = CharStatus::CharStatusEffect;
    using CharStatusIntensity = CharStatus::CharStatusIntensity;

    std::vector<ExecutorPtr> StatusEffectExecutors;
    Engine::Coroutine _timedLoopStatusEffectEnum;
    float _timedLoopDelay = 1.0f;
    Engine::Ref<CharacterSetupBase> _setup;

    bool IsLooping() const { return m_IsLooping; }

    virtual void Initialize(CharacterSetupBase* Setup, float TriggerLoopDelay);
    virtual void RemoveStatusEffects(const ExecutorPtr& Executor);
    virtual void RemoveStatusEffects(CharStatusType StatusType);
    virtual void RemoveStatusEffects(const std::vector<CharStatusType>& StatusTypes);
    virtual void ActivateStatusEffects(const ExecutorPtr& Executor);
    virtual void ActivateStatusEffects(CharStatusType StatusType);
    virtual void ExecuteStatusEffects();

    bool AddStatusEffect(std::shared_ptr<CharStatus> Status, ExecutorPtr& NewExecutor);
    void ClearAll();
    void SetIntensity(const ExecutorPtr& Executor, CharStatusIntensity Intensity);
    bool HasStatus(CharStatusType StatusType, ExecutorPtr& EffectExecutors) const;
    bool HasEffect(CharStatusEffect StatusEffect, ExecutorPtr& EffectExecutors) const;
    void StartTimedLoopStatusEffects();
    void StopTimedLoopStatusEffects();
    void CheckIfEffectsIsEmpty();

private:
    Engine::Routine TimedLoop();
    CharStatusHandler* Handler() const;

    bool m_IsLooping = false;
};
