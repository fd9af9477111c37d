/*
 * Rolls loot from a small fixed table file, then checks the game's own tables. The fixture puts an
 * item database and a spawn database on one object, and a queued random source lets a test name
 * the exact draw that picks an entry and the exact chance roll that lets it through. The item
 * database is filled first, because loot entries are resolved to item records by name while the
 * table file loads. Further tests cover load reports, a gun's starting rounds and the drop into
 * the world.
 */
#include "CatalogueTestSupport.h"

#include "../items/ItemTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace CatalogueTests {
namespace {

using DropType = Global::Types::ItemDropType::DropType;
using Difficulty = Global::Types::DifficultyType::Difficulty;

// A grade becomes a weight on loading: Common 100, Rare 90, Legendary 10. Gun_Small_1 therefore
// adds up to the 200 it stores, while Food_Random_1 stores 999 against a sum of 90 and gives the
// load check a mismatch to report. Zombie_Common stores no count and starts with an entry that
// names no item.
constexpr const char* FixtureTables = R"({"tables": [
  {"dropType": "Gun_Small_1", "SpawnRate": 1, "TotalDropRateCount": 200, "list": [
     {"item": "Pistol_10mm", "grade": "Common"}, {"item": "Wood", "grade": "Rare"},
     {"item": "Chips", "grade": "Legendary"}]},
  {"dropType": "Zombie_Common", "SpawnRate": 1, "list": [{"nullRate": 49.2}, {"item": "Wood", "dropRate": 50}]},
  {"dropType": "Food_Random_1", "SpawnRate": 0.5, "TotalDropRateCount": 999, "list": [{"item": "Chips", "grade": "Rare"}]}
]})";

DifficultyManager At(Difficulty level)
{
    DifficultyManager difficulty;
    difficulty.SetDifficulty(level);
    return difficulty;
}

class LootTableTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        holder = Engine::GameObject::Create("Databases");
        items = holder->AddComponent<ItemDatabase>(std::filesystem::path{});
        // Each item's id equals its position in this list, since tests index items by itemID. The
        // list must be complete before the loot file loads, or its item names would be reported as
        // unknown.
        items->items = {ItemTests::MakePistol(0), ItemTests::MakeWood(1), ItemTests::MakeFood(2)};
        loot = holder->AddComponent<ItemSpawnDatabase>(WriteFile("loot.json", FixtureTables));
    }

    // Queues one roll: the pick's draw, then the chance roll as a fraction of [1, 1000].
    void QueueRoll(int draw, float chance = 0.0f)
    {
        // The pick's draw runs from 0 up to, but not including, the table's total weight. The
        // default chance of 0 gives a roll of 1, the lowest possible; 0.6 gives 1 + 0.6 * 999 =
        // 600.4.
        random->QueueInt(draw);
        random->QueueFloat(chance);
    }

    Engine::GameObject* holder = nullptr;
    ItemDatabase* items = nullptr;
    ItemSpawnDatabase* loot = nullptr;
};

// The threshold is rate * 1000 * a difficulty factor: 2 on Easy1, 1.1 on Normal and 1 on Hard2. A
// rate of 0.25 on Normal gives 275. The result is not capped at 1000, as rate 1 on Normal gives
// 1100, and a rate of 0 stays 0 on the easiest level too.
TEST(LootChanceTest, ThresholdScalesTheSpawnRateByTheDifficulty)
{
    struct Case {
        float rate;
        Difficulty difficulty;
        int threshold;
    };
    const Case cases[] = {{1.0f, Difficulty::Hard2, 1000}, {0.0f, Difficulty::Easy1, 0},
                          {0.0f, Difficulty::Hard1, 0},    {0.5f, Difficulty::Easy1, 1000},
                          {0.25f, Difficulty::Normal, 275}, {0.25f, Difficulty::Easy1, 500},
                          {1.0f, Difficulty::Normal, 1100}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemSpawnDatabase::ChanceThreshold(c.rate, At(c.difficulty)), c.threshold)
            << c.rate << " at " << Global::Types::EnumText(c.difficulty);
}

