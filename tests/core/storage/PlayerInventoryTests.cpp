/*
 * Exercises the storages that belong to something in the world: the player's inventory, a built
 * crate and a car trunk. The inventory tests change worn clothing, drop or add items, and then
 * read the slots together with what the change reaches: dropped objects, tooltips, sound, the
 * inventory screen and the hotkeys. The other tests follow a storage from its owner's id to the
 * list it shares with the saver and to the container screen. Set-up order matters throughout,
 * since the loot manager, save hub and screens are separate objects that a test creates only when
 * it needs them.
 */
#include "StorageTestSupport.h"

#include "core/storage/CarStorageItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Lifetime.h"
#include "save/CarStorageItemsSaver.h"
#include "save/GameSavingManager.h"
#include "save/StorageItemsSaver.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/storage/StorageManager.h"
#include "world/building/BuildingDescription.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>

namespace StorageTests {
namespace {

// Adds the inventory to the player object of the base fixture. The base has to be set up first,
// because it supplies both the player and the catalogue.
class PlayerInventoryTest : public StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        inventory = player->gameObject()->AddComponent<PlayerItemsDatabase>();
    }

    // The cast is unchecked, so the id must be that of a clothing item.
    std::shared_ptr<ClothingItem> Garment(int id) const
    {
        return std::static_pointer_cast<ClothingItem>(catalogue->GetItem(id));
    }
    std::size_t SlotCount() { return inventory->CurrentItems().size(); }
    // Answers a reference to the slot's own pointer, so after a change it shows the slot's new
    // record. A test that needs the old record has to copy the pointer first.
    const std::shared_ptr<IItem>& At(int slot) { return inventory->CurrentItems()[static_cast<std::size_t>(slot)]; }

    PlayerItemsDatabase* inventory = nullptr;
};

TEST_F(PlayerInventoryTest, FirstInventoryIsPublishedAndStarts)
{
    EXPECT_EQ(PlayerItemsDatabase::Instance.Get(), inventory);
    EXPECT_TRUE(inventory->DoneLoading);
    EXPECT_TRUE(inventory->IsPlayer());
    EXPECT_EQ(inventory->StorageInstanceID(), -1);
    EXPECT_EQ(SlotCount(), 10u);

    // The second component must neither replace the published instance nor finish loading.
    auto* second = Engine::GameObject::Create("MenuPlayer")->AddComponent<PlayerItemsDatabase>();
    EXPECT_EQ(PlayerItemsDatabase::Instance.Get(), inventory);
    EXPECT_FALSE(second->DoneLoading) << "a second inventory outside a game world stops early";
}

TEST_F(PlayerInventoryTest, WornBag_GrowsTheInventoryWithNumberedPlaceholders)
{
    // The base space is 10 and the backpack adds 6, giving 16; the blank garment adds nothing. The
    // new slots must hold numbered blank records and not null pointers.
    inventory->UpdateInventorySpace({Garment(Backpack), ClothingItem::CreateInstance()}, false);
    ASSERT_EQ(SlotCount(), 16u);
    EXPECT_EQ(inventory->GetTotalBagSpace(), 16);
    for (int i = 10; i < 16; ++i) EXPECT_TRUE(At(i)->IsNull());
    ExpectInvariants(*inventory);

    auto noBag = Garment(Jacket);
    // A garment without bag space is worn beside the backpack and leaves the count at 16.
    noBag->bagSpace = 0;
    inventory->UpdateInventorySpace({Garment(Backpack), noBag}, false);
    EXPECT_EQ(SlotCount(), 16u);
}

