/*
 * Checks how building parts are gathered from the item catalogue, copied into per-instance records
 * and turned into scene objects, and what is reported when a step fails. Most tests use a ten-item
 * catalogue filled by hand, which Initialize scans for parts; one uses the full game data. A part
 * has two numbers: its item id is its position among all items, its building id its position among
 * the parts. NewBuilding takes the second and returns a copy, the caller sets the pose on it, and
 * InstantiateBuilding builds the object from that record.
 */
#include "CatalogueTestSupport.h"

#include "../items/ItemTestSupport.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "world/building/BuildingDescription.h"

#include <gtest/gtest.h>

namespace CatalogueTests {
namespace {

// Starts from the stock wall and replaces the name and building id. The id argument is the
// position among all items, while buildingID must match the position among the parts alone.
std::shared_ptr<BuildingItem> Part(int id, int buildingID, std::string name)
{
    auto part = ItemTests::MakeWall(id);
    part->itemName = std::move(name);
    part->buildingID = buildingID;
    return part;
}

// Four parts at catalogue positions 2, 5, 6 and 9.
class BuildingCatalogueTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        auto* holder = Engine::GameObject::Create("Databases");
        items = holder->AddComponent<ItemDatabase>(std::filesystem::path{});
        // Each id equals its index here, because the tests reach items by position. The parts are
        // spread between other items, so a list that failed to filter would show up. The
        // assignment has to come before Initialize, which reads it.
        items->items = {ItemTests::MakeWood(0), ItemTests::MakeFood(1), Part(2, 0, "Floor"),  ItemTests::MakeMap(3),
                        ItemTests::MakeBat(4),  Part(5, 1, "Wall"),     Part(6, 2, "Door"),   ItemTests::MakeScope(7),
                        ItemTests::MakeJacket(8), Part(9, 3, "Roof")};
        buildings = holder->AddComponent<ItemBuildingDatabase>(std::filesystem::path{});
        buildings->Initialize();
    }

    ItemDatabase* items = nullptr;
    ItemBuildingDatabase* buildings = nullptr;
};

TEST_F(BuildingCatalogueTest, Initialize_ListsThePartsInCatalogueOrderOnce)
{
    ASSERT_EQ(buildings->buildings.size(), 4u);
    const int positions[] = {2, 5, 6, 9};
    // Comparing pointers shows that the list shares the catalogue's own objects and holds no
    // copies.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(buildings->buildings[i].get(), items->items[static_cast<std::size_t>(positions[i])].get());
    // Clearing the log first ensures that the message comes from this second call, which must
    // leave four parts and not append them again to make eight.
    logLines.clear();
    buildings->Initialize();
    EXPECT_EQ(buildings->buildings.size(), 4u);
    EXPECT_TRUE(LogContains("[Items already added in Database]"));
}

TEST_F(BuildingCatalogueTest, NewBuilding_CopiesThePartAtThatPosition)
{
    const auto wall = buildings->NewBuilding(1, 40);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->itemName, "Wall");
    EXPECT_EQ(wall->itemID, 5);
    EXPECT_EQ(wall->buildingInstanceID, 40);
    EXPECT_NE(wall.get(), items->items[5].get());
    // The instance id 40 went into the copy only; the catalogue's part keeps -1, so later copies
    // start unassigned.
    EXPECT_EQ(std::dynamic_pointer_cast<BuildingItem>(items->items[5])->buildingInstanceID, -1);

    // The valid positions are 0 to 3, so 4 is the first one past the end and -1 the first one
    // before the start.
    for (int id : {4, -1}) {
        reports.messages.clear();
        EXPECT_EQ(buildings->NewBuilding(id, 40), nullptr);
        EXPECT_TRUE(Reported(Level::Error, "Item Building Database",
                             "Building [" + std::to_string(id) + "] doesn't exist in Building Database"));
    }
    EXPECT_FALSE(buildings->GetBuildingPrefab("Tower"));
    EXPECT_TRUE(Reported(Level::Warning, "Item Building Database", "Building [Tower] doesn't exist in Building Database: Tower"));
}

