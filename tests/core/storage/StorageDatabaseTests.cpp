/*
 * Covers the slot rules that storages share, on a plain crate of ten slots. Tables drive the cases
 * that differ only in numbers: adding, handing over, moving, and drawing from an ammunition box.
 * The single tests cover removal, drops, weight events, queries and replacing the item list. Most
 * tests fill slots with Put, call one operation, and then compare slot contents, record identity,
 * tooltips or messages; ExpectInvariants closes many of them. Record identity matters because
 * world items, the player's hand and the slots can all point to the same record.
 */
#include "StorageTestSupport.h"

#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

#include <tuple>

namespace StorageTests {
namespace {

// Gives each test a fresh crate on top of the base fixture, whose set-up must run first.
class StorageDatabaseTest : public StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        crate = MakeStorage();
    }

    int Amount(int slot) { return crate->CurrentItems()[static_cast<std::size_t>(slot)]->currentAmount; }
    int IdAt(int slot) { return crate->CurrentItems()[static_cast<std::size_t>(slot)]->itemID; }
    // A reference to the slot's pointer, which changes with the slot; copy it to keep hold of a
    // record that is about to leave.
    const std::shared_ptr<IItem>& At(int slot) { return crate->CurrentItems()[static_cast<std::size_t>(slot)]; }

    StorageDatabaseBase* crate = nullptr;
};

// An empty slot is written as id -1 with amount 1, since a blank record carries an amount of 1.
struct Slot {
    int slot;
    int id;
    int amount;
};

// The `after` list names just the slots worth checking, so a slot missing from it is not compared.
// The full type is the answer of CheckIfBagFull; the other results belong to AddItem.
struct AddCase {
    const char* name;
    std::vector<Slot> before;
    int id;
    int amount;
    bool continueIfPartialFull;
    FullType fullType;
    bool answer;
    int amountAdded;
    std::vector<Slot> after;
    const char* tooltipTitle;
    const char* tooltipBody;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }


// Slot 3 alone has room. With a room of 3 it holds 10 - 3 = 7 while the other nine are full at 10;
// with 0 nothing more fits.
std::vector<Slot> TenStacksOfWoodWithRoomFor(int room)
{
    std::vector<Slot> slots;
    for (int i = 0; i < 10; ++i) slots.push_back({i, Wood, i == 3 ? 10 - room : 10});
    return slots;
}

// Slots are filled strictly in order, whether empty or partly full. That is why 5 wood go into the
// empty slot 0 and not onto the 7 in slot 4, while 7 wood in slot 0 take 3 and pass the other 2 to
// slot 1. When a partial fit is not allowed, the stack with room for 3 must stay untouched, not be
// filled first and refused afterwards.
const AddCase kAddCases[] = {
    {"SplitsIntoFullStacksInSlotOrder", {}, Wood, 25, false, FullType::Available, true, 25,
     {{0, Wood, 10}, {1, Wood, 10}, {2, Wood, 5}, {3, -1, 1}}, "Item acquired", "Wood +25"},
    {"FillsAnEmptySlotBeforeALaterStack", {{4, Wood, 7}}, Wood, 5, false, FullType::Available, true, 5,
     {{0, Wood, 5}, {4, Wood, 7}}, "Item acquired", "Wood +5"},
    {"TopsUpAnEarlierStackFirst", {{0, Wood, 7}}, Wood, 5, false, FullType::Available, true, 5,
     {{0, Wood, 10}, {1, Wood, 2}}, "Item acquired", "Wood +5"},
    {"RefusesAPartialFitWhenNotAllowed", TenStacksOfWoodWithRoomFor(3), Wood, 5, false, FullType::PartiallyFull,
     false, 0, {{3, Wood, 7}}, "Bag is full", "You can craft a <b>Crate</b> to store your items"},
    {"AddsWhatFitsWhenAllowed", TenStacksOfWoodWithRoomFor(3), Wood, 5, true, FullType::PartiallyFull, true, 3,
     {{3, Wood, 10}}, "Item acquired", "Wood +3"},
    {"RefusesWhenNoSlotIsFreeAndNoStackMatches", TenStacksOfWoodWithRoomFor(0), Chips, 1, true, FullType::Full, false,
     0, {{0, Wood, 10}}, "Bag is full", "You can craft a <b>Crate</b> to store your items"},
    {"ItemWithoutStackSizeFitsNowhere", {}, Dust, 1, true, FullType::Full, false, 0, {{0, -1, 1}}, "Bag is full",
     "You can craft a <b>Crate</b> to store your items"},
    {"ZeroUnitsAnswerFalseWithoutTooltip", {}, Wood, 0, true, FullType::Full, false, 0, {{0, -1, 1}}, "", ""},
};

