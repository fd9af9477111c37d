/*
 * Drives inventory drags by pressing an icon, entering targets and releasing, then reads the
 * resulting slots, hotkeys and clothing. A table covers pairs of start and target, and further
 * tests cover stack limits, refused targets, a second pointer and selection in the crate. Wherever
 * units are compared, the totals before and after a drag must match. Tests that loop over cases
 * rebuild the whole fixture for each case, so pointers from an earlier case must not be kept.
 */
#include "InventoryTestSupport.h"

#include "core/items/GunItem.h"
#include "engine/core/Lifetime.h"

#include <functional>
#include <string>
#include <vector>

namespace InventoryTests {
namespace {

using G = ClothingItem::GarmentType;
using ET = Global::Types::EquipTypes::EquipType;

// Inventory: planks x5 (0), a hunting rifle (1), a farmer shirt (2), planks x7 (3).
// Crate: apples x3 (0), a farmer shirt (1). The container screen is open; the clothing slots
// and the trash are the fixture's own.
class DragTest : public InventoryFixture {
public:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        Put(*inventory, 0, "Plank", 5);
        Put(*inventory, 1, "HuntingRifle");
        Put(*inventory, 2, "FarmerShirt");
        Put(*inventory, 3, "Plank", 7);
        Put(*crate, 0, "Apple", 3);
        Put(*crate, 1, "FarmerShirt");
        OpenCrate();
        // The managers are read only once the container screen is open; the assertion below stops
        // the set-up if either is missing.
        grid = InventoryManager::Instance.Get();
        box = StorageManager::Instance.Get();
        ASSERT_TRUE(grid && box);
        ASSERT_TRUE(grid->isStorageAndInventory);
        body = MakeSlot<ItemSlot_Clothing>("BodySlot");
        // MakeSlot returns the base type, so the cast goes back to the type it has just added.
        static_cast<ItemSlot_Clothing*>(body)->SlotGarmentType = G::Body;
        pants = MakeSlot<ItemSlot_Clothing>("PantsSlot");
        static_cast<ItemSlot_Clothing*>(pants)->SlotGarmentType = G::Pants;
        trash = MakeSlot<ItemSlot_Trash>("Trash");
        Frames(1);
    }

    // The slot is placed under the canvas before the slot component is added, so the component
    // finds its RectTransform and parent already there.
    template <class T>
    ItemSlotBase* MakeSlot(const std::string& name)
    {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::RectTransform>()->SetParent(canvas->transform(), false);
        return go->AddComponent<T>();
    }

    // These look the icon or slot up on each call instead of storing it, so they stay right after
    // the fixture has been rebuilt.
    InventoryItemDesc* Inv(int i) { return Icon(grid, i); }
    InventoryItemDesc* Box(int i) { return Icon(box, i); }
    ItemSlotBase* InvSlot(int i) { return SlotBase(SlotOf(grid, i)); }
    ItemSlotBase* BoxSlot(int i) { return SlotBase(SlotOf(box, i)); }
    ItemSlotBase* Hotkey(int i) { return bar->GetHotkey(i); }

