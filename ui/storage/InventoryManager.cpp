#include "ui/storage/InventoryManager.h"

Engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::Awake()
{
    // The newest one takes over (a container screen brings its own grid).
    Instance = this;
    BagSpace = 10;
}