class StorageAddTest : public StorageDatabaseTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(StorageAddTest, CoreAdd)
{
    const AddCase& c = GetParam();
    for (const Slot& s : c.before) Put(*crate, s.slot, s.id, s.amount);
    const auto item = Copy(c.id, c.amount);

    FullType fullType = FullType::Available;
    std::vector<int> indices;
    int room = 0;
    // Asked before the addition on the same crate, so the question itself must not change a slot
    // or the results below would be off.
    crate->CheckIfBagFull(*item, fullType, indices, room);
    // For zero units the full type is left open, and the value in that row is not compared.
    if (c.amount > 0) {
        EXPECT_EQ(fullType, c.fullType);
    }

    // Starts at a value no case expects, so a refusal has to write its 0.
    int added = -1;
    EXPECT_EQ(crate->AddItem(item, c.continueIfPartialFull, added, false), c.answer);
    EXPECT_EQ(added, c.amountAdded);
    for (const Slot& s : c.after) {
        EXPECT_EQ(IdAt(s.slot), s.id) << "slot " << s.slot;
        EXPECT_EQ(Amount(s.slot), s.amount) << "slot " << s.slot;
    }
    EXPECT_EQ(tooltips->LastTitle(), c.tooltipTitle);
    EXPECT_EQ(tooltips->LastDescription(), c.tooltipBody);
    ExpectInvariants(*crate);
}

INSTANTIATE_TEST_SUITE_P(Cases, StorageAddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins down who owns the record after an addition, which decides whether a later change to the
// item shows in the storage.
TEST_F(StorageDatabaseTest, AddItem_PlacesTheRecordItselfFirstAndCopiesAfter)
{
    const auto item = Copy(Wood, 25);
    int added = 0;
    ASSERT_TRUE(crate->AddItem(item, false, added, false));
    // The 25 units need three slots. The caller's record serves the first, and the other two need
    // records of their own, or changing one stack would change another.
    EXPECT_EQ(At(0), item);
    EXPECT_NE(At(1), item);
    EXPECT_NE(At(2), At(1));

    const auto picked = Copy(Chips, 2);
    // The last argument asks for a copy, so the crate can change its stack without touching the
    // record passed in.
    ASSERT_TRUE(crate->AddItem(picked, true, added, true));
    EXPECT_NE(At(3), picked) << "a picked-up record stays with the world item";
    EXPECT_EQ(picked->indexOnInventory, -1);
    EXPECT_EQ(Amount(3), 2);
}

TEST_F(StorageDatabaseTest, AddItemById_DropsWhatDoesNotFitBesideTheStorage)
{
    AddLootManager();
    crate->StorageSpace = 2;
    // Rebuilds the slots, because the list was already made for the former space.
    crate->InitializeItemPlaceholders();
    crate->transform()->SetPosition({3, 0, 4});

    // Two slots hold 20, so 5 are dropped at the crate's position. The answer is true although
    // only part was stored.
    EXPECT_TRUE(crate->AddItem(Wood, 25));
    EXPECT_EQ(Amount(0) + Amount(1), 20);
    const ItemsDescription* rest = Dropped("Wood");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->ItemDescription->currentAmount, 5);
    EXPECT_EQ(rest->ItemDescription->indexOnInventory, -1);
    EXPECT_TRUE(rest->droppedByPlayer);
    // The dropped rest needs its own record; shared with slot 0, it could not hold 5 while the
    // slot holds 10.
    EXPECT_NE(rest->ItemDescription, At(0));
    EXPECT_EQ(rest->gameObject()->transform()->parent()->position(), Engine::Vector3(3, 0, 4));
}

TEST_F(StorageDatabaseTest, AddItemById_WithoutLootManagerReportsWhatCouldNotBeKept)
{
    crate->StorageSpace = 1;
    crate->InitializeItemPlaceholders();
    // One slot keeps 10 of the 12. The other 2 cannot be put into the world, so the warning must
    // name them.
    EXPECT_TRUE(crate->AddItem(Wood, 12));
    EXPECT_EQ(Amount(0), 10);
    EXPECT_TRUE(Reported(Level::Warning, "Cannot add item", "2 of [Wood] did not fit"));
}

