/*
 * Runs the refresh that fills the catalogue databases from code, writes them out as JSON tables
 * and compares the result with the tables the game loads. A test builds a holder, calls Refresh to
 * fill the databases found on it, then WriteTables to save one file per database into a scratch
 * folder. The remaining tests load tables back, both the game's own and deliberately broken ones,
 * and check templates and error reports.
 */
#include "CatalogueTestSupport.h"

#include "core/data/CatalogueTables.h"
#include "core/data/RefreshDatabase.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileSystem.h"
#include "world/building/BuildingDescription.h"
#include "world/vehicles/CarControlListener.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace CatalogueTests {
namespace {

class RefreshDatabaseTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Templates have to be registered before a table is refreshed or loaded, because prefab
        // names are resolved against the registry and an unregistered one is reported as an error.
        Content::RegisterAll();
        folder = Engine::FileSystem::DataFolder() / "refresh";
        // Files left by an interrupted run would mix with the new ones, so each test starts with
        // an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code form does not throw, so a file that cannot be removed does not keep the
        // base TearDown from running.
        std::filesystem::remove_all(folder, ec);
        CatalogueFixture::TearDown();
    }

    std::filesystem::path folder;
};

// The comparison is on the full text, so formatting and entry order count as well as values. After
// a change to the refresh data the stored tables have to be written again, or this test fails.
TEST_F(RefreshDatabaseTest, CommittedTablesEqualWhatTheRefreshWrites)
{
    auto* holder = RefreshDatabase::CreateEditorHolder(ItemDatabase::GameCatalogueFile());
    auto* refresh = holder->GetComponent<RefreshDatabase>();
    refresh->Refresh();
    std::vector<std::string> written;
    ASSERT_TRUE(refresh->WriteTables(folder, &written));
    // The order is checked too: names are added in the order the tables are written.
    EXPECT_EQ(written, (std::vector<std::string>{"buildings.json", "cars.json", "carspawns.json", "zombies.json",
                                                 "crafting.json", "plants.json", "animals.json"}));
    for (const auto& name : written) {
        const auto fresh = Engine::FileSystem::ReadAllText(folder / name);
        const auto committed = Engine::FileSystem::ReadAllText(CatalogueTables::GameDataFolder() / name);
        // Both reads return an optional, and the next line dereferences them, so a missing file
        // must stop the test here.
        ASSERT_TRUE(fresh && committed) << name;
        EXPECT_EQ(*fresh, *committed) << name << " is stale: run quorvale-tools refresh-databases";
    }
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front().content;
}

// Refreshing twice must not append a second set of entries. The village list, for example, has to
// stay at 27 and not grow to 54, and both rounds must write identical files.
TEST_F(RefreshDatabaseTest, SecondRefreshChangesNothing)
{
    auto* holder = RefreshDatabase::CreateEditorHolder(ItemDatabase::GameCatalogueFile());
    auto* refresh = holder->GetComponent<RefreshDatabase>();
    refresh->Refresh();
    ASSERT_TRUE(refresh->WriteTables(folder / "first"));
    // Cleared after the first refresh so that the count below covers the second one alone.
    logLines.clear();
    refresh->Refresh();
    ASSERT_TRUE(refresh->WriteTables(folder / "second"));
    for (const auto& name : Engine::FileSystem::ListFiles(folder / "first"))
        EXPECT_EQ(Engine::FileSystem::ReadAllText(folder / "first" / name),
                  Engine::FileSystem::ReadAllText(folder / "second" / name))
            << name;
    int already = 0;
    for (const auto& line : logLines) already += line.find("[Items already added in Database]") != std::string::npos;
    // The item catalogue, the building list, the car catalogue, the car sets and the recipes say so.
    EXPECT_EQ(already, 5);
    EXPECT_EQ(holder->GetComponent<CarSpawnDatabase>()->villageCar.size(), 27u);
    EXPECT_EQ(holder->GetComponent<ZombieSpawnDatabase>()->allZombies.size(), 9u);
    EXPECT_EQ(holder->GetComponent<AnimalSpawnDatabase>()->allAnimals.size(), 3u);
    EXPECT_EQ(holder->GetComponent<FarmingDatabase>()->Plants.size(), 6u);
}

TEST_F(RefreshDatabaseTest, OnlyTheComponentsPresentAreRefreshed)
{
    auto* holder = Engine::GameObject::Create("Partial");
    auto* carSpawns = holder->AddComponent<CarSpawnDatabase>(std::filesystem::path{});
    auto* animals = holder->AddComponent<AnimalSpawnDatabase>(std::filesystem::path{});
    auto* refresh = holder->AddComponent<RefreshDatabase>();
    refresh->Refresh();
    EXPECT_TRUE(carSpawns->villageCar.empty()) << "the car sets need the car catalogue on the object";
    EXPECT_EQ(animals->allAnimals.size(), 3u);
    std::vector<std::string> written;
    ASSERT_TRUE(refresh->WriteTables(folder, &written));
    EXPECT_EQ(written, (std::vector<std::string>{"carspawns.json", "animals.json"}));
}

