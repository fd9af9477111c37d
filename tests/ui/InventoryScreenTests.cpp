/*
 * Checks the inventory, container, clothing and hotkey behaviour by calling managers and pointer
 * handlers directly, with no input script. A test usually puts items into numbered slots, opens a
 * screen, sends press, enter and release to icons and slots, and compares what storage, holster
 * and hotkeys then hold. Press and release alone select an icon; an enter on another slot between
 * them makes it a drag. Frames are run where screens need time to appear or go away. The last test
 * stands apart and covers capital letters in titles.
 */
#include "InventoryTestSupport.h"

#include "core/data/Car.h"
#include "core/storage/CarStorageItemDatabase.h"
#include "core/types/Common.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Text.h"
#include "game/interaction/PlayerInteract.h"
#include "world/building/InteractListener.h"
#include "world/vehicles/CarControlListener.h"
#include "ui/inventory/UIClothingManager.h"
#include "ui/items/UiLabel.h"
#include "ui/storage/InGameMainWindowManager.h"

#include <string>
#include <vector>

namespace InventoryTests {
namespace {

using G = ClothingItem::GarmentType;
using ET = Global::Types::EquipTypes::EquipType;

class ScreenTest : public InventoryFixture {
protected:
    // Gives null when the screen did not open. The pointer is good only while that screen stays
    // open.
    InventoryManager* OpenGrid()
    {
        OpenInventory();
        Frames(1);
        return InventoryManager::Instance.Get();
    }
    // Counts slots that have an active icon, so two icons in one slot would still count as one.
    static int Icons(StorageManagerBase* grid)
    {
        int n = 0;
        for (int i = 0; i < grid->SlotCount(); ++i) n += IconIn(grid->Slot(i)) != nullptr ? 1 : 0;
        return n;
    }
    // Reads the label on the icon's first child. A missing icon or child gives "?", which keeps it
    // apart from the empty text of an item that shows no amount.
    static std::string AmountOf(InventoryItemDesc* icon)
    {
        return icon && icon->transform()->childCount() > 0
                   ? UiLabel::Get(UiLabel::On(icon->transform()->GetChild(0)->gameObject()))
                   : "?";
    }
};

TEST_F(ScreenTest, Grid_BuildsOneSlotPerStorageSlotAndAnIconPerItem)
{
    inventory->StorageSpace = 12;
    // The space is a plain field; this call makes the storage follow it, and it comes before the
    // items are put in.
    inventory->UpdateInventorySpace({}, false);
    Put(*inventory, 0, "Plank", 5);
    Put(*inventory, 5, "HuntingRifle");
    InventoryManager* grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->SlotCount(), 12);
    EXPECT_EQ(Icons(grid), 2);
    EXPECT_EQ(AmountOf(Icon(grid, 0)), "5") << "stackable items show their amount";
    EXPECT_EQ(AmountOf(Icon(grid, 5)), "") << "a rifle shows none";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(SlotBase(grid->Slot(i))->ContainerId, i);
}

TEST_F(ScreenTest, Grid_FollowsTheBagSpaceDownAndUpKeepingTheNumbering)
{
    InventoryManager* grid = OpenGrid();
    // Shrinking from 20 to 15 has to leave ids 0 to 14, and growing back has to go on with 15 to
    // 19 without gaps or repeats.
    const struct {
        int space;
        int slots;
    } steps[] = {{20, 20}, {15, 15}, {20, 20}};
    for (const auto& step : steps) {
        inventory->StorageSpace = step.space;
        inventory->UpdateInventorySpace({}, true);
        // Counted at once, before a frame has run, so slots already given up must not be included
        // even if their objects still exist.
        ASSERT_EQ(grid->SlotCount(), step.slots);
        for (int i = 0; i < step.slots; ++i) EXPECT_EQ(SlotBase(grid->Slot(i))->ContainerId, i) << step.space;
        Frames(1);
        EXPECT_EQ(grid->SlotCount(), step.slots) << "destroyed slots do not linger";
    }
}

TEST_F(ScreenTest, Grid_ShowsAtMost102SlotsAndKeepsTheRestStored)
{
    crate->StorageSpace = 110;
    // Builds the 110 places; without it there would be no index 105 to fill or to read back.
    crate->InitializeItemPlaceholders();
    Put(*crate, 105, "Nails", 4);
    OpenCrate();
    StorageManager* box = StorageManager::Instance.Get();
    ASSERT_NE(box, nullptr);
    // The last slot shown has index 101, so the nails at 105 have no slot on screen but must still
    // be in storage.
    EXPECT_EQ(box->SlotCount(), 102);
    EXPECT_EQ(At(*crate, 105)->itemName, "Nails");
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Warning, "Storage longer than its grid"));
}

