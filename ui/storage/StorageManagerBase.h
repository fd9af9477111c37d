#pragma once

#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

// A grid view of one storage. So far it binds the storage, counts the slots to draw and keeps
// the weight line; slots, icons and buttons come with the interface's widgets.
class StorageManagerBase : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageManagerBase)

public:
    int BagSpace = 0;
    Engine::Ref<StorageDatabaseBase> StorageDatabase;
    // The storage's own slot list, shared.
    ItemListHandle items;
    int currentSelected = -1;
    // The weight line as it would be drawn; empty until first written.
    std::string StorageWeight;

    // Rebinds the grid to the storage and redraws it; a failure is reported and leaves the
    // grid as far as it got.
    void SetUpStorage(StorageDatabaseBase* Storage);
    // The storage's bag space, stretched to the last slot past it that still holds an item.
    virtual void LoadStorageSpace();
    // "12.50 / 30.00", wrapped in red when overloaded.
    void SetItemWeightDisplay(float Weight, float MaxWeight, bool Overloaded);
};
