/*
 * Checks the crafting recipes and the plant records, both against the game's own data and with
 * small hand-made input. A recipe keeps its materials in parallel lists, where one position gives
 * the id, amount and name of the same material, so much of the testing is about those lists
 * staying equal in length and in step with the item catalogue. The plant tests cover look-ups by
 * id and name, and how the constructors derive names and template paths. Look-ups by name that
 * fail return a record named "Null".
 */
#include "CatalogueTestSupport.h"

#include "../items/ItemTestSupport.h"
#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

namespace CatalogueTests {
namespace {

class CraftingTableTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        game = GameHolder();
        crafting = game->GetComponent<CraftingTableDatabase>();
        items = game->GetComponent<ItemDatabase>();
        // Drops whatever was reported while the game data loaded, so each test sees only its own
        // messages.
        reports.messages.clear();
    }

    Engine::GameObject* game = nullptr;
    CraftingTableDatabase* crafting = nullptr;
    ItemDatabase* items = nullptr;
};

TEST_F(CraftingTableTest, GetCraftingMaterials_FindsTheRecipeByProductName)
{
    ASSERT_EQ(crafting->itemCraft.size(), 34u);
    const ItemCraft plank = crafting->GetCraftingMaterials("Plank");
    EXPECT_EQ(plank.addAmount, 4);
    EXPECT_EQ(plank.RequiredNames, std::vector<std::string>{"Wood"});
    EXPECT_EQ(plank.RequiredAmount, std::vector<int>{1});
    // The id is looked up and not written as a number, so the check still holds if the catalogue
    // is reordered.
    EXPECT_EQ(plank.IndexOnDatabase, std::vector<int>{items->GetItemID("Wood")});
    EXPECT_TRUE(plank.itemPrefab) << "the product's template";
    EXPECT_TRUE(plank.itemIcon);

    const ItemCraft bed = crafting->GetCraftingMaterials("Bed");
    EXPECT_EQ(bed.RequiredNames, (std::vector<std::string>{"Cloth", "Plank", "Wood"}));
    EXPECT_EQ(bed.RequiredNamesToShow, bed.RequiredNames);
    // Read across the lists: 10 Cloth, 5 Plank and 4 Wood.
    EXPECT_EQ(bed.RequiredAmount, (std::vector<int>{10, 5, 4}));
    EXPECT_EQ(bed.IndexOnDatabase,
              (std::vector<int>{items->GetItemID("Cloth"), items->GetItemID("Plank"), items->GetItemID("Wood")}));

    const ItemCraft none = crafting->GetCraftingMaterials("Spaceship");
    EXPECT_EQ(none.itemName, "Null");
    EXPECT_TRUE(none.RequiredNames.empty());

    // Adds a second recipe for a product that already has one. The look-up has to return the last
    // match, which gives 8 and not the 4 seen above.
    crafting->itemCraft.push_back(ItemCraftRecipe::Create("Plank", 8, 0, 2, "Wood", "Wood", "Plank"));
    EXPECT_EQ(crafting->GetCraftingMaterials("Plank").addAmount, 8) << "the later recipe wins";
}

TEST_F(CraftingTableTest, EveryRecipeNamesCatalogueItems)
{
    for (const auto& recipe : crafting->itemCraft) {
        EXPECT_GE(items->GetItemID(recipe.itemName), 0) << recipe.itemName;
        EXPECT_TRUE(ItemCraftRecipe::ListsAgree(recipe)) << recipe.itemName;
        // Goes from the stored id back to a name, so an id that exists but belongs to another item
        // is caught too.
        for (std::size_t m = 0; m < recipe.RequiredNames.size(); ++m)
            EXPECT_EQ(items->GetNameByIndex(recipe.IndexOnDatabase[m]), recipe.RequiredNames[m]) << recipe.itemName;
    }
}