TEST_F(CatalogueFixture, InstantiateBuilding_RebuildsASavedPartAtItsPoseWithItsRecord)
{
    auto* game = GameHolder();
    const auto* buildings = game->GetComponent<ItemBuildingDatabase>();
    ASSERT_EQ(buildings->buildings.size(), 34u);
    // Position 17 depends on the order of the game data, so the name is asserted before anything
    // is built from it.
    const auto* wall = buildings->buildings[17].get();
    ASSERT_EQ(wall->itemName, "Wall_Wood");

    auto record = buildings->NewBuilding(17, 12);
    ASSERT_TRUE(record);
    record->buildingPosition = {3, 0, 8};
    record->buildingRotation = {0, 180, 0};
    Engine::GameObject* part = nullptr;
    ASSERT_TRUE(buildings->InstantiateBuilding(record, part));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->transform()->position(), Engine::Vector3(3, 0, 8));
    // A half turn about the vertical takes the forward direction (0, 0, 1) to (0, 0, -1). The sine
    // of a half turn is not exactly zero in floating point, hence the tolerance.
    const Engine::Vector3 forward = part->transform()->forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f) << "turned half round the vertical";
    auto* description = part->GetComponent<BuildingDescription>();
    ASSERT_NE(description, nullptr);
    // The object keeps the caller's record itself, so the two stay linked after the call.
    EXPECT_EQ(description->itemDescription.get(), record.get());
    EXPECT_EQ(description->buildingState, BuildingDescription::BuildingState::None);

    // A storage part binds its storage to the description.
    auto crate = buildings->NewBuilding(5, 13);
    ASSERT_EQ(crate->buildingType, BuildingItem::BuildingType::Storage);
    ASSERT_TRUE(buildings->InstantiateBuilding(crate, part));
    EXPECT_EQ(part->GetComponent<StorageItemDatabase>()->StorageInstanceID(), 13);
}

TEST_F(BuildingCatalogueTest, InstantiateBuilding_FailureReportsAndLeavesNoUnsavedPart)
{
    // This template yields a bare object with no component added to it, so a clone can be made but
    // the building cannot be completed.
    Engine::Resources::RegisterTemplate("Test/Shed", [] { return Engine::GameObject::Create("Shed"); });
    auto record = buildings->NewBuilding(1, 3);
    record->buildingPrefab = Engine::Resources::Load<Engine::GameObject>("Test/Shed");
    // A non-null starting value proves that failure resets the output to null and does not merely
    // leave it alone. It is never dereferenced here.
    Engine::GameObject* part = reinterpret_cast<Engine::GameObject*>(1);
    EXPECT_FALSE(buildings->InstantiateBuilding(record, part));
    EXPECT_EQ(part, nullptr);
    EXPECT_TRUE(Reported(Level::Error, "Item Building Database", "Failed instantiating a new building.\n"));
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("Shed(Clone)"), nullptr) << "the half-made part is destroyed";

    reports.messages.clear();
    // Two more ways to fail, a missing record and a record whose prefab was reset, must give one
    // report each, hence the total of two.
    EXPECT_FALSE(buildings->InstantiateBuilding(nullptr, part));
    record->buildingPrefab.Reset();
    EXPECT_FALSE(buildings->InstantiateBuilding(record, part));
    EXPECT_EQ(reports.messages.size(), 2u);
    Engine::Resources::Unregister("Test/Shed");
}

TEST_F(BuildingCatalogueTest, Load_APartOutOfPlaceIsReported)
{
    // The first row is right. Door has building id 2 but stands at position 1, and item 3 is a map
    // and not a building part. Both rows are reported in one load, so the first error does not end
    // the check.
    const auto file = WriteFile("buildings.json", R"({"buildings": [{"itemID": 2, "itemName": "Floor"},
        {"itemID": 6, "itemName": "Door"}, {"itemID": 3, "itemName": "Map"}]})");
    EXPECT_FALSE(buildings->LoadTableFile(file, items));
    EXPECT_TRUE(Reported(Level::Error, "Item Building Database", "buildings[1] (Door): buildingID 2 differs from its position 1"));
    EXPECT_TRUE(Reported(Level::Error, "Item Building Database", "buildings[2] (Map): catalogue item 3 is not the building part"));
}

} // namespace
} // namespace CatalogueTests
