/*
 * Feeds item catalogues written as JSON to the parser, the file loader and the ItemDatabase
 * component, and checks both the error texts for bad records and the typed records that good ones
 * become. Parser tests work on documents in memory, while loader tests first write the text to a
 * temporary file that the shared fixture deletes again. The rule table runs a bad record through
 * both paths, so the parser's complaint must also reach the log and leave the database empty. The
 * last fixture loads the default catalogue and checks how its records refer to one another.
 */
#include "engine/render/Texture2D.h"
#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"

#include "core/items/BuildingItem.h"
#include "core/items/ConsumableItem.h"
#include "core/items/FillerItem.h"
#include "core/items/GunItem.h"
#include "core/items/PlantItem.h"
#include "core/items/RangedItem.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>
#include <set>
#include <string>

namespace {

// Every entry after the first breaks one rule.
constexpr const char* BrokenCatalogue = R"({
  "items": [
    {"itemID": 0, "classType": 8, "itemName": "Wood", "itemType": 13, "maxStack": 20},
    {"itemID": 5, "classType": 8, "itemName": "Plank", "itemType": 13, "maxStack": 20},
    {"itemID": 2, "classType": 8, "itemName": "Wood", "itemType": 13, "maxStack": 20},
    {"itemID": 3, "classType": 8, "itemName": "   ", "itemType": 13, "maxStack": 20},
    {"itemID": 4, "classType": 8, "itemName": "NULL", "itemType": 13, "maxStack": 20},
    {"itemID": 5, "classType": 8, "itemName": "Cloth", "itemType": 13, "maxStack": 0},
    {"itemID": 6, "classType": 42, "itemName": "Thing", "itemType": 13, "maxStack": 1},
    {"itemID": 7, "classType": 8, "itemName": "Stone", "itemType": 99, "maxStack": 1},
    {"itemID": 8, "classType": 0, "itemName": "Plain", "itemType": 0, "maxStack": 1},
    {"itemID": 9, "classType": 7, "itemName": "Rifle", "itemType": 3, "maxStack": 1, "ammoType": 2,
     "magazine": -1, "scope": 77, "front": -1, "suppressor": -1, "rest": -1, "allowedFront": [0, 40]},
    {"itemID": 10, "classType": 8, "itemName": "Nails", "itemType": 13, "maxStack": 50, "weight": "heavy"},
    12,
    {"classType": 8, "itemName": "Rope", "itemType": 13, "maxStack": 5},
    {"itemID": 13, "classType": 8, "itemName": "Twine", "itemType": 13, "maxStack": 5, "animType": 302},
    {"itemID": 14, "classType": 2, "itemName": "Wall_Wood", "itemType": 7, "maxStack": 10, "buildingID": 3}
  ],
  "itemCraft": [
    {"itemName": "Plank", "addAmount": 4, "RequiredNames": ["Bark"], "RequiredAmount": [1]},
    {"itemName": "Chair", "addAmount": 1, "RequiredNames": ["Wood", "Plank"], "RequiredAmount": [1]}
  ]
})";

// The six records sit at the position their itemID names, which the later test relies on when it
// indexes items by number. References inside it must stay in step: the pistol allows id 0, the
// recipe's Cloth is id 4, and the wall has buildingID 0 because it is the first building, although
// its itemID is 5. The key "unknownKey" on the bandage shows that an unfamiliar field is not an
// error.
constexpr const char* GoodCatalogue = R"({
  "items": [
    {"itemID": 0, "classType": 5, "itemName": "Ammunition_Light", "itemType": 12, "maxStack": 10,
     "usedSpace": 30, "maxSpace": 30, "deleteIfEmpty": true, "weight": 0.4},
    {"itemID": 1, "classType": 7, "itemName": "Pistol_10mm", "itemNickName": "10mm Pistol", "itemType": 3,
     "animType": 200, "maxStack": 1, "damage": 24, "ammo": 12, "maxAmmo": 12, "ammoType": 1, "fireRate": 0.3,
     "magazine": -1, "scope": -1, "front": -1, "suppressor": -1, "rest": -1, "allowedMagazine": [0]},
    {"itemID": 2, "classType": 4, "itemName": "Bandage", "itemType": 6, "maxStack": 10, "addHealth": 10,
     "removeCharStatusTypes": [1], "unknownKey": "ignored"},
    {"itemID": 3, "classType": 10, "itemName": "Tomato_seed", "itemType": 9, "maxStack": 20, "plantType": 3,
     "growthDays": 2, "plantHealth": 100},
    {"itemID": 4, "classType": 8, "itemName": "Cloth", "itemType": 13, "maxStack": 30},
    {"itemID": 5, "classType": 2, "itemName": "Wall_Wood", "itemType": 7, "maxStack": 10, "buildingType": 3,
     "buildingID": 0, "buildingMaxHealth": 500, "buildingHealth": 500}
  ],
  "itemCraft": [
    {"itemName": "Bandage", "addAmount": 1, "RequiredNames": ["Cloth"], "RequiredAmount": [2]}
  ]
})";

