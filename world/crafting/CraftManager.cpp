/*
 * Supplies the catalogue's recipes to the crafting screen and decides which are listed, setting
 * the list up anew each time the panel is enabled.
 */
#include "world/crafting/CraftManager.h"

#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"

Engine::Ref<CraftManager> CraftManager::Instance;

void CraftManager::Awake()
{
    Instance = this;
    CraftingScreen::Awake();
}

void CraftManager::OnEnable() { SetUpCrafting(); }

const std::vector<ItemCraft>* CraftManager::Recipes() const
{
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    return items ? &items->itemCraft : nullptr;
}

// "Rifle_Magazine" is listed only if the inventory already owns that item; a name with another
// ending, or with no "_", is listed without asking.
bool CraftManager::DisplayItemCrafting(const ItemCraft& _itemCraft) const
{
    const std::string& name = _itemCraft.itemName;
    const std::size_t cut = name.rfind('_');
    if (cut == std::string::npos || name.substr(cut + 1) != "Magazine") return true;
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (!inventory || !items) return false;
    const int id = items->GetItemID(name);
    // An unknown name has no id to look up, so its recipe stays hidden.
    return id >= 0 && inventory->CheckIfItemOwned(id);
}
