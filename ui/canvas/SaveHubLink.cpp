/*
 * Passes a save request to the live hub or to Handler, which also runs only while a hub exists.
 */
#include "ui/canvas/SaveHubLink.h"

#include "save/GameSavingManager.h"

bool SaveHubLink::HubExists() { return static_cast<bool>(GameSavingManager::Instance); }

void SaveHubLink::SaveAll()
{
    GameSavingManager* hub = GameSavingManager::Instance.Get();
    if (hub == nullptr) return;
    if (Handler) {
        Handler();
        return;
    }
    hub->SaveAll();
}