// Base for the tests that need catalogue files on disk. It keeps the path of what WriteFile
// creates and deletes those files after the test.
class ItemCatalogueTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override
    {
        // The overload that takes an error code does not throw, so a file that is already gone or
        // cannot be deleted neither fails the test nor stops the loop.
        std::error_code ignored;
        for (const auto& file : files) std::filesystem::remove(file, ignored);
        // This override replaces the base version, so the engine teardown has to be called by
        // hand.
        EngineFixture::TearDown();
    }

    // Writes the text under the temp directory and returns the path. The process id in the name
    // keeps test processes that run side by side apart; within one process, reusing a name targets
    // the same file. The given name stays at the end of the path, so a test can look for it in an
    // error text.
    std::filesystem::path WriteFile(const std::string& name, const std::string& text)
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("quorvale_" + std::to_string(::getpid()) + "_" + name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that has to return a path.
        EXPECT_TRUE(Engine::FileSystem::WriteAllTextAtomic(path, text));
        files.push_back(path);
        return path;
    }

    // Matches by substring, so a short part can hit an unrelated message. Callers pass enough
    // text, such as the entry number with its quoted name, to single out one error.
    static bool HasError(const ItemCatalogue& catalogue, const std::string& part)
    {
        for (const auto& e : catalogue.errors) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Filled by WriteFile and read by TearDown. GoogleTest builds a new fixture object per test,
    // so the list starts empty.
    std::vector<std::filesystem::path> files;
};

// Parses without a file: the second argument is only the label that starts the messages. The
// search for expected texts and the count at the end work together, the first catching lost errors
// and the second catching extra ones.
TEST_F(ItemCatalogueTest, Checks_NameTheEntryAndTheRuleItBreaks)
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Parse(nlohmann::json::parse(BrokenCatalogue), "broken.json");
    // Positions count from 0, and the bare number 12 takes position 11. The rifle gives two
    // errors: scope 77 and allowed id 40 both lie beyond the 15 entries, while -1 in a slot and id
    // 0 in allowedFront pass. Recipe 1 also gives two, one for its product and one for two names
    // against one amount. That makes 15 item errors and 3 recipe errors.
    const char* expected[] = {
        "broken.json: entry 1 \"Plank\": itemID 5 is not its position 1",
        "broken.json: entry 2 \"Wood\": itemName is already used by entry 0",
        "broken.json: entry 3 \"   \": itemName is blank",
        "broken.json: entry 4 \"NULL\": a real item cannot be named \"NULL\"",
        "broken.json: entry 5 \"Cloth\": maxStack 0 is below 1",
        "broken.json: entry 6 \"Thing\": unknown class 42",
        "broken.json: entry 7 \"Stone\": unknown itemType 99",
        "broken.json: entry 8 \"Plain\": unknown class 0",
        "broken.json: entry 9 \"Rifle\": scope 77 is not a catalogue id",
        "broken.json: entry 9 \"Rifle\": allowedFront holds 40",
        "broken.json: entry 10 \"Nails\": field \"weight\" has a value of the wrong type",
        "broken.json: entry 11: is not an object",
        "broken.json: entry 12 \"Rope\": itemID is missing",
        "broken.json: entry 13 \"Twine\": unknown animType 302",
        "broken.json: entry 14 \"Wall_Wood\": buildingID 3 is not its position 0 among the building parts",
        "broken.json: recipe 0: material \"Bark\" is not in the catalogue",
        "broken.json: recipe 1: product \"Chair\" is not in the catalogue",
        "broken.json: recipe 1: RequiredNames, RequiredAmount and RequiredNamesToShow differ in length",
    };
    for (const char* e : expected) EXPECT_TRUE(HasError(catalogue, e)) << e;
    // The trailing space matters: the duplicate-name message of entry 2 ends in "entry 0", and
    // without the space it would be found here.
    EXPECT_FALSE(HasError(catalogue, "entry 0 ")) << "the first entry is sound";
    EXPECT_EQ(catalogue.errors.size(), std::size(expected));
}

