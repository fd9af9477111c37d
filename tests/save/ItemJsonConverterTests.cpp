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
        EXPECT_TRUE(Engine::Json::Parse(Engine::Json::Dump(record->ToJson(), 2), parsed, &error)) << error;
        return ItemJsonConverter::Read(parsed);
    }

    static json Written(const IItem& item) { return IItemSerializer::FromItem(item)->ToJson(); }

    ItemDatabase* catalogue = nullptr;
    TestSupport::GameMessageCapture reports;
};

struct TripCase {
    const char* name;
    int id;
    std::function<void(IItem&)> change;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }


const TripCase kTripCases[] = {
    {"Attachment", 0, [](IItem& i) { i.metadata = "bent"; }},
    {"Building", 1,
     [](IItem& i) {
         auto& wall = static_cast<BuildingItem&>(i);
         wall.buildingPosition = {10, 0, -4};
         wall.buildingRotation = {0, 90, 0};
         wall.buildingInstanceID = 8;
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
         gun.scope = 0;
         gun.damage = 999;
     }},
    {"Material", 7, [](IItem& i) { i.currentAmount = 19; }},
    {"Melee", 8, [](IItem& i) { i.metadata = "sharp"; }},
    {"Plant", 9,
     [](IItem& i) {
         auto& plant = static_cast<PlantItem&>(i);
         plant.plantID = 2;
         plant.plantPosition = {5, 1, 5};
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
    item->indexOnInventory = 2;
    c.change(*item);

    const auto read = RoundTrip(*item);
    ASSERT_TRUE(read);
    EXPECT_EQ(typeid(*read), typeid(*item));
    EXPECT_EQ(Written(*read), Written(*item)) << "reading and writing again gives the same keys and values";
    EXPECT_EQ(read->itemName, catalogue->items[static_cast<std::size_t>(c.id)]->itemName);
    EXPECT_TRUE(reports.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Classes, ItemRoundTripTest, ::testing::ValuesIn(kTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemJsonConverterTest, OnlyTheRecordsOwnKeysAreRead)
{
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
    const auto read = ItemJsonConverter::Read(json::parse(
        R"({"classType": 0, "itemID": -1, "metadata": "", "currentAmount": 1, "indexOnInventory": 6})"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsNull());
    EXPECT_EQ(read->indexOnInventory, 6);
}

TEST_F(ItemJsonConverterTest, ValueOfTheWrongTypeKeepsTheCatalogueValueAndIsReported)
{
    const auto read = ItemJsonConverter::Read(json::parse(R"({"classType": 5, "itemID": 4, "usedSpace": "lots"})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<const FillerItem&>(*read).usedSpace, 30);
    EXPECT_TRUE(Reported(reports, Level::Warning, "Cannot read item record", "[usedSpace]"));
}

struct RejectCase {
    const char* name;
    const char* text;
    const char* title;
    const char* content;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }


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
    EXPECT_EQ(ItemJsonConverter::Read(json::parse(GetParam().text)), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, GetParam().title, GetParam().content));
}

INSTANTIATE_TEST_SUITE_P(Records, ItemRejectTest, ::testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemJsonConverterTest, WithoutCatalogueNothingIsRead)
{
    Engine::Destroy(catalogue->gameObject());
    Frames(1);
    EXPECT_EQ(ItemJsonConverter::Read(json::parse(R"({"classType": 8, "itemID": 7})")), nullptr);
    EXPECT_TRUE(Reported(reports, Level::Error, "Cannot read item record", "no item catalogue"));
}

} // namespace
} // namespace ItemTests
