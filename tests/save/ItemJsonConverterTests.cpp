/*
 * Checks how ItemJsonConverter::Read turns a saved record into an item: itemID picks the catalogue
 * item, classType has to agree with it, and the record's own keys are laid over the catalogue's
 * values. Records come from IItemSerializer or are typed by hand, and the tests look at both the
 * returned item and the captured messages. A good record is read in silence, a mistyped or
 * out-of-range value costs a warning but not the item, and an unusable record gives an error and
 * null. The tables feed parameterized tests, so a new row becomes a new named test.
 */
#include "save/ItemJsonConverter.h"

#include "../core/items/ItemTestSupport.h"
#include "core/data/ItemDatabase.h"
#include "core/items/serializers/ItemSerializers.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Json.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <typeinfo>

namespace ItemTests {
namespace {

using json = nlohmann::json;

class ItemJsonConverterTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        catalogue = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(std::filesystem::path{});
        // The number given to each maker is the item's id and has to equal its place in the list,
        // as the tests index items by id. In the records below, the classType that fits an item is
        // its id plus one: the pistol is item 6 with class 7. Class 0 is left for the placeholder.
        catalogue->items = {MakeScope(0), MakeWall(1),   MakeJacket(2), MakeFood(3),    MakeAmmoBox(4),
                            MakeMap(5),   MakePistol(6), MakeWood(7),   MakeBat(8),     MakeSeed(9),
                            MakeGrenade(10), MakeFuelCan(11)};
    }

    // The record's text as a save file holds it, read back.
    std::shared_ptr<IItem> RoundTrip(const IItem& item)
    {
        const auto record = IItemSerializer::FromItem(item);
        json parsed;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that has a result.
        EXPECT_TRUE(Engine::Json::Parse(Engine::Json::Dump(record->ToJson(), 2), parsed, &error)) << error;
        return ItemJsonConverter::Read(parsed);
    }

    // The yardstick for equal items: two of them count as equal when they would be saved alike,
    // whatever their unsaved fields hold.
    static json Written(const IItem& item) { return IItemSerializer::FromItem(item)->ToJson(); }

    ItemDatabase* catalogue = nullptr;
    // Collects the messages raised during a test. An empty list is the proof that a read had
    // nothing to complain about.
    TestSupport::GameMessageCapture reports;
};

// change edits the item before it is written, so that a saved value lost on the way shows up as a
// difference.
struct TripCase {
    const char* name;
    int id;
    std::function<void(IItem&)> change;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }


// One row for each catalogue item, in id order. The casts inside the rows hold only while the id
// names an item of that class, so reordering the catalogue means changing the ids here too.
const TripCase kTripCases[] = {
    {"Attachment", 0, [](IItem& i) { i.metadata = "bent"; }},
    {"Building", 1,
     [](IItem& i) {
         auto& wall = static_cast<BuildingItem&>(i);
         wall.buildingPosition = {10, 0, -4};
         wall.buildingRotation = {0, 90, 0};
         wall.buildingInstanceID = 8;
         // Values in this table have to lie in the range Read accepts, here 0 to 250. One outside
         // would be changed and reported, and the test expects neither.
         wall.buildingHealth = 120;
         wall.specialAttributes = "0/1";
     }},
    {"Clothing", 2, [](IItem& i) { i.indexOnInventory = 4; }},
    {"Consumable", 3, [](IItem& i) { i.currentAmount = 7; }},
    {"Filler", 4,
     [](IItem& i) {
         auto& box = static_cast<FillerItem&>(i);
         box.usedSpace = 13;
         box.deleteIfEmpty = false;
     }},
    {"Gadget", 5, [](IItem& i) { i.indexOnInventory = 1; }},
    {"Gun", 6,
     [](IItem& i) {
         auto& gun = static_cast<GunItem&>(i);
         gun.ammo = 7;
         // 0 is the id of the scope in the catalogue. A number that is no item's id would be read
         // back as -1.
         gun.scope = 0;
         // Damage is not part of the record. The gun read back has the catalogue's damage again,
         // and the two written records still match because neither holds it.
         gun.damage = 999;
     }},
    {"Material", 7, [](IItem& i) { i.currentAmount = 19; }},
    {"Melee", 8, [](IItem& i) { i.metadata = "sharp"; }},
    {"Plant", 9,
     [](IItem& i) {
         auto& plant = static_cast<PlantItem&>(i);
         plant.plantID = 2;
         plant.plantPosition = {5, 1, 5};
         // 0.5, 0.75 and the 33.25 below are exact in binary, so rounding cannot make them differ
         // after the trip through text.
         plant.plantRotation = {0, 0.5f, 0, 0.75f};
         plant.currentState = PlantItem::PlantState::Ready;
         plant.timePlanted = 33.25f;
         plant.dayPlanted = 3;
         plant.plantAge = 1;
         plant.plantHealth = 40;
     }},
    {"Ranged", 10, [](IItem& i) { i.currentAmount = 3; }},
    {"Tool", 11, [](IItem& i) { static_cast<ToolItem&>(i).toolCurrentValue = 42; }},
};