// One record per case, as the only entry of a catalogue; an empty `error` means it is sound.
struct RecordRuleCase {
    // Serves as the test name and as the temporary file name, so it must be unique and made of
    // letters and digits.
    const char* name;
    // Leaves out itemID and itemName, which the test fills in.
    const char* record;
    // Only the end of the message; the test puts the label, entry number and item name in front of
    // it.
    const char* error;
};

// Limits are probed just past the edge where possible: 31 rounds in a box for 30, 13 in a magazine
// of 12, health 101 of 100. The three sound cases at the end mark where the stacking rule stops.
// Walls and seeds may stack although they carry health, and an ammo box may have maxStack 10 as
// long as isStackable is false, even with 0 rounds in it.
const RecordRuleCase kRecordRuleCases[] = {
    {"StackableAmmoBox",
     R"({"classType": 5, "itemType": 12, "maxStack": 10, "isStackable": true, "usedSpace": 30, "maxSpace": 30})",
     "cannot be stackable: each record keeps its own usedSpace"},
    {"StackableGun",
     R"({"classType": 7, "itemType": 3, "maxStack": 2, "isStackable": true, "ammo": 5, "maxAmmo": 12,
         "magazine": -1, "scope": -1, "front": -1, "suppressor": -1, "rest": -1})",
     "cannot be stackable: each record keeps its own ammo and attachments"},
    {"StackableTool",
     R"({"classType": 12, "itemType": 10, "maxStack": 3, "isStackable": true, "toolCurrentValue": 100,
         "toolMaxValue": 100})",
     "cannot be stackable: each record keeps its own toolCurrentValue"},
    {"NegativeWeight", R"({"classType": 8, "itemType": 13, "maxStack": 20, "weight": -1})", "weight -1 is below 0"},
    {"NegativeAddAmount", R"({"classType": 8, "itemType": 13, "maxStack": 20, "addAmount": -5})",
     "addAmount -5 is below 1"},
    {"ZeroAddAmount", R"({"classType": 8, "itemType": 13, "maxStack": 20, "addAmount": 0})", "addAmount 0 is below 1"},
    {"BoxFullerThanItHolds",
     R"({"classType": 5, "itemType": 12, "maxStack": 1, "usedSpace": 31, "maxSpace": 30})",
     "usedSpace 31 is outside 0 to maxSpace 30"},
    {"BoxOfNegativeRounds", R"({"classType": 5, "itemType": 12, "maxStack": 1, "usedSpace": -2, "maxSpace": 30})",
     "usedSpace -2 is outside 0 to maxSpace 30"},
    {"GunLoadedPastItsMagazine",
     R"({"classType": 7, "itemType": 3, "maxStack": 1, "ammo": 13, "maxAmmo": 12,
         "magazine": -1, "scope": -1, "front": -1, "suppressor": -1, "rest": -1})",
     "ammo 13 is outside 0 to maxAmmo 12"},
    {"ToolAboveItsMaximum",
     R"({"classType": 12, "itemType": 10, "maxStack": 1, "toolCurrentValue": 150, "toolMaxValue": 100})",
     "toolCurrentValue 150 is outside 0 to toolMaxValue 100"},
    {"WallAboveItsMaximumHealth",
     R"({"classType": 2, "itemType": 7, "maxStack": 10, "buildingType": 3, "buildingID": 0,
         "buildingMaxHealth": 100, "buildingHealth": 101})",
     "buildingHealth 101 is outside 0 to buildingMaxHealth 100"},
    {"NegativeBagSpace", R"({"classType": 3, "itemType": 8, "maxStack": 1, "bagSpace": -4})", "bagSpace -4 is below 0"},
    {"StackableWall",
     R"({"classType": 2, "itemType": 7, "maxStack": 10, "isStackable": true, "buildingType": 3, "buildingID": 0,
         "buildingMaxHealth": 100, "buildingHealth": 100})",
     ""},
    {"StackableSeed",
     R"({"classType": 10, "itemType": 9, "maxStack": 20, "isStackable": true, "plantType": 2, "plantHealth": 100})",
     ""},
    {"SingleAmmoBox",
     R"({"classType": 5, "itemType": 12, "maxStack": 10, "isStackable": false, "usedSpace": 0, "maxSpace": 30})",
     ""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordRuleCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const RecordRuleCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one the fixture already has.
class RecordRuleTest : public ItemCatalogueTest, public ::testing::WithParamInterface<RecordRuleCase> {};

// Runs once per table row. A sound record ends after the parser check; a refused one goes on to a
// real file and the database.
TEST_P(RecordRuleTest, CatalogueRefusesRecordsTheGameCannotCountWith)
{
    const RecordRuleCase& c = GetParam();
    nlohmann::json record = nlohmann::json::parse(c.record);
    // Id 0 is the position of the only entry, so the position rule adds no error of its own, and
    // the fixed name makes the message prefix predictable.
    record["itemID"] = 0;
    record["itemName"] = "Thing";
    // json::array states that "items" is a list holding one record, instead of leaving the braces
    // open to interpretation.
    nlohmann::json document = {{"items", nlohmann::json::array({record})}};

    const ItemCatalogue catalogue = ItemCatalogueFile::Parse(document, "rules.json");
    if (std::string_view(c.error).empty()) {
        // Adds one failure per message, so a sound record that gets refused shows its reasons and
        // not just a count.
        for (const auto& e : catalogue.errors) ADD_FAILURE() << e;
        return;
    }
    // Fatal on purpose, since the next check reads errors[0]. Exactly one error also proves that
    // the record breaks no second rule by accident.
    ASSERT_EQ(catalogue.errors.size(), 1u);
    EXPECT_TRUE(HasError(catalogue, std::string("rules.json: entry 0 \"Thing\": ") + c.error)) << catalogue.errors[0];

    // The loader refuses the whole file and says why.
    const auto path = WriteFile(std::string(c.name) + ".json", document.dump());
    // The file holds the same document that was parsed above. Loading is finished when
    // AddComponent returns, so the checks need no frame in between.
    auto* db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(path);
    EXPECT_TRUE(db->items.empty());
    EXPECT_TRUE(LogContains(c.error));
}

// The lambda turns the case name into the test suffix, so a failing row is recognised by name
// rather than by index.
INSTANTIATE_TEST_SUITE_P(Records, RecordRuleTest, ::testing::ValuesIn(kRecordRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A single bad entry is enough to reject the catalogue, recipes included; the sound records are
// not kept.
TEST_F(ItemCatalogueTest, LoadCatalogue_RefusesABrokenFileLoudly)
{
    const auto path = WriteFile("broken.json", BrokenCatalogue);
    auto* db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(path);
    EXPECT_TRUE(db->items.empty());
    EXPECT_TRUE(db->itemCraft.empty());
    EXPECT_FALSE(db->CatalogueErrors().empty());
    // The database labels its errors with the full path, where the parser test above used a bare
    // file name.
    EXPECT_TRUE(LogContains("error: Item catalogue: " + path.string() + ": entry 5 \"Cloth\": maxStack 0 is below 1"));
    EXPECT_TRUE(LogContains("refused with"));
    // Entry 0 is sound in the file, yet it cannot be fetched, because nothing of a refused
    // catalogue is kept.
    EXPECT_EQ(db->GetItem(0), nullptr);
}

TEST_F(ItemCatalogueTest, Load_ReportsUnreadableAndMalformedFiles)
{
    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    // Two kinds of failure are told apart: text that cannot be read as JSON, and JSON of the wrong
    // shape. The last case is well-formed, 40 lists inside one another, but has to count as
    // unreadable, so the reader must refuse nesting that deep before it looks at the shape.
    const Case cases[] = {
        {"syntax.json", "{\"items\": [", "cannot be read"},
        {"list.json", "[1, 2]", "expected an object with an \"items\" list"},
        {"noitems.json", "{\"item\": []}", "expected an object with an \"items\" list"},
        {"deep.json", std::string(40, '[') + std::string(40, ']'), "cannot be read"},
    };
    for (const auto& c : cases) {
        const auto catalogue = ItemCatalogueFile::Load(WriteFile(c.name, c.text));
        EXPECT_TRUE(HasError(catalogue, c.error)) << c.name;
        EXPECT_TRUE(HasError(catalogue, c.name)) << "the error names the file";
        EXPECT_TRUE(catalogue.items.empty());
    }
    // A path with no file behind it gives the same message as broken syntax, returned in the error
    // list rather than thrown.
    const auto missing = ItemCatalogueFile::Load(std::filesystem::temp_directory_path() / "quorvale_no_such.json");
    EXPECT_TRUE(HasError(missing, "quorvale_no_such.json: cannot be read"));
}

// Follows one record of several classes from JSON to its C++ type, then the recipe. Indexes such
// as items[1] are the ids given in the good catalogue.
TEST_F(ItemCatalogueTest, Load_FillsEachClassFromItsFieldsAndRecipeIdsFromNames)
{
    auto* db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(WriteFile("good.json", GoodCatalogue));
    // The text after the check is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(db->CatalogueErrors().empty()) << db->CatalogueErrors().front();
    ASSERT_EQ(db->items.size(), 6u);

    // The cast succeeds only if classType 7 really produced a GunItem. The assertion after it
    // stops the test before a null pointer is used; the other classes follow the same pattern.
    const auto* gun = dynamic_cast<const GunItem*>(db->items[1].get());
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->classType, IItem::ClassType::GunItem);
    EXPECT_EQ(gun->itemNickName, "10mm Pistol");
    // Enum fields are plain numbers in the file: animType 200 has to arrive as Ranged_Handgun and
    // ammoType 1 as light.
    EXPECT_EQ(gun->animType, IItem::AnimType::Ranged_Handgun);
    EXPECT_EQ(gun->ammoType, GunItem::AmmoType::light);
    EXPECT_FLOAT_EQ(gun->fireRate, 0.3f);
    EXPECT_EQ(gun->scope, -1);
    EXPECT_EQ(gun->allowedMagazine, std::vector<int>{0});

    const auto* bandage = dynamic_cast<const ConsumableItem*>(db->items[2].get());
    ASSERT_TRUE(bandage);
    EXPECT_EQ(bandage->addHealth, 10);
    ASSERT_EQ(bandage->removeCharStatusTypes.size(), 1u);
    // The file lists the status as 1, which must map to Bleeding.
    EXPECT_EQ(bandage->removeCharStatusTypes[0], Global::Types::CharStatusTypes::CharStatusType::Bleeding);

    const auto* seed = dynamic_cast<const PlantItem*>(db->items[3].get());
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->plantType, PlantItem::PlantType::Pot_And_Ground);
    // The record names no prefabs, yet three slots are expected, so the size does not come from
    // the JSON.
    EXPECT_EQ(seed->plantPrefab.size(), 3u);

    const auto* box = dynamic_cast<const FillerItem*>(db->items[0].get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->usedSpace, 30);
    EXPECT_TRUE(box->deleteIfEmpty);

    ASSERT_EQ(db->itemCraft.size(), 1u);
    // The recipe in the file holds only the name "Cloth"; the loader looks it up and stores its
    // id, 4.
    EXPECT_EQ(db->itemCraft[0].IndexOnDatabase, std::vector<int>{4});
    // The file gives no RequiredNamesToShow, so the expected value equals RequiredNames.
    EXPECT_EQ(db->itemCraft[0].RequiredNamesToShow, std::vector<std::string>{"Cloth"});
    EXPECT_EQ(db->GetCraftingMaterials("Bandage").RequiredAmount, std::vector<int>{2});
}

TEST_F(ItemCatalogueTest, Load_PointsRecordsAtTheirRegisteredTemplatesAndIcons)
{
    // The keys are a folder plus the itemName. They are registered before the database is added so
    // that they can be found while it loads.
    Engine::Resources::RegisterTemplate("ItemPrefab/Cloth", [] { return Engine::GameObject::CreateTemplate("Cloth"); });
    Engine::Resources::RegisterTemplate("ItemBuildingPrefab/Wall_Wood",
                                        [] { return Engine::GameObject::CreateTemplate("Wall_Wood"); });
    auto icon = std::make_shared<Engine::Sprite>();
    Engine::Resources::RegisterAsset("ItemIcons/Cloth", icon);

    auto* db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(WriteFile("refs.json", GoodCatalogue));
    ASSERT_EQ(db->items.size(), 6u);
    EXPECT_TRUE(db->GetItemPrefab("Cloth"));
    EXPECT_EQ(db->items[4]->itemIcon, icon);
    // Nothing was registered for the bandage. Its lookup comes back empty while all six records
    // still load, so an absent template does not get a catalogue refused.
    EXPECT_FALSE(db->GetItemPrefab("Bandage"));
    const auto* wall = dynamic_cast<const BuildingItem*>(db->items[5].get());
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->buildingPrefab);
    // Only one template is registered for the wall, and both the preview and the building must
    // point to it.
    EXPECT_EQ(wall->buildingPreview.Get(), wall->buildingPrefab.Get());

    // Registration goes through static calls and not through the fixture, so the test takes back
    // the three names it added.
    Engine::Resources::Unregister("ItemPrefab/Cloth");
    Engine::Resources::Unregister("ItemBuildingPrefab/Wall_Wood");
    Engine::Resources::Unregister("ItemIcons/Cloth");
}