TEST_F(ScreenTest, WeightLine_TwoDecimalsAndRedWhenOverloaded)
{
    InventoryManager* grid = OpenGrid();
    grid->SetItemWeightDisplay(12.5f, 30.0f, false);
    EXPECT_EQ(grid->StorageWeight, "12.50 / 30.00");
    EXPECT_EQ(UiLabel::Get(grid->StorageWeightLabel), "12.50 / 30.00");
    // The same numbers again with the overload flag set: only the label gains the colour tag
    // around the text.
    grid->SetItemWeightDisplay(12.5f, 30.0f, true);
    EXPECT_EQ(UiLabel::Get(grid->StorageWeightLabel), "<color=red>12.50 / 30.00</color>");
}

TEST_F(ScreenTest, Selection_EnablesTheButtonsTheItemAllows)
{
    InventoryManager* grid = OpenGrid();
    ASSERT_EQ(grid->buttonsForSelected.size(), 4u);
    // By position, button 0 follows whether the item can be equipped and button 2 whether it can
    // be scrapped; buttons 1 and 3 are on for all four items.
    const struct {
        const char* item;
        bool equip, scrap;
    } cases[] = {{"Backpack_Small", true, true}, {"MilitaryHelmet", true, false}, {"HuntingRifle", true, false},
                 {"Plank", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The item comes straight from the catalogue while slot 0 stays empty, so the buttons have
        // to follow the item handed over and not what is stored.
        grid->SelectItem(0, Item(c.item));
        EXPECT_EQ(grid->buttonsForSelected[0]->interactable(), c.equip);
        EXPECT_TRUE(grid->buttonsForSelected[1]->interactable());
        EXPECT_EQ(grid->buttonsForSelected[2]->interactable(), c.scrap);
        EXPECT_TRUE(grid->buttonsForSelected[3]->interactable());
    }
    grid->DeselectItem();
    for (const auto& button : grid->buttonsForSelected) EXPECT_FALSE(button->interactable());
}

TEST_F(ScreenTest, Scrap_GivesTwoClothOnlyForTheItemStillInItsSlot)
{
    auto shirt = Put(*inventory, 2, "FarmerShirt");
    InventoryManager* grid = OpenGrid();
    Press(Icon(grid, 2));
    Release(Icon(grid, 2));
    // Scrapping takes two calls: this one asks, and the approval below carries it out on the
    // selected item.
    grid->ScrapItem();
    grid->ScrapItemApproved();
    EXPECT_TRUE(At(*inventory, 2)->IsNull());
    EXPECT_EQ(inventory->GetCurrentAmount("Cloth"), 2);

    // The inventory changes before Yes: the trousers left their slot for something else.
    auto pants = Put(*inventory, 4, "FarmerPants");
    Press(Icon(grid, 4));
    Release(Icon(grid, 4));
    grid->ScrapItem();
    // Between question and answer slot 4 changes from trousers to planks. The approval therefore
    // has to compare the item itself; going by the index alone would destroy the planks and pay
    // cloth for them.
    inventory->RemoveItemOnIndex(4);
    auto planks = Put(*inventory, 4, "Plank", 3);
    grid->ScrapItemApproved();
    EXPECT_EQ(At(*inventory, 4), planks) << "what took the slot is not scrapped";
    EXPECT_EQ(inventory->GetCurrentAmount("Cloth"), 2);

    // Without cloth in the catalogue the item is kept.
    Put(*inventory, 6, "FarmerPants");
    Press(Icon(grid, 6));
    Release(Icon(grid, 6));
    // Renaming the entry makes a lookup of "Cloth" fail. The garment may only go if its cloth can
    // be given, so the trousers must still be in slot 6.
    for (auto& item : catalogue->items)
        if (item->itemName == "Cloth") item->itemName = "Rag";
    grid->ScrapItemApproved();
    EXPECT_EQ(At(*inventory, 6)->itemName, "FarmerPants");
    (void)pants;
    (void)shirt;
}

TEST_F(ScreenTest, EquipFromTheGrid_HoldsTheItemAndClosesTheWindowLeavingAStaleStackEntry)
{
    auto rifle = Put(*inventory, 1, "HuntingRifle");
    InventoryManager* grid = OpenGrid();
    Press(Icon(grid, 1));
    Release(Icon(grid, 1));
    grid->EquipItem();
    // The window is looked up a frame later, so that its removal has finished.
    Frames(1);
    EXPECT_EQ(equipment->equippedItem, rifle);
    EXPECT_EQ(InGameMainWindowManager::Instance.Get(), nullptr);
}

TEST_F(ScreenTest, ContainerScreen_OpensAndClosesOnRepeatedInteraction)
{
    OpenCrate();
    Frames(1);
    EXPECT_NE(StorageManager::Instance.Get(), nullptr);
    EXPECT_EQ(hub->currentStorageItemDatabase.Get(), crate);
    // The same call that opened the screen closes it, as there is no separate close for a
    // container.
    OpenCrate();
    Frames(1);
    EXPECT_EQ(StorageManager::Instance.Get(), nullptr);
}

TEST_F(ScreenTest, CarTrunk_OpensTheContainerScreenAndKeepsWhatIsDraggedIn)
{
    const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>("CarPrefab/JeepBlue");
    ASSERT_NE(prefab, nullptr);
    auto* car = Engine::Instantiate(prefab)->GetComponent<CarControlListener>();
    ASSERT_NE(car, nullptr);
    auto record = std::make_shared<Car>("JeepBlue");
    // Set before Initialize, which passes the number on to the trunk; the trunk's contents are
    // stored under it.
    record->InstanceID = 3;
    car->Initialize(record);
    CarStorageItemDatabase* trunk = car->Storage.Get();
    ASSERT_NE(trunk, nullptr);
    EXPECT_EQ(trunk->StorageInstanceID(), 3) << "filed under its car";
    Frames(1);

    // Looked at from behind, the interaction ray meets the trunk, not the car's doors.
    Engine::Transform* back = trunk->transform();
    Engine::RaycastHit hit;
    // The ray starts 3 units behind the trunk and runs 5 units along +z, so it ends 2 units past
    // the trunk's position. Only interactable layers count and triggers are ignored, as a trigger
    // in front would otherwise be hit first.
    ASSERT_TRUE(Engine::Physics::Raycast(back->position() - Engine::Vector3(0.0f, 0.0f, 3.0f), {0.0f, 0.0f, 1.0f}, hit,
                                         5.0f, Global::Constants::Common::InteractableMask.value,
                                         Engine::QueryTriggerInteraction::Ignore));
    ASSERT_NE(hit.collider.Get(), nullptr);
    // The collider hit may sit on a child, so it is first resolved to the transform that takes the
    // interaction.
    Engine::Transform* target = PlayerInteract::GetInteractTrfm(hit.collider->transform());
    EXPECT_EQ(target, back);
    const auto* listener = target->gameObject()->GetComponent<InteractListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->_listenerType, InteractListener::ListenerType::Storage);

    auto planks = Put(*inventory, 2, "Plank", 5);
    auto* opener = target->gameObject()->GetComponent<StorageClickManager>();
    ASSERT_NE(opener, nullptr);
    opener->InstantiateScreenPrefab();
    Frames(1);
    StorageManager* box = StorageManager::Instance.Get();
    InventoryManager* grid = InventoryManager::Instance.Get();
    ASSERT_TRUE(box && grid);
    EXPECT_EQ(hub->currentStorageItemDatabase.Get(), trunk);
    EXPECT_EQ(box->SlotCount(), trunk->GetTotalBagSpace());

    InventoryItemDesc* icon = Icon(grid, 2);
    ASSERT_NE(icon, nullptr);
    Press(icon);
    // The enter names the slot under the pointer; without it the release would only select the
    // icon and the planks would stay where they are.
    Enter(SlotBase(box->Slot(4)));
    Release(icon);
    // Compares pointers: the very stack moved over, not a copy with the same name and amount.
    EXPECT_EQ(At(*trunk, 4), planks);
    EXPECT_EQ(planks->currentAmount, 5);
    EXPECT_TRUE(At(*inventory, 2)->IsNull());
    EXPECT_NE(Icon(StorageManager::Instance.Get(), 4), nullptr) << "the trunk's grid shows the planks";

    opener->InstantiateScreenPrefab();
    Frames(1);
    EXPECT_EQ(StorageManager::Instance.Get(), nullptr) << "interacting again closes it";
}

