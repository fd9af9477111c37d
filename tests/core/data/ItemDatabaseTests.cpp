/*
 * Checks lookup, copying, ammunition, recipes and description texts of ItemDatabase against a
 * small list of records built in code. The fixture swaps that list in before each test and
 * captures the messages that failing calls report, so both the return value and the report can be
 * checked. Fetched items must be copies that leave the stored record alone, apart from the
 * read-only lookup by name. Tests that need only static functions run without the fixture.
 */
#include "core/data/ItemDatabase.h"

#include "../items/ItemTestSupport.h"
#include "engine/core/Lifetime.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

namespace ItemTests {
namespace {

// Holds a live database with 15 records whose ids equal their positions.
class ItemDatabaseTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        holder = Engine::GameObject::Create("Databases");
        db = holder->AddComponent<ItemDatabase>(std::filesystem::path{});
        // The assignment replaces the component's list. The number passed to each Make function is
        // its index, and the tests use these numbers directly: 4 is the pistol, 7 the jacket, 10
        // the wood. Add new records at the end, or those numbers change meaning.
        db->items = {MakeAmmoBox(0, "Ammunition_Light"), MakeAmmoBox(1, "Ammunition_Heavy"),
                     MakeAmmoBox(2, "Ammunition_Shotgun"), MakeAmmoBox(3, "Ammunition_Sniper"),
                     MakePistol(4), MakeScope(5), MakeWall(6), MakeJacket(7), MakeFood(8), MakeMap(9), MakeWood(10),
                     MakeBat(11), MakeSeed(12), MakeGrenade(13), MakeFuelCan(14)};
    }

    // Also the first id past the end, which the tests use as an invalid one.
    int Count() const { return static_cast<int>(db->items.size()); }

    Engine::GameObject* holder = nullptr;
    ItemDatabase* db = nullptr;
    // Messages pile up during a test, so they are cleared between steps; otherwise an earlier
    // report could satisfy a later check.
    TestSupport::GameMessageCapture reports;
};

// The first database stays published while it lives, and a second one does not push it out.
TEST_F(ItemDatabaseTest, FirstLiveCatalogueIsPublished)
{
    EXPECT_EQ(ItemDatabase::Instance.Get(), db);
    auto* second = Engine::GameObject::Create("More")->AddComponent<ItemDatabase>(std::filesystem::path{});
    EXPECT_EQ(ItemDatabase::Instance.Get(), db);
    Engine::Destroy(holder);
    // Runs a frame after the destroy request before the result is checked. From then on db and
    // holder must not be used.
    Frames(1);
    EXPECT_FALSE(ItemDatabase::Instance) << "a destroyed catalogue reads as absent";
    // The survivor does not step in by itself: Instance stays empty until its Initialize is
    // called.
    second->Initialize();
    EXPECT_EQ(ItemDatabase::Instance.Get(), second);
}

// Id -1 is a valid request for the null placeholder and reports nothing, while other ids outside
// the list give nullptr and an error.
TEST_F(ItemDatabaseTest, GetItemById_PlaceholderForMinusOneAndNoneOutsideTheList)
{
    const auto placeholder = db->GetItem(-1);
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->IsNull());
    EXPECT_EQ(placeholder->indexOnInventory, -1);
    EXPECT_TRUE(reports.messages.empty());

    // The two nearest bad values: 15, just past the last record, and -2, just below the
    // placeholder id.
    for (int id : {Count(), -2}) {
        reports.messages.clear();
        EXPECT_EQ(db->GetItem(id), nullptr);
        EXPECT_TRUE(Reported(reports, Level::Error, "Can't get item.",
                             "An error has occured while getting item. ID: [" + std::to_string(id) + "].\n\n"));
        EXPECT_FALSE(db->CheckIDValidity(id));
        EXPECT_FALSE(db->GetItemPrefab(id));
    }
    EXPECT_TRUE(db->CheckIDValidity(0));
    EXPECT_TRUE(db->CheckIDValidity(Count() - 1));
}