// The game's own catalogue.
class GameCatalogueTest : public TestSupport::EngineFixture {
protected:
    // The base set-up comes first, so the engine fixture is ready before the object is created.
    void SetUp() override
    {
        EngineFixture::SetUp();
        // No path is passed, so the component picks its default catalogue.
        db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>();
    }
    // Belongs to the game object that was created for it; the fixture only borrows it.
    ItemDatabase* db = nullptr;
};

// Prints the loader's complaints one by one, then checks what must hold for each record.
TEST_F(GameCatalogueTest, LoadsWithoutProblems)
{
    for (const auto& e : db->CatalogueErrors()) ADD_FAILURE() << e;
    // Keeps the loop below from passing on an empty list.
    EXPECT_GT(db->items.size(), 100u);
    for (std::size_t i = 0; i < db->items.size(); ++i) {
        const auto& item = db->items[i];
        ASSERT_TRUE(item);
        // Records are fetched by using the id as an index, so a shifted id would hand out another
        // item.
        EXPECT_EQ(item->itemID, static_cast<int>(i));
        EXPECT_GE(item->maxStack, 1) << item->itemName;
        // A catalogue record lies in no inventory slot, which -1 stands for.
        EXPECT_EQ(item->indexOnInventory, -1) << item->itemName;
        EXPECT_FALSE(IsBlankText(item->itemNickName)) << item->itemName;
    }
}

