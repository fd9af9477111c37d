#include "ui/canvas/SaveHubLink.h"

#include "save/GameSavingManager.h"

namespace {

template <class Hub>
void CallSaveAll(Hub& hub)
{
    if constexpr (requires { hub.SaveAll(); }) hub.SaveAll();
}

} // namespace

bool SaveHubLink::HubExists() { return static_cast<bool>(GameSavingManager::Instance); }

void SaveHubLink::SaveAll()
{
    GameSavingManager* hub = GameSavingManager::Instance.Get();
    if (hub == nullptr) return;
    if (Handler) {
        Handler();
        return;
    }
    CallSaveAll(*hub);
}
