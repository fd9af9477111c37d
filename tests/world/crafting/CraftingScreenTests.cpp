/*
 * Tests the two crafting screens, one fed by the crafting table's recipes and one by the item
 * catalogue's, against a real bag. The fixture builds a screen's object tree by hand, and a helper
 * makes recipes with a fixed cost. The tests then drive the screen much as a player would: set up
 * the slots, select a recipe, craft. Results are read from outside, through slot colours, the
 * description text, the button's state and the amounts left in the bag. Recipes must be in their
 * database before a screen lists them, so the tests fill itemCraft first.
 */
#include "../GameWorldFixture.h"
#include "../UiTextProbe.h"

#include "core/data/CraftingTableDatabase.h"
#include "core/items/MaterialItem.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "world/crafting/CraftItemDesc.h"
#include "world/crafting/CraftManager.h"
#include "world/crafting/CraftingTableManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace WorldTests {
namespace {

using Engine::GameObject;

// Makes a recipe that costs 4 Plank and 2 Cloth. The four lists run in parallel: entry 0 of each
// is about the planks and entry 1 about the cloth, so a new material needs an entry in all of
// them. The result is stored by name only, which lets a test ask for an item the catalogue does
// not have.
ItemCraft PlankAndCloth(const ItemDatabase& items, const std::string& result, int addAmount)
{
    ItemCraft recipe;
    recipe.itemName = result;
    recipe.addAmount = addAmount;
    recipe.IndexOnDatabase = {items.GetItemID("Plank"), items.GetItemID("Cloth")};
    recipe.RequiredAmount = {4, 2};
    recipe.RequiredNames = {"Plank", "Cloth"};
    recipe.RequiredNamesToShow = {"Plank", "Cloth"};
    return recipe;
}

// The table database is created without Initialize, so a test decides which recipes it holds; a
// test that wants the game's own recipes has to call Initialize itself.
class CraftingTest : public GameWorldFixture {
protected:
    void SetUp() override
    {
        GameWorldFixture::SetUp();
        StartPlayer();
        table = GameObject::Create("CraftingTable")->AddComponent<CraftingTableDatabase>();
    }

    // Builds the objects a screen needs, wires them into its fields and only then activates it.
    // Works for both screen types because they share these field names. The caller owns the
    // clean-up: a test that makes several screens destroys the old one and runs a frame before the
    // next.
    template <class Screen>
    Screen* MakeScreen(const std::string& name)
    {
        GameObject* root = GameObject::Create(name);
        GameObject* holder = GameObject::Create("Slots");
        holder->transform()->SetParent(root->transform(), false);
        GameObject* button = GameObject::Create("CraftButton");
        button->transform()->SetParent(root->transform(), false);
        button->AddComponent<Engine::Image>();
        auto* craft = button->AddComponent<Engine::Button>();
        GameObject* text = GameObject::Create("Description");
        text->transform()->SetParent(root->transform(), false);
        AddUiText(text);
        // A template rather than a live object: the screen makes its slots from it, so it must
        // carry the image that is greyed, the button that is pressed and the component that holds
        // the recipe.
        GameObject* slot = GameObject::CreateTemplate("CraftSlot");
        slot->AddComponent<Engine::Image>();
        slot->AddComponent<Engine::Button>();
        slot->AddComponent<CraftItemDesc>();
        // Overwritten by each call, so text checks read the description of the screen made last.
        descriptionObject = text;

        // Wired before the screen wakes, as a template holds its fields.
        root->SetActive(false);
        auto* screen = root->AddComponent<Screen>();
        screen->CraftHolder = holder->transform();
        screen->CraftingSlotPrefab = slot;
        screen->craftButton = craft;
        SetDescriptionText(*screen, text);
        root->SetActive(true);
        return screen;
    }

    // The slots in child order, which is the order of the recipes. Call it again after
    // SetUpCrafting instead of keeping the result, since the slots may have been rebuilt.
    static std::vector<GameObject*> Slots(const CraftingScreen* screen)
    {
        std::vector<GameObject*> slots;
        for (std::size_t i = 0; i < screen->CraftHolder->childCount(); ++i) slots.push_back(screen->CraftHolder->GetChild(i)->gameObject());
        return slots;
    }
    // A grey slot marks a recipe the bag cannot pay for. The slot must have an Image, as the one
    // made from the template does.
    static bool Grey(const CraftingScreen* screen, GameObject* slot)
    {
        return slot->GetComponent<Engine::Image>()->color == screen->grayColor;
    }

