/*
 * Hands the recipe of a clicked slot to SelectItem on one crafting screen, never both; if neither
 * screen exists, the click has no effect.
 */
#include "world/crafting/CraftItemDesc.h"

#include "engine/ui/Selectable.h"

#include "world/crafting/CraftManager.h"
#include "world/crafting/CraftingTableManager.h"

void CraftItemDesc::CraftThisItem()
{
    if (CraftManager* panel = CraftManager::Instance.Get()) panel->SelectItem(CraftDescription);
    else if (CraftingTableManager* table = CraftingTableManager::Instance.Get()) table->SelectItem(CraftDescription);
}

void CraftItemDesc::Awake()
{
    if (Engine::Button* button = GetComponent<Engine::Button>()) button->onClick.AddListener([this] { CraftThisItem(); }, this);
}
