// Drops with the game's own item templates and catalogue: whatever leaves a storage for the
// world must arrive there, carried by the world object with its amount and state.
#include "../../core/items/ItemTestSupport.h"

#include "combat/equipment/PlayerEquipment.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "game/player/PlayerSetup.h"
#include "support/EngineFixture.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ItemTests;

// Gives the queued pick for the first int draw after Arm, the low end otherwise, and 0 for
// every float (so a loot chance test passes wherever it can).
class PickRandom final : public Engine::IRandomSource {
public:
    // Queues a single pick: the first NextRange afterwards uses it up, so a test arms again before
    // each roll it wants to steer.
    void Arm(int draw)
    {
        m_draw = draw;
        m_armed = true;
    }
    std::uint32_t NextUInt() override { return 0; }
    float NextFloat01() override { return 0.0f; }
    // The upper bound is ignored, so an armed draw must itself lie inside the range the caller
    // asks for. Unarmed, the low end comes back, which keeps the later draws of the same roll
    // fixed.
    int NextRange(int a, int) override
    {
        if (!m_armed) return a;
        m_armed = false;
        return m_draw;
    }

private:
    int m_draw = 0;
    bool m_armed = false;
};

class GameItemDropTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterItemContent();
        auto* databases = Engine::GameObject::Create("Databases");
        catalogue = databases->AddComponent<ItemDatabase>();
        loot = Engine::GameObject::Create("Loot")->AddComponent<LootDropManager>();
        Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();

        auto* playerObject = Engine::GameObject::Create("Player");
        player = playerObject->AddComponent<PlayerSetup>();
        auto* equipment = playerObject->AddComponent<PlayerEquipment>();
        equipment->PunchItem = MakeBat(-2);
        player->CharacterEquipment = equipment;
        player->CharacterTransform = playerObject->transform();
        player->Initialize();
        equipment->UnequipItem();
        inventory = playerObject->AddComponent<PlayerItemsDatabase>();
    }
    void TearDown() override
    {
        // The random source is global, so it is taken out here to keep the scripted draws of the
        // loot roll test from reaching the next test.
        Engine::Random::SetSource(nullptr);
        EngineFixture::TearDown();
    }

    // A catalogue copy holding `amount` units.
    std::shared_ptr<IItem> Copy(const std::string& name, int amount) const
    {
        auto item = catalogue->GetItem(name);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. An unknown name fails the test and gives null, so callers that set fields at once
        // need a name the catalogue has.
        EXPECT_TRUE(item) << name;
        if (item) item->currentAmount = amount;
        return item;
    }

    // What the world object made from the template of `name` carries.
    static const ItemsDescription* Carried(const std::string& name)
    {
        // The clone is found by name, so itemName must match the name of the template. One object
        // comes back, so a test using this lookup should keep to one drop of each name.
        return Carried(Engine::GameObject::Find(name + "(Clone)"));
    }
    static const ItemsDescription* Carried(const Engine::GameObject* root)
    {
        // The record is expected on the first child, not on the root. A missing object or a root
        // without children gives null, which callers check before reading.
        if (root == nullptr || root->transform()->childCount() == 0) return nullptr;
        return root->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
    }

    // The record of `name` lies in the world, itself, with its amount, dropped by the player.
    static void ExpectInWorld(const std::shared_ptr<IItem>& record, int amount)
    {
        const ItemsDescription* carried = Carried(record->itemName);
        ASSERT_NE(carried, nullptr) << record->itemName << " is nowhere in the world";
        // Compares pointers, not contents: the storage's own record has to travel, so a copy with
        // equal values fails here.
        EXPECT_EQ(carried->ItemDescription, record) << record->itemName;
        EXPECT_EQ(carried->ItemDescription->currentAmount, amount) << record->itemName;
        EXPECT_EQ(carried->ItemDescription->indexOnInventory, -1) << record->itemName;
        EXPECT_TRUE(carried->droppedByPlayer) << record->itemName;
    }

    ItemDatabase* catalogue = nullptr;
    LootDropManager* loot = nullptr;
    PlayerSetup* player = nullptr;
    PlayerItemsDatabase* inventory = nullptr;
    TestSupport::GameMessageCapture reports;
};

