/*
 * Applies status effects to the character behind a CharStatusHandler. The two movement effects set
 * a switch on start and release it on stop; damage over time acts on loop passes instead and has
 * nothing to undo.
 */
#include "combat/status/CharStatusEffects.h"

#include "combat/health/IHealth.h"
#include "combat/status/CharStatusHandler.h"
#include "game/player/CharacterSetupBase.h"
#include "game/player/MovementBase.h"

using Effect = Global::Types::CharStatusTypes::CharStatusEffect;

namespace {

// Null when the handler, its setup or the movement component is absent; callers then do nothing.
MovementBase* MovementOf(const CharStatusHandler* handler)
{
    const CharacterSetupBase* setup = handler != nullptr ? handler->CharacterSetup.Get() : nullptr;
    return setup != nullptr ? setup->CharacterMovementBase.Get() : nullptr;
}

} // namespace

void CantSprintStatusEffect::Execute(CharStatusHandler* Handler, ExecuteType Type)
{
    if (Type != ExecuteType::RunOnStart) return;
    if (MovementBase* movement = MovementOf(Handler)) movement->SetCanSprint(false);
}

void CantSprintStatusEffect::StopExecute(CharStatusHandler* Handler)
{
    // The ending status must already be off the active list, or its own effect would be found here
    // and sprinting would stay blocked.
    if (Handler == nullptr || Handler->HasStatusEffect(Effect::CantSprint)) return;
    if (MovementBase* movement = MovementOf(Handler)) movement->SetCanSprint(true);
}

void SlowMovementStatusEffect::Execute(CharStatusHandler* Handler, ExecuteType Type)
{
    if (Type != ExecuteType::RunOnStart) return;
    if (MovementBase* movement = MovementOf(Handler)) movement->SetSlowDown(true);
}

void SlowMovementStatusEffect::StopExecute(CharStatusHandler* Handler)
{
    // If two statuses slow the character, ending one leaves the slowdown in place until the other
    // ends too.
    if (Handler == nullptr || Handler->HasStatusEffect(Effect::SlowMovement)) return;
    if (MovementBase* movement = MovementOf(Handler)) movement->SetSlowDown(false);
}

void DamageOverTimeStatusEffect::Execute(CharStatusHandler* Handler, ExecuteType Type)
{
    // The start call is ignored, so damage comes from loop passes alone.
    if (Type != ExecuteType::Loop || Handler == nullptr) return;
    const CharacterSetupBase* setup = Handler->CharacterSetup.Get();
    if (IHealth* health = setup != nullptr ? setup->CharacterHealthBase.Get() : nullptr)
        health->ReceiveDamage(ArgInt1, IHealth::KnockBack::None, IHealth::DamageEffect::None);
}
