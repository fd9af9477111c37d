/*
 * Registers on enable, unregisters on disable, and passes each raise on to response.
 */
#include "core/common/GameEventListener.h"

void GameEventListener::OnEnable()
{
    if (gameEvent) gameEvent->RegisterListener(this);
}

void GameEventListener::OnDisable()
{
    if (gameEvent) gameEvent->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() { response.Raise(); }
