/*
 * Runs the active statuses of one character. Each status gets a CharStatusEffectExecutors record
 * holding one executor per effect of its current intensity; the handler keeps these records in a
 * list, runs their start phase when added and ticks them from one shared coroutine. Removal takes
 * the record off the list first and undoes its effects second, since an effect asks whether
 * another status still needs it. The coroutine runs only while the list has entries.
 */
#include "combat/status/CharStatusEffectsHandler.h"

#include "combat/status/CharStatusDatabase.h"
#include "combat/status/CharStatusHandler.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/player/CharacterSetupBase.h"

#include <algorithm>
#include <exception>
#include <string>

using Global::Debugging;
using Effect = Global::Types::CharStatusTypes::CharStatusEffect;

namespace {

// Null for an effect without an executor class; Initialize logs and skips it, so a new effect must
// be added here.
std::shared_ptr<CharStatusEffectBase> MakeEffect(Effect effect)
{
    switch (effect) {
    case Effect::CantSprint: return std::make_shared<CantSprintStatusEffect>();
    case Effect::SlowMovement: return std::make_shared<SlowMovementStatusEffect>();
    case Effect::DamageOverTime: return std::make_shared<DamageOverTimeStatusEffect>();
    default: return nullptr;
    }
}

} // namespace

// ---- one active status

bool CharStatusEffectExecutors::Initialize(CharStatusHandler* Handler, std::shared_ptr<::CharStatus> Status)
{
    if (Handler == nullptr || !Status) return false;
    _handler = Handler;
    CharStatus = std::move(Status);
    // Cleared because Reinitialize calls this again for the same record.
    EffectExecutors.clear();
    for (const Effect effect : CharStatus->EffectsAt(CharStatus->EffectIntensity)) {
        auto executor = MakeEffect(effect);
        if (!executor) {
            const std::string name = EnumText(effect);
            Debugging::Print(Debugging::MessageLevel::Error, "Cannot get effect executor for [" + name + "]",
                             "Effect [" + name + "] is not handled");
            continue;
        }
        // All effects of a status share its three arguments.
        executor->ArgInt1 = CharStatus->ArgInt1;
        executor->ArgInt2 = CharStatus->ArgInt2;
        executor->ArgInt3 = CharStatus->ArgInt3;
        EffectExecutors.emplace_back(effect, std::move(executor));
    }
    // False when no effect could be built, which makes AddStatusEffect reject the status.
    return !EffectExecutors.empty();
}

void CharStatusEffectExecutors::ExecuteAll(ExecuteType Type)
{
    // An effect may end the character's statuses; the list is held for the walk.
    const auto executors = EffectExecutors;
    for (const auto& [effect, executor] : executors) executor->Execute(_handler.Get(), Type);
}

void CharStatusEffectExecutors::StopExecuteAll()
{
    const auto executors = EffectExecutors;
    for (const auto& [effect, executor] : executors) executor->StopExecute(_handler.Get());
}

bool CharStatusEffectExecutors::HasEffect(CharStatusEffect StatusEffect) const
{
    return std::any_of(EffectExecutors.begin(), EffectExecutors.end(),
                       [StatusEffect](const auto& entry) { return entry.first == StatusEffect; });
}

// Switches the record to its definition's current intensity. Going from a list with CantSprint and
// DamageOverTime to one with CantSprint alone stops the damage effect, while sprinting stays
// blocked throughout.
void CharStatusEffectExecutors::Reinitialize()
{
    // The old executors are copied because Initialize clears the list, and they are still needed
    // for StopExecute.
    auto old = EffectExecutors;
    Initialize(_handler.Get(), CharStatus);
    // Undone only now, so the test whether another status keeps the effect sees the new set.
    for (const auto& [effect, executor] : old) {
        if (!HasEffect(effect)) executor->StopExecute(_handler.Get());
    }
    // Effects kept from the old set run their start phase again too, so that phase must bear
    // repeating.
    ExecuteAll(ExecuteType::RunOnStart);
}

CharStatusHandler* CharStatusEffectExecutors::Handler() const { return _handler.Get(); }

// ---- the handler

CharStatusHandler* CharStatusEffectsHandler::Handler() const
{
    // Looked up on every call, so a status handler assigned to the setup later is still found.
    const CharacterSetupBase* setup = _setup.Get();
    return setup != nullptr ? setup->CharacterStatusHandler.Get() : nullptr;
}

void CharStatusEffectsHandler::Initialize(CharacterSetupBase* Setup, float TriggerLoopDelay)
{
    _setup = Setup;
    _timedLoopDelay = TriggerLoopDelay;
}

// On failure `NewExecutor` is null and the list is unchanged. That happens without a status
// handler, without a status, or when no effect can be executed.
bool CharStatusEffectsHandler::AddStatusEffect(std::shared_ptr<CharStatus> Status, ExecutorPtr& NewExecutor)
{
    NewExecutor.reset();
    auto record = CharStatusDatabase::GetStatusInstance(Status);
    if (!record->Initialize(Handler(), std::move(Status))) return false;
    NewExecutor = record;
    // Listed before its effects start, so queries made during the start phase already find the
    // status.
    StatusEffectExecutors.push_back(record);
    ActivateStatusEffects(record);
    // If the loop is already running, the new status waits for the next pass for its first tick.
    StartTimedLoopStatusEffects();
    return true;
}

void CharStatusEffectsHandler::RemoveStatusEffects(const ExecutorPtr& Executor)
{
    const auto it = std::find(StatusEffectExecutors.begin(), StatusEffectExecutors.end(), Executor);
    if (it != StatusEffectExecutors.end()) {
        // Holds the record through the erase. `Executor` may refer to the very list element being
        // erased, so it must not be used afterwards.
        const ExecutorPtr removed = *it;
        StatusEffectExecutors.erase(it);
        removed->StopExecuteAll();
    }
    CheckIfEffectsIsEmpty();
}