class ItemRoundTripTest : public ItemJsonConverterTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(ItemRoundTripTest, ReadsBackTheRunTimeStateOntoACatalogueCopy)
{
    const TripCase& c = GetParam();
    auto item = catalogue->GetItem(c.id);
    // Set before the row's own change, so a row that picks a slot itself, such as Clothing with 4,
    // wins.
    item->indexOnInventory = 2;
    c.change(*item);

    const auto read = RoundTrip(*item);
    ASSERT_TRUE(read);
    // typeid of the dereferenced pointers gives the run-time class, so an item rebuilt as a plain
    // IItem fails even if its values match.
    EXPECT_EQ(typeid(*read), typeid(*item));
    EXPECT_EQ(Written(*read), Written(*item)) << "reading and writing again gives the same keys and values";
    EXPECT_EQ(read->itemName, catalogue->items[static_cast<std::size_t>(c.id)]->itemName);
    EXPECT_TRUE(reports.messages.empty());
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Classes, ItemRoundTripTest, ::testing::ValuesIn(kTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemJsonConverterTest, OnlyTheRecordsOwnKeysAreRead)
{
    // The record picks the pistol and tries to change its damage, name and weight. Only ammo 3
    // gets through; 25, Pistol_10mm and 1.2 stay as the catalogue has them. The unknown key does
    // not stop the read.
    const auto read = ItemJsonConverter::Read(json::parse(
        R"({"classType": 7, "itemID": 6, "ammo": 3, "damage": 999, "itemName": "Hacked", "weight": 0,
            "removedField": true})"));
    ASSERT_TRUE(read);
    const auto& gun = static_cast<const GunItem&>(*read);
    EXPECT_EQ(gun.ammo, 3);
    EXPECT_EQ(gun.damage, 25);
    EXPECT_EQ(gun.itemName, "Pistol_10mm");
    EXPECT_FLOAT_EQ(gun.weight, 1.2f);
    EXPECT_EQ(gun.currentAmount, 1) << "an absent key keeps the catalogue's value";
}

TEST_F(ItemJsonConverterTest, EmptySlotReadsAsANewPlaceholder)
{
    // Class 0 with id -1 marks an empty slot, so the id is not refused as missing from the
    // catalogue. The slot number 6 is still taken from the record.
    const auto read = ItemJsonConverter::Read(json::parse(
        R"({"classType": 0, "itemID": -1, "metadata": "", "currentAmount": 1, "indexOnInventory": 6})"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsNull());
    EXPECT_EQ(read->indexOnInventory, 6);
}

TEST_F(ItemJsonConverterTest, ValueOfTheWrongTypeKeepsTheCatalogueValueAndIsReported)
{
    // A text cannot fill the number usedSpace, so the box keeps its 30 rounds. One bad value costs
    // that value and not the item, and the warning names the key.
    const auto read = ItemJsonConverter::Read(json::parse(R"({"classType": 5, "itemID": 4, "usedSpace": "lots"})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<const FillerItem&>(*read).usedSpace, 30);
    EXPECT_TRUE(Reported(reports, Level::Warning, "Cannot read item record", "[usedSpace]"));
}

// title and content are what the error message is searched for. content holds the part that tells
// one reason for refusal from another.
struct RejectCase {
    const char* name;
    const char* text;
    const char* title;
    const char* content;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }


// The rows follow a record from its outer shape inwards: no object, no class, a class past the
// last one (13, where the tool's 12 is the highest), an id past 11, and a class that disagrees
// with the item. In ClassOfAnotherItem the id 7 is the wood, whose class is 8, so a gun record is
// refused there and not converted.
const RejectCase kRejectCases[] = {
    {"NotAnObject", R"([1, 2])", "Cannot read item record", "must be a JSON object"},
    {"NoClass", R"({"itemID": 3})", "Cannot read item record", "no usable \"classType\""},
    {"UnknownClass", R"({"classType": 13, "itemID": 3})", "JSon converter error.", "Need handling for type: [13]"},
    {"IdOutsideTheCatalogue", R"({"classType": 8, "itemID": 99})", "Cannot read item record",
     "Item ID [99] is not in the catalogue"},
    {"ClassOfAnotherItem", R"({"classType": 7, "itemID": 7, "ammo": 5})", "Cannot read item record",
     "is a GunItem but the catalogue item [Wood] is a MaterialItem"},
    {"PlaceholderClassForARealItem", R"({"classType": 0, "itemID": 6})", "Cannot read item record",
     "is a IItem but the catalogue item [Pistol_10mm] is a GunItem"},
};

class ItemRejectTest : public ItemJsonConverterTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(ItemRejectTest, IsReportedAndSkipped)
{
    // A refused record gives null and does not throw, so a caller has to test the result before
    // using it.
    EXPECT_EQ(ItemJsonConverter::Read(json::parse(GetParam().text)), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, GetParam().title, GetParam().content));
}

INSTANTIATE_TEST_SUITE_P(Records, ItemRejectTest, ::testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    const char* text;
    // The value the item is kept with.
    std::function<int(const IItem&)> field;
    int kept;
    // The part of the warning that shows the old and the new value. The number after the arrow has
    // to agree with kept.
    const char* fix;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

int AmountOf(const IItem& i) { return i.currentAmount; }

// Amounts go to the nearest end of their range: ammo 99 becomes 12 and -5 becomes 0, while a stack
// of -4 becomes 1, as an item is at least one. Where no end makes sense, a fixed or catalogue
// value steps in: scope 999 becomes -1, maxSpace -3 becomes 30. The rows with -2147483648 use the
// lowest 32-bit int, whose negation does not fit into an int, so range checks must not rely on
// flipping the sign.
const RangeCase kRangeCases[] = {
    {"UnknownBuildingType", R"({"classType": 2, "itemID": 1, "buildingType": 12345})",
     [](const IItem& i) { return static_cast<int>(static_cast<const BuildingItem&>(i).buildingType); },
     static_cast<int>(BuildingItem::BuildingType::Wall), "buildingType 12345 -> 3"},
    {"LowestBuildingHealth", R"({"classType": 2, "itemID": 1, "buildingHealth": -2147483648})",
     [](const IItem& i) { return static_cast<const BuildingItem&>(i).buildingHealth; }, 0,
     "buildingHealth -2147483648 -> 0"},
    {"BuildingHealthAboveItsMaximum", R"({"classType": 2, "itemID": 1, "buildingHealth": 9999})",
     [](const IItem& i) { return static_cast<const BuildingItem&>(i).buildingHealth; }, 250,
     "buildingHealth 9999 -> 250"},
    {"NegativeAmount", R"({"classType": 8, "itemID": 7, "currentAmount": -4})", AmountOf, 1, "currentAmount -4 -> 1"},
    {"AmountAboveTheStack", R"({"classType": 8, "itemID": 7, "currentAmount": 500})", AmountOf, 20,
     "currentAmount 500 -> 20"},
    {"SlotBelowNone", R"({"classType": 8, "itemID": 7, "indexOnInventory": -7})",
     [](const IItem& i) { return i.indexOnInventory; }, -1, "indexOnInventory -7 -> -1"},
    {"NegativeAmmo", R"({"classType": 7, "itemID": 6, "ammo": -5})",
     [](const IItem& i) { return static_cast<const GunItem&>(i).ammo; }, 0, "ammo -5 -> 0"},
    {"AmmoPastTheMagazine", R"({"classType": 7, "itemID": 6, "ammo": 99})",
     [](const IItem& i) { return static_cast<const GunItem&>(i).ammo; }, 12, "ammo 99 -> 12"},
    {"ScopeThatIsNoItem", R"({"classType": 7, "itemID": 6, "scope": 999})",
     [](const IItem& i) { return static_cast<const GunItem&>(i).scope; }, -1, "scope 999 -> -1"},
    {"BoxFullerThanItHolds", R"({"classType": 5, "itemID": 4, "usedSpace": 45})",
     [](const IItem& i) { return static_cast<const FillerItem&>(i).usedSpace; }, 30, "usedSpace 45 -> 30"},
    {"BoxOfNegativeRounds", R"({"classType": 5, "itemID": 4, "usedSpace": -1})",
     [](const IItem& i) { return static_cast<const FillerItem&>(i).usedSpace; }, 0, "usedSpace -1 -> 0"},
    {"BoxOfNegativeSize", R"({"classType": 5, "itemID": 4, "maxSpace": -3, "usedSpace": 20})",
     [](const IItem& i) { return static_cast<const FillerItem&>(i).maxSpace; }, 30, "maxSpace -3 -> 30"},
    {"ToolAboveItsMaximum", R"({"classType": 12, "itemID": 11, "toolCurrentValue": 150})",
     [](const IItem& i) { return static_cast<const ToolItem&>(i).toolCurrentValue; }, 100,
     "toolCurrentValue 150 -> 100"},
    {"UnknownAttachmentType", R"({"classType": 1, "itemID": 0, "attachmentType": 9})",
     [](const IItem& i) { return static_cast<int>(static_cast<const AttachmentItem&>(i).attachmentType); },
     static_cast<int>(AttachmentItem::AttachmentType::Scope), "attachmentType 9 -> 2"},
    {"UnknownPlantState", R"({"classType": 10, "itemID": 9, "currentState": 5})",
     [](const IItem& i) { return static_cast<int>(static_cast<const PlantItem&>(i).currentState); },
     static_cast<int>(PlantItem::PlantState::Seed), "currentState 5 -> 0"},
    {"LowestPlantHealth", R"({"classType": 10, "itemID": 9, "plantHealth": -2147483648})",
     [](const IItem& i) { return static_cast<const PlantItem&>(i).plantHealth; }, 0,
     "plantHealth -2147483648 -> 0"},
};

class ItemRangeTest : public ItemJsonConverterTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ItemRangeTest, ValueOutsideItsRangeIsKeptInRangeReportedAndTheItemKept)
{
    const RangeCase& c = GetParam();
    const auto read = ItemJsonConverter::Read(json::parse(c.text));
    ASSERT_TRUE(read) << "the item is kept";
    EXPECT_EQ(c.field(*read), c.kept);
    EXPECT_TRUE(Reported(reports, Level::Warning, "Item record out of range", c.fix));
    // The warning also has to name the item, or a reader could not tell which of many was changed.
    EXPECT_TRUE(Reported(reports, Level::Warning, "Item record out of range", "[" + read->itemName + "]"));

    // What is kept is what the next save writes, and reads back without a report.
    reports.messages.clear();
    // A corrected value that was itself out of range would be reported again on this second trip.
    const auto again = RoundTrip(*read);
    ASSERT_TRUE(again);
    EXPECT_EQ(c.field(*again), c.kept);
    EXPECT_TRUE(reports.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, ItemRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of kRangeCases: these values are the last ones allowed, so a limit that shuts
// out its own end, 11 in place of 12 for ammo, fails here. With twelve items the ids run from 0 to
// 11, which makes scope 11 valid.
TEST_F(ItemJsonConverterTest, ValuesAtTheEdgesOfTheirRangesAreReadAsSaved)
{
    const auto gun = ItemJsonConverter::Read(
        json::parse(R"({"classType": 7, "itemID": 6, "ammo": 12, "scope": 11, "magazine": -1, "currentAmount": 1})"));
    ASSERT_TRUE(gun);
    EXPECT_EQ(static_cast<const GunItem&>(*gun).ammo, 12);
    EXPECT_EQ(static_cast<const GunItem&>(*gun).scope, 11) << "the last catalogue id";
    const auto empty = ItemJsonConverter::Read(json::parse(R"({"classType": 5, "itemID": 4, "usedSpace": 0})"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(static_cast<const FillerItem&>(*empty).usedSpace, 0);
    const auto stack = ItemJsonConverter::Read(json::parse(R"({"classType": 8, "itemID": 7, "currentAmount": 20})"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentAmount, 20);
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(ItemJsonConverterTest, WithoutCatalogueNothingIsRead)
{
    Engine::Destroy(catalogue->gameObject());
    // The frame lets the destruction take effect before Read looks for the catalogue. The
    // catalogue pointer must not be used from here on.
    Frames(1);
    // Class 8 fits item 7, so nothing but the absent catalogue can explain the refusal.
    EXPECT_EQ(ItemJsonConverter::Read(json::parse(R"({"classType": 8, "itemID": 7})")), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, "Cannot read item record", "no item catalogue"));
}

} // namespace
} // namespace ItemTests