TEST_F(ItemDatabaseTest, GetItem_CopiesEveryClassAsItself)
{
    for (int id = 0; id < Count(); ++id) {
        const auto& record = db->items[static_cast<std::size_t>(id)];
        SCOPED_TRACE(record->itemName);
        const auto copy = db->GetItem(id);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), record.get());
        // typeid on the objects compares their real classes, so a copy cut down to the IItem base
        // would be noticed.
        EXPECT_EQ(typeid(*copy), typeid(*record));
        EXPECT_EQ(copy->classType, record->classType);
        EXPECT_EQ(copy->itemName, record->itemName);
    }
    EXPECT_TRUE(reports.messages.empty());
}

// Changes a number and a vector in one copy. The second copy and the record must keep 7 rounds,
// and the record must keep its rest ids 9 and 10, so the vector cannot be shared.
TEST_F(ItemDatabaseTest, GetItem_CopiesAreIndependentOfEachOtherAndOfTheRecord)
{
    auto first = std::dynamic_pointer_cast<GunItem>(db->GetItem(4));
    auto second = std::dynamic_pointer_cast<GunItem>(db->GetItem(4));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    first->ammo = 0;
    first->allowedRest.clear();
    EXPECT_EQ(second->ammo, 7);
    EXPECT_EQ(static_cast<const GunItem&>(*db->items[4]).ammo, 7);
    EXPECT_EQ(static_cast<const GunItem&>(*db->items[4]).allowedRest, (std::vector<int>{9, 10}));
}

TEST_F(ItemDatabaseTest, GetItemOfItem_HandlesMissingPlainAndMislabelledRecords)
{
    // The cast selects the overload that takes an item; a bare nullptr would fit more than one.
    EXPECT_EQ(db->GetItem(static_cast<const IItem*>(nullptr)), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, "Can't get item.", "Item does not exist."));

    reports.messages.clear();
    // A plain IItem has no class of its own to copy. The caller still gets a blank null item,
    // together with an error, instead of nullptr.
    const auto blank = db->GetItem(IItem::CreateInstance(3));
    ASSERT_TRUE(blank);
    EXPECT_EQ(typeid(*blank), typeid(IItem));
    EXPECT_TRUE(blank->IsNull());
    EXPECT_EQ(blank->itemName, "");
    EXPECT_TRUE(Reported(reports, Level::Error, "GetItem", "Item class type is not handled: 'IItem'"));

    reports.messages.clear();
    auto mislabelled = MakeWood();
    // The label now says gun while the object is wood. The copy is refused with nullptr because
    // label and real type disagree.
    mislabelled->classType = IItem::ClassType::GunItem;
    EXPECT_EQ(db->GetItem(mislabelled), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, "Can't get item."));
}

// The single-argument form returns a copy. With the flag set to true the stored record itself
// comes back, seen through a pointer to const. An unknown name gives nullptr without a report.
TEST_F(ItemDatabaseTest, GetItemByName_CopyOrReadOnlyRecord)
{
    const auto copy = db->GetItem("Pistol_10mm");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), db->items[4].get());
    EXPECT_EQ(db->GetItem("pistol_10mm"), nullptr) << "names match exactly";
    EXPECT_EQ(db->GetItem("Nothing"), nullptr);
    EXPECT_TRUE(reports.messages.empty());

    std::shared_ptr<const IItem> record = db->GetItem("Pistol_10mm", true);
    EXPECT_EQ(record.get(), db->items[4].get());
    std::shared_ptr<const IItem> other = db->GetItem("Pistol_10mm", false);
    EXPECT_NE(other.get(), db->items[4].get());
    EXPECT_EQ(db->GetItem("Nothing", true), nullptr);
}