    InventoryManager* grid = nullptr;
    StorageManager* box = nullptr;
    ItemSlotBase* body = nullptr;
    ItemSlotBase* pants = nullptr;
    ItemSlotBase* trash = nullptr;
};

// One drag. The steps are functions of the fixture, not stored pointers, because the table is
// built once while the icons and slots are replaced before each row.
struct DragRow {
    const char* name;
    std::function<InventoryItemDesc*(DragTest&)> pressed;
    std::function<void(DragTest&)> enter;
    std::function<void(DragTest&)> expect;
};

// Describes a slot as text such as "Plank x5". A null entry and an item that reports itself null
// both read "empty". The index is not checked and must lie inside the storage.
std::string NameAt(StorageDatabaseBase& s, int i)
{
    const auto& item = s.CurrentItems()[static_cast<std::size_t>(i)];
    return item && !item->IsNull() ? item->itemName + " x" + std::to_string(item->currentAmount) : "empty";
}

TEST_F(DragTest, EveryTargetAndStartPair_MovesOrKeepsItemsAndNeverChangesTheUnits)
{
    const std::vector<DragRow> rows = {
        {"inventory icon onto an empty inventory slot", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.InvSlot(5)); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.inventory, 5), "Plank x5");
             EXPECT_EQ(NameAt(*t.inventory, 0), "empty");
         }},
        {"inventory icon onto a stack of the same item", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.Inv(3)); },
         [](DragTest& t) {
             // 5 dragged planks join the 7 already there, and the source slot is emptied.
             EXPECT_EQ(NameAt(*t.inventory, 3), "Plank x12");
             EXPECT_EQ(NameAt(*t.inventory, 0), "empty");
         }},
        {"inventory icon onto an empty crate slot", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.BoxSlot(10)); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.crate, 10), "Plank x5");
             EXPECT_EQ(NameAt(*t.inventory, 0), "empty");
         }},
        {"inventory icon onto a crate icon swaps", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.Box(0)); },
         [](DragTest& t) {
             // Different items cannot stack, so the two slots trade contents even across
             // containers.
             EXPECT_EQ(NameAt(*t.crate, 0), "Plank x5");
             EXPECT_EQ(NameAt(*t.inventory, 0), "Apple x3");
         }},
        {"crate icon onto an empty inventory slot", [](DragTest& t) { return t.Box(0); },
         [](DragTest& t) { t.Enter(t.InvSlot(6)); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.inventory, 6), "Apple x3");
             EXPECT_EQ(NameAt(*t.crate, 0), "empty");
         }},
        {"crate icon onto another crate slot", [](DragTest& t) { return t.Box(0); },
         [](DragTest& t) { t.Enter(t.BoxSlot(20)); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.crate, 20), "Apple x3");
             EXPECT_EQ(NameAt(*t.crate, 0), "empty");
         }},
        {"inventory rifle onto hotkey 0", [](DragTest& t) { return t.Inv(1); },
         [](DragTest& t) { t.Enter(t.Hotkey(0)); },
         [](DragTest& t) {
             // The hotkey and the holster refer to the same item that stays in inventory slot 1;
             // binding does not take it out of the bag.
             EXPECT_EQ(t.bar->GetHotkey(0)->SlotItem, At(*t.inventory, 1));
             EXPECT_EQ(t.equipment->HolsteredItem(ET::Primary), At(*t.inventory, 1));
             EXPECT_EQ(NameAt(*t.inventory, 1), "HuntingRifle x1");
         }},
        {"inventory planks onto the weapons-only hotkey 1", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.Hotkey(1)); },
         [](DragTest& t) { EXPECT_FALSE(t.bar->GetHotkey(1)->SlotItem); }},
        {"crate apples onto hotkey 3", [](DragTest& t) { return t.Box(0); },
         [](DragTest& t) { t.Enter(t.Hotkey(3)); },
         [](DragTest& t) {
             // The hotkey does not take an item that is still in the crate, and the apples stay
             // where they were.
             EXPECT_FALSE(t.bar->GetHotkey(3)->SlotItem);
             EXPECT_EQ(NameAt(*t.crate, 0), "Apple x3");
         }},
        {"inventory shirt onto the body slot", [](DragTest& t) { return t.Inv(2); },
         [](DragTest& t) { t.Enter(t.body); },
         [](DragTest& t) {
             // Wearing the shirt moves it out of the bag and records its catalogue ID on the
             // character.
             EXPECT_EQ(t.player->GetCharacterInfo().Clothing_Shirt, t.catalogue->GetItemID("FarmerShirt"));
             EXPECT_EQ(NameAt(*t.inventory, 2), "empty");
         }},
        {"crate shirt onto the body slot", [](DragTest& t) { return t.Box(1); },
         [](DragTest& t) { t.Enter(t.body); },
         [](DragTest& t) {
             // The same garment from the crate is refused: -1 shows that no shirt is worn.
             EXPECT_EQ(t.player->GetCharacterInfo().Clothing_Shirt, -1);
             EXPECT_EQ(NameAt(*t.crate, 1), "FarmerShirt x1");
         }},
        {"inventory shirt onto the trousers slot", [](DragTest& t) { return t.Inv(2); },
         [](DragTest& t) { t.Enter(t.pants); },
         [](DragTest& t) { EXPECT_EQ(NameAt(*t.inventory, 2), "FarmerShirt x1"); }},
        {"inventory planks into the trash", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.trash); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.inventory, 0), "empty");
             // The trash drops the stack into the world instead of deleting it, which is why the
             // unit total can still match.
             EXPECT_EQ(t.WorldUnits()["Plank"], 5);
         }},
        {"crate apples into the trash", [](DragTest& t) { return t.Box(0); },
         [](DragTest& t) { t.Enter(t.trash); },
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.crate, 0), "empty");
             EXPECT_EQ(t.WorldUnits()["Apple"], 3);
         }},
        {"back onto its own slot", [](DragTest& t) { return t.Inv(0); },
         [](DragTest& t) { t.Enter(t.InvSlot(0)); },
         [](DragTest& t) { EXPECT_EQ(NameAt(*t.inventory, 0), "Plank x5"); }},
        {"a click without entering anything", [](DragTest& t) { return t.Inv(0); }, [](DragTest&) {},
         [](DragTest& t) {
             EXPECT_EQ(NameAt(*t.inventory, 0), "Plank x5");
             // A press and release with no target in between works as a selection, and the item
             // stays in its slot.
             EXPECT_EQ(t.hub->selectedPlayerItem, At(*t.inventory, 0));
             EXPECT_EQ(t.grid->currentSelected, 0);
         }},
    };
    for (const DragRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already run SetUp once and will run TearDown once after the body, so
        // tearing down first and then setting up keeps the calls in pairs. Each row thus starts
        // from the same contents, whatever the row before it moved.
        TearDown();
        SetUp();
        const Units before = Count();
        InventoryItemDesc* icon = row.pressed(*this);
        ASSERT_NE(icon, nullptr);
        Press(icon);
        row.enter(*this);
        Release(icon);
        Frames(1);
        row.expect(*this);
        // This holds for the trash and body rows too, so the count has to take in dropped and worn
        // items as well as both containers.
        EXPECT_EQ(Count(), before) << "no drag creates or destroys an item";
        EXPECT_FALSE(hub->pointerDown);
    }
}