TEST_F(StorageDatabaseTest, AddItemById_OfNoCatalogueItemIsRefusedWithAnErrorNotBagIsFull)
{
    // An empty slot also has the id -1, so matching that id against the slots would seem to find a
    // stack. Both ids have to be refused before any slot is looked at or changed.
    for (const int id : {-1, 100000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(crate->AddItem(id));
        EXPECT_FALSE(crate->AddItem(id, 3));
        EXPECT_TRUE(Reported(Level::Error, "Cannot add item", "There is no catalogue item"));
        EXPECT_NE(tooltips->LastTitle(), "Bag is full");
        for (int slot = 0; slot < crate->StorageSpace; ++slot) EXPECT_EQ(IdAt(slot), -1);
    }
    ExpectInvariants(*crate);
}

TEST_F(StorageDatabaseTest, AddItemDroppedByPlayer_KeepsItsAmountOtherwiseResetsToAddAmount)
{
    auto loot = Copy(Wood, 7);
    // The world loot carries 7 but gives 3 per pick-up, so 3 are stored. The player's own drop
    // keeps its 4.
    loot->addAmount = 3;
    EXPECT_TRUE(crate->AddItem(loot, false));
    EXPECT_EQ(Amount(0), 3);
    auto own = Copy(Chips, 4);
    EXPECT_TRUE(crate->AddItem(own, true));
    EXPECT_EQ(Amount(1), 4);
}

// The units asked for are `amount` for the player's own drop and `addAmount` for other loot;
// expectStored is the part of them that the crate can take.
struct HandOverCase {
    const char* name;
    std::vector<Slot> before;
    int amount;
    bool droppedByPlayer;
    int addAmount;
    int expectStored;
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

// Leaves slot 9 as the only free one, with no wood anywhere to stack on.
std::vector<Slot> NineFullSlotsOfChips()
{
    std::vector<Slot> slots;
    for (int i = 0; i < 9; ++i) slots.push_back({i, Chips, 1});
    return slots;
}

// In LootAmountResetsThenPartFits the 2 units first become 9; the crate has room for 4, so 5 must
// remain with the caller. In OneEmptySlotTakesAStack 10 of 25 are stored and 15 remain.
const HandOverCase kHandOverCases[] = {
    {"AllFitsInEmptySlots", {}, 25, true, 1, 25},
    {"OnlyARoomyStackTakesPart", TenStacksOfWoodWithRoomFor(3), 5, true, 1, 3},
    {"OneEmptySlotTakesAStack", NineFullSlotsOfChips(), 25, true, 1, 10},
    {"LootAmountResetsThenPartFits", TenStacksOfWoodWithRoomFor(4), 2, false, 9, 4},
    {"NothingFits", TenStacksOfWoodWithRoomFor(0), 6, true, 1, 0},
};

class StorageHandOverTest : public StorageDatabaseTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(StorageHandOverTest, AddItemDroppedByPlayer_ConservesEveryUnit)
{
    const HandOverCase& c = GetParam();
    for (const Slot& s : c.before) Put(*crate, s.slot, s.id, s.amount);
    // The crate may already hold wood, for example 97 units when slot 3 has room for 3, so the
    // stored part is a difference.
    const int woodBefore = crate->GetCurrentAmount("Wood");
    const auto item = Copy(Wood, c.amount);
    item->addAmount = c.addAmount;
    const int requested = c.droppedByPlayer ? c.amount : c.addAmount;

    crate->AddItem(item, c.droppedByPlayer);
    const int stored = crate->GetCurrentAmount("Wood") - woodBefore;
    EXPECT_EQ(stored, c.expectStored);
    // If the caller's record became a slot, its units are already in `stored` and must not be
    // counted twice. Otherwise it holds the rest, and the two numbers have to add up to the
    // request.
    bool callerInStorage = false;
    for (const auto& record : crate->CurrentItems()) callerInStorage = callerInStorage || record == item;
    EXPECT_EQ(stored + (callerInStorage ? 0 : item->currentAmount), requested) << "a unit was lost or made";
    if (stored < requested) {
        // After a partial fit the record belongs to the caller again: had the crate kept it,
        // lowering its amount to the rest would shrink the stored stack too.
        EXPECT_FALSE(callerInStorage) << "the storage holds its own copy of what it took";
        EXPECT_EQ(item->indexOnInventory, -1);
        EXPECT_EQ(item->currentAmount, requested - stored);
    }
    ExpectInvariants(*crate);
}

INSTANTIATE_TEST_SUITE_P(Cases, StorageHandOverTest, ::testing::ValuesIn(kHandOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An exchange between two storages takes two calls, each handing back what was in the slot. Until
// the second call the chips are still listed in the trunk as well as in the crate, so the first
// call alone leaves the exchange half done.
TEST_F(StorageDatabaseTest, AddItemToSlot_AnswersThePreviousRecordForAnExchange)
{
    auto* trunk = MakeStorage("Trunk", 4);
    Put(*crate, 2, Wood, 5);
    Put(*trunk, 1, Chips, 3);

    const auto fromCrate = crate->AddItem(trunk->CurrentItems()[1], 2);
    const auto fromTrunk = trunk->AddItem(fromCrate, 1);
    EXPECT_EQ(IdAt(2), Chips);
    EXPECT_EQ(trunk->CurrentItems()[1]->itemID, Wood);
    EXPECT_EQ(fromTrunk->itemID, Chips);
    ExpectInvariants(*crate);
    ExpectInvariants(*trunk);
}

struct MoveCase {
    const char* name;
    Slot from;
    Slot to;
    Slot expectFrom;
    Slot expectTo;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }


// With stacks of 10, 4 + 5 = 9 merges into the target and empties the source. With 6 + 5 = 11 the
// stacks change places whole; the target is not topped up to 10. Moving to an empty slot is a swap
// with its blank record.
const MoveCase kMoveCases[] = {
    {"MergesWhenTheSumFitsTheStack", {1, Wood, 4}, {6, Wood, 5}, {1, -1, 1}, {6, Wood, 9}},
    {"SwapsWhenTheSumExceedsTheStack", {1, Wood, 6}, {6, Wood, 5}, {1, Wood, 5}, {6, Wood, 6}},
    {"SwapsDifferentItems", {1, Wood, 4}, {6, Chips, 2}, {1, Chips, 2}, {6, Wood, 4}},
    {"MovesIntoAnEmptySlot", {1, Wood, 4}, {6, -1, 1}, {1, -1, 1}, {6, Wood, 4}},
};

class StorageMoveTest : public StorageDatabaseTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StorageMoveTest, ChangeIndex)
{
    const MoveCase& c = GetParam();
    // An id of -1 means the slot keeps its blank record, as there is no catalogue item to put
    // there.
    if (c.from.id >= 0) Put(*crate, c.from.slot, c.from.id, c.from.amount);
    if (c.to.id >= 0) Put(*crate, c.to.slot, c.to.id, c.to.amount);
    crate->ChangeIndex(c.from.slot, c.to.slot);
    for (const Slot& s : {c.expectFrom, c.expectTo}) {
        EXPECT_EQ(IdAt(s.slot), s.id) << "slot " << s.slot;
        EXPECT_EQ(Amount(s.slot), s.amount) << "slot " << s.slot;
    }
    ExpectInvariants(*crate);
}

INSTANTIATE_TEST_SUITE_P(Cases, StorageMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageDatabaseTest, ChangeIndex_MergingTheHeldRecordPutsTheHandAway)
{
    Put(*crate, 0, Chips, 1);
    Put(*crate, 1, Chips, 1);
    equipment->EquipItem(At(0));
    // The held chips are absorbed by the stack in slot 1, so their record leaves the crate and the
    // hand must not keep it.
    crate->ChangeIndex(0, 1);
    EXPECT_EQ(Amount(1), 2);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
}

TEST_F(StorageDatabaseTest, RemoveItemByName_CutsThePlacedObjectSuffix)
{
    Put(*crate, 3, Wood, 3);
    // Instantiated objects carry "(Clone)" after the name, so a caller may pass a placed object's
    // name as it is. The suffix must be gone before matching and also in the tooltip.
    crate->RemoveItem(std::string_view("Wood(Clone)"), 1);
    EXPECT_EQ(Amount(3), 2);
    EXPECT_EQ(tooltips->LastTitle(), "Removed item");
    EXPECT_EQ(tooltips->LastDescription(), "Wood -1");
}

TEST_F(StorageDatabaseTest, RemoveItemByRecord_EmptiesTheSlotOrLowersTheAmount)
{
    Put(*crate, 2, Chips, 3);
    const auto chips = At(2);
    equipment->EquipItem(chips);
    // The answer tells whether the slot was emptied, not whether something was removed: 3 - 1
    // leaves 2, so it is false.
    EXPECT_FALSE(crate->RemoveItem(chips, 1, true));
    EXPECT_EQ(Amount(2), 2);
    EXPECT_EQ(equipment->equippedItem, chips) << "the stack is still there";

    // Removing the last 2 empties the slot. The record then loses its slot number and the hand
    // lets go of it.
    EXPECT_TRUE(crate->RemoveItem(chips, 2, true));
    EXPECT_EQ(IdAt(2), -1);
    EXPECT_EQ(chips->indexOnInventory, -1);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    ExpectInvariants(*crate);
}

TEST_F(StorageDatabaseTest, RemoveItemByRecord_AcceptsTheSlotsOwnEntry)
{
    Put(*crate, 2, Chips, 1);
    // The argument is the slot's own pointer. If it is taken by reference, emptying the slot
    // changes the argument too, so the name for the tooltip has to survive that step.
    EXPECT_TRUE(crate->RemoveItem(crate->CurrentItems()[2], 1, true));
    EXPECT_EQ(tooltips->LastDescription(), "Chips -1");
}

TEST_F(StorageDatabaseTest, RemoveItemByRecord_RefusesARecordThatIsNotInTheSlotItNames)
{
    Put(*crate, 2, Chips, 3);
    Put(*crate, 5, Wood, 4);
    const auto stale = Copy(Chips, 3);
    // This record names slot 5, which holds wood. Trusting the number alone would take wood for
    // chips, so the slot's record must be compared as well; the second record was never placed in
    // the crate.
    stale->indexOnInventory = 5;
    const auto outside = Copy(Chips, 3);

    for (const auto& record : {stale, outside}) {
        // Clears the earlier warning, so each refusal has to report for itself.
        reports.messages.clear();
        EXPECT_FALSE(crate->RemoveItem(record, 1, true));
        EXPECT_TRUE(Reported(Level::Warning, "Cannot remove item"));
    }
    EXPECT_EQ(Amount(2), 3);
    EXPECT_EQ(Amount(5), 4);
    EXPECT_EQ(IdAt(5), Wood);
}

TEST_F(StorageDatabaseTest, RemoveItemById_TakesFromStacksInSlotOrder)
{
    Put(*crate, 1, Wood, 5);
    Put(*crate, 4, Wood, 10);
    // Slot 1 gives its 5 and is emptied, then slot 4 gives the other 7 and keeps 3. Asking for 50
    // afterwards takes those 3 and stops without going below zero.
    crate->RemoveItem(Wood, 12);
    EXPECT_EQ(IdAt(1), -1);
    EXPECT_EQ(Amount(4), 3);

    crate->RemoveItem(Wood, 50);
    EXPECT_EQ(IdAt(4), -1);
    ExpectInvariants(*crate);
}

TEST_F(StorageDatabaseTest, RecipeCost_PutsTheHandAwayWhenItEmptiesTheHeldItemsSlot)
{
    Put(*crate, 0, Chips, 1);
    Put(*crate, 1, Wood, 4);
    equipment->EquipItem(At(1));
    // The lists pair up by position: the first amount belongs to the first id. Two of 4 wood are
    // paid, so the held stack remains and stays in hand.
    crate->RemoveItem(std::vector<int>{Wood}, std::vector<int>{2});
    EXPECT_EQ(equipment->equippedItem, At(1)) << "the stack in hand is still there";

    equipment->EquipItem(At(0));
    // The held chips are the first cost and the wood, also used up, comes second. The hand must be
    // put away for the emptied slot, whichever cost emptied it.
    crate->RemoveItem(std::vector<int>{Chips, Wood}, std::vector<int>{1, 2});
    EXPECT_EQ(IdAt(0), -1);
    EXPECT_EQ(IdAt(1), -1);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
}

TEST_F(StorageDatabaseTest, RecipeCost_WithUnevenListsRemovesNothingAndReports)
{
    Put(*crate, 0, Wood, 4);
    // The second id has no amount. The lengths have to be compared before the first cost is paid,
    // or 2 wood would be gone from a recipe that failed.
    crate->RemoveItem(std::vector<int>{Wood, Chips}, std::vector<int>{2});
    EXPECT_EQ(Amount(0), 4);
    EXPECT_TRUE(Reported(Level::Warning, "Cannot remove item", "An error has occured while removing item\n\n"));
}

TEST_F(StorageDatabaseTest, DropItem_PutsTheRecordItselfIntoTheWorld)
{
    AddLootManager();
    Put(*crate, 4, Pistol, 1);
    const auto pistol = At(4);
    // Holds a record that is not in the crate, so putting the hand away cannot depend on dropping
    // the held item.
    equipment->EquipItem(Copy(Chips, 1));
    int weightEvents = 0;
    crate->OnOverEncumbered.AddListener([&](const auto&) { ++weightEvents; });

    crate->DropItem(4, true, true);
    const ItemsDescription* dropped = Dropped("Pistol_10mm");
    ASSERT_NE(dropped, nullptr);
    // The world object takes over the record itself, so its state goes along. The slot must
    // therefore get another record, and the old one loses its slot number.
    EXPECT_EQ(dropped->ItemDescription, pistol);
    EXPECT_TRUE(dropped->droppedByPlayer);
    EXPECT_EQ(pistol->indexOnInventory, -1);
    EXPECT_EQ(IdAt(4), -1);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem) << "any drop puts the hand away";
    EXPECT_EQ(tooltips->LastTitle(), "Dropped item");
    EXPECT_EQ(tooltips->LastDescription(), "Dropped 10mm Pistol");
    EXPECT_EQ(weightEvents, 1);
    ExpectInvariants(*crate);
}

TEST_F(StorageDatabaseTest, DropItem_WithoutLootManagerKeepsTheItem)
{
    Put(*crate, 4, Pistol, 1);
    const auto pistol = At(4);
    // Whether the item can be placed in the world has to be settled before the slot is cleared;
    // otherwise the pistol would be lost here.
    crate->DropItem(4, true, true);
    EXPECT_EQ(At(4), pistol);
    EXPECT_EQ(pistol->indexOnInventory, 4);
    EXPECT_TRUE(Reported(Level::Warning, "Can't drop item."));
}

TEST_F(StorageDatabaseTest, DropItem_OfAnEmptySlotDropsNothingAndStillRaisesTheWeightEvent)
{
    AddLootManager();
    int weightEvents = 0;
    crate->OnOverEncumbered.AddListener([&](const auto&) { ++weightEvents; });
    crate->DropItem(0, true, true);
    EXPECT_EQ(Engine::GameObject::Find("Null(Clone)"), nullptr);
    // The weight event is raised even though nothing changed, so a listener cannot take it as
    // proof of a drop.
    EXPECT_EQ(weightEvents, 1);
    EXPECT_EQ(tooltips->LastTitle(), "");
}

TEST_F(StorageDatabaseTest, DropAllItems_EmptiesEverySlot)
{
    AddLootManager();
    Put(*crate, 0, Wood, 3);
    // The last slot is filled as well as the first, so a loop that stops early would be noticed.
    Put(*crate, 9, Chips, 2);
    crate->DropAllItems();
    for (const auto& record : crate->CurrentItems()) EXPECT_TRUE(record->IsNull());
    ASSERT_NE(Dropped("Wood"), nullptr);
    ASSERT_NE(Dropped("Chips"), nullptr);
    EXPECT_EQ(Dropped("Chips")->ItemDescription->currentAmount, 2);
}

// Either flag is enough to remove a box that has been emptied: deleteFiller is the caller's wish,
// deleteIfEmpty the box's own.
struct AmmoCase {
    const char* name;
    int inBox;
    int asked;
    bool deleteFiller;
    bool deleteIfEmpty;
    int answer;
    int leftInBox; // -1: the box left the storage
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const AmmoCase& c, std::ostream* os) { *os << c.name; }


// The answer is the smaller of what is asked and what is in the box: 30 from 20 gives 20, and 30
// from 40 gives 30 and leaves 10. Zero and negative requests answer 0 and must neither add rounds
// nor remove the box.
const AmmoCase kAmmoCases[] = {
    {"EmptiesTheBoxAndKeepsIt", 20, 30, false, false, 20, 0},
    {"EmptiesTheBoxAndRemovesItWhenItSaysSo", 20, 30, false, true, 20, -1},
    {"EmptiesTheBoxAndRemovesItWhenAsked", 20, 20, true, false, 20, -1},
    {"TakesPartOfTheBox", 40, 30, false, false, 30, 10},
    {"ZeroChangesNothing", 20, 0, false, false, 0, 20},
    {"NegativeChangesNothing", 20, -5, false, true, 0, 20},
};

class StorageAmmoTest : public StorageDatabaseTest, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(StorageAmmoTest, GetAndRemoveFillerUsedSpace)
{
    const AmmoCase& c = GetParam();
    auto box = std::static_pointer_cast<FillerItem>(Copy(AmmoBox, 1));
    box->usedSpace = c.inBox;
    box->deleteIfEmpty = c.deleteIfEmpty;
    // Placing by slot puts this very record into slot 3, so the box can be inspected through the
    // local pointer afterwards.
    crate->AddItem(box, 3);

    EXPECT_EQ(crate->GetAndRemoveFillerUsedSpace(AmmoBox, c.asked, c.deleteFiller), c.answer);
    if (c.leftInBox < 0) {
        EXPECT_EQ(IdAt(3), -1);
        EXPECT_EQ(box->indexOnInventory, -1);
    } else {
        EXPECT_EQ(At(3), box);
        EXPECT_EQ(box->usedSpace, c.leftInBox);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StorageAmmoTest, ::testing::ValuesIn(kAmmoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageDatabaseTest, GetAndRemoveFillerUsedSpace_DrawsFromOneBoxOnly)
{
    for (int slot : {2, 5}) {
        auto box = std::static_pointer_cast<FillerItem>(Copy(AmmoBox, 1));
        box->usedSpace = 10;
        crate->AddItem(box, slot);
    }
    // The two boxes hold 20 together, but 15 asked gives only the 10 of the first. The next call
    // skips that empty box, and the third finds nothing left.
    EXPECT_EQ(crate->GetAndRemoveFillerUsedSpace(AmmoBox, 15, false), 10);
    EXPECT_EQ(std::static_pointer_cast<FillerItem>(At(2))->usedSpace, 0);
    EXPECT_EQ(std::static_pointer_cast<FillerItem>(At(5))->usedSpace, 10);
    EXPECT_EQ(crate->GetAndRemoveFillerUsedSpace(AmmoBox, 15, false), 10) << "an empty box is passed over";
    EXPECT_EQ(crate->GetAndRemoveFillerUsedSpace(AmmoBox, 15, false), 0);
}

TEST_F(StorageDatabaseTest, Weight_CountsUnitsOfRealItemsOnly)
{
    Put(*crate, 0, Wood, 3);
    // Three wood at 0.5 weigh 1.5. The nine blank records have an amount of 1 each and must not
    // add to it.
    EXPECT_FLOAT_EQ(crate->GetTotalContentWeight(), 1.5f);
    Put(*crate, 1, Anvil, 0);
    EXPECT_FLOAT_EQ(crate->GetTotalContentWeight(), 51.5f) << "an amount of 0 weighs one unit";
}

TEST_F(StorageDatabaseTest, OverEncumbrance_IsRaisedOnlyWithListeners)
{
    crate->WeightCap = 10.0f;
    Put(*crate, 0, Anvil, 1);
    // The answer says whether the event was raised, not whether the crate is too heavy;
    // IsOverEncumbered tells that without listeners.
    EXPECT_FALSE(crate->RaiseOverEncumberedEvent()) << "nobody listens";
    EXPECT_TRUE(crate->IsOverEncumbered());

    std::vector<StorageDatabaseBase::OnStorageOverEncumbered> seen;
    crate->OnOverEncumbered.AddListener([&](const auto& args) { seen.push_back(args); });
    EXPECT_TRUE(crate->RaiseOverEncumberedEvent());
    // The removal raises the second event by itself. It comes although the weight is back to 0,
    // with Trigger false, so listeners learn that the load is no longer too heavy.
    crate->RemoveItemOnIndex(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].Trigger);
    EXPECT_FLOAT_EQ(seen[0].Weight, 50.0f);
    EXPECT_FALSE(seen[1].Trigger);
    EXPECT_FLOAT_EQ(seen[1].Weight, 0.0f);
}

TEST_F(StorageDatabaseTest, Questions_OwnershipAmountsAndEmptySlots)
{
    Put(*crate, 3, Wood, 4);
    Put(*crate, 7, Wood, 2);
    // Starts at neither a slot nor -1, so both the slot found and the -1 for a missing item must
    // have been written.
    int index = -2;
    EXPECT_TRUE(crate->CheckIfItemOwned(Wood, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(crate->CheckIfItemOwned(Chips, index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(crate->GetCurrentAmount("Wood"), 6);
    // A cost has to be covered by a single stack. The crate holds 4 + 2 = 6 wood, yet a cost of 5
    // fails, unlike the sum that GetCurrentAmount answers.
    EXPECT_TRUE(crate->CheckIfItemOwned(std::vector<int>{Wood}, std::vector<int>{4}));
    EXPECT_FALSE(crate->CheckIfItemOwned(std::vector<int>{Wood}, std::vector<int>{5})) << "no one stack holds 5";
    EXPECT_FALSE(crate->CheckIfItemOwned(std::vector<int>{Chips}, std::vector<int>{1}));

    EXPECT_FALSE(crate->CheckIfBagFull());
    // Each stack has one unit and room for more, but without an empty slot the bag counts as full
    // here. The overload that is given an item also counts room in matching stacks.
    for (int i = 0; i < 10; ++i) Put(*crate, i, Wood, 1);
    EXPECT_TRUE(crate->CheckIfBagFull());
    EXPECT_EQ(tooltips->LastTitle(), "Bag is full");
}

TEST_F(StorageDatabaseTest, SetItems_RenumbersFillsGapsAndPadsToTheBagSpace)
{
    auto saved = std::make_shared<ItemList>();
    saved->push_back(Copy(Wood, 3));
    // The null entry is reported and replaced by a blank record, so the chips behind it keep slot
    // 2. The wood's saved number 7 gives way to its place in the list, 0, and seven blanks fill up
    // to 10.
    saved->push_back(nullptr);
    saved->push_back(Copy(Chips, 2));
    (*saved)[0]->indexOnInventory = 7;
    crate->SetItems(saved);
    ASSERT_EQ(crate->CurrentItems().size(), 10u);
    EXPECT_EQ(IdAt(0), Wood);
    EXPECT_EQ(IdAt(1), -1);
    EXPECT_EQ(IdAt(2), Chips);
    EXPECT_TRUE(Reported(Level::Error, "Cannot set item",
                         "An error has occured while setting an item in player item database"));
    ExpectInvariants(*crate);

    auto longer = std::make_shared<ItemList>();
    for (int i = 0; i < 12; ++i) longer->push_back(Copy(Wood, 1));
    crate->SetItems(longer);
    EXPECT_EQ(crate->CurrentItems().size(), 12u) << "real items are never cut off";
    ExpectInvariants(*crate);
}

TEST_F(StorageDatabaseTest, CurrentItems_RefillsAnEmptySharedListInPlace)
{
    auto shared = std::make_shared<ItemList>();
    crate->SetCurrentItems(shared);
    // The given list is filled itself and not replaced, so another holder of the same pointer sees
    // the new slots. A null list cannot be filled, so the crate makes one with 10 slots.
    EXPECT_EQ(shared->size(), 10u);
    EXPECT_EQ(crate->CurrentItemsHandle(), shared);
    crate->SetCurrentItems(nullptr);
    EXPECT_EQ(crate->CurrentItems().size(), 10u);
}

TEST_F(StorageDatabaseTest, Instantiate_SharesNoRecordAndNoListenerWithTheOriginal)
{
    Put(*crate, 0, Wood, 3);
    const auto wood = At(0);
    int events = 0;
    crate->OnOverEncumbered.AddListener([&](const auto&) { ++events; });
    auto* copy = Engine::Instantiate(crate->gameObject())->GetComponent<StorageDatabaseBase>();
    ASSERT_NE(copy, nullptr);
    for (const auto& record : copy->CurrentItems()) EXPECT_NE(record, wood);
    // Emptying the copy's slot would raise an event on the copy. The count stays 0, so the
    // listener was not copied along, and the original's wood keeps its place and number.
    copy->RemoveItemOnIndex(0);
    EXPECT_EQ(At(0), wood);
    EXPECT_EQ(wood->indexOnInventory, 0);
    EXPECT_EQ(events, 0);
}

} // namespace
} // namespace StorageTests
