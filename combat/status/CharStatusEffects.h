/*
 * Declares the effects an active status can run. An owner creates one object per effect, copies
 * the status arguments into it, then calls Execute with the current phase and StopExecute at the
 * end. The target is passed in each time, so effects keep no link to it.
 */
#pragma once

#include "core/types/CharStatusTypes.h"

class CharStatusHandler;

// One effect of an active status.
class CharStatusEffectBase {
public:
    enum class ExecuteType : int {
        RunOnStart = 0,
        Loop = 1,
    };

    virtual ~CharStatusEffectBase() = default;

    // Copied from the status definition before the first Execute; their meaning depends on the
    // effect.
    int ArgInt1 = 0;
    int ArgInt2 = 0;
    int ArgInt3 = 0;

    virtual ExecuteType RunType() const = 0;
    // Called for both phases, so an override must return early when `Type` is not its own.
    virtual void Execute(CharStatusHandler* Handler, ExecuteType Type) = 0;
    virtual void StopExecute(CharStatusHandler* Handler) = 0;
};

class CantSprintStatusEffect : public CharStatusEffectBase {
public:
    ExecuteType RunType() const override { return ExecuteType::RunOnStart; }
    void Execute(CharStatusHandler* Handler, ExecuteType Type) override;
    // Sprinting comes back only when no active status still forbids it.
    void StopExecute(CharStatusHandler* Handler) override;
};

class SlowMovementStatusEffect : public CharStatusEffectBase {
public:
    ExecuteType RunType() const override { return ExecuteType::RunOnStart; }
    void Execute(CharStatusHandler* Handler, ExecuteType Type) override;
    void StopExecute(CharStatusHandler* Handler) override;
};

// ArgInt1 damage per loop pass.
class DamageOverTimeStatusEffect : public CharStatusEffectBase {
public:
    ExecuteType RunType() const override { return ExecuteType::Loop; }
    void Execute(CharStatusHandler* Handler, ExecuteType Type) override;
    void StopExecute(CharStatusHandler*) override {}
};
