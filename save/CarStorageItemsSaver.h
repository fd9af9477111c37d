#pragma once

#include "core/storage/CarStorageItemDatabase.h"
#include "save/StorageSaverRegistry.h"

// Keeps the contents of every car trunk. So far its registry; the files come with the save
// system's work.
class CarStorageItemsSaver : public StorageSaverRegistry<CarStorageItemDatabase> {};