TEST_F(RefreshDatabaseTest, GameTablesLoadCleanlyAndNameRegisteredTemplates)
{
    logLines.clear();
    auto* game = GameHolder();
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front().content;
    for (const auto& line : logLines) EXPECT_EQ(line.find("error"), std::string::npos) << line;

    const auto* zombies = game->GetComponent<ZombieSpawnDatabase>();
    // The braces hold pointers, so the loop walks the database's own lists without copying them.
    for (const auto* set : {&zombies->allZombies, &zombies->diff1, &zombies->diff2, &zombies->diff3, &zombies->diff4,
                            &zombies->night})
        for (const auto& zombie : *set) EXPECT_TRUE(zombie.zombiePrefab) << zombie.ZombieTypeName;
    const auto* animals = game->GetComponent<AnimalSpawnDatabase>();
    for (const auto* set : {&animals->allAnimals, &animals->forest, &animals->farm})
        for (const auto& animal : *set) EXPECT_EQ(static_cast<bool>(animal.Prefab), animal.Name != "Null") << animal.Name;
    for (const auto& car : game->GetComponent<CarDatabase>()->Cars) {
        ASSERT_TRUE(car->Prefab) << car->CarName;
        EXPECT_EQ(car->Prefab->tag, "Vehicle");
        EXPECT_NE(car->Prefab->GetComponent<CarControlListener>(), nullptr) << car->CarName;
    }
    for (const auto& plant : game->GetComponent<FarmingDatabase>()->Plants) {
        for (const auto& stage : plant.PlantPrefab) EXPECT_TRUE(stage) << plant.PlantName;
        EXPECT_TRUE(plant.PlantPreview) << plant.PlantName;
    }
    for (const auto& part : game->GetComponent<ItemBuildingDatabase>()->buildings) {
        ASSERT_TRUE(part->buildingPrefab) << part->itemName;
        EXPECT_NE(part->buildingPrefab->GetComponent<BuildingDescription>(), nullptr) << part->itemName;
        // The preview is not a field of the part but is found by name, so renaming a building item
        // also means renaming its _Preview template.
        EXPECT_TRUE(Engine::Resources::Exists("ItemBuildingPrefab/" + part->itemName + "_Preview")) << part->itemName;
    }
}

TEST_F(RefreshDatabaseTest, StoredTableProblemsNameTheFileAndEntry)
{
    // Three different faults sit in one file to show that loading carries on after each: an
    // unregistered prefab, a negative weight and a number where a list belongs.
    const auto file = WriteFile("zombies.json", R"({"allZombies": [{"ZombieTypeName": "Zombie_Ghost",
        "zombiePrefab": "ZombiesPrefab/Zombie_Ghost"}], "diff1": [{"ZombieTypeName": "Zombie_Runner", "dropRate": -3,
        "zombiePrefab": "ZombiesPrefab/Zombie_Runner"}], "diff2": 5, "diff3": [], "diff4": [], "night": []})");
    auto* zombies = Engine::GameObject::Create("Z")->AddComponent<ZombieSpawnDatabase>(file);
    EXPECT_TRUE(Reported(Level::Error, "Zombie Spawn Database",
                         file.string() + ": allZombies[0]: no template is registered under \"ZombiesPrefab/Zombie_Ghost\""));
    EXPECT_TRUE(Reported(Level::Error, "Zombie Spawn Database", "diff1[0]: a weight must not be negative"));
    EXPECT_TRUE(Reported(Level::Error, "Zombie Spawn Database", "diff2: expected a list"));
    ASSERT_EQ(zombies->diff1.size(), 1u);
    // The entry is kept with its prefab, but its weight becomes 0, so it can no longer be picked.
    EXPECT_EQ(zombies->diff1[0].dropRate, 0);
    EXPECT_TRUE(zombies->diff1[0].zombiePrefab);

    reports.messages.clear();
    // Text that is not JSON leaves a usable component with an empty list and one kind of report,
    // instead of an exception reaching the caller.
    auto* cars = Engine::GameObject::Create("C")->AddComponent<CarDatabase>(WriteFile("cars.json", "{ not json"));
    EXPECT_TRUE(cars->Cars.empty());
    EXPECT_TRUE(Reported(Level::Error, "Car Database", "cannot be read"));
}

} // namespace
} // namespace CatalogueTests
