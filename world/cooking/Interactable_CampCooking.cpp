#include "world/cooking/Interactable_CampCooking.h"

#include "ui/canvas/CanvasUIManager.h"

void Interactable_CampCooking::Interact(PlayerSetup* /*playerManager*/)
{
    ++m_Interactions;
    // The cooking work decides what the screen shows; here the screen opens and closes.
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) {
        if (hub->lastCookingScreen)
            hub->CloseCookingScreen();
        else
            hub->OpenCookingScreen();
    }
}
