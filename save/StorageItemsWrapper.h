#pragma once

#include "core/storage/StorageDatabaseBase.h"

#include <memory>

// One container's record in memory. Its list is the one handed to the storage, so filling it
// fills the container.
struct StorageItemsWrapper {
    int StorageInstanceID = 0;
    ItemListHandle DeserializedItems = std::make_shared<ItemList>();
};