    CraftingTableDatabase* table = nullptr;
    GameObject* descriptionObject = nullptr;
};

// With 5 planks for 4 and 1 cloth for 2, one line is green and one red, and a single short
// material is enough to lock the button and grey the slot.
TEST_F(CraftingTest, SelectItem_ShowsGreenAndRedMaterialLinesAndLocksTheButton)
{
    auto* screen = MakeScreen<CraftingTableManager>("TableScreen");
    table->itemCraft = {PlankAndCloth(*catalogue, "CraftingTable", 1)};
    Put(0, "Plank", 5);
    Put(1, "Cloth", 1);
    screen->SetUpCrafting();
    ASSERT_EQ(Slots(screen).size(), 1u);
    EXPECT_TRUE(Grey(screen, Slots(screen)[0]));

    screen->SelectItem(table->itemCraft[0]);
    const std::string text = UiTextOf(descriptionObject);
    EXPECT_NE(text.find("\n\n<b>Required crafting materials:</b>\n\n"), std::string::npos);
    EXPECT_NE(text.find("Plank: <b><color=green>5 / 4</color></b>\n"), std::string::npos);
    EXPECT_NE(text.find("Cloth: <b><color=red>1 / 2</color></b>\n"), std::string::npos);
    EXPECT_FALSE(screen->craftButton->interactable());
    EXPECT_EQ(screen->craftButton->GetComponent<Engine::Image>()->color, screen->redColor);

    // A second stack in another bag slot: 1 + 1 cloth meets the 2 required, so amounts are summed
    // over stacks. Selecting the recipe again is what refreshes the button.
    Put(2, "Cloth", 1);
    screen->SelectItem(table->itemCraft[0]);
    EXPECT_TRUE(screen->craftButton->interactable());
    // The slot colours are worked out when the slots are set up, so a new set-up is needed before
    // the slot can lose its grey.
    screen->SetUpCrafting();
    EXPECT_FALSE(Grey(screen, Slots(screen)[0]));
}

TEST_F(CraftingTest, CraftItem_InBothOrdersTakesMaterialsAndAddsTheResultAmount)
{
    // A recipe's addAmount is what crafting yields, and 0 means the result's own currentAmount
    // from the catalogue. Both kinds of screen must agree on this, hence the same two amounts for
    // each.
    const struct {
        bool table;
        int addAmount;
        int expected;
    } cases[] = {{true, 3, 3}, {true, 0, catalogue->GetItem("Rope")->currentAmount}, {false, 3, 3}, {false, 0, catalogue->GetItem("Rope")->currentAmount}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + " " + std::to_string(c.addAmount));
        // Empties the bag, so that Rope made by the previous case does not count in this one.
        for (int i = 0; i < 10; ++i) inventory->RemoveItemOnIndex(i);
        Put(0, "Plank", 5);
        Put(1, "Cloth", 3);
        const ItemCraft recipe = PlankAndCloth(*catalogue, "Rope", c.addAmount);
        CraftingScreen* screen = nullptr;
        if (c.table) {
            table->itemCraft = {recipe};
            screen = MakeScreen<CraftingTableManager>("TableScreen");
        } else {
            catalogue->itemCraft = {recipe};
            screen = MakeScreen<CraftManager>("Panel");
        }
        screen->SetUpCrafting();
        screen->SelectItem(recipe);
        screen->CraftItem();
        // Starting from 5 planks and 3 cloth, the cost of 4 and 2 leaves one of each, too little
        // for a second Rope, so the screen must end up locked and grey.
        EXPECT_EQ(Owned("Rope"), c.expected);
        EXPECT_EQ(Owned("Plank"), 1);
        EXPECT_EQ(Owned("Cloth"), 1);
        // The screen shows the new amounts at once.
        EXPECT_NE(UiTextOf(descriptionObject).find("Plank: <b><color=red>1 / 4</color></b>"), std::string::npos);
        EXPECT_FALSE(screen->craftButton->interactable());
        EXPECT_TRUE(Grey(screen, Slots(screen)[0]));
        // Destruction takes effect with the frame; without both steps the old screen would still
        // be there when the next case makes its own.
        Engine::Destroy(screen->gameObject());
        Frames(1);
    }
}