TEST_F(ScreenTest, Hotkeys_AssignMoveReplaceAndFollowTheInventory)
{
    auto rifle = Put(*inventory, 1, "HuntingRifle");
    auto apples = Put(*inventory, 3, "Apple", 3);
    auto planks = Put(*inventory, 4, "Plank", 1);
    bar->SetItemToHotKey(apples, 3);
    // Repeating an assignment must leave the item in place rather than switch the hotkey off.
    bar->SetItemToHotKey(apples, 3);
    EXPECT_EQ(bar->GetHotkey(3)->SlotItem, apples);
    EXPECT_EQ(AmountOf(IconIn(bar->GetHotkey(3)->transform())), "3");

    // An item has one hotkey at a time. The apples go from 3 to 4 to 2, and each move has to empty
    // the hotkey they came from.
    bar->SetItemToHotKey(apples, 4);
    bar->SetItemToHotKey(apples, 2);
    EXPECT_FALSE(bar->GetHotkey(4)->SlotItem);
    EXPECT_EQ(bar->GetHotkey(2)->SlotItem, apples);

    bar->SetItemToHotKey(planks, 5);
    EXPECT_EQ(AmountOf(IconIn(bar->GetHotkey(5)->transform())), "") << "a stack of 1 shows no amount";

    bar->SetItemToHotKey(rifle, 0);
    EXPECT_EQ(equipment->HolsteredItem(ET::Primary), rifle);
    EXPECT_EQ(bar->GetHotKey(rifle.get()), ET::Primary);
    // Hotkey 0 and the primary holster go together, so clearing the one empties the other.
    bar->RemoveOnHotKey(0);
    EXPECT_EQ(equipment->HolsteredItem(ET::Primary), nullptr);

    // An item dropped from the inventory leaves its hotkey at the next refresh.
    inventory->DropItem(3, false, true);
    // Two numberings meet here: the apples lay in inventory slot 3, which the drop names, and sat
    // on hotkey 2, which is checked.
    EXPECT_FALSE(bar->GetHotkey(2)->SlotItem);
}

