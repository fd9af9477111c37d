/*
 * Connects the shared crafting screen to the crafting-table database.
 */
#include "world/crafting/CraftingTableManager.h"

#include "core/data/CraftingTableDatabase.h"

Engine::Ref<CraftingTableManager> CraftingTableManager::Instance;

void CraftingTableManager::Awake()
{
    Instance = this;
    CraftingScreen::Awake();
}

void CraftingTableManager::Start() { SetUpCrafting(); }

const std::vector<ItemCraft>* CraftingTableManager::Recipes() const
{
    const CraftingTableDatabase* table = CraftingTableDatabase::Instance.Get();
    // The pointer leads into the database's own list; on null, SetUpCrafting builds no slots.
    return table ? &table->itemCraft : nullptr;
}