// The names are matched exactly, so renaming a record in the catalogue without changing this list
// fails here.
TEST_F(GameCatalogueTest, EveryNameTheGameUsesResolves)
{
    const char* names[] = {
        // Occupation starting items and starting clothes.
        "Axe", "BottledWater", "Corn", "CraftingTable", "Wood", "Pistol_10mm", "Ammunition_Light", "Baton", "Grenade",
        "Hammer", "BlowTorch", "FuelCanister", "KitchenKnife", "Bandage", "MedKit", "Apple", "MP5", "FlashLight",
        "Map", "Floor_Wood", "Wall_Wood", "WallDoor_Wood", "Door_Wood", "Window_Wood", "WallWindow_Wood", "Roof_Wood",
        "FarmerHat", "FarmerShirt", "FarmerPants", "PoliceShirt", "PolicePants", "GrayUndershirt", "BlackShorts",
        "WhiteShirt", "WhitePants", "MilitaryShirt", "MilitaryPants",
        // Ammunition boxes.
        "Ammunition_Heavy", "Ammunition_Shotgun", "Ammunition_Sniper",
        // Crafting-table products and materials.
        "Plank", "Cloth", "Campfire", "WallTorch_Wood", "CampfireRotisserie_Wood", "Bed", "Crate_Wood", "Pillar_Wood",
        "Shelf_Wood", "WallShelf_Wood", "Drawer_Wood", "GarageDoor_Wood", "Ladder_Wood", "Fireplace_Wood",
        "Barricade_Wood", "WallGarageDoor_Wood", "RoofHole_Wood", "TriangleRoof_Wood", "Stairs_Wood", "Stairs2_Wood",
        "FenceHigh_Wood", "FenceLow_Wood", "Railing_Wood", "SmallGate_Wood", "Chair_Wood", "Table_Wood",
        "DoorOverhang_Wood", "WindowOverhang_Wood",
        // Seeds of the plant kinds.
        "Apple_seed", "Carrot_seed", "Potato_seed", "Tomato_seed", "Pumpkin_seed", "Watermelon_seed",
    };
    for (const char* name : names) EXPECT_NE(db->GetItemID(name), -1) << name;
}