TEST_F(ItemDatabaseTest, CopyItem_FailsToNoneWithReport)
{
    // Starts with a real item, so the test can see that a failed copy clears the target instead of
    // leaving the old item in it.
    std::shared_ptr<IItem> item = MakeWood();
    db->CopyItem(Count(), item);
    EXPECT_EQ(item, nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, "Can't copy item.",
                         "An error has occured while copying item. ID: [" + std::to_string(Count()) + "].\n\n"));

    std::shared_ptr<ClothingItem> garment;
    db->CopyItem(7, garment);
    ASSERT_TRUE(garment);
    EXPECT_NE(garment.get(), db->items[7].get());

    reports.messages.clear();
    // The garment still holds the jacket copied above. Id 4 is valid but of another class, and the
    // result is the same as for a bad id: empty target plus an error.
    db->CopyItem(4, garment);
    EXPECT_EQ(garment, nullptr) << "a gun is not a garment";
    EXPECT_TRUE(Reported(reports, Level::Error, "Can't copy item."));
}

// An unknown name gives -1, and unlike the lookup by name above it also warns. The expected text
// has two spaces after the name.
TEST_F(ItemDatabaseTest, GetItemID_UnknownNameIsMinusOneWithWarning)
{
    EXPECT_EQ(db->GetItemID("Wood"), 10);
    EXPECT_TRUE(reports.messages.empty());
    EXPECT_EQ(db->GetItemID("Stone"), -1);
    EXPECT_TRUE(Reported(reports, Level::Warning, "Can't retrieve: Stone", "Item Stone  doesn't exist in ItemDatabase."));
}

// Four kinds map to the id of their box, here 0 to 3; the kinds without a box give -1 and not a
// default box.
TEST_F(ItemDatabaseTest, GetAmmo_NamesTheBoxOfFourAmmunitionKinds)
{
    using Ammo = GunItem::AmmoType;
    EXPECT_EQ(db->GetAmmo(Ammo::light), db->GetItemID("Ammunition_Light"));
    EXPECT_EQ(db->GetAmmo(Ammo::heavy), 1);
    EXPECT_EQ(db->GetAmmo(Ammo::shotgun), db->GetItemID("Ammunition_Shotgun"));
    EXPECT_EQ(db->GetAmmo(Ammo::sniper), 3);
    for (Ammo other : {Ammo::none, Ammo::rocket, Ammo::arrow, Ammo::grenade}) EXPECT_EQ(db->GetAmmo(other), -1);
}

// Unknown names and ids outside the list give an empty string. That includes the nickname for -1,
// although GetItem accepts that id.
TEST_F(ItemDatabaseTest, NameLookups)
{
    EXPECT_EQ(db->GetNameByIndex(9), "Map");
    EXPECT_EQ(db->GetNickNameByIndex(4), "10mm Pistol");
    EXPECT_EQ(db->GetNickNameByName("Bat"), "Baseball Bat");
    EXPECT_EQ(db->GetNickNameByName("Stone"), "");
    EXPECT_EQ(db->GetNameByIndex(Count()), "");
    EXPECT_EQ(db->GetNickNameByIndex(-1), "");
}

TEST(ItemDatabaseStatic, CheckIsItemNull_IgnoresCaseAndTakesMissingAsNull)
{
    struct Case {
        std::string name;
        bool expected;
    };
    // The id is set to 5, so only the name can decide. Case is ignored, but a trailing space is
    // not trimmed and an empty name does not count as null.
    for (const auto& c : {Case{"Null", true}, Case{"NULL", true}, Case{"null", true}, Case{"Null ", false},
                          Case{"Axe", false}, Case{"", false}}) {
        IItem item;
        item.itemID = 5;
        item.itemName = c.name;
        EXPECT_EQ(ItemDatabase::CheckIsItemNull(&item), c.expected) << "'" << c.name << "'";
    }
    EXPECT_TRUE(ItemDatabase::CheckIsItemNull(static_cast<const IItem*>(nullptr)));
}

