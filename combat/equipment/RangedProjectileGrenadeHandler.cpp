/*
 * Plays a sound on press and throws on release, spending a unit only when CanLaunch finds a
 * projectile template.
 */
#include "combat/equipment/RangedProjectileGrenadeHandler.h"

#include "combat/equipment/HeldItemProgressBar.h"

void RangedProjectileGrenadeHandler::StartAttack()
{
    m_IsAttacking = true;
    EnterAttack();
}

void RangedProjectileGrenadeHandler::EnterAttack()
{
    m_IsAttacking = true;
    PlaySoundEffect();
}

void RangedProjectileGrenadeHandler::StopAttack()
{
    m_IsAttacking = false;
    ExitAttack();
}

void RangedProjectileGrenadeHandler::ExitAttack()
{
    m_IsAttacking = false;
    if (!CanLaunch()) return;
    ReduceAmmo();
    LaunchProjectile();
    // Reached only after a launch attempt, so a refused throw shows no bar.
    HeldItemProgressBar::Show(TriggerTimer);
}
