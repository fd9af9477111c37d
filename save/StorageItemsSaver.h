#pragma once

#include "core/storage/StorageItemDatabase.h"
#include "save/StorageSaverRegistry.h"

// Keeps the contents of every storage building. So far its registry; the files come with the
// save system's work.
class StorageItemsSaver : public StorageSaverRegistry<StorageItemDatabase> {};
