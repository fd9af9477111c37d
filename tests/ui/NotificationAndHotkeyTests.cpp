/*
 * Checks two separate parts of the HUD on the engine fixture: tooltips that expire on a timer, and
 * a hotkey bar that follows the player's inventory. The tooltip cases step time by 0.02 s a frame
 * and look at which object is on screen. The hotkey cases put items into inventory slots, assign
 * them to hotkeys, and check that a hotkey holds the same item object until that item leaves its
 * slot.
 */
#include "core/items/MaterialItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "support/EngineFixture.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <gtest/gtest.h>

namespace {

using UiClickType = UiClickSoundEffectManager::UiClickType;

class ToolTipManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        tooltips = Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();
    }
    ToolTipManager* tooltips = nullptr;
};

TEST_F(ToolTipManagerTest, RepeatWhileOnScreenDoesNothingAndShowsAgainOnceExpired)
{
    tooltips->ShowToolTip("Bag is full", "Craft a crate", 2.0f, UiClickType::None);
    Engine::GameObject* first = tooltips->CurrentToolTip();
    ASSERT_NE(first, nullptr);
    Frames(50, 0.02f);
    tooltips->ShowToolTip("Bag is full", "Craft a crate", 2.0f, UiClickType::None);
    EXPECT_EQ(tooltips->CurrentToolTip(), first) << "the lifetime is not restarted";

    // 50 + 60 frames make 2.2 s, past the 2 s lifetime counted from the first call; a restarted
    // one would still have 0.8 s left.
    Frames(60, 0.02f);
    EXPECT_EQ(tooltips->CurrentToolTip(), nullptr);
    tooltips->ShowToolTip("Bag is full", "Craft a crate", UiClickType::None);
    EXPECT_NE(tooltips->CurrentToolTip(), nullptr);
}

TEST_F(ToolTipManagerTest, NewBodyReplacesTheTooltipAndDefaultLifetimeIsFourSeconds)
{
    tooltips->ShowToolTip("Item acquired", "Wood +1", UiClickType::None);
    tooltips->ShowToolTip("Item acquired", "Wood +2", UiClickType::None);
    EXPECT_EQ(tooltips->LastDescription(), "Wood +2");
    // 195 frames are 3.9 s and ten more make 4.1 s, which brackets the default of four.
    Frames(195, 0.02f);
    EXPECT_NE(tooltips->CurrentToolTip(), nullptr);
    Frames(10, 0.02f);
    EXPECT_EQ(tooltips->CurrentToolTip(), nullptr);
}

TEST_F(ToolTipManagerTest, FirstLiveManagerStaysPublished)
{
    Engine::GameObject::Create("Other")->AddComponent<ToolTipManager>();
    EXPECT_EQ(ToolTipManager::Instance.Get(), tooltips);
}

class HotkeyBarTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        bar = Engine::GameObject::Create("Hotkeys")->AddComponent<InventoryHotKeysManager>();
        for (int i = 0; i < 6; ++i) {
            auto* slot = Engine::GameObject::Create("Hotkey")->AddComponent<ItemSlot_Hotkey>();
            slot->ContainerId = i;
            slots.push_back(slot);
        }
        Frames(1);  // the slots register on their first frame
        inventory = Engine::GameObject::Create("Player")->AddComponent<PlayerItemsDatabase>();
    }

    std::shared_ptr<IItem> Wood(int slot)
    {
        auto wood = MaterialItem::CreateInstance(0, "Wood", "Wood", "", 3, 0.5f, 1, 10, true, false,
                                                 IItem::ItemType::Material, IItem::AnimType::None);
        inventory->AddItem(wood, slot);
        return wood;
    }

    InventoryHotKeysManager* bar = nullptr;
    std::vector<ItemSlot_Hotkey*> slots;
    PlayerItemsDatabase* inventory = nullptr;
};

TEST_F(HotkeyBarTest, AutomaticAssignmentTakesTheFirstEmptyHotkeyOnly)
{
    // Wood is a Material, so the first hotkey, limited to guns, refuses it; the search ends there
    // although five more are empty.
    slots[0]->LimitAllowedItemType = true;
    slots[0]->AllowedItemTypes = {IItem::ItemType::Weapon_Gun};
    const auto wood = Wood(3);
    bar->SetItemToHotKey(wood);
    for (auto* slot : slots) EXPECT_FALSE(slot->SlotItem) << "later empty hotkeys are not tried";

    slots[0]->LimitAllowedItemType = false;
    bar->SetItemToHotKey(wood);
    EXPECT_EQ(slots[0]->SlotItem, wood);
    // Lookup goes by inventory slot: the wood lies in slot 3 while its hotkey is number 0.
    EXPECT_EQ(bar->GetItemHotkey(3), slots[0]);

    // Hotkey 1 is the next empty one, so a placeholder that was accepted would show up there.
    bar->SetItemToHotKey(IItem::CreateInstance(4));
    EXPECT_FALSE(slots[1]->SlotItem) << "an empty-slot placeholder never gets a hotkey";
}

TEST_F(HotkeyBarTest, RefreshDropsHotkeysWhoseItemLeftItsSlot)
{
    const auto kept = Wood(1);
    const auto gone = Wood(2);
    slots[2]->SlotItem = kept;
    slots[4]->SlotItem = gone;
    // Only the inventory is touched: removing the item is enough to clear its hotkey, with no
    // direct call to the bar and no frame run.
    inventory->RemoveItemOnIndex(2);
    EXPECT_EQ(slots[2]->SlotItem, kept);
    EXPECT_FALSE(slots[4]->SlotItem);
}

} // namespace