// Removes the first record of that type; others of the same type stay active.
void CharStatusEffectsHandler::RemoveStatusEffects(CharStatusType StatusType)
{
    ExecutorPtr found;
    if (HasStatus(StatusType, found)) {
        std::erase(StatusEffectExecutors, found);
        found->StopExecuteAll();
    }
    CheckIfEffectsIsEmpty();
}

void CharStatusEffectsHandler::RemoveStatusEffects(const std::vector<CharStatusType>& StatusTypes)
{
    if (!StatusTypes.empty()) {
        Engine::Log::Info("Try to Remove status: " + EnumText(StatusTypes.front()));
        for (const auto& active : StatusEffectExecutors)
            Engine::Log::Info("Remove status: I have:" + EnumText(active->CharStatus->StatusType) +
                              " == " + EnumText(StatusTypes.front()));
    }
    // Removes one record per listed type, so a type named twice can remove two. Types that are not
    // active are passed over.
    for (const CharStatusType type : StatusTypes) {
        ExecutorPtr found;
        if (!HasStatus(type, found)) continue;
        std::erase(StatusEffectExecutors, found);
        found->StopExecuteAll();
    }
    CheckIfEffectsIsEmpty();
}

void CharStatusEffectsHandler::ClearAll()
{
    // The list is emptied before any effect stops. Each StopExecute then sees no other status
    // holding on to its effect, and the walk is unaffected by changes to the member.
    const auto copied = std::move(StatusEffectExecutors);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    StatusEffectExecutors.clear();
    for (const auto& record : copied) record->StopExecuteAll();
    CheckIfEffectsIsEmpty();
}

void CharStatusEffectsHandler::SetIntensity(const ExecutorPtr& Executor, CharStatusIntensity Intensity)
{
    // A record already removed is left alone; reinitializing it would start effects that no later
    // removal would undo.
    if (std::find(StatusEffectExecutors.begin(), StatusEffectExecutors.end(), Executor) == StatusEffectExecutors.end())
        return;
    // Must be set first, as Reinitialize picks the effect list from it.
    Executor->CharStatus->EffectIntensity = Intensity;
    Executor->Reinitialize();
}

void CharStatusEffectsHandler::ActivateStatusEffects(const ExecutorPtr& Executor)
{
    if (Executor) Executor->ExecuteAll(CharStatusEffectExecutors::ExecuteType::RunOnStart);
}

void CharStatusEffectsHandler::ActivateStatusEffects(CharStatusType StatusType)
{
    ExecutorPtr found;
    if (HasStatus(StatusType, found)) ActivateStatusEffects(found);
}

// Gives the first match in the order statuses were added. `EffectExecutors` is left untouched when
// there is none.
bool CharStatusEffectsHandler::HasStatus(CharStatusType StatusType, ExecutorPtr& EffectExecutors) const
{
    for (const auto& record : StatusEffectExecutors) {
        if (record->CharStatus->StatusType == StatusType) {
            EffectExecutors = record;
            return true;
        }
    }
    return false;
}

bool CharStatusEffectsHandler::HasEffect(CharStatusEffect StatusEffect, ExecutorPtr& EffectExecutors) const
{
    for (const auto& record : StatusEffectExecutors) {
        if (record->HasEffect(StatusEffect)) {
            EffectExecutors = record;
            return true;
        }
    }
    return false;
}

// One loop serves all statuses, so calling this for each added status is harmless.
void CharStatusEffectsHandler::StartTimedLoopStatusEffects()
{
    if (m_IsLooping) return;
    // A leftover coroutine would tick beside the new one and deal damage twice per interval.
    if (_timedLoopStatusEffectEnum) StopCoroutine(_timedLoopStatusEffectEnum);
    m_IsLooping = true;
    _timedLoopStatusEffectEnum = StartCoroutine(TimedLoop());
}

void CharStatusEffectsHandler::StopTimedLoopStatusEffects()
{
    if (_timedLoopStatusEffectEnum) StopCoroutine(_timedLoopStatusEffectEnum);
    _timedLoopStatusEffectEnum.Reset();
    m_IsLooping = false;
}

// Called after every removal, so the coroutine does not keep running over an empty list.
void CharStatusEffectsHandler::CheckIfEffectsIsEmpty()
{
    if (StatusEffectExecutors.empty()) StopTimedLoopStatusEffects();
}

Engine::Routine CharStatusEffectsHandler::TimedLoop()
{
    while (true) {
        // The pass comes before the wait, so the first tick does not wait for the delay. With a
        // delay of 2, passes fall at about 0, 2 and 4 seconds.
        ExecuteStatusEffects();
        co_await Engine::WaitForSeconds(_timedLoopDelay);
    }
}

void CharStatusEffectsHandler::ExecuteStatusEffects()
{
    try {
        // The length is read again each time: a lethal tick clears the list mid-pass.
        for (std::size_t i = 0; i < StatusEffectExecutors.size(); ++i) {
            // A copy of the pointer, because an effect may clear the list and the record must
            // survive its own ExecuteAll.
            const ExecutorPtr record = StatusEffectExecutors[i];
            record->ExecuteAll(CharStatusEffectExecutors::ExecuteType::Loop);
        }
    } catch (const std::exception& error) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot execute all status effects in loop",
                         std::string("An error has occured while executing all status effects\n\n") + error.what(), {},
                         gameObject()->name);
        m_IsLooping = false;
    }
}
