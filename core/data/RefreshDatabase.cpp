/*
 * Runs upkeep on the database components that share its game object: rebuilding them, checking the
 * items and writing tables out as JSON. Each database is looked up with GetComponent and passed
 * over when absent, so a partly filled object works too. CreateEditorHolder builds an object that
 * carries the full set.
 */
#include "core/data/RefreshDatabase.h"

#include "core/data/AnimalSpawnDatabase.h"
#include "core/data/CarDatabase.h"
#include "core/data/CarSpawnDatabase.h"
#include "core/data/CatalogueTables.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/FarmingDatabase.h"
#include "core/data/ItemBuildingDatabase.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

// The order matters where one database is built from another: items are initialised before
// clothing, and cars before car sets. A dependent database is skipped when its source is not on
// the object.
void RefreshDatabase::Refresh()
{
    auto* items = GetComponent<ItemDatabase>();
    if (items) items->Initialize();
    if (auto* buildings = GetComponent<ItemBuildingDatabase>()) buildings->Initialize();
    // Changes no loot table, since that Initialize has an empty body; loot comes from its file.
    if (auto* loot = GetComponent<ItemSpawnDatabase>()) loot->Initialize();
    if (auto* clothing = GetComponent<ItemClothingDatabase>(); clothing && items) clothing->Initialize(*items);
    auto* cars = GetComponent<CarDatabase>();
    if (cars) cars->Initialize();
    // The car sets point at catalogue cars, so the catalogue comes first.
    if (auto* carSpawns = GetComponent<CarSpawnDatabase>(); carSpawns && cars) carSpawns->Initialize(*cars);
    if (auto* zombies = GetComponent<ZombieSpawnDatabase>()) zombies->Initialize();
    if (auto* crafting = GetComponent<CraftingTableDatabase>()) crafting->Initialize();
    if (auto* farming = GetComponent<FarmingDatabase>()) farming->Initialize();
    if (auto* animals = GetComponent<AnimalSpawnDatabase>()) animals->Initialize();
}

// Checks the item catalogue alone; the other databases are not examined.
void RefreshDatabase::DebugDatabases()
{
    Engine::Log::Info("Start debugging databases.");
    if (const auto* items = GetComponent<ItemDatabase>()) items->DebugItems();
    Engine::Log::Info("Done debugging databases.");
}

// A failed write is logged and turns the result to false, but the remaining tables are still
// written. Names are appended to `written`, which is not cleared first and may be null. Items,
// loot and clothing are not among the tables written.
bool RefreshDatabase::WriteTables(const std::filesystem::path& folder, std::vector<std::string>* written) const
{
    bool ok = true;
    const auto write = [&](const std::filesystem::path& gameFile, const nlohmann::json& document) {
        // Keeps only the file name of the game's path: data/x.json with the folder out goes to
        // out/x.json, so the game's own file is replaced only if `folder` is its folder.
        const auto target = folder / gameFile.filename();
        if (CatalogueTables::WriteTable(target, document)) {
            if (written) written->push_back(target.filename().string());
        } else {
            Engine::Log::Error("Cannot write " + target.string());
            ok = false;
        }
    };
    if (const auto* c = GetComponent<ItemBuildingDatabase>()) write(ItemBuildingDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<CarDatabase>()) write(CarDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<CarSpawnDatabase>()) write(CarSpawnDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<ZombieSpawnDatabase>()) write(ZombieSpawnDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<CraftingTableDatabase>()) write(CraftingTableDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<FarmingDatabase>()) write(FarmingDatabase::GameTableFile(), c->ToJson());
    if (const auto* c = GetComponent<AnimalSpawnDatabase>()) write(AnimalSpawnDatabase::GameTableFile(), c->ToJson());
    return ok;
}

// Only the item catalogue is given a file. The loot component, for one, loads nothing from an
// empty path and so starts without tables.
Engine::GameObject* RefreshDatabase::CreateEditorHolder(const std::filesystem::path& itemCatalogue)
{
    const std::filesystem::path none;
    Engine::GameObject* holder = Engine::GameObject::Create("Databases");
    holder->AddComponent<ItemDatabase>(itemCatalogue);
    holder->AddComponent<ItemBuildingDatabase>(none);
    holder->AddComponent<ItemSpawnDatabase>(none);
    holder->AddComponent<ItemClothingDatabase>(none);
    holder->AddComponent<CarDatabase>(none);
    holder->AddComponent<CarSpawnDatabase>(none);
    holder->AddComponent<ZombieSpawnDatabase>(none);
    holder->AddComponent<CraftingTableDatabase>(none);
    holder->AddComponent<FarmingDatabase>(none);
    holder->AddComponent<AnimalSpawnDatabase>(none);
    // Must sit on the same object as the databases, because its GetComponent calls look for them
    // there.
    holder->AddComponent<RefreshDatabase>();
    return holder;
}