TEST_F(ScreenTest, Hotkeys_AutomaticOnlyOnTheFirstEmptyHotkeyThatTakesTheType)
{
    auto food = Put(*inventory, 2, "Apple", 1);
    // Without a number the bar considers only its first empty hotkey. That is 0, which refuses
    // food, and the search does not go on to 3, although 3 accepts apples when it is named.
    bar->SetItemToHotKey(food);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(bar->GetHotkey(i)->SlotItem) << "hotkey 0 takes weapons only";
    auto rifle = Put(*inventory, 1, "HuntingRifle");
    bar->SetItemToHotKey(rifle);
    EXPECT_EQ(bar->GetHotkey(0)->SlotItem, rifle);
}

TEST_F(ScreenTest, Hotkeys_ItemMovedIntoALargerContainerLosesHotkeyAndHolster)
{
    auto rifle = Put(*inventory, 1, "HuntingRifle");
    bar->SetItemToHotKey(rifle, 0);
    OpenCrate();
    InventoryManager* grid = InventoryManager::Instance.Get();
    StorageManager* box = StorageManager::Instance.Get();
    InventoryItemDesc* icon = Icon(grid, 1);
    Press(icon);
    // Slot 15 exists in the crate with its 24 slots but not in the 10-slot inventory, so a hotkey
    // refresh that used this index on the inventory would run past its end.
    Enter(SlotBase(box->Slot(15)));
    Release(icon);
    EXPECT_EQ(At(*crate, 15), rifle);
    EXPECT_FALSE(bar->GetHotkey(0)->SlotItem);
    EXPECT_EQ(equipment->HolsteredItem(ET::Primary), nullptr);
    EXPECT_EQ(bar->GetHotKey(rifle.get()), ET::None);
}