// Both ends of each entry's interval are drawn. Weights 100, 90 and 10 give the pistol 0 to 99,
// the wood 100 to 189 and the chips 190 to 199, so a shift by one in the pick shows up here.
TEST_F(LootTableTest, RollItem_DrawBoundariesPickByTheGradeWeights)
{
    const std::pair<int, const char*> cases[] = {{0, "Pistol_10mm"}, {99, "Pistol_10mm"}, {100, "Wood"},
                                                 {189, "Wood"},      {190, "Chips"},      {199, "Chips"}};
    for (const auto& [draw, name] : cases) {
        QueueRoll(draw);
        const auto item = loot->RollItem(DropType::Gun_Small_1, At(Difficulty::Hard2));
        ASSERT_TRUE(item) << draw;
        EXPECT_EQ(item->itemName, name) << draw;
        // A roll hands out its own copy, so changing a dropped item, such as its ammo, leaves the
        // catalogue's record alone.
        EXPECT_NE(item.get(), items->items[static_cast<std::size_t>(item->itemID)].get()) << "a copy";
    }
    EXPECT_EQ(random->Underflows(), 0);
}

TEST_F(LootTableTest, RollItem_ChanceRollMustStayBelowTheThreshold)
{
    // SpawnRate 1 on Hard2: threshold 1000, so only a roll of exactly 1000 fails.
    QueueRoll(0, 1.0f);
    EXPECT_FALSE(loot->RollItem(DropType::Gun_Small_1, At(Difficulty::Hard2)));
    QueueRoll(0, 0.999f);
    EXPECT_TRUE(loot->RollItem(DropType::Gun_Small_1, At(Difficulty::Hard2)));
    // SpawnRate 0.5: threshold 500 on Hard1, 1000 on Easy1.
    QueueRoll(0, 0.6f);
    EXPECT_FALSE(loot->RollItem(DropType::Food_Random_1, At(Difficulty::Hard1)));
    QueueRoll(0, 0.6f);
    EXPECT_TRUE(loot->RollItem(DropType::Food_Random_1, At(Difficulty::Easy1)));
}

TEST_F(LootTableTest, RollItem_AGivenRateStandsInForTheTablesAndTheDifficultyStillScalesIt)
{
    // Food_Random_1's own rate is 0.5: threshold 500 on Hard1.
    struct Case {
        std::optional<float> rate;
        Difficulty difficulty;
        float chance;
        bool item;
    };
    const Case cases[] = {{std::nullopt, Difficulty::Hard1, 0.6f, false}, {1.0f, Difficulty::Hard1, 0.6f, true},
                          {1.0f, Difficulty::Hard1, 0.999f, true},        {1.0f, Difficulty::Normal, 1.0f, true},
                          {0.0f, Difficulty::Easy1, 0.0f, false},         {0.25f, Difficulty::Easy1, 0.6f, false},
                          {0.25f, Difficulty::Easy1, 0.4f, true}};
    for (const Case& c : cases) {
        QueueRoll(0, c.chance);
        EXPECT_EQ(bool(loot->RollItem(DropType::Food_Random_1, At(c.difficulty), c.rate)), c.item)
            << (c.rate ? std::to_string(*c.rate) : std::string("the table's")) << " at " << Global::Types::EnumText(c.difficulty)
            << ", chance " << c.chance;
    }
    EXPECT_EQ(random->Underflows(), 0);
}

