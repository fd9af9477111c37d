#include "world/crafting/CraftingTableManager.h"

Engine::Ref<CraftingTableManager> CraftingTableManager::Instance;

void CraftingTableManager::Awake() { Instance = this; }
