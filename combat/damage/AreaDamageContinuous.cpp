/*
 * Keeps at most one damage loop running: starting stops the earlier coroutine first, and stopping
 * lowers the flag that the loop tests after each wait and drops the handle.
 */
#include "combat/damage/AreaDamageContinuous.h"

void AreaDamageContinuous::StartDamage()
{
    StopDamage();
    _isInflictingDamage = true;
    _continuousDamageEnum = StartCoroutine(ContinuousDamage());
}

void AreaDamageContinuous::StopDamage()
{
    _isInflictingDamage = false;
    StopCoroutine(_continuousDamageEnum);
    _continuousDamageEnum = {};
}

Engine::Routine AreaDamageContinuous::ContinuousDamage()
{
    co_await Engine::WaitForSeconds(_damageTimer);
    while (_isInflictingDamage) {
        InflictDamage();
        co_await Engine::WaitForSeconds(_damageTimer);
    }
}
