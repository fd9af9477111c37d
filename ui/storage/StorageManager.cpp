#include "ui/storage/StorageManager.h"

Engine::Ref<StorageManager> StorageManager::Instance;

void StorageManager::Awake()
{
    // The newest one takes over, so the one of the scene now loaded is used.
    Instance = this;
}
