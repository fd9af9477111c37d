/*
 * Turns trigger entries and exits into a single pending coroutine, which calls the subclass's
 * HandleEntry or HandleLeave when its wait ends.
 */
#include "world/spawn/DelayedTriggerPoint.h"

void DelayedTriggerPoint::OnTriggerEnter(Engine::Collider*) { RunDelayedTrigger(true); }

void DelayedTriggerPoint::OnTriggerExit(Engine::Collider*) { RunDelayedTrigger(false); }

void DelayedTriggerPoint::RunDelayedTrigger(bool Enter)
{
    bool falseTrigger = false;
    if (_delayedTriggerEnum.IsRunning()) {
        StopCoroutine(_delayedTriggerEnum);
        // When a body leaves and returns within the wait, the leave is stopped and the entry is
        // marked, so neither handler runs and what is shown stays shown.
        falseTrigger = true;
    }
    _delayedTriggerEnum = StartCoroutine(DelayedTrigger(Enter, falseTrigger));
}

Engine::Routine DelayedTriggerPoint::DelayedTrigger(bool Enter, bool DetectedFalseTrigger)
{
    co_await Engine::WaitForEndOfFrame();
    co_await Engine::WaitForSeconds(TriggerDelay);
    if (!Enter)
        HandleLeave();
    else if (!DetectedFalseTrigger)
        HandleEntry();
    _delayedTriggerEnum.Reset();
}
