#include "ui/storage/InventoryManager.h"

Engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::Awake()
{
    if (!Instance) Instance = this;
    BagSpace = 10;
}
