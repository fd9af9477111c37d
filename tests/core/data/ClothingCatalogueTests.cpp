/*
 * Checks the lists of garments and styles that the clothing table resolves by name from the item
 * catalogue, and the look-ups over them. The fixture puts eight items in the catalogue first, then
 * loads a small JSON file naming some of them; the final test uses the game's own data. The
 * look-ups take different keys: a catalogue id, a position in Clothings, a name, or a set with a
 * garment type. A failed look-up for a garment or style gives a blank record with item id -1 and
 * not null.
 */
#include "CatalogueTestSupport.h"

#include "../items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace CatalogueTests {
namespace {

using Set = ClothingItem::ClothingSet;
using Garment = ClothingItem::GarmentType;

// Builds on the stock jacket, so whatever is not set here, such as the bag space, stays that of a
// jacket.
std::shared_ptr<ClothingItem> Style(int id, std::string name, Set set, Garment type)
{
    auto style = ItemTests::MakeJacket(id);
    style->itemName = std::move(name);
    style->clothingSet = set;
    style->garmentType = type;
    return style;
}

class ClothingCatalogueTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        auto* holder = Engine::GameObject::Create("Databases");
        items = holder->AddComponent<ItemDatabase>(std::filesystem::path{});
        // Each id equals its index. The mix is deliberate: wood is not a garment, the hair names
        // carry both gender prefixes, and one is in lower case to test exact matching.
        items->items = {ItemTests::MakeWood(0),
                        ItemTests::MakeJacket(1),
                        Style(2, "Cap", Set::Police, Garment::Head),
                        Style(3, "M_Hair_A", Set::Hair, Garment::Hair),
                        Style(4, "F_Hair_B", Set::Hair, Garment::Hair),
                        Style(5, "M_Hair_C", Set::Hair, Garment::Hair),
                        Style(6, "m_hair_d", Set::Hair, Garment::Hair),
                        Style(7, "Vest", Set::Police, Garment::Body)};
        // Cap, Jacket and Vest get positions 0, 1 and 2 but have the catalogue ids 2, 1 and 7, so
        // confusing the two kinds of number shows up. The empty style lists are written out
        // because a missing list is reported as an error.
        const auto file = WriteFile("clothing.json", R"({"Clothings": ["Cap", "Jacket", "Vest"],
            "HairStyles": ["M_Hair_A", "F_Hair_B", "M_Hair_C", "m_hair_d"],
            "EyesStyles": [], "EyebrowsStyles": [], "MouthStyles": []})");
        // The names are resolved while the component is being added, so both the items and the
        // file must exist by now.
        clothing = holder->AddComponent<ItemClothingDatabase>(file);
    }

    ItemDatabase* items = nullptr;
    ItemClothingDatabase* clothing = nullptr;
};

TEST_F(ClothingCatalogueTest, GetClothing_CopiesGarmentsAndGivesTheBlankRecordOtherwise)
{
    EXPECT_TRUE(reports.messages.empty());
    const auto jacket = clothing->GetClothing(1);
    ASSERT_TRUE(jacket);
    EXPECT_EQ(jacket->itemName, "Jacket");
    EXPECT_NE(jacket.get(), items->items[1].get()) << "a copy";

    const auto blank = clothing->GetClothing(-1);
    // The blank record lets a caller read fields without a null check; its id of -1 is what marks
    // it as empty.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->itemID, -1);
    EXPECT_TRUE(reports.messages.empty()) << "-1 means nothing worn";

    // The eight items have ids 0 to 7, so the size itself is the first id that does not exist.
    // Unlike -1, it is reported.
    const auto outside = clothing->GetClothing(static_cast<int>(items->items.size()));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->itemID, -1);
    EXPECT_TRUE(Reported(Level::Error, "Can't get item clothing.", "Item ID: [8] doesn't exist!"));

    // Worn ids come from save files: an id of another kind of item must not leave the slot empty-handed.
    const auto wood = clothing->GetClothing(0);
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->itemID, -1);
}

TEST_F(ClothingCatalogueTest, StylesByGenderPrefixInListOrder)
{
    const auto names = [](const std::vector<ItemClothingDatabase::ClothingRef>& styles) {
        std::vector<std::string> result;
        for (const auto& s : styles) result.push_back(s->itemName);
        return result;
    };
    // The first flag selects names starting with M_, the second those starting with F_. With both
    // set, the two groups keep their order in the list and are not grouped by gender.
    EXPECT_EQ(names(clothing->GetHairStyles(true, false)), (std::vector<std::string>{"M_Hair_A", "M_Hair_C"}));
    EXPECT_EQ(names(clothing->GetHairStyles(false, true)), (std::vector<std::string>{"F_Hair_B"}));
    EXPECT_EQ(names(clothing->GetHairStyles(true, true)),
              (std::vector<std::string>{"M_Hair_A", "F_Hair_B", "M_Hair_C"}))
        << "a lower-case m is in neither group";
    EXPECT_TRUE(clothing->GetHairStyles(false, false).empty());
    EXPECT_TRUE(clothing->GetEyesStyles(true, true).empty());
    EXPECT_EQ(clothing->GetHairStyles(true, false).front().get(), items->items[3].get()) << "the catalogue's own";
}