TEST_F(PlayerInventoryTest, TakingTheBagOff_DropsTheCutSlotsInFrontOfThePlayer)
{
    AddLootManager();
    player->transform()->SetPosition({10, 0, 10});
    inventory->UpdateInventorySpace({Garment(Backpack)}, false);
    Put(*inventory, 12, Wood, 4);
    Put(*inventory, 15, Chips, 2);
    Put(*inventory, 3, Pistol, 1);
    // Slot 3 lies below the cut, so the pistol itself stays in the inventory. The hand is put away
    // all the same, as the check on PunchItem shows.
    equipment->EquipItem(At(3));

    inventory->UpdateInventorySpace({}, false);
    EXPECT_EQ(SlotCount(), 10u);
    ASSERT_NE(Dropped("Wood"), nullptr);
    ASSERT_NE(Dropped("Chips"), nullptr);
    EXPECT_EQ(Dropped("Wood")->ItemDescription->currentAmount, 4);
    // The position is read from the dropped object's parent. Items land one forward vector from
    // the player, not at the player's own position.
    EXPECT_EQ(Dropped("Wood")->gameObject()->transform()->parent()->position(),
              Engine::Vector3(10, 0, 10) + player->transform()->forward());
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    EXPECT_EQ(tooltips->LastTitle(), "Dropped items");
    // Counts the slots cut off, 16 - 10 = 6, and not the two that held something.
    EXPECT_EQ(tooltips->LastDescription(), "Dropped [ 6 ] item slots");
    EXPECT_EQ(At(3)->itemID, Pistol);
}

TEST_F(PlayerInventoryTest, TakingTheBagOff_WithoutLootManagerKeepsSlotsThatHoldItems)
{
    inventory->UpdateInventorySpace({Garment(Backpack)}, false);
    Put(*inventory, 12, Wood, 4);
    inventory->UpdateInventorySpace({}, false);
    // With nowhere to drop the wood, slot 12 must survive, and slots 10 and 11 with it, since a
    // slot's number is its place in the list. Only 13, 14 and 15 go, which is the 3 in the
    // tooltip.
    EXPECT_EQ(SlotCount(), 13u);
    EXPECT_EQ(At(12)->itemID, Wood);
    EXPECT_TRUE(Reported(Level::Warning, "Cannot update player inventory space"));
    EXPECT_EQ(tooltips->LastDescription(), "Dropped [ 3 ] item slots");
}

TEST_F(PlayerInventoryTest, ItemsKeptPastTheBagSpace_StayOnScreenUntilEmptied)
{
    auto* screen = Engine::GameObject::Create("InventoryScreen")->AddComponent<InventoryManager>();
    inventory->UpdateInventorySpace({Garment(Backpack)}, false);
    EXPECT_EQ(screen->BagSpace, 16);
    Put(*inventory, 11, Wood, 4);
    Put(*inventory, 13, Chips, 1);

    // No loot manager: nothing can be dropped, so the cut slots that hold items stay.
    inventory->UpdateInventorySpace({}, false);
    ASSERT_EQ(SlotCount(), 14u);
    // The bag space already answers 10 while the list still has 14 slots. The screen follows the
    // last slot that holds an item, so it draws 13 + 1 = 14.
    EXPECT_EQ(inventory->GetTotalBagSpace(), 10);
    EXPECT_EQ(screen->BagSpace, 14) << "every slot holding an item is drawn";

    // Emptying slot 13 leaves the wood in 11 as the last item, so 12 slots are drawn. Once 11 is
    // empty too, the screen is back at the bag space of 10.
    inventory->RemoveItemOnIndex(13);
    EXPECT_EQ(screen->BagSpace, 12);
    inventory->RemoveItemOnIndex(11);
    EXPECT_EQ(screen->BagSpace, 10);
}