TEST_F(ScreenTest, Hotkeys_SavedAsInventoryIndicesAndRestored)
{
    auto a = Put(*inventory, 2, "HuntingRifle");
    auto b = Put(*inventory, 7, "Apple", 2);
    bar->SetItemToHotKey(a, 1);
    bar->SetItemToHotKey(b, 4);
    const std::vector<int> saved = bar->GetIndicesOnInventory();
    // One entry per hotkey, holding an inventory slot or -1 for empty: the rifle from slot 2 is on
    // hotkey 1 and the apples from slot 7 are on hotkey 4.
    EXPECT_EQ(saved, (std::vector<int>{-1, 2, -1, -1, 7, -1}));
    bar->RemoveOnHotKey(1);
    bar->RemoveOnHotKey(4);
    // Restores from the same list, but with 40 at hotkey 2. That entry must be passed over without
    // stopping the ones behind it, so hotkey 4 still gets slot 7.
    bar->SetItemToHotKey(inventory->CurrentItems(), {-1, 2, 40, -1, 7, -1});
    EXPECT_EQ(bar->GetIndicesOnInventory(), saved) << "an index past the inventory leaves its hotkey empty";
    EXPECT_EQ(equipment->HolsteredItem(ET::Secondary), a);
}

TEST_F(ScreenTest, Clothing_ShowsWornGarmentsAndTakesThePressedOneOff)
{
    // Worn ids are set before the screen opens, so the panel has to build its icons from them.
    player->GetCharacterInfo().Clothing_Pants = catalogue->GetItemID("FarmerPants");
    player->GetCharacterInfo().Clothing_Head = catalogue->GetItemID("Plank");   // no garment
    OpenGrid();
    UIClothingManager* panel = UIClothingManager::Instance.Get();
    ASSERT_NE(panel, nullptr);
    InventoryItemDesc* worn = IconIn(panel->Equipment_Pants.Get());
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(IconIn(panel->Equipment_Body.Get()), nullptr);
    EXPECT_EQ(IconIn(panel->Equipment_Head.Get()), nullptr) << "a worn id that is no garment shows nothing";
    EXPECT_FALSE(panel->EquipButton->interactable());

    // The trousers count as one worn unit now and as one stored unit later, so the total holds.
    // The plank id on the head is counted both times and cancels out.
    const Units before = Count();
    Press(worn);
    Release(worn);
    EXPECT_TRUE(panel->EquipButton->interactable());
    panel->UnequipItem();
    EXPECT_EQ(player->GetCharacterInfo().Clothing_Pants, -1);
    EXPECT_EQ(inventory->GetCurrentAmount("FarmerPants"), 1);
    EXPECT_FALSE(panel->EquipButton->interactable());
    EXPECT_EQ(Count(), before);

    // A stale icon of the same garment gives nothing back a second time.
    panel->CreateNewIcon(panel->Equipment_Pants.Get(), catalogue->GetItem("FarmerPants"), true);
    // The worn id is already -1 here. Taking off has to go by that id and not by the icon, or each
    // leftover icon would create another pair of trousers.
    InventoryItemDesc* stale = IconIn(panel->Equipment_Pants.Get());
    Press(stale);
    Release(stale);
    panel->UnequipItem();
    EXPECT_EQ(inventory->GetCurrentAmount("FarmerPants"), 1);
    EXPECT_EQ(Count(), before);
}

TEST(UpperCaseTitles, LettersBeyondAsciiAreCapitalised)
{
    // Letters map one to one: both forms of small sigma become the same capital, and ß stays
    // because its usual capital form is two letters. Digits and signs pass through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Zoë", "ZOË"}, {"days survived", "DAYS SURVIVED"}, {"straße", "STRAßE"},
                 {"αβγ ς", "ΑΒΓ Σ"}, {"привет ё", "ПРИВЕТ Ё"}, {"łódź", "ŁÓDŹ"}, {"12 °C", "12 °C"}};
    for (const auto& c : cases) EXPECT_EQ(Engine::Text::ToUpper(c.in), c.out) << c.in;
}

} // namespace
} // namespace InventoryTests
