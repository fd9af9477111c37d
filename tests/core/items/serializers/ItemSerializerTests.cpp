/*
 * Turns one item of each class into its record through IItemSerializer::FromItem and compares the
 * record's JSON with a literal, so a missing, extra or renamed key fails. The table of cases
 * drives that comparison; the later tests call the serializers directly to copy state out of an
 * item and back into a fresh one. They also cover an item whose class value does not match its
 * object, and a vector read from incomplete JSON. Placed and BuiltWall prepare the items, and the
 * building row of the table is reused by position.
 */
#include "core/items/serializers/ItemSerializers.h"

#include "../ItemTestSupport.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace ItemTests {
namespace {

using json = nlohmann::json;

// Fills the fields that every expected record carries beside the class and the id. The result is
// typed as the base, so fields of a derived class have to be set before this call. A slot of -1
// stands for an item outside any inventory.
std::shared_ptr<IItem> Placed(std::shared_ptr<IItem> item, int slot, int amount, std::string metadata = {})
{
    item->indexOnInventory = slot;
    item->currentAmount = amount;
    item->metadata = std::move(metadata);
    return item;
}

// Sets buildingMaxHealth too, although the expected building record has no such key: the
// whole-object comparison would fail if it were written.
std::shared_ptr<IItem> BuiltWall(BuildingItem::BuildingType type)
{
    auto wall = MakeWall(6);
    wall->buildingType = type;
    wall->buildingInstanceID = 11;
    wall->buildingID = 2;
    wall->buildingPosition = {10, 0, -4};
    wall->buildingRotation = {0, 90, 0};
    wall->buildingHealth = 200;
    wall->buildingMaxHealth = 250;
    wall->specialAttributes = "1/0";
    return Placed(wall, -1, 1);
}

// The item is built by a function and not stored, so it is made inside the running test, after the
// fixture's set-up, and not while static objects are initialised.
struct RecordCase {
    const char* name;
    std::function<std::shared_ptr<IItem>()> make;
    const char* expected;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }


// Expected texts are parsed before comparing, so key order and spacing do not matter. The Building
// row must stay at index 2, because BuildingStorageRecord_AddsAnEmptyContentsList reads it by that
// index.
const RecordCase kRecordCases[] = {
    {"EmptySlot", [] { return IItem::CreateInstance(3); },
     R"({"classType": 0, "itemID": -1, "metadata": "", "currentAmount": 1, "indexOnInventory": 3})"},
    {"Attachment", [] { return Placed(MakeScope(5), 2, 1); },
     R"({"classType": 1, "itemID": 5, "metadata": "", "currentAmount": 1, "indexOnInventory": 2,
         "attachmentType": 2})"},
    {"Building", [] { return BuiltWall(BuildingItem::BuildingType::Wall); },
     R"({"classType": 2, "itemID": 6, "metadata": "", "currentAmount": 1, "indexOnInventory": -1,
         "buildingInstanceID": 11, "buildingID": 2, "buildingPosition": {"x": 10, "y": 0, "z": -4},
         "buildingRotation": {"x": 0, "y": 90, "z": 0}, "buildingHealth": 200, "specialAttributes": "1/0",
         "buildingType": 3})"},
    {"Clothing", [] { return Placed(MakeJacket(7), 4, 1, "worn"); },
     R"({"classType": 3, "itemID": 7, "metadata": "worn", "currentAmount": 1, "indexOnInventory": 4})"},
    {"Consumable", [] { return Placed(MakeFood(8), 0, 6); },
     R"({"classType": 4, "itemID": 8, "metadata": "", "currentAmount": 6, "indexOnInventory": 0})"},
    {"Filler",
     [] {
         // Only usedSpace is set here; the expected maxSpace of 30 and deleteIfEmpty come from the
         // box as it was made.
         auto box = MakeAmmoBox(1);
         box->usedSpace = 20;
         return Placed(box, 5, 1);
     },
     R"({"classType": 5, "itemID": 1, "metadata": "", "currentAmount": 1, "indexOnInventory": 5,
         "usedSpace": 20, "maxSpace": 30, "deleteIfEmpty": true})"},
    {"Gadget", [] { return Placed(MakeMap(9), 1, 1); },
     R"({"classType": 6, "itemID": 9, "metadata": "", "currentAmount": 1, "indexOnInventory": 1})"},
    {"Gun",
     [] {
         auto gun = MakePistol(4);
         gun->ammo = 7;
         // One attachment is filled and the others are left alone, which shows that an unused
         // attachment is written as -1 and not left out.
         gun->scope = 12;
         return Placed(gun, 0, 1);
     },
     R"({"classType": 7, "itemID": 4, "metadata": "", "currentAmount": 1, "indexOnInventory": 0,
         "ammo": 7, "magazine": -1, "scope": 12, "front": -1, "suppressor": -1, "rest": -1})"},
    {"Material", [] { return Placed(MakeWood(10), 8, 15); },
     R"({"classType": 8, "itemID": 10, "metadata": "", "currentAmount": 15, "indexOnInventory": 8})"},
    {"Melee", [] { return Placed(MakeBat(11), 2, 1); },
     R"({"classType": 9, "itemID": 11, "metadata": "", "currentAmount": 1, "indexOnInventory": 2})"},
    {"Plant",
     [] {
         auto seed = MakeSeed(12);
         seed->plantID = 3;
         seed->plantPosition = {1, 2, 3};
         // The fractions here and in timePlanted are exact in binary, so the float fields equal
         // the parsed doubles without a tolerance.
         seed->plantRotation = {0, 0.5f, 0, 0.75f};
         seed->plantAge = 2;
         seed->currentState = PlantItem::PlantState::Medium;
         seed->plantHealth = 80;
         seed->timePlanted = 12.5f;
         seed->dayPlanted = 4;
         return Placed(seed, -1, 1);
     },
     R"({"classType": 10, "itemID": 12, "metadata": "", "currentAmount": 1, "indexOnInventory": -1,
         "plantID": 3, "plantPosition": {"x": 1, "y": 2, "z": 3},
         "plantRotation": {"x": 0, "y": 0.5, "z": 0, "w": 0.75},
         "plantAge": 2, "currentState": 10, "plantHealth": 80, "timePlanted": 12.5, "dayPlanted": 4})"},
    {"Ranged", [] { return Placed(MakeGrenade(13), 3, 2); },
     R"({"classType": 11, "itemID": 13, "metadata": "", "currentAmount": 2, "indexOnInventory": 3})"},
    {"Tool",
     [] {
         auto can = MakeFuelCan(14);
         can->toolCurrentValue = 60;
         return Placed(can, 7, 1);
     },
     R"({"classType": 12, "itemID": 14, "metadata": "", "currentAmount": 1, "indexOnInventory": 7,
         "toolCurrentValue": 60})"},
};

class ItemRecordTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ItemRecordTest, WritesExactlyTheKeysOfItsClass)
{
    const auto item = GetParam().make();
    const auto record = IItemSerializer::FromItem(*item);
    // Stops the test before the record is dereferenced when no serializer took the item.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ToJson(), json::parse(GetParam().expected)) << record->ToJson().dump();
}

// The case name becomes part of the test name, so each must be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Classes, ItemRecordTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ItemRecordCopyTest : public TestSupport::EngineFixture {
protected:
    TestSupport::GameMessageCapture reports;
};

TEST_F(ItemRecordCopyTest, BuildingStorageRecord_AddsAnEmptyContentsList)
{
    const auto crate = std::static_pointer_cast<BuildingItem>(BuiltWall(BuildingItem::BuildingType::Storage));
    BuildingStorageItemSerializer record;
    // The copy goes through a reference to the base serializer, while the JSON is taken from the
    // storage record itself. The building fields must arrive this way, and the contents list must
    // still be written, empty.
    BuildingItemSerializer& asBuilding = record;
    asBuilding.CopyFrom(*crate);
    // BuiltWall differs here from the table's wall only in its type, so changing buildingType from
    // 3 to 10 and adding the list gives the full expected record.
    json expected = json::parse(kRecordCases[2].expected);
    expected["buildingType"] = 10;
    expected["StorageItems"] = json::array();
    EXPECT_EQ(record.ToJson(), expected);
}