TEST_F(LootTableTest, RollItem_AnEntryWithoutItemGivesNothingAfterThePassedChance)
{
    const auto& table = loot->spawnSets().dictionary().Get(DropType::Zombie_Common);
    // 49.2 must become 50 and not 49. The empty entry then owns draws 0 to 49 and the wood 50 to
    // 99, which is why the draws below are 49 and 50.
    EXPECT_EQ(table.list[0].dropRate, 50) << "a fractional null weight rounds up";
    QueueRoll(49);
    EXPECT_FALSE(loot->RollItem(DropType::Zombie_Common, At(Difficulty::Hard2)));
    QueueRoll(50);
    EXPECT_TRUE(loot->RollItem(DropType::Zombie_Common, At(Difficulty::Hard2)));
}

TEST_F(LootTableTest, RollItem_ATypeWithoutTableIsReported)
{
    // Nothing is queued here, so the underflow count of 0 below shows that a missing table is
    // noticed before a random number is drawn.
    EXPECT_FALSE(loot->RollItem(DropType::Clothes_Bag_1, At(Difficulty::Normal)));
    EXPECT_TRUE(Reported(Level::Error, "Item spawn type error.", "Item spawn type not set. [Clothes_Bag_1] [/Databases]"));
    EXPECT_EQ(random->Underflows(), 0);
}

// The total used for picking is summed from the entries, whatever the file stores. Zombie_Common
// has no stored count and still gets 50 + 50 = 100, and Food_Random_1 gets 90 with a warning about
// its 999. A matching count, as in Gun_Small_1, stays silent.
TEST_F(LootTableTest, Load_CountIsTheSumOfTheWeightsAndADifferentStoredCountIsReported)
{
    const auto& sets = loot->spawnSets().dictionary();
    EXPECT_EQ(sets.Get(DropType::Gun_Small_1).TotalDropRateCount, 200);
    EXPECT_EQ(sets.Get(DropType::Zombie_Common).TotalDropRateCount, 100);
    EXPECT_EQ(sets.Get(DropType::Food_Random_1).TotalDropRateCount, 90);
    EXPECT_TRUE(Reported(Level::Warning, "Item Spawn Database", "Food_Random_1"));
    EXPECT_FALSE(Reported(Level::Warning, "Item Spawn Database", "Gun_Small_1"));
}

TEST_F(LootTableTest, Load_BrokenEntriesAreReportedByFileAndEntry)
{
    // The fixture's own load has already warned about Food_Random_1, so the list is emptied to
    // leave only the reports of the load below.
    reports.messages.clear();
    const auto file = WriteFile("broken-loot.json", R"({"tables": [
        {"dropType": "Gun_Small_1", "list": [{"item": "Laser", "grade": "Common"}, {"item": "Wood", "grade": "Epic"},
                                            {"item": "Wood", "dropRate": -5}]},
        {"dropType": "NotAType", "list": []}]})");
    // Loading goes on past a bad entry, so one call reports all four problems, and it returns
    // false although the readable part of the table has been stored.
    EXPECT_FALSE(loot->LoadTableFile(file, items));
    EXPECT_TRUE(Reported(Level::Error, "Item Spawn Database", "tables[0] (Gun_Small_1).list[0]: there is no item named \"Laser\""));
    EXPECT_TRUE(Reported(Level::Error, "Item Spawn Database", "unknown grade \"Epic\""));
    EXPECT_TRUE(Reported(Level::Error, "Item Spawn Database", "must not be negative"));
    EXPECT_TRUE(Reported(Level::Error, "Item Spawn Database", "tables[1]"));
    // The unknown item stays as an empty entry of its weight; the bad grade is left out.
    EXPECT_EQ(loot->spawnSets().dictionary().Get(DropType::Gun_Small_1).TotalDropRateCount, 100);
}

