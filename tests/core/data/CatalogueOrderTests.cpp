/*
 * Checks that the database tables end up with the same contents whichever order their components
 * are added in. A holder built in scene order is counted into a TableCounts as the reference, then
 * holders built in two other orders must give equal counts and no errors. Each holder is destroyed
 * and a frame run before the next is built, so one holder's catalogues cannot serve another's
 * tables. The last test covers a table whose catalogue is absent, arrives late, or arrives after
 * the table is gone.
 */
#include "CatalogueTestSupport.h"

#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace CatalogueTests {
namespace {

using AddComponent = std::function<void(Engine::GameObject&)>;

// How much of each table was found in the catalogues it names.
struct TableCounts {
    // Counts every row, including those without a car, while carsFound counts only rows that carry
    // one. The gap between them is part of what is checked.
    std::size_t carEntries = 0;
    std::size_t carsFound = 0;
    std::size_t lootTables = 0;
    std::size_t lootItemsFound = 0;
    std::size_t recipes = 0;
    std::size_t garments = 0;
    std::size_t styles = 0;
    std::size_t buildingParts = 0;

    // The defaulted comparison covers all fields, so a newly added count joins the check by
    // itself. PrintTo has to be extended by hand.
    bool operator==(const TableCounts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCounts. Without it a mismatch would be printed as raw bytes.
void PrintTo(const TableCounts& c, std::ostream* os)
{
    *os << "cars " << c.carsFound << "/" << c.carEntries << ", loot tables " << c.lootTables << " with "
        << c.lootItemsFound << " items, recipes " << c.recipes << ", garments " << c.garments << ", styles "
        << c.styles << ", building parts " << c.buildingParts;
}

// The holder must already carry the car spawn, item spawn, crafting, clothing and building tables,
// because the components are used without a null check.
TableCounts CountTables(Engine::GameObject& holder)
{
    TableCounts counts;
    const auto* carSpawns = holder.GetComponent<CarSpawnDatabase>();
    for (const auto* set :
         {&carSpawns->villageCar, &carSpawns->militaryCar, &carSpawns->policeCar, &carSpawns->farmCar}) {
        for (const auto& entry : *set) {
            ++counts.carEntries;
            if (entry.CarInfo) ++counts.carsFound;
        }
    }
    const auto& loot = holder.GetComponent<ItemSpawnDatabase>()->spawnSets().dictionary();
    counts.lootTables = loot.Keys().size();
    for (const auto& table : loot.Values()) {
        for (const auto& entry : table.list) {
            // A row whose item was not resolved adds nothing, so a table filled before its
            // catalogue was available would give a lower total than the reference.
            if (entry.itemInfo) ++counts.lootItemsFound;
        }
    }
    counts.recipes = holder.GetComponent<CraftingTableDatabase>()->itemCraft.size();
    const auto* clothing = holder.GetComponent<ItemClothingDatabase>();
    counts.garments = clothing->Clothings.size();
    counts.styles = clothing->HairStyles.size() + clothing->EyesStyles.size() + clothing->EyebrowsStyles.size() +
                    clothing->MouthStyles.size();
    counts.buildingParts = holder.GetComponent<ItemBuildingDatabase>()->buildings.size();
    return counts;
}

// The database holder's components in the order the game scene adds them.
std::vector<AddComponent> SceneOrder()
{
    // Each step is a callable and not a direct call, so the tests can rearrange the order as data.
    // The positions matter: the item catalogue is at 0, the car catalogue at 4 and the car spawns
    // at 5.
    return {
        [](Engine::GameObject& h) { h.AddComponent<ItemDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<ItemBuildingDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<ItemSpawnDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<ItemClothingDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<CarDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<CarSpawnDatabase>(); },
        [](Engine::GameObject& h) { h.AddComponent<CraftingTableDatabase>(); },
    };
}

class CatalogueOrderTest : public CatalogueFixture {
protected:
    Engine::GameObject* Build(const std::vector<AddComponent>& order)
    {
        Engine::GameObject* holder = Engine::GameObject::Create("Databases");
        // Components are added one at a time, so each wakes with only the earlier ones present on
        // the holder.
        for (const auto& add : order) add(*holder);
        return holder;
    }

    std::size_t Errors() const
    {
        std::size_t count = 0;
        for (const auto& m : reports.messages) count += m.level == Level::Error ? 1 : 0;
        return count;
    }
};

TEST_F(CatalogueOrderTest, TablesFindTheirCataloguesWhicheverComponentWakesFirst)
{
    Content::RegisterAll();
    Engine::GameObject* reference = Build(SceneOrder());
    const TableCounts expected = CountTables(*reference);
    ASSERT_EQ(Errors(), 0u);
    ASSERT_GT(expected.carsFound, 0u);
    // There are four car sets with one empty row each, so exactly four rows may lack a car; a
    // larger gap means that a name was not found.
    ASSERT_EQ(expected.carsFound + 4, expected.carEntries) << "every set has one empty entry";
    ASSERT_GT(expected.lootItemsFound, 0u);
    ASSERT_GT(expected.recipes, 0u);
    ASSERT_GT(expected.garments, 0u);
    ASSERT_GT(expected.buildingParts, 0u);
    // The reference has to be gone before the next build, or its catalogues could fill the new
    // tables and hide a dependence on order.
    Engine::Destroy(reference);
    Frames(1);

    std::vector<AddComponent> reversed = SceneOrder();
    std::reverse(reversed.begin(), reversed.end());
    // The catalogues last, each after the tables that name its entries.
    std::vector<AddComponent> cataloguesLast = SceneOrder();
    // The rotation moves the item catalogue from first to last and shifts the rest down by one,
    // which leaves the car catalogue at 3 and the car spawns at 4. The swap then puts the car
    // catalogue after the spawns that need it.
    std::rotate(cataloguesLast.begin(), cataloguesLast.begin() + 1, cataloguesLast.end());
    std::swap(cataloguesLast[3], cataloguesLast[4]);

    for (const auto& [name, order] : {std::pair{"reversed", reversed}, std::pair{"catalogues last", cataloguesLast}}) {
        SCOPED_TRACE(name);
        reports.messages.clear();
        Engine::GameObject* holder = Build(order);
        EXPECT_EQ(CountTables(*holder), expected);
        EXPECT_EQ(Errors(), 0u) << "no table reports a missing catalogue";

        // The tables work, not only their lists.
        auto* carSpawns = holder->GetComponent<CarSpawnDatabase>();
        // The queued 0 settles the random draw, which makes the tractor the one expected result.
        random->QueueInt(0);
        Engine::GameObject* car = carSpawns->RandomCar("farmCar", {}, Engine::Quaternion::identity());
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name, "Tractor(Clone)");
        EXPECT_EQ(holder->GetComponent<CraftingTableDatabase>()->GetCraftingMaterials("Plank").RequiredNames,
                  std::vector<std::string>{"Wood"});
        Engine::Destroy(holder);
        Frames(1);
    }
}

TEST_F(CatalogueOrderTest, TableWaitingForACatalogueThatNeverComesStaysEmptyAndQuiet)
{
    // Both tables sit on their own objects and no catalogue exists anywhere yet, so they have to
    // wait without reporting an error.
    auto* loot = Engine::GameObject::Create("Loot")->AddComponent<ItemSpawnDatabase>();
    auto* carSpawns = Engine::GameObject::Create("Cars")->AddComponent<CarSpawnDatabase>();
    EXPECT_TRUE(loot->spawnSets().dictionary().Keys().empty());
    EXPECT_TRUE(carSpawns->villageCar.empty());
    EXPECT_EQ(carSpawns->RandomCar("villageCar", {}, Engine::Quaternion::identity()), nullptr);
    EXPECT_EQ(Errors(), 0u);

    // A catalogue published later, on another object, is used from then on.
    Content::RegisterAll();
    Engine::GameObject::Create("Databases")->AddComponent<CarDatabase>();
    // The test makes no call on the table itself: adding the catalogue on another object is enough
    // to fill it.
    EXPECT_FALSE(carSpawns->villageCar.empty());
    Engine::Destroy(carSpawns->gameObject());
    Frames(1);
    // Publishing a second catalogue would reach the destroyed table if it were still subscribed.
    Engine::GameObject::Create("More")->AddComponent<CarDatabase>();
    EXPECT_EQ(Errors(), 0u) << "a destroyed table no longer listens";
}

} // namespace
} // namespace CatalogueTests
