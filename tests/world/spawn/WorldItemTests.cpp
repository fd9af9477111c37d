/*
 * Drops, places and picks up crate items in a small test world and checks where they come to rest,
 * how they lie and what is left of the stack. The fixture prepares the world and a
 * LootDropManager, helpers build item templates and floors, and the tests then go through
 * DropItem, PlaceItem or TreeDrop. The record handed in reappears in the ItemsDescription on the
 * dropped object's first child, which is where the tests look for it. Removal of a used-up crate
 * is checked after a frame has run.
 */
#include "support/EngineFixture.h"

#include "core/data/ItemDatabase.h"
#include "core/items/IItem.h"
#include "core/items/MaterialItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "world/building/ItemPlacedDescription.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Engine;

class WorldItemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the loot manager is created as an object in the
        // world it prepares.
        EngineFixture::SetUp();
        loot = GameObject::Create("Loot")->AddComponent<LootDropManager>();
    }

    // A world item template: its first child carries the record and a box.
    std::shared_ptr<IItem> Item(const Vector3& size, const Vector3& centre, float childHeight, int amount = 1)
    {
        GameObject* root = GameObject::CreateTemplate("Crate");
        GameObject* child = GameObject::CreateTemplate("Crate_Item");
        child->transform()->SetParent(root->transform(), false);
        // childHeight and the box centre both shift the box against the root, so over a floor at
        // height y the root rests at y + size.y / 2 - centre.y - childHeight.
        child->transform()->SetLocalPosition({0, childHeight, 0});
        child->AddComponent<ItemsDescription>();
        auto* box = child->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(centre);
        auto item = std::make_shared<IItem>();
        item->itemName = "Crate";
        // The record points at the template's root, and copies take their name from it: "Crate"
        // becomes "Crate(Clone)".
        item->itemPrefab = root;
        item->currentAmount = amount;
        return item;
    }

    // centre is the middle of the box, so its top lies at centre.y + size.y / 2: a centre at -0.5
    // with a height of 1 puts the floor at 0.
    GameObject* Ground(const Vector3& centre, const Vector3& size, bool trigger = false)
    {
        GameObject* g = GameObject::Create("Terrain");
        g->transform()->SetPosition(centre);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }

    // Relies on the layout built by Item, with the component on the first child. The root must not
    // be null and must have that child; neither is checked here.
    static ItemsDescription* Carried(GameObject* root)
    {
        return root->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
    }

    LootDropManager* loot = nullptr;
};