TEST_F(PlayerInventoryTest, DropSound_PlaysOnTheInventorysSourceOnlyForAnAnnouncedDrop)
{
    // The null backend is chosen before the source is created, so the test needs no sound device.
    Engine::AudioSystem::UseBackend(std::make_unique<Engine::NullAudioBackend>());
    auto* speaker = player->gameObject()->AddComponent<Engine::AudioSource>();
    speaker->playOnAwake = false;
    // The inventory was added in SetUp, before the speaker existed, so Initialize is called again
    // with the speaker in place.
    inventory->Initialize();
    inventory->dropItemSound = Engine::AudioClip::Create("Drop", 500, 1, 1000);
    AddLootManager();
    // The anvil gets a bare template with nothing added to it, which makes its drop fail although
    // a loot manager is present.
    catalogue->items[Anvil]->itemPrefab = Engine::GameObject::CreateTemplate("Anvil");

    struct Case {
        const char* name;
        int id;
        bool announce;
        bool dropped;
    };
    const Case cases[] = {
        {"AnnouncedDrop", Wood, true, true},
        {"SilentDrop", Chips, false, true},
        {"WorldCannotCarryIt", Anvil, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Silences the previous case, so isPlaying speaks for this drop alone.
        speaker->Stop();
        Put(*inventory, 2, c.id, 1);
        // Copies the pointer, because the slot gets another record when the drop succeeds and the
        // old one is still checked below.
        const auto record = At(2);
        inventory->DropItem(2, c.announce, true);
        EXPECT_EQ(speaker->isPlaying(), c.announce && c.dropped);
        EXPECT_EQ(At(2) == record, !c.dropped) << "an item the world cannot carry stays in its slot";
        EXPECT_EQ(record->indexOnInventory, c.dropped ? -1 : 2);
    }
}

TEST_F(PlayerInventoryTest, TwoGarmentsOfOneName_FailTheUpdateAndKeepTheSlots)
{
    // The clash of names fails the update as a whole: the first backpack does not count either, so
    // the list stays at 10 slots and not 16.
    inventory->UpdateInventorySpace({Garment(Backpack), Garment(Backpack)}, false);
    EXPECT_EQ(SlotCount(), 10u);
    EXPECT_TRUE(Reported(Level::Error, "Cannot update player inventory space",
                         "An error has occured while updating player inventory space.\n\n"));
}

TEST_F(PlayerInventoryTest, RetrieveRemovedClothing_StacksOrTakesTheFirstFreeSlot)
{
    catalogue->items[Jacket]->isStackable = true;
    catalogue->items[Jacket]->addAmount = 1;
    // Occupies slot 0, so the backpack has to go to slot 1, the first free one.
    Put(*inventory, 0, Wood, 1);
    inventory->RetrieveRemovedClothing(Backpack);
    EXPECT_EQ(At(1)->itemID, Backpack);
    EXPECT_EQ(At(1)->indexOnInventory, 1);

    // The jacket's stack lies behind the free slot 2. A returned jacket must join it, making 2,
    // and leave slot 2 empty.
    Put(*inventory, 5, Jacket, 1);
    inventory->RetrieveRemovedClothing(Jacket);
    EXPECT_EQ(At(5)->currentAmount, 2);
    EXPECT_EQ(At(2)->itemID, -1);
    EXPECT_EQ(tooltips->LastTitle(), "Item acquired");
    EXPECT_EQ(tooltips->LastDescription(), "Jacket +1");

    // The id -1 means that no garment was taken off, so nothing may be added.
    inventory->RetrieveRemovedClothing(-1);
    EXPECT_EQ(At(2)->itemID, -1);
    ExpectInvariants(*inventory);
}

TEST_F(PlayerInventoryTest, Changes_RedrawTheInventoryScreenAndItsWeightLine)
{
    auto* screen = Engine::GameObject::Create("InventoryScreen")->AddComponent<InventoryManager>();
    inventory->WeightCap = 10.0f;
    // RaiseOverEncumberedEvent answers false when nobody listens; an empty listener lets these
    // additions raise the event as well.
    inventory->OnOverEncumbered.AddListener([](const auto&) {});

    inventory->AddItem(Wood, 3);
    EXPECT_EQ(screen->StorageDatabase.Get(), inventory);
    EXPECT_EQ(screen->items, inventory->CurrentItemsHandle());
    EXPECT_EQ(screen->BagSpace, 10);
    // Three wood at 0.5 each weigh 1.50. The anvil adds 50, and 51.50 is over the cap of 10, which
    // turns the line red.
    EXPECT_EQ(screen->StorageWeight, "1.50 / 10.00");

    inventory->AddItem(Anvil, 1);
    EXPECT_EQ(screen->StorageWeight, "<color=red>51.50 / 10.00</color>");
}

TEST_F(PlayerInventoryTest, NewItems_GoOntoAFreeHotkeyThatTakesThem)
{
    auto* bar = Engine::GameObject::Create("Hotkeys")->AddComponent<InventoryHotKeysManager>();
    std::vector<ItemSlot_Hotkey*> slots;
    for (int i = 0; i < 6; ++i) {
        auto* slot = Engine::GameObject::Create("Hotkey")->AddComponent<ItemSlot_Hotkey>();
        slot->ContainerId = i;
        // The first two hotkeys take weapons only and the other four take anything, so the chips
        // have to pass over two empty hotkeys.
        if (i < 2) {
            slot->LimitAllowedItemType = true;
            slot->AllowedItemTypes = {IT::Weapon_Gun, IT::Weapon_Melee};
        }
        bar->RegisterHotkey(slot);
        slots.push_back(slot);
    }

    inventory->AddItem(Chips, 1);
    EXPECT_FALSE(slots[0]->SlotItem) << "the first empty hotkey takes weapons only";
    inventory->AddItem(Pistol, 1);
    // The chips took inventory slot 0, so the pistol is in slot 1, while its hotkey is number 0.
    EXPECT_EQ(slots[0]->SlotItem, At(1));
    EXPECT_EQ(bar->GetHotKey(At(1).get()), Global::Types::EquipTypes::EquipType::Primary);

    auto* crate = MakeStorage();
    crate->AddItem(Pistol, 1);
    EXPECT_FALSE(slots[1]->SlotItem) << "a crate's items are not the player's hotkeys";

    // This overload places a record in a given slot: wood replaces the pistol in slot 1. The
    // hotkey must let go of the pistol, and it does not take the wood, which is no weapon.
    inventory->AddItem(Copy(Wood, 1), 1);
    EXPECT_FALSE(slots[0]->SlotItem) << "the next refresh drops a hotkey whose item left its slot";
}

// Builds storages the way the world does, each on the same object as its owner, so that both ways
// of finding the owner can be tested.
class OtherStorageTest : public StorageFixture {
protected:
    // The description has its instance id before InitializeNew runs, because the storage takes its
    // own id from there.
    StorageItemDatabase* MakeBuildingStorage(int instanceId)
    {
        auto* part = Engine::GameObject::Create("Crate_Wood");
        auto* description = part->AddComponent<BuildingDescription>();
        description->itemDescription = std::make_shared<BuildingItem>();
        description->itemDescription->buildingInstanceID = instanceId;
        auto* storage = part->AddComponent<StorageItemDatabase>();
        storage->InitializeNew(description);
        return storage;
    }

    // The trunk and the car refer to each other: the car's Storage is set first, then
    // InitializeNew gives the trunk its car and with it the id.
    CarStorageItemDatabase* MakeTrunk(int instanceId)
    {
        auto* carObject = Engine::GameObject::Create("Jeep");
        auto* car = carObject->AddComponent<CarControlListener>();
        car->carDesc = std::make_shared<Car>();
        car->carDesc->InstanceID = instanceId;
        auto* trunk = carObject->AddComponent<CarStorageItemDatabase>();
        car->Storage = trunk;
        trunk->InitializeNew(car);
        return trunk;
    }
};

TEST_F(OtherStorageTest, StorageIds_ComeFromTheBuiltPartAndTheCar)
{
    EXPECT_EQ(MakeBuildingStorage(4)->StorageInstanceID(), 4);
    EXPECT_EQ(MakeTrunk(2)->StorageInstanceID(), 2);

    // Without InitializeNew the storage finds its owner on its own object.
    auto* part = Engine::GameObject::Create("Shelf");
    // The description is complete before the storage is added, as nothing hands the owner over
    // afterwards. A trunk on an object without a car has no owner to ask and answers -1.
    part->AddComponent<BuildingDescription>()->itemDescription = std::make_shared<BuildingItem>();
    part->GetComponent<BuildingDescription>()->itemDescription->buildingInstanceID = 9;
    EXPECT_EQ(part->AddComponent<StorageItemDatabase>()->StorageInstanceID(), 9);
    EXPECT_EQ(Engine::GameObject::Create("Loose")->AddComponent<CarStorageItemDatabase>()->StorageInstanceID(), -1);
}

TEST_F(OtherStorageTest, WithoutSaveHub_StoragesKeepTheirPlaceholders)
{
    auto* storage = MakeBuildingStorage(4);
    EXPECT_EQ(storage->CurrentItems().size(), 10u);
    EXPECT_TRUE(storage->CurrentItems()[0]->IsNull());
}

TEST_F(OtherStorageTest, Registration_SharesTheSaversListAndAdoptsLoadedContents)
{
    // The hub has to exist before the storages are made, since they register with its saver while
    // they are initialised.
    Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
    StorageItemsSaver* saver = GameSavingManager::StorageItemsSaver();
    ASSERT_NE(saver, nullptr);

    auto* fresh = MakeBuildingStorage(4);
    ASSERT_EQ(saver->Containers().size(), 1u);
    EXPECT_EQ(saver->Containers()[0].StorageItemsWrapper->DeserializedItems, fresh->CurrentItemsHandle());
    EXPECT_EQ(fresh->CurrentItems().size(), 10u) << "an empty list is filled with placeholders in place";

    // Contents loaded for id 7 before its building is rebuilt.
    auto loaded = std::make_shared<StorageItemsWrapper>();
    loaded->StorageInstanceID = 7;
    loaded->DeserializedItems->push_back(Copy(Wood, 6));
    int index = -1;
    auto* rebuilt = MakeBuildingStorage(7);
    // The building has already registered id 7, so the wrapper is recognised and takes over that
    // entry. No entry is added: the count below is 3, for ids 4, 7 and 7.
    EXPECT_TRUE(saver->IsStorageWhitelisted(loaded, index));
    // Hands over the loaded list itself, so storage and saver work on one list. Its single wood
    // record stays in slot 0 and blanks fill it up to 10 slots.
    rebuilt->SetCurrentItems(loaded->DeserializedItems);
    EXPECT_EQ(rebuilt->CurrentItems()[0]->itemID, Wood);
    EXPECT_EQ(rebuilt->CurrentItems().size(), 10u);
    ExpectInvariants(*rebuilt);

    auto* again = MakeBuildingStorage(7);
    EXPECT_NE(again->CurrentItemsHandle(), loaded->DeserializedItems) << "a second storage of id 7 gets its own list";
    EXPECT_EQ(rebuilt->CurrentItemsHandle(), loaded->DeserializedItems) << "and does not take the first one's";
    EXPECT_EQ(saver->Containers().size(), 3u);

    // Removing the first entry moves the others up, so the loaded wrapper of id 7 is now at index
    // 0.
    saver->BlackList(*fresh);
    EXPECT_EQ(saver->Containers().size(), 2u);
    EXPECT_EQ(saver->Containers()[0].StorageItemsWrapper, loaded);

    // Cars register with a saver of their own, which holds one container while the building saver
    // still holds two.
    MakeTrunk(2);
    ASSERT_NE(GameSavingManager::CarStorageItemsSaver(), nullptr);
    EXPECT_EQ(GameSavingManager::CarStorageItemsSaver()->Containers().size(), 1u);
}

TEST_F(OtherStorageTest, Changes_RedrawOnlyTheScreenThatShowsTheStorage)
{
    auto* first = MakeBuildingStorage(1);
    auto* second = MakeTrunk(2);
    first->WeightCap = 20.0f;
    first->AddItem(Wood, 1);
    EXPECT_TRUE(reports.messages.empty()) << "no screen to redraw is not a failure";

    auto* screen = Engine::GameObject::Create("ContainerScreen")->AddComponent<StorageManager>();
    // Opening the storage already draws its weight: one wood weighs 0.50. The trunk's two wood
    // must not alter that line, and two more in the crate make it 1.50.
    screen->SetUpStorage(first);
    EXPECT_EQ(screen->StorageWeight, "0.50 / 20.00");
    second->AddItem(Wood, 2);
    EXPECT_EQ(screen->StorageDatabase.Get(), first) << "another container's change leaves the open screen alone";
    EXPECT_EQ(screen->StorageWeight, "0.50 / 20.00");
    first->AddItem(Wood, 2);
    EXPECT_EQ(screen->StorageWeight, "1.50 / 20.00");
}

} // namespace
} // namespace StorageTests