TEST(ItemCraftRecipeTest, FromText_SplitsIdsAtSpacesAndNamesAtSlashes)
{
    TestSupport::GameMessageCapture reports;
    // The ids split into "4", "", "7" and "x", of which two are numbers. The names split into "A",
    // "" and "C", where the empty one counts. The shortest list has two entries, so "C" and "c"
    // are dropped. This overload takes no amount and sets it to 1.
    const ItemCraft recipe = ItemCraftRecipe::FromText("Thing", "4  7 x", "2 3", "A//C", "a/b/c", "Thing");
    EXPECT_EQ(recipe.IndexOnDatabase, (std::vector<int>{4, 7})) << "empty and unparsable parts are skipped";
    EXPECT_EQ(recipe.RequiredAmount, (std::vector<int>{2, 3}));
    // Three names against two ids: reported and cut to the shortest.
    EXPECT_EQ(recipe.RequiredNames, (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(recipe.RequiredNamesToShow, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Crafting recipe"));
    EXPECT_EQ(recipe.addAmount, 1);

    reports.messages.clear();
    // The number after the name is the amount produced. "A/" gives two names, "A" and an empty
    // one, which match the two ids, so nothing is cut or reported.
    const ItemCraft even = ItemCraftRecipe::FromText("Thing", 3, "1 2", "5 6", "A/", "A/", "Thing");
    EXPECT_EQ(even.RequiredNames, (std::vector<std::string>{"A", ""})) << "a trailing empty name is kept";
    EXPECT_EQ(even.addAmount, 3);
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(CraftingTableTest, Initialize_ReportsAMaterialMissingFromTheCatalogue)
{
    // Clears away the full game holder, so that the one-item catalogue is the only one the table
    // can find. The pointers set up by the fixture are not used after this.
    Engine::Runtime::Shutdown();
    auto* holder = Engine::GameObject::Create("Databases");
    auto* small = holder->AddComponent<ItemDatabase>(std::filesystem::path{});
    small->items = {ItemTests::MakeWood(0)};
    auto* table = holder->AddComponent<CraftingTableDatabase>(std::filesystem::path{});
    reports.messages.clear();
    table->Initialize();
    // A recipe with a missing material is reported but kept, so all 34 are present although the
    // catalogue holds only wood. Wood itself is found and must not be reported.
    EXPECT_EQ(table->itemCraft.size(), 34u);
    EXPECT_TRUE(Reported(Level::Error, "Crafting Table Database", "Recipe [Bed] needs [Cloth]"));
    EXPECT_FALSE(Reported(Level::Error, "Crafting Table Database", "[Wood]"));

    logLines.clear();
    table->Initialize();
    // The second call finds the list filled and leaves it alone; appending again would give 68.
    EXPECT_EQ(table->itemCraft.size(), 34u);
    EXPECT_TRUE(LogContains("[Items already added in Database]"));
}

TEST_F(CraftingTableTest, Load_RecipeWithUnevenListsOrWrongIdsIsReported)
{
    // The two recipes fail differently. Plank has two ids but one amount, so its lists cannot be
    // paired up and it is left out. Campfire has lists of equal length but a wrong id for Wood, so
    // it is reported and still kept.
    const auto file = WriteFile("crafting.json", R"({"itemCraft": [
        {"itemName": "Plank", "addAmount": 4, "IndexOnDatabase": [1, 2], "RequiredAmount": [1],
         "RequiredNames": ["Wood"], "RequiredNamesToShow": ["Wood"]},
        {"itemName": "Campfire", "addAmount": 1, "IndexOnDatabase": [0], "RequiredAmount": [3],
         "RequiredNames": ["Wood"], "RequiredNamesToShow": ["Wood"]}]})");
    EXPECT_FALSE(crafting->LoadTableFile(file, items));
    EXPECT_TRUE(Reported(Level::Error, "Crafting Table Database", "itemCraft[0] (Plank): the four material lists"));
    EXPECT_TRUE(Reported(Level::Error, "Crafting Table Database", "material [Wood] does not have the catalogue id 0"));
    ASSERT_EQ(crafting->itemCraft.size(), 1u) << "the uneven recipe is left out";
}

TEST_F(CraftingTableTest, OpenCraftingTable_WithoutACanvasDoesNothing)
{
    crafting->OpenCraftingTable();
    // The repeated call checks that the first one left nothing behind that would make the second
    // report or fail.
    crafting->OpenCraftingTable();
    EXPECT_TRUE(reports.messages.empty());
}

class FarmingTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        farming = GameHolder()->GetComponent<FarmingDatabase>();
    }
    FarmingDatabase* farming = nullptr;
};