TEST_F(WorldItemTest, GroundSnap_RestsTheBoxBottomOnWhateverIsBelow)
{
    // Slope: a solid box whose top reaches above the drop point; Terrain: a heightfield, met only
    // from above or below.
    enum class Floor { Flat, Slope, Terrain, Hole };
    const struct {
        const char* name;
        Vector3 dropAt;
        Floor floor;    // Slope and Terrain: their top at 1.0
        bool farBelow;  // something lying far under the ground
        bool ceiling;   // a slab above the drop point, its top within reach of the look from above
        // Height of the root, not of the box. The box bottom lies at 0.05 + 0.1 - 0.2 = -0.05 from
        // the root, so the root settles 0.05 above the surface.
        float expectedY;
    } cases[] = {
        {"flat ground", {0, 3, 0}, Floor::Flat, false, false, 0.2f - 0.1f - 0.05f},
        {"hole", {0, 3, 0}, Floor::Hole, false, false, 3.0f},
        {"just under a slope", {0, 0.8f, 0}, Floor::Slope, false, false, 1.0f + 0.05f},
        {"just under the terrain, something far below", {0, 0.8f, 0}, Floor::Terrain, true, false, 1.0f + 0.05f},
        {"under a ceiling", {0, 1.0f, 0}, Floor::Flat, false, true, 0.2f - 0.1f - 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up again for each case and torn down at its end, as the floors and
        // slabs of one case would otherwise get in the way of the next.
        SetUp();
        if (c.floor == Floor::Flat || c.floor == Floor::Slope) Ground({0, c.floor == Floor::Slope ? 0.5f : -0.5f, 0}, {10, 1, 10});
        if (c.floor == Floor::Terrain) {
            GameObject* terrain = GameObject::Create("Terrain");
            terrain->transform()->SetPosition({-5, 0, -5});
            // Kept inactive while the collider is added, so that it becomes active with its
            // heights already set.
            terrain->SetActive(false);
            terrain->AddComponent<TerrainCollider>()->SetHeights(2, {1, 1, 1, 1}, {10, 2, 10});
            terrain->SetActive(true);
        }
        // A look downwards that starts beneath the heightfield can meet this box, whose top is at
        // -499.5; the terrain above must win.
        if (c.farBelow) Ground({0, -500, 0}, {10, 1, 10});
        // The slab spans y 2.5 to 2.7 over a drop point at 1.0. Coming to rest on it would give
        // 2.75 instead of 0.05.
        if (c.ceiling) Ground({0, 2.6f, 0}, {10, 0.2f, 10});
        Ground({0, 2, 0}, {1, 0.2f, 1}, true); // a trigger volume in the way counts for nothing
        auto item = Item({0.5f, 0.4f, 0.6f}, {0, 0.1f, 0}, 0.05f);
        GameObject* dropped = loot->DropItem(item, c.dropAt, false);
        ASSERT_NE(dropped, nullptr);
        EXPECT_NEAR(dropped->transform()->position().y, c.expectedY, 1e-3f);
        EXPECT_EQ(Carried(dropped)->ItemDescription, item);
        TearDown();
    }
}

TEST_F(WorldItemTest, TipOver_LaysTheItemOnItsSmallestSide)
{
    // The smallest side has to end up vertical: x = 0.2 needs a quarter turn about z, z = 0.3 one
    // about x, and y = 0.2 already stands right.
    const struct {
        Vector3 size;
        Vector3 euler;
    } cases[] = {{{0.2f, 1, 0.5f}, {0, 0, 90}}, {{1, 0.8f, 0.3f}, {90, 0, 0}}, {{0.5f, 0.2f, 1}, {0, 0, 0}}};
    for (const auto& c : cases) {
        GameObject* dropped = loot->DropItem(Item(c.size, {}, 0), {0, 5, 0}, false);
        ASSERT_NE(dropped, nullptr);
        EXPECT_TRUE(dropped->transform()->rotation() == Quaternion::Euler(c.euler)) << c.size.x;
        LootDropManager::TipOverItem(*dropped);
        EXPECT_TRUE(dropped->transform()->rotation() == Quaternion::Euler(c.euler)) << "a second turn changes nothing";
    }
}

TEST_F(WorldItemTest, PlaceItem_ReloadKeepsThePoseExactlyAndMarksThePlayersItem)
{
    Ground({0, -0.5f, 0}, {10, 1, 10});
    auto item = Item({0.4f, 0.4f, 0.4f}, {0, 0.2f, 0}, 0);
    GameObject* reloaded = loot->PlaceItem(item, Vector3(1, 4, 2), Vector3(0, 30, 0), true, false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->transform()->position(), Vector3(1, 4, 2)) << "even in the air";
    EXPECT_TRUE(Carried(reloaded)->droppedByPlayer);
    ASSERT_NE(reloaded->GetComponent<ItemPlacedDescription>(), nullptr);
    EXPECT_TRUE(reloaded->GetComponent<ItemPlacedDescription>()->setUpDone);
    // The quaternion overload snaps to the ground, unlike the reload above. The box bottom
    // coincides with the root (0.2 - 0.4 / 2 = 0), so the root ends at 0.
    GameObject* placed = loot->PlaceItem(item, Vector3(1, 4, 2), Quaternion::Euler(0, 30, 0), true);
    EXPECT_NEAR(placed->transform()->position().y, 0.0f, 1e-3f) << "placing rests it on the ground";
}

TEST_F(WorldItemTest, PickUp_TakesExactlyWhatTheInventoryAcceptedAndNothingMore)
{
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "dropped by the player" : "loot");
        auto item = Item({0.3f, 0.3f, 0.3f}, {}, 0, 10);
        item->addAmount = 3; // a loot stack counts what lies there, not its catalogue amount
        GameObject* dropped = loot->DropItem(item, {0, 1, 0}, byPlayer);
        // The handle turns false once the crate is destroyed, so it can still be asked when the
        // raw pointer no longer may be used.
        Ref<GameObject> handle = dropped;
        int inventory = 0;
        inventory += 4;
        Carried(dropped)->GetItem(4);
        // Gives a pending removal the chance to happen; the crate must survive it, as 10 - 4
        // leaves 6.
        Frames(1);
        ASSERT_TRUE(handle);
        EXPECT_EQ(item->currentAmount, 6);
        inventory += item->currentAmount;
        Carried(dropped)->GetItem(6);
        Frames(1);
        EXPECT_FALSE(handle) << "the whole stack taken";
        EXPECT_EQ(inventory, 10);
    }
}

TEST_F(WorldItemTest, TreeDrop_GivesFourIndependentWoodStacksAboveTheStump)
{
    auto* catalogue = GameObject::Create("Catalogue")->AddComponent<ItemDatabase>(std::filesystem::path());
    // Made for its template alone: the wood record borrows it, which is why the pieces are found
    // under the crate's name.
    auto shape = Item({0.3f, 0.3f, 0.3f}, {}, 0, 5);
    auto wood = std::make_shared<MaterialItem>();
    wood->itemName = "Wood";
    wood->itemPrefab = shape->itemPrefab;
    wood->currentAmount = 5;
    catalogue->items.push_back(wood);
    Frames(1);
    loot->TreeDrop({0, 10, 0});
    std::vector<ItemsDescription*> pieces;
    // Find hands back one object per call, so a counted piece is renamed to let the next one turn
    // up. Eight tries leave room to notice more than four pieces.
    for (int i = 0; i < 8; ++i) {
        if (GameObject* o = GameObject::Find("Crate(Clone)")) {
            pieces.push_back(Carried(o));
            o->name = "seen";
        }
    }
    ASSERT_EQ(pieces.size(), 4u);
    for (ItemsDescription* p : pieces) {
        // The component sits on the child, so its parent is the piece's root. With the stump at 10
        // it must lie 1.5 to 3.5 above.
        EXPECT_NEAR(p->transform()->parent()->position().y, 12.5f, 1.0f);
        for (ItemsDescription* q : pieces) {
            if (p != q) {
                EXPECT_NE(p->ItemDescription, q->ItemDescription) << "each piece its own record";
            }
        }
    }
}

TEST_F(WorldItemTest, ItemWithoutWorldTemplate_IsNotDroppedAndStaysWithItsOwner)
{
    auto item = std::make_shared<IItem>();
    item->itemName = "Ghost";
    // itemPrefab was left unset, so there is nothing to copy and both calls must answer with null.
    EXPECT_EQ(loot->DropItem(item, {0, 0, 0}, true), nullptr);
    EXPECT_EQ(loot->PlaceItem(item, Vector3(), Vector3(), true, false), nullptr);
}

} // namespace
