#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/canvas/ItemSlotType.h"

#include <vector>

class StorageDatabaseBase;
class StorageManagerBase;

// Sits on a storage screen and binds its grids to the storages they show.
class StorageManagerSetup : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageManagerSetup)

public:
    // The screen's grids; found under the screen when the template lists none.
    std::vector<Engine::Ref<StorageManagerBase>> StorageManagers;

    // Every listed grid of that kind shows the storage, in list order.
    void InitializeManager(CanvasItemSlotType StorageType, StorageDatabaseBase* Database);
};