TEST_F(GameItemDropTest, DropItem_EveryCatalogueItemArrivesInTheWorldWithItsAmount)
{
    auto* crate = Engine::GameObject::Create("Crate")->AddComponent<StorageDatabaseBase>();
    ASSERT_FALSE(catalogue->items.empty());
    for (const auto& entry : catalogue->items) {
        // Body features (hair, eyes) are of no item type and are never dropped.
        if (entry->itemType == IItem::ItemType::None) continue;
        // A maxStack of 10 gives 3, a maxStack of 2 gives 2, and an item that doesn't stack gives
        // 1.
        const int amount = entry->isStackable ? std::min(3, entry->maxStack) : 1;
        const auto record = Copy(entry->itemName, amount);
        crate->AddItem(record, 0);
        crate->DropItem(0, true, true);
        ExpectInWorld(record, amount);
        // An emptied slot holds a null item, not a null pointer, so it can be asked directly. It
        // must be free again because the next catalogue item goes into the same slot 0.
        EXPECT_TRUE(crate->CurrentItems()[0]->IsNull()) << entry->itemName;
    }
}

TEST_F(GameItemDropTest, DeathDrop_PutsEveryItemOfTheInventoryIntoTheWorld)
{
    const auto wood = Copy("Wood", 7);
    // The cast is unchecked: the entry must really be a GunItem, or the write to ammo would be
    // undefined. The same goes for the box below.
    const auto pistol = std::static_pointer_cast<GunItem>(Copy("Pistol_10mm", 1));
    pistol->ammo = 5;
    const auto box = std::static_pointer_cast<FillerItem>(Copy("Ammunition_Light", 1));
    box->usedSpace = 12;
    const auto bag = Copy("Backpack_Large", 1);
    const auto crate = Copy("Crate_Wood", 2);
    // With gaps between the slots, a drop that stopped at the first empty one would leave the
    // pistol and everything after it behind.
    const std::vector<std::pair<int, std::shared_ptr<IItem>>> held = {
        {0, wood}, {3, pistol}, {5, box}, {8, bag}, {9, crate}};
    for (const auto& [slot, record] : held) inventory->AddItem(record, slot);

    inventory->DropAllItems();
    for (const auto& record : inventory->CurrentItems()) EXPECT_TRUE(record->IsNull());
    ExpectInWorld(wood, 7);
    ExpectInWorld(pistol, 1);
    // ExpectInWorld has shown that the world holds this very record, so the local pointer reads
    // the ammo that lies there.
    EXPECT_EQ(pistol->ammo, 5);
    ExpectInWorld(box, 1);
    EXPECT_EQ(box->usedSpace, 12);
    ExpectInWorld(bag, 1);
    ExpectInWorld(crate, 2);
}

TEST_F(GameItemDropTest, TakingTheBagOff_DropsWhatTheCutSlotsHeldInFrontOfThePlayer)
{
    const auto bag = std::static_pointer_cast<ClothingItem>(Copy("Backpack_Large", 1));
    // Three bag slots or more, so the first and the last one filled below are different slots.
    ASSERT_GT(bag->bagSpace, 2);
    bag->name = bag->itemName;
    inventory->UpdateInventorySpace({bag}, false);
    // StorageSpace stays the count without the bag, and the bag's slots follow it: with 10 of its
    // own and a bagSpace of 6 they are 10 to 15, so lastSlot is 15.
    const int lastSlot = inventory->StorageSpace + bag->bagSpace - 1;
    const auto wood = Copy("Wood", 9);
    const auto water = Copy("BottledWater", 1);
    inventory->AddItem(wood, inventory->StorageSpace);
    inventory->AddItem(water, lastSlot);

    // With no clothing in the list the bag's slots are cut off, and both items sit in slots that
    // vanish.
    inventory->UpdateInventorySpace({}, false);
    EXPECT_EQ(inventory->CurrentItems().size(), static_cast<std::size_t>(inventory->StorageSpace));
    ExpectInWorld(wood, 9);
    ExpectInWorld(water, 1);
    // In front of the player; the height is wherever it comes to rest.
    const Engine::Vector3 dropped = Engine::GameObject::Find("Wood(Clone)")->transform()->position();
    const Engine::Vector3 front = player->transform()->position() + player->transform()->forward();
    EXPECT_FLOAT_EQ(dropped.x, front.x);
    EXPECT_FLOAT_EQ(dropped.z, front.z);
}