TEST_F(FarmingTest, PlantLookUps_ByIdAndByNameWithOptionalSplit)
{
    // Six plants take the ids 0 to 5, so 6 and -1 lie just outside on either side. Both give an
    // empty optional, unlike the look-up by name.
    ASSERT_EQ(farming->Plants.size(), 6u);
    EXPECT_FALSE(farming->GetPlant_ByID(6).has_value());
    EXPECT_FALSE(farming->GetPlant_ByID(-1).has_value());
    const auto tomato = farming->GetPlant_ByID(3);
    ASSERT_TRUE(tomato.has_value());
    EXPECT_EQ(tomato->PlantName, "Tomato");
    EXPECT_EQ(tomato->plantType, Farming::PlantType::Pot_And_Ground);
    EXPECT_FLOAT_EQ(tomato->Growth_Days, 2.0f);
    // The templates are ordered by growth stage, from seed at 0 to ready at 2.
    ASSERT_EQ(tomato->PlantPrefab.size(), 3u);
    EXPECT_EQ(tomato->PlantPrefab[0]->name, "Tomato_seed");
    EXPECT_EQ(tomato->PlantPrefab[2]->name, "Tomato_ready");
    EXPECT_EQ(tomato->PlantPreview->name, "Tomato_preview");

    // With the flag set, the name is cut at the underscore, so "Tomato_seed" finds Tomato. Without
    // it the whole text is compared and nothing matches.
    EXPECT_EQ(farming->GetPlant_ByName("Tomato_seed", true).PlantName, "Tomato");
    EXPECT_EQ(farming->GetPlant_ByName("Tomato_seed", false).PlantName, "Null");
    EXPECT_EQ(farming->GetPlant_ByName("Apple").PlantID, 0);
    EXPECT_FLOAT_EQ(farming->GetPlant_ByName("Apple").Growth_Days, 3.5f);
}

TEST(FarmingRecordTest, ConstructorsNameThePlantAndItsTemplates)
{
    // This constructor also cuts the name at the underscore, then builds the three stage paths and
    // the preview path from what is left.
    const Farming cut("Carrot_seed", 1, Farming::PlantType::Ground_Only, 2.0f);
    EXPECT_EQ(cut.PlantName, "Carrot");
    EXPECT_EQ(cut.PlantPrefabPaths,
              (std::vector<std::string>{"PlantsPrefab/Carrot_seed", "PlantsPrefab/Carrot_medium", "PlantsPrefab/Carrot_ready"}));
    EXPECT_EQ(cut.PlantPreviewPath, "PlantsPrefab/Carrot_preview");

    // The extra argument is the growth stage: 1 adds "_medium" to the name. The paths still start
    // from the plain name, but in a different folder.
    const Farming staged("Carrot", 1, Farming::PlantType::Ground_Only, 2.0f, 1);
    EXPECT_EQ(staged.PlantName, "Carrot_medium");
    EXPECT_EQ(staged.CurrentState, 1);
    EXPECT_EQ(staged.PlantPrefabPaths[0], "_Temporary/Carrot_seed");
    // Here the folder is passed in first. Stage 5 has no matching name, yet the preview path is
    // still built from the plain name.
    const Farming odd("Pots/", "Carrot", 1, Farming::PlantType::Ground_Only, 2.0f, 5);
    EXPECT_EQ(odd.PlantName, "Null") << "another state leaves the name unset";
    EXPECT_EQ(odd.PlantPreviewPath, "Pots/Carrot_preview");
}

} // namespace
} // namespace CatalogueTests
