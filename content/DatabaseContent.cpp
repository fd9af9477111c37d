/*
 * Puts the game's catalogues on one holder object, one component after another, and gives the
 * crafting table database its screen template on the way. The order of the calls is part of the
 * contract, so add a new table after those it reads from.
 */
#include "content/DatabaseContent.h"
#include "content/CraftingContent.h"

#include "core/data/AnimalSpawnDatabase.h"
#include "core/data/CarDatabase.h"
#include "core/data/CarSpawnDatabase.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/FarmingDatabase.h"
#include "core/data/ItemBuildingDatabase.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace Content {

void AddGameDatabases(Engine::GameObject* holder)
{
    holder->AddComponent<ItemDatabase>();
    holder->AddComponent<ItemBuildingDatabase>();
    holder->AddComponent<ItemSpawnDatabase>();
    holder->AddComponent<ItemClothingDatabase>();
    holder->AddComponent<CarDatabase>();
    holder->AddComponent<CarSpawnDatabase>();
    holder->AddComponent<ZombieSpawnDatabase>();
    // The template path has to be registered before this runs, as the screen is loaded at once and
    // kept as a prefab.
    holder->AddComponent<CraftingTableDatabase>()->CraftingScreenPrefab =
        Engine::Resources::Load<Engine::GameObject>(CraftingTableScreenPath);
    holder->AddComponent<FarmingDatabase>();
    holder->AddComponent<AnimalSpawnDatabase>();
}

} // namespace Content