// The sum is 5 + 7 = 12. With a limit of 20 it fits and slot 0 empties; with 10 it does not, and
// the whole stacks change places rather than slot 3 being topped up to 10.
TEST_F(DragTest, Stacks_MergeWhenTheSumFitsAndSwapOtherwise)
{
    const struct {
        int maxStack;
        const char* at3;
        const char* at0;
    } cases[] = {{20, "Plank x12", "empty"}, {10, "Plank x5", "Plank x7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxStack);
        TearDown();
        SetUp();
        // Only the target stack's limit is changed; the dragged stack keeps its own.
        At(*inventory, 3)->maxStack = c.maxStack;
        InventoryItemDesc* icon = Inv(0);
        Press(icon);
        Enter(Inv(3));
        Release(icon);
        EXPECT_EQ(NameAt(*inventory, 3), c.at3);
        EXPECT_EQ(NameAt(*inventory, 0), c.at0);
    }
}

TEST_F(DragTest, RefusedAndUnmatchedTargets_LeaveTheItemOrUseTheTargetEnteredBefore)
{
    // A slot limited to weapons refuses planks.
    InvSlot(7)->LimitAllowedItemType = true;
    InvSlot(7)->AllowedItemTypes = {IItem::ItemType::Weapon_Gun};
    InventoryItemDesc* planks = Inv(0);
    Press(planks);
    Enter(InvSlot(7));
    Release(planks);
    EXPECT_EQ(NameAt(*inventory, 0), "Plank x5");
    EXPECT_EQ(NameAt(*inventory, 7), "empty");

    // A shirt crossing slot 8 and then the trousers slot lands in slot 8.
    InventoryItemDesc* shirt = Inv(2);
    Press(shirt);
    Enter(InvSlot(8));
    Enter(pants);
    Release(shirt);
    EXPECT_EQ(NameAt(*inventory, 8), "FarmerShirt x1");
    // The trousers slot does not accept a shirt, so entering it leaves slot 8 as the target and no
    // trousers are recorded.
    EXPECT_EQ(player->GetCharacterInfo().Clothing_Pants, -1);
}

// Pointer 0 starts the drag. Everything pointer 1 does before pointer 0 lets go must leave that
// drag and its target alone.
TEST_F(DragTest, SecondPointer_CannotPressEnterOrReleaseDuringAnotherDrag)
{
    const Units before = Count();
    InventoryItemDesc* planks = Inv(0);
    InventoryItemDesc* rifle = Inv(1);
    Press(planks, 0);
    Press(rifle, 1);
    // If this counted, crate slot 3 would become the target or the rifle would move; both are
    // checked at the end.
    Enter(BoxSlot(3), 1);
    Release(rifle, 1);
    EXPECT_TRUE(hub->pointerDown) << "the first finger's drag goes on";
    Enter(InvSlot(6), 0);
    Release(planks, 0);
    EXPECT_EQ(NameAt(*inventory, 6), "Plank x5");
    EXPECT_EQ(NameAt(*inventory, 1), "HuntingRifle x1");
    EXPECT_EQ(NameAt(*crate, 3), "empty");
    EXPECT_EQ(Count(), before);
}

// The crate and the bag both have a slot 0, holding apples and planks. Selecting in the crate must
// not leave index 0 selected for the bag's own buttons.
TEST_F(DragTest, ContainerIconSelection_DoesNotArmTheInventoryActionsOnItsIndex)
{
    Press(Box(0));
    Release(Box(0));
    // Were the crate's index taken over, this call would drop the planks, and they would show up
    // in the world units.
    grid->DropItem();
    EXPECT_EQ(NameAt(*inventory, 0), "Plank x5") << "the crate's slot 0 is not the inventory's";
    EXPECT_TRUE(WorldUnits().empty());
}

} // namespace
} // namespace InventoryTests