TEST_F(GameItemDropTest, AddById_DropsTheRestBesideTheStorage)
{
    auto* crate = Engine::GameObject::Create("Crate")->AddComponent<StorageDatabaseBase>();
    crate->StorageSpace = 1;
    crate->InitializeItemPlaceholders();
    const int woodId = catalogue->GetItemID("Wood");
    const int stack = catalogue->items[static_cast<std::size_t>(woodId)]->maxStack;

    // This overload takes an id and an amount, not a record and a slot. It returns true although
    // not everything fits: with a stack of 10, 14 units are added, 10 stay in slot 0 and 4 go to
    // the world.
    EXPECT_TRUE(crate->AddItem(woodId, stack + 4));
    EXPECT_EQ(crate->CurrentItems()[0]->currentAmount, stack);
    const ItemsDescription* rest = Carried("Wood");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->ItemDescription->currentAmount, 4);
}

TEST_F(GameItemDropTest, ReturnedGarmentWithoutRoom_LiesInFrontOfThePlayer)
{
    for (int slot = 0; slot < inventory->StorageSpace; ++slot) inventory->AddItem(Copy("Rope", 1), slot);
    inventory->RetrieveRemovedClothing(catalogue->GetItemID("DenimJacket"));
    const ItemsDescription* garment = Carried("DenimJacket");
    ASSERT_NE(garment, nullptr);
    EXPECT_EQ(garment->ItemDescription->itemName, "DenimJacket");
    EXPECT_EQ(garment->ItemDescription->currentAmount, 1);
}

TEST_F(GameItemDropTest, LootRoll_EveryEntryOfEveryGameTableArrivesCarriedByItsObject)
{
    auto* tables = catalogue->gameObject()->AddComponent<ItemSpawnDatabase>();
    auto random = std::make_shared<PickRandom>();
    Engine::Random::SetSource(random);
    int rolled = 0;
    const auto& sets = tables->spawnSets().dictionary();
    for (std::size_t t = 0; t < sets.Keys().size(); ++t) {
        const auto type = sets.Keys()[t];
        const auto& table = sets.Values()[t];
        if (ItemSpawnDatabase::ChanceThreshold(table.SpawnRate, ItemSpawnDatabase::WorldDifficulty()) <= 1) continue;
        // The start of the current entry's share of the weights. With weights 5, 0 and 3 the first
        // entry is armed with 0, the second is skipped and the third is armed with 5.
        int draw = 0;
        for (const auto& entry : table.list) {
            const int weight = entry.dropRate;
            if (weight <= 0) continue;
            random->Arm(draw);
            // Comes before the check for an entry without an item, since such an entry still takes
            // up its share; otherwise the later picks of the table would be off.
            draw += weight;
            Engine::GameObject* object = tables->RandomItem(type, {2, 0, 2}, true);
            if (!entry.itemInfo) {
                EXPECT_EQ(object, nullptr);
                continue;
            }
            // Takes the returned object rather than a name, since the same item may already lie in
            // the world from an earlier table.
            const ItemsDescription* carried = Carried(object);
            ASSERT_NE(carried, nullptr) << entry.itemInfo->itemName;
            ASSERT_TRUE(carried->ItemDescription) << entry.itemInfo->itemName;
            EXPECT_EQ(carried->ItemDescription->itemName, entry.itemInfo->itemName);
            EXPECT_EQ(carried->ItemDescription->currentAmount, entry.itemInfo->currentAmount);
            EXPECT_NE(carried->ItemDescription.get(), entry.itemInfo.get()) << "a copy, never the catalogue's";
            EXPECT_FALSE(carried->droppedByPlayer);
            ++rolled;
        }
    }
    // Counts just the entries whose item arrived, so a run that skipped nearly everything can't
    // pass unnoticed.
    EXPECT_GT(rolled, 50);
}

} // namespace