// Checks rules that span several records, which looking at one entry alone cannot settle.
TEST_F(GameCatalogueTest, RecordsKeepTheRulesOfTheirClasses)
{
    using Ammo = GunItem::AmmoType;
    for (Ammo ammo : {Ammo::light, Ammo::heavy, Ammo::shotgun, Ammo::sniper}) {
        const int id = db->GetAmmo(ammo);
        // Must pass before the id is used as an index in the next line.
        ASSERT_TRUE(db->CheckIDValidity(id));
        EXPECT_TRUE(dynamic_cast<const FillerItem*>(db->items[static_cast<std::size_t>(id)].get()));
    }

    // Collected in full beforehand, because a raw food may come before its cooked and burnt forms
    // in the list.
    std::set<std::string> names;
    for (const auto& item : db->items) names.insert(item->itemName);
    // Advances only on buildings, so buildingID counts among the building parts and not among all
    // items. A new building in the middle shifts the ids of those after it.
    int buildingPosition = 0;
    for (const auto& item : db->items) {
        SCOPED_TRACE(item->itemName);
        if (const auto* gun = dynamic_cast<const GunItem*>(item.get())) {
            // Guns are listed with their five attachment slots empty; the allowed ids are checked
            // separately below.
            for (int slot : {gun->magazine, gun->scope, gun->front, gun->suppressor, gun->rest}) EXPECT_EQ(slot, -1);
            EXPECT_NE(db->GetAmmo(gun->ammoType), -1);
            for (int id : gun->AllowedAttachmentsList()) EXPECT_TRUE(db->CheckIDValidity(id));
        }
        if (const auto* ranged = dynamic_cast<const RangedItem*>(item.get())) {
            // Bows must point to the item named "Arrow", and the remaining ranged items to
            // themselves.
            if (ranged->itemType == IItem::ItemType::Weapon_Bow) {
                EXPECT_EQ(db->GetNameByIndex(ranged->ammoID), "Arrow");
            } else {
                EXPECT_EQ(ranged->ammoID, ranged->itemID) << "a thrown weapon is its own ammunition";
            }
        }
        if (const auto* building = dynamic_cast<const BuildingItem*>(item.get())) {
            EXPECT_EQ(building->buildingID, buildingPosition++);
        }
        if (Engine::Text::EndsWith(item->itemName, "_Raw")) {
            // Cuts at the first underscore, so a name like "Meat_Raw" requires "Meat_Cooked" and
            // "Meat_Burnt". With two underscores only the first word would be kept.
            const std::string food = item->itemName.substr(0, item->itemName.find('_'));
            EXPECT_TRUE(names.contains(food + "_Cooked"));
            EXPECT_TRUE(names.contains(food + "_Burnt"));
        }
    }
    for (const auto& recipe : db->itemCraft) {
        EXPECT_NE(db->GetItemID(recipe.itemName), -1);
        for (int id : recipe.IndexOnDatabase) EXPECT_TRUE(db->CheckIDValidity(id));
    }
}

} // namespace
