/*
 * Registers the container's grid as Instance; drawing and selection are inherited.
 */
#include "ui/storage/StorageManager.h"

Engine::Ref<StorageManager> StorageManager::Instance;

void StorageManager::Awake()
{
    if (!Instance) Instance = this;
}