TEST(ItemDatabaseStatic, GetSpace_GunsAndBoxesOnly)
{
    // Start values that differ from the expected results, so an output left untouched would show.
    int current = -1;
    int max = -1;
    EXPECT_TRUE(ItemDatabase::GetSpace(MakePistol().get(), current, max));
    EXPECT_EQ(current, 7);
    EXPECT_EQ(max, 12);
    auto box = MakeAmmoBox();
    box->usedSpace = 4;
    EXPECT_TRUE(ItemDatabase::GetSpace(box.get(), current, max));
    EXPECT_EQ(current, 4);
    EXPECT_EQ(max, 30);
    // The outputs still hold 4 and 30 from the box, so reading 0 and 0 proves that the call resets
    // them even when it returns false.
    EXPECT_FALSE(ItemDatabase::GetSpace(MakeWood().get(), current, max));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(max, 0);
}

// Two recipes share one product, first with amount 2 and then 4, and the later one must win. An
// unknown product gives a recipe named "Null" with amount 0 and empty lists, so callers have to
// test the name.
TEST_F(ItemDatabaseTest, GetCraftingMaterials_LastRecipeWinsAndBlankWhenAbsent)
{
    ItemCraft early;
    early.itemName = "Plank";
    early.addAmount = 2;
    ItemCraft late = early;
    late.addAmount = 4;
    db->itemCraft = {early, late};
    EXPECT_EQ(db->GetCraftingMaterials("Plank").addAmount, 4);

    const ItemCraft blank = db->GetCraftingMaterials("Chair");
    EXPECT_EQ(blank.itemName, "Null");
    EXPECT_EQ(blank.addAmount, 0);
    EXPECT_TRUE(blank.IndexOnDatabase.empty());
    EXPECT_TRUE(blank.RequiredNames.empty());
}

// Builds the part that the descriptions share. The weight is passed as finished text, because its
// two decimals and thousands separator are part of what is tested.
std::string Head(const std::string& nick, const std::string& desc, const std::string& weight)
{
    return "\n<b>" + nick + "</b>\n- - - - - - - - - -\n\n" + desc + "\n\nWeight: <b>" + weight + "</b>\n\n";
}

// Compares whole texts, so line breaks and tags count too. Lines that depend on the class follow
// the shared head; scope, map, wood, seed and fuel can have none.
TEST_F(ItemDatabaseTest, FullFormattedDescription_OneItemOfEachClass)
{
    auto garment = MakeJacket();
    // A bag space of 0 is still printed, as "+0", unlike the zero effects of food.
    garment->bagSpace = 0;
    auto heavy = MakeWood();
    // Large enough to need a separator: 1234.5 must appear as "1,234.50".
    heavy->weight = 1234.5f;
    struct Case {
        std::shared_ptr<IItem> item;
        std::string expected;
    };
    // The two food rows show the effect rules: gains are green with a plus, losses red, and zero
    // values are left out. With hunger at 0 the sentence about satisfying hunger goes as well.
    const Case cases[] = {
        {MakePistol(), Head("10mm Pistol", "A sidearm.\nGood for medium ranged combat. \nThis uses <i>light</i> ammo.", "1.20") +
                           "Ammo: <b>7 / 12</b>\nAmmo type: <b>light</b>\nDamage: <b>25</b>\nFire rate: <b>0.25s</b>"},
        {MakeFood(), Head("Chips", "Salty.\nThis can be consumed to satisfy <i>hunger</i>.", "0.20") +
                         "Hunger: <b><color=green>+15</color></b>\nThirst: <b><color=red>-5</color></b>\n"},
        {MakeFood(0, 40, 0, 0), Head("Chips", "Salty.", "0.20") + "Health: <b><color=green>+40</color></b>\n"},
        {garment, Head("Jacket", "Warm.\nThis can be worn.", "1.50") +
                      "Coldness resistance: <b>25%</b>\nInventory space: +<b>0</b>"},
        {MakeAmmoBox(), Head("Light Ammo", "Rounds.", "0.50") + "Contains: <b>30 / 30</b>"},
        {MakeWall(), Head("Wooden Wall", "A wall.", "5.00") + "Max Health: <b>250</b>"},
        {MakeBat(), Head("Baseball Bat", "Swing it.\nMelee weapon for close-ranged combat.", "1.00") +
                        "Damage: <b>30</b>\nType: <b>Medium</b>"},
        {MakeGrenade(), Head("Grenade", "Boom.", "0.60") + "Damage: <b>120</b>"},
        {MakeScope(), Head("4x Scope", "A scope.", "0.30")},
        {MakeMap(), Head("Map", "Shows the way.", "0.10")},
        {heavy, Head("Wood", "Used as a crafting material.", "1,234.50")},
        {MakeSeed(), Head("Tomato seed", "Can be planted to grow.", "0.05")},
        {MakeFuelCan(), Head("Fuel Canister", "Fuel.", "3.00")},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemDatabase::GetFullFormattedDescription(c.item), c.expected) << c.item->itemName;
    EXPECT_EQ(ItemDatabase::GetFullFormattedDescription(static_cast<const IItem*>(nullptr)), "Item does not exist.");
}

