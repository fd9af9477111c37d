#pragma once

#include "engine/core/Behaviour.h"
#include "ui/canvas/ItemSlotType.h"

class StorageDatabaseBase;

// Sits on a storage screen and binds its grid to the storage it shows. So far the binding of
// the screen's first grid.
class StorageManagerSetup : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageManagerSetup)

public:
    CanvasItemSlotType SlotType = CanvasItemSlotType::None;

    // Nothing for no storage.
    void InitializeManager(CanvasItemSlotType Type, StorageDatabaseBase* Storage);
};
