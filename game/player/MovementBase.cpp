/*
 * Keeps the movement permissions and speed factor that characters share, and runs the knock-back
 * from trigger to recovery. KnockedBack fires an animator trigger, takes away the right to move
 * and starts a time-out; the animation's end event or that time-out, whichever comes first, gives
 * it back. An id raised at both ends tells a waiting time-out whether its knock-back is still the
 * current one.
 */
#include "game/player/MovementBase.h"

#include "engine/animation/Animator.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/CharacterSetupBase.h"

#include <algorithm>

using Global::Types::MovementType;

void MovementBase::Initialize(CharacterSetupBase* SetupBase)
{
    CharSetupBase = SetupBase;
    if (SetupBase != nullptr) {
        if (AnimatorEventSubscriptionHandler* bus = SetupBase->CharacterAnimatorEventHandler.Get())
            bus->Subscribe("KnockBack_End", [this](int type) { RecoverFromKnockBack(type); }, this);
    }
    m_CanSprintStatusEffect = true;
}

void MovementBase::SetCanMove(bool Value) { m_CanMove = Value; }

void MovementBase::SetCanSprint(bool Value) { m_CanSprintStatusEffect = Value; }

void MovementBase::SetSlowDown(bool Enable) { _speedMultiplier = Enable ? 0.5f : 1.0f; }

void MovementBase::KnockedBack(MovementType::KnockBack knockBack)
{
    // A hit during a running knock-back changes nothing: neither the trigger nor the time-out
    // starts over.
    if (_knockedBack) return;
    const char* trigger = nullptr;
    switch (knockBack) {
    case MovementType::KnockBack::Hard: trigger = "KnockBack3"; break;
    case MovementType::KnockBack::Medium: trigger = "KnockBack2"; break;
    case MovementType::KnockBack::Light: trigger = "KnockBack1"; break;
    default: break;
    }
    if (trigger == nullptr) {
        _knockedBack = false;
        return;
    }
    _knockedBack = true;
    if (const CharacterSetupBase* setup = CharSetupBase.Get()) {
        if (Engine::Animator* animator = setup->CharacterAnimator.Get()) animator->SetTrigger(trigger);
    }
    SetCanMove(false);
    StopCoroutine(m_KnockBackTimeout);
    m_KnockBackTimeout = StartCoroutine(KnockBackTimeout(trigger, ++m_KnockBackId));
}

void MovementBase::RecoverFromKnockBack(int KnockBackType)
{
    (void)KnockBackType;
    _knockedBack = false;
    // The waiting time-out sees a new id and lets go.
    ++m_KnockBackId;
    SetCanMove(true);
}

float MovementBase::StateLengthOf(const CharacterSetupBase* setup, const std::string& stateName)
{
    const Engine::Animator* animator = setup != nullptr ? setup->CharacterAnimator.Get() : nullptr;
    if (animator == nullptr) return 0.0f;
    float length = 0.0f;
    for (int layer = 0; layer < animator->layerCount(); ++layer) {
        const auto current = animator->GetCurrentAnimatorStateInfo(layer);
        if (current.IsName(stateName)) length = std::max(length, current.length);
        // While the animator is blending, the triggered state is still the next one rather than
        // the current, so both are asked.
        const auto next = animator->GetNextAnimatorStateInfo(layer);
        if (next.IsName(stateName)) length = std::max(length, next.length);
    }
    return length;
}

// The name is taken by value because the coroutine still reads it after the caller has returned.
Engine::Routine MovementBase::KnockBackTimeout(std::string stateName, int knockBackId)
{
    // The trigger takes effect at the next animator pass.
    co_await Engine::WaitForEndOfFrame();
    const float length = StateLengthOf(CharSetupBase.Get(), stateName);
    // A state that was not found gives length 0, which leaves a wait of 1 second; a 1.5 second
    // state gives 2.5.
    co_await Engine::WaitForSeconds(length + MissingEndGrace);
    if (_knockedBack && knockBackId == m_KnockBackId) RecoverFromKnockBack(0);
}