// The share is shown as a percentage with up to seven significant digits and no trailing zeros:
// 0.123456789 becomes 12.34568, and 0.35 becomes plain 35 although a float cannot hold it exactly.
TEST_F(ItemDatabaseTest, FullFormattedDescription_GeneralFormatForColdResistance)
{
    auto garment = MakeJacket();
    garment->coldResistance = 0.35f;
    EXPECT_NE(ItemDatabase::GetFullFormattedDescription(garment).find("Coldness resistance: <b>35%</b>"), std::string::npos);
    garment->coldResistance = 0.123456789f;
    EXPECT_NE(ItemDatabase::GetFullFormattedDescription(garment).find("<b>12.34568%</b>"), std::string::npos);
}

// Emptying a fetched gun changes only that copy's text. Asking by id still shows 7 of 12, and an
// id past the end gives the same text as a null item.
TEST_F(ItemDatabaseTest, FullFormattedDescriptionById_DescribesAFreshCopy)
{
    auto copy = std::dynamic_pointer_cast<GunItem>(db->GetItem(4));
    copy->ammo = 0;
    EXPECT_NE(ItemDatabase::GetFullFormattedDescription(copy).find("Ammo: <b>0 / 12</b>"), std::string::npos);
    EXPECT_NE(ItemDatabase::GetFullFormattedDescription(4).find("Ammo: <b>7 / 12</b>"), std::string::npos);
    EXPECT_EQ(ItemDatabase::GetFullFormattedDescription(Count()), "Item does not exist.");
}

TEST_F(ItemDatabaseTest, EditorChecks_ReportRecordsWithoutIdTemplateOrIcon)
{
    db->items = {MakeWood(0)};
    // Set by hand after creation, so the record stays at index 0 while its own id is invalid.
    db->items[0]->itemID = -1;
    db->DebugItems();
    EXPECT_TRUE(LogContains("error: Item [Wood] has an invalid Item ID"));
    EXPECT_TRUE(LogContains("error: Item [Wood] has an invalid Item Prefab"));
    EXPECT_TRUE(LogContains("error: Item [Wood] has an invalid Item Icon"));

    // This check reports through the game messages, while DebugItems writes to the log, hence the
    // two ways of looking.
    db->CheckAllItemsDescription_Completed();
    EXPECT_TRUE(Reported(reports, Level::Log, "[No icon] Wood"));

    // Drops the lines logged so far, so the next match can only come from Initialize.
    logLines.clear();
    // A database that already has items must keep them and say so, rather than load over them.
    db->Initialize();
    EXPECT_TRUE(LogContains("[Items already added in Database]"));
    EXPECT_EQ(db->items.size(), 1u);
}

} // namespace
} // namespace ItemTests