TEST_F(ClothingCatalogueTest, GetHairStyle_TheStyleItselfOrABlankWithAWarning)
{
    // A style found by name is the catalogue's own object, whereas GetClothing hands out a copy.
    const ItemClothingDatabase::ClothingRef hair = clothing->GetHairStyle("F_Hair_B");
    EXPECT_EQ(hair.get(), items->items[4].get());
    const auto missing = clothing->GetHairStyle("F_Hair_Z");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->itemID, -1);
    EXPECT_TRUE(Reported(Level::Warning, "Can't get item clothing.", "Item [F_Hair_Z] doesn't exist!"));
}

TEST_F(ClothingCatalogueTest, GarmentLookUpsByIndexNameAndSetAndType)
{
    EXPECT_EQ(clothing->GetID_ByName("Jacket"), 1) << "the index in Clothings";
    EXPECT_EQ(clothing->GetID_ByName("Vest"), 2) << "not the catalogue id 7";
    EXPECT_EQ(clothing->GetID_ByName("Cape"), -1);
    EXPECT_TRUE(Reported(Level::Warning, "Can't get item clothing.", "Item [Cape] doesn't exist!"));

    // Cap and Vest are both in the police set, so the set alone cannot decide; the garment type
    // has to match as well.
    EXPECT_EQ(clothing->GetItemClothing(Set::Police, Garment::Body)->itemName, "Vest");
    EXPECT_EQ(clothing->GetItemClothing(Set::Police, Garment::Head)->itemName, "Cap");
    reports.messages.clear();
    EXPECT_EQ(clothing->GetItemClothing(Set::None, Garment::Body)->itemID, -1);
    EXPECT_TRUE(Reported(Level::Warning, "Can't get item clothing.", "Clothing set: [None] Garment type: [Body] doesn't exist!"));
    EXPECT_EQ(clothing->GetItemClothing(Set::Farmer, Garment::Body)->itemID, -1);

    // This overload takes a position in Clothings: 0 is Cap, and 3 is one past the last garment.
    EXPECT_EQ(clothing->GetItemClothing(0)->itemName, "Cap");
    EXPECT_EQ(clothing->GetItemClothing(3)->itemID, -1);
    EXPECT_EQ(clothing->GetItemClothing_ByName("Jacket").get(), items->items[1].get());
    EXPECT_EQ(clothing->GetBagSpace_ByName("Jacket"), 4);
    EXPECT_EQ(clothing->GetBagSpace_ByName("Cape"), 0);
    // Here the number is a catalogue id again, which is why 0 means wood. Anything that is not a
    // garment, or not in the catalogue, counts as no space.
    EXPECT_EQ(clothing->GetClothingBagSpace(1), 4);
    EXPECT_EQ(clothing->GetClothingBagSpace(0), 0) << "wood is no garment";
    EXPECT_EQ(clothing->GetClothingBagSpace(-3), 0);
}

TEST_F(ClothingCatalogueTest, Load_ANameThatIsNoGarmentIsReported)
{
    // Holds three separate faults: a name that is not a garment, a number where a name belongs,
    // and style lists left out. All are reported in one load. Jacket is still accepted, and the
    // single entry shows that the three garments loaded earlier were replaced.
    const auto file = WriteFile("clothing-bad.json", R"({"Clothings": ["Wood", "Jacket"], "HairStyles": [3]})");
    EXPECT_FALSE(clothing->LoadTableFile(file, items));
    EXPECT_TRUE(Reported(Level::Error, "Item Clothing Database", "Clothings[0]: \"Wood\" is not a clothing item"));
    EXPECT_TRUE(Reported(Level::Error, "Item Clothing Database", "HairStyles[0]: expected an item name"));
    EXPECT_TRUE(Reported(Level::Error, "Item Clothing Database", "EyesStyles"));
    EXPECT_EQ(clothing->Clothings.size(), 1u);
}

TEST_F(CatalogueFixture, GameClothingLists_HoldTheCataloguesGarmentsAndStyles)
{
    auto* game = GameHolder();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front().content;
    const auto* lists = game->GetComponent<ItemClothingDatabase>();
    EXPECT_EQ(lists->Clothings.size(), 24u);
    EXPECT_EQ(lists->GetHairStyles(true, false).size(), 3u);
    EXPECT_EQ(lists->GetEyebrowsStyles(false, true).size(), 3u);
    for (const auto& garment : lists->Clothings) EXPECT_GE(garment->clothingSet, Set::None) << garment->itemName;
    for (const auto& hair : lists->HairStyles) EXPECT_EQ(hair->clothingSet, Set::Hair) << hair->itemName;
}

} // namespace
} // namespace CatalogueTests