// Each case passes selection and must then be turned down by CraftItem itself, without taking part
// of the cost. One screen serves all the cases, so each starts by emptying the bag.
TEST_F(CraftingTest, CraftItem_RefusesWhatCannotBeMadeAndKeepsTheMaterials)
{
    auto* screen = MakeScreen<CraftingTableManager>("TableScreen");
    struct Case {
        const char* what;
        std::string result;
        int addAmount;
        bool takeMaterials;  // materials taken between selecting and crafting
        bool fillBag;
    };
    const Case cases[] = {
        {"materials gone since selecting", "Rope", 1, true, false},
        {"bag full", "Rope", 1, false, true},
        {"unknown result", "NoSuchThing", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 10; ++i) inventory->RemoveItemOnIndex(i);
        if (c.fillBag) {
            // Fills the bag, then frees slots 8 and 9 for exactly the materials of the recipe, so
            // the cost can be paid but no slot is left empty for the Rope.
            FillBag("Plank");
            inventory->RemoveItemOnIndex(9);
            inventory->RemoveItemOnIndex(8);
        }
        Put(c.fillBag ? 8 : 0, "Plank", 4);
        Put(c.fillBag ? 9 : 1, "Cloth", 2);
        const ItemCraft recipe = PlankAndCloth(*catalogue, c.result, c.addAmount);
        screen->SelectItem(recipe);
        // Takes one of the two cloth after the selection, so CraftItem has to count again rather
        // than rely on what selecting found.
        if (c.takeMaterials) inventory->RemoveItem(std::vector<int>{catalogue->GetItemID("Cloth")}, std::vector<int>{1});
        // Counted after the bag has been prepared, so the checks below measure CraftItem alone.
        const int plank = Owned("Plank");
        const int cloth = Owned("Cloth");
        screen->CraftItem();
        EXPECT_EQ(Owned("Rope"), 0);
        EXPECT_EQ(Owned("Plank"), plank);
        EXPECT_EQ(Owned("Cloth"), cloth);
    }
}

TEST_F(CraftingTest, InventoryPanel_ListsMagazineRecipesOnlyWithSuchAMagazineOwned)
{
    // The id equals the list's size before the push, so it is also the index at which the new item
    // lands.
    auto magazine = MaterialItem::CreateInstance(static_cast<int>(catalogue->items.size()), "Pistol_Magazine", "Magazine",
                                                 "", 3, 0.2f, 1, 5, true, false, IItem::ItemType::Material,
                                                 IItem::AnimType::None);
    catalogue->items.push_back(magazine);
    catalogue->itemCraft = {PlankAndCloth(*catalogue, "Rope", 1), PlankAndCloth(*catalogue, "Pistol_Magazine", 1)};
    // The order matters: the bag lacks the magazine in the first round and keeps it from the
    // second on. The slots are counted straight after MakeScreen, so the panel must list its
    // recipes while it wakes, without SetUpCrafting being called here.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        if (owned) Put(0, "Pistol_Magazine", 1);
        auto* panel = MakeScreen<CraftManager>("Panel");
        EXPECT_EQ(Slots(panel).size(), owned ? 2u : 1u);
        EXPECT_TRUE(panel->DisplayItemCrafting(catalogue->itemCraft[0]));
        EXPECT_EQ(panel->DisplayItemCrafting(catalogue->itemCraft[1]), owned);
        Engine::Destroy(panel->gameObject());
        Frames(1);
    }
}

// While only the table screen exists, pressing its slot queues the recipe there. Once an inventory
// panel exists, the same slot queues on the panel instead, and still with its own recipe, Rope,
// not the panel's Bandage.
TEST_F(CraftingTest, SlotSelection_GoesToTheInventoryPanelFirst)
{
    table->itemCraft = {PlankAndCloth(*catalogue, "Rope", 1)};
    catalogue->itemCraft = {PlankAndCloth(*catalogue, "Bandage", 1)};
    auto* tableScreen = MakeScreen<CraftingTableManager>("TableScreen");
    tableScreen->SetUpCrafting();
    GameObject* slot = Slots(tableScreen)[0];
    slot->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(tableScreen->CraftOnQueue());
    EXPECT_EQ(tableScreen->CraftOnQueue()->itemName, "Rope");

    auto* panel = MakeScreen<CraftManager>("Panel");
    slot->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(panel->CraftOnQueue());
    EXPECT_EQ(panel->CraftOnQueue()->itemName, "Rope");
}

TEST_F(CraftingTest, TableScreen_BuildsASlotPerGameRecipeOnItsFirstFrame)
{
    table->Initialize();
    // Without recipes the loops below would check nothing and the test would pass for the wrong
    // reason.
    ASSERT_FALSE(table->itemCraft.empty());
    auto* screen = MakeScreen<CraftingTableManager>("TableScreen");
    Frames(1);
    ASSERT_EQ(Slots(screen).size(), table->itemCraft.size());
    for (std::size_t i = 0; i < table->itemCraft.size(); ++i) {
        const auto* desc = Slots(screen)[i]->GetComponent<CraftItemDesc>();
        EXPECT_EQ(desc->CraftDescription.itemName, table->itemCraft[i].itemName);
        EXPECT_TRUE(Grey(screen, Slots(screen)[i])) << "an empty bag crafts nothing";
    }
    // Every table recipe shows a line per material.
    for (const ItemCraft& recipe : table->itemCraft) {
        // Starts at -1 so that the 0 expected below has to be written by MaterialLines; it reports
        // there how many materials are covered.
        int green = -1;
        const std::string lines = CraftingScreen::MaterialLines(recipe, *inventory, green);
        EXPECT_EQ(green, 0) << recipe.itemName;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), static_cast<long>(recipe.RequiredAmount.size()));
    }
}

} // namespace
} // namespace WorldTests