TEST_F(ItemRecordCopyTest, CopyFromThenCopyTo_RestoresRunTimeStateOnly)
{
    auto gun = MakePistol(4);
    gun->ammo = 3;
    gun->front = 9;
    // A changed value that the record must not carry: the fresh pistol keeps its own damage of 25
    // after CopyTo, while ammo, front, slot and metadata follow the source.
    gun->damage = 999;
    Placed(gun, 5, 1, "scratched");
    GunItemSerializer gunRecord;
    gunRecord.CopyFrom(*gun);
    auto fresh = MakePistol(4);
    gunRecord.CopyTo(*fresh);
    EXPECT_EQ(fresh->ammo, 3);
    EXPECT_EQ(fresh->front, 9);
    EXPECT_EQ(fresh->indexOnInventory, 5);
    EXPECT_EQ(fresh->metadata, "scratched");
    EXPECT_EQ(fresh->damage, 25) << "the catalogue's damage";

    const auto wall = std::static_pointer_cast<BuildingItem>(BuiltWall(BuildingItem::BuildingType::Wall));
    BuildingItemSerializer wallRecord;
    wallRecord.CopyFrom(*wall);
    auto freshWall = MakeWall(6);
    wallRecord.CopyTo(*freshWall);
    EXPECT_EQ(freshWall->buildingPosition, Engine::Vector3(10, 0, -4));
    EXPECT_EQ(freshWall->buildingRotation, Engine::Vector3(0, 90, 0));
    EXPECT_EQ(freshWall->buildingInstanceID, 11);
    EXPECT_EQ(freshWall->buildingHealth, 200);
    EXPECT_EQ(freshWall->specialAttributes, "1/0");
    EXPECT_EQ(freshWall->buildingMaxHealth, 250) << "the catalogue's maximum";
}

TEST_F(ItemRecordCopyTest, ItemWhoseClassValueLiesIsNotRecorded)
{
    auto liar = MakeWood(10);
    // The object is still a material, so its class value and its real type disagree. FromItem has
    // to notice this and answer nothing, with an error, instead of treating the object as a gun.
    liar->classType = IItem::ClassType::GunItem;
    EXPECT_FALSE(IItemSerializer::FromItem(*liar));
    EXPECT_TRUE(Reported(reports, Level::Error, "JSon converter error.", "is marked as GunItem"));

    // The table's class values run from 0 to 12, so 13 is the first one without a record.
    liar->classType = static_cast<IItem::ClassType>(13);
    EXPECT_FALSE(IItemSerializer::FromItem(*liar));
    EXPECT_TRUE(Reported(reports, Level::Error, "JSon converter error.", "Need handling for type: [13]"));
}

TEST_F(ItemRecordCopyTest, VectorRecord_ReadsPresentNumbersOnly)
{
    VectorSerializer vector(1, 2, 3);
    EXPECT_EQ(vector.ToJson(), json::parse(R"({"x": 1, "y": 2, "z": 3})"));
    // The x is replaced, the absent y keeps 2, and z keeps 3 because its value is text. The read
    // still counts as a success; only JSON that is not an object, such as the array below, answers
    // false.
    EXPECT_TRUE(vector.FromJson(json::parse(R"({"x": 0.25, "z": "far"})")));
    EXPECT_EQ(vector.Deserialize(), Engine::Vector3(0.25f, 2, 3));
    EXPECT_FALSE(vector.FromJson(json::array()));
}

} // namespace
} // namespace ItemTests