TEST_F(LootTableTest, SetSpawnedItemInitialState_AGunGetsRoundsBelowItsMagazine)
{
    auto recording = std::make_shared<RecordingRandom>();
    // This source replaces the queued one and records the bounds of each integer draw, so the test
    // can check the range asked for and not just one outcome.
    Engine::Random::SetSource(recording);
    auto gun = std::dynamic_pointer_cast<GunItem>(items->GetItem(0));
    ItemSpawnDatabase::SetSpawnedItemInitialState(gun.get());
    ASSERT_EQ(recording->ranges.size(), 1u);
    // The upper bound is exclusive: with a magazine of 10 the gun would get 0 to 9 rounds, so it
    // never spawns full.
    EXPECT_EQ(recording->ranges[0], std::make_pair(0, gun->maxAmmo));
    auto wood = items->GetItem(1);
    ItemSpawnDatabase::SetSpawnedItemInitialState(wood.get());
    // A null item is accepted and ignored, so the caller may pass on an empty roll.
    ItemSpawnDatabase::SetSpawnedItemInitialState(nullptr);
    EXPECT_EQ(recording->ranges.size(), 1u) << "other items draw nothing";
}

TEST_F(LootTableTest, RandomItem_DropsTheCopyIntoTheWorldWithItsRounds)
{
    // The description sits on a child named Model and not on the root, which is why the test later
    // reaches it through GetChild(0).
    Engine::Resources::RegisterTemplate("ItemPrefab/Pistol_10mm", [] {
        auto* root = Engine::GameObject::Create("Pistol_10mm");
        auto* model = Engine::GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        model->AddComponent<ItemsDescription>();
        return root;
    });
    // The loot entries share the catalogue's records, so a prefab set here after the table was
    // loaded still reaches the rolled copy.
    items->items[0]->itemPrefab = Engine::Resources::Load<Engine::GameObject>("ItemPrefab/Pistol_10mm");
    holder->AddComponent<LootDropManager>();

    QueueRoll(0);
    // This second integer is the gun's round count. Integers are used in the order queued, so it
    // has to follow the pick's draw.
    random->QueueInt(11);
    Engine::GameObject* dropped = loot->RandomItem(DropType::Gun_Small_1, {4, 0, 4}, true);
    ASSERT_NE(dropped, nullptr);
    auto* description = dropped->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
    ASSERT_TRUE(description->ItemDescription);
    EXPECT_EQ(description->ItemDescription->itemName, "Pistol_10mm");
    EXPECT_EQ(std::dynamic_pointer_cast<GunItem>(description->ItemDescription)->ammo, 11);
    EXPECT_EQ(dropped->transform()->position(), Engine::Vector3(4, 0, 4));
    Engine::Resources::Unregister("ItemPrefab/Pistol_10mm");
}

TEST_F(LootTableTest, GameLootTables_OneTablePerDropTypeLoadedCleanly)
{
    // The small fixture databases are shut down before the game's holder is built, and the code
    // below no longer uses holder, items or loot.
    Engine::Runtime::Shutdown();
    reports.messages.clear();
    logLines.clear();
    Engine::GameObject* game = GameHolder();
    const auto* gameLoot = game->GetComponent<ItemSpawnDatabase>();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front().content;
    const auto& sets = gameLoot->spawnSets().dictionary();
    for (const auto& [type, name] : Global::Types::EnumTable<DropType>::members) {
        if (type == DropType::None) continue;
        ASSERT_TRUE(sets.ContainsKey(type)) << name;
        const auto& table = sets.Get(type);
        EXPECT_GT(table.TotalDropRateCount, 0) << name;
        EXPECT_GT(table.SpawnRate, 0.0f) << name;
        const auto& catalogue = game->GetComponent<ItemDatabase>()->items;
        for (const auto& entry : table.list) {
            // An entry without an item is a valid empty result and has no record to compare.
            if (!entry.itemInfo) continue;
            // Addresses are compared, not names: a table holding copies would miss later changes
            // to the catalogue. The lookup also needs each itemID to equal the item's index.
            EXPECT_EQ(entry.itemInfo.get(), catalogue[static_cast<std::size_t>(entry.itemInfo->itemID)].get())
                << "entries refer to the catalogue's own records";
        }
    }
    EXPECT_FALSE(sets.ContainsKey(DropType::None));
}

} // namespace
} // namespace CatalogueTests
