#include "ui/storage/StorageManagerSetup.h"

#include "ui/storage/StorageManagerBase.h"

void StorageManagerSetup::InitializeManager(CanvasItemSlotType Type, StorageDatabaseBase* Storage)
{
    SlotType = Type;
    if (Storage == nullptr) return;
    if (StorageManagerBase* grid = GetComponentInChildren<StorageManagerBase>(true)) grid->SetUpStorage(Storage);
}
