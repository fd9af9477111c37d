/*
 * Starts the fuse at the press, so time spent holding the item shortens the projectile's own
 * timer. A coroutine ends the attack if the fuse runs out in the hand, while ExitAttack records
 * the held time, launches and restores the pose and aim.
 */
#include "combat/equipment/RangedProjectileTimerHandler.h"

#include "combat/equipment/PlayerEquipment.h"
#include "engine/core/Time.h"
#include "game/player/PlayerSetup.h"
#include "combat/equipment/HeldItemProgressBar.h"

void RangedProjectileTimerHandler::StartAttack()
{
    m_IsAttacking = true;
    EnterAttack();
    _triggerTime = Engine::Time::time();
    _triggerTimerOffset = 0.0f;
    // Drops an earlier countdown, which could otherwise end this new attack too soon.
    if (_triggerTimerEnum) StopCoroutine(_triggerTimerEnum);
    _triggerTimerEnum = StartCoroutine(TriggerTimerRoutine());
    if (PlayerSetup* owner = m_EquipmentOwner.Get()) {
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(true);
        if (PlayerEquipment* equipment = owner->CharacterEquipment.Get()) equipment->ToggleAimInstability(true);
    }
}

void RangedProjectileTimerHandler::EnterAttack()
{
    m_IsAttacking = true;
    PlaySoundEffect();
}

Engine::Routine RangedProjectileTimerHandler::TriggerTimerRoutine()
{
    HeldItemProgressBar::Show(TriggerTimer);
    co_await Engine::WaitForSeconds(TriggerTimer);
    StopAttack();
}

void RangedProjectileTimerHandler::ExitAttack()
{
    // Must be set before LaunchProjectile reads it. Held for 3 seconds with a TriggerTimer of 10,
    // the offset is -3 and the projectile gets 7.
    _triggerTimerOffset = -(Engine::Time::time() - _triggerTime);
    // After an early throw the waiting countdown must not call StopAttack again.
    if (_triggerTimerEnum) StopCoroutine(_triggerTimerEnum);
    m_IsAttacking = false;
    if (CanLaunch()) {
        ReduceAmmo();
        LaunchProjectile();
    }
    if (PlayerSetup* owner = m_EquipmentOwner.Get()) {
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) {
            anim->SetAimingMode(false);
            anim->AttackTrigger();
        }
        if (PlayerEquipment* equipment = owner->CharacterEquipment.Get()) equipment->ToggleAimInstability(false);
    }
    HeldItemProgressBar::Hide();
}
