/*
 * Checks the weapon attachment screen: which parts a gun accepts, how a part moves between gun and
 * inventory, and how a fitted part is switched on the held weapon. The fixture carries a gun,
 * wires up the screen and fills its grid from the inventory, so parts have to be carried before
 * Open. A test then selects an entry, triggers the button and reads the gun's slot, the ownership,
 * the caption and the last tooltip. A slot holds the catalogue ID of its part, or -1 when empty.
 */
#include "WeaponTestWorld.h"

#include "combat/weapons/GunAttachment_Interact.h"
#include "combat/weapons/ObjectTargetting.h"
#include "combat/weapons/WeaponAttachmentsManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using TestSupport::WeaponTestWorld;

// The screen opened for a gun of the game's catalogue, without its picture templates: the
// rules and the moves between gun and inventory are what is tested here.
class AttachmentsScreenTest : public WeaponTestWorld {
protected:
    // Makes a new gun and a new screen on each call and points both members at the newest, so a
    // test can open several guns in turn. The cast isn't checked, so the name has to be that of a
    // gun.
    void Open(const std::string& gunName)
    {
        gun = std::static_pointer_cast<GunItem>(Carry(gunName));
        auto* object = GameObject::Create("Screen");
        screen = object->AddComponent<WeaponAttachmentsManager>();
        screen->MainScreen = object;
        for (auto* slot : {&screen->WeaponParent, &screen->MagazineParent, &screen->ScopeParent, &screen->FrontParent,
                           &screen->SuppressorParent, &screen->RestParent}) {
            auto* node = GameObject::Create("Slot");
            node->transform()->SetParent(object->transform(), false);
            *slot = node->transform();
        }
        screen->itemIcon = Resources::Load<GameObject>("UI/WeaponAttachments_Icon");
        screen->NotAllowedAttachmentIcon = Resources::Load<GameObject>("UI/WeaponAttachments_NotAllowed");
        // Weapon and icons are in place before SetUp, which already puts the not-allowed icon into
        // a slot the gun has no use for, such as a shotgun's scope.
        screen->currentWeapon = gun;
        screen->SetUp();
        screen->SetUpInventory();
    }
    // Selects the grid entry of the named item, as a press on its icon does.
    void Select(const std::string& name)
    {
        for (const auto& item : screen->Attachments)
            if (item->itemName == name) {
                screen->SelectedItem = item;
                screen->InsertAttachment_Enable();
                return;
            }
        // Not fatal: the test goes on with the former selection, so failures that follow may stem
        // from this one.
        ADD_FAILURE() << name << " is not in the grid";
    }
    bool Owned(const std::string& name) { return inventory->CheckIfItemOwned(catalogue->GetItemID(name)); }

    std::shared_ptr<GunItem> gun;
    WeaponAttachmentsManager* screen = nullptr;
};

TEST_F(AttachmentsScreenTest, FittingRulesAndTheirTitles)
{
    for (const char* name : {"Scope_4x", "Suppressor_Pistol", "TacticalLight", "Ammunition_Light", "RedDotSight"}) Carry(name);
    Open("Shotgun");  // allows a light, no scope, no suppressor
    struct Case { const char* item; const char* title; const char* description; const char* caption; bool interactable; };
    // The light comes a second time so that the button is live when the box is selected; straight
    // after a refused part, an untouched button would look just like a refusal.
    const Case cases[] = {
        {"TacticalLight", "-", "-", "Apply  Attachment", true},
        {"Scope_4x", "Invalid  Attachment", "You can't attach Scope to this weapon", "Select  Attachment", false},
        {"Suppressor_Pistol", "Invalid  Attachment", "You can't attach Suppressor to this weapon", "Select  Attachment", false},
        {"TacticalLight", "-", "-", "Apply  Attachment", true},
        // A box keeps the button as it was.
        {"Ammunition_Light", "Invalid Attachment", "This attachment is not compatible with your weapon", "Apply  Attachment", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A different tooltip in between, so a repeated one is shown again.
        tips->ShowToolTip("-", "-", ToolTipManager::UiClickType::None);
        Select(c.item);
        EXPECT_EQ(tips->LastTitle(), c.title);
        EXPECT_EQ(tips->LastDescription(), c.description);
        EXPECT_EQ(screen->ButtonCaption(), c.caption);
        EXPECT_EQ(screen->ButtonInteractable(), c.interactable);
    }
    Open("Pistol_10mm");
    tips->ShowToolTip("-", "-", ToolTipManager::UiClickType::None);
    Select("Scope_4x");  // a scope the pistol's list does not name
    // One space here, two in the shotgun's refusals: those are for a gun that takes no part of
    // that kind, this one for a part missing from the gun's list.
    EXPECT_EQ(tips->LastTitle(), "Invalid Attachment");
    EXPECT_EQ(screen->ButtonCaption(), "Select  Attachment");
    // A shotgun shows the not-allowed icon in its scope slot.
    Open("Shotgun");
    ASSERT_EQ(screen->ScopeParent->childCount(), 1u);
    // The slot has a child but no item: the icon mustn't be taken for a fitted part that could be
    // removed.
    EXPECT_EQ(screen->SlotItem(screen->ScopeParent.Get()), nullptr);
}

TEST_F(AttachmentsScreenTest, FitAndRemoveMoveOneItemBetweenGunAndInventory)
{
    Carry("Scope_4x");
    Carry("RedDotSight");
    Open("AssaultRifle");
    Select("Scope_4x");
    screen->Action_ButtonClick();
    EXPECT_EQ(gun->scope, catalogue->GetItemID("Scope_4x"));
    EXPECT_FALSE(Owned("Scope_4x"));
    ASSERT_NE(screen->SlotItem(screen->ScopeParent.Get()), nullptr);

    // Fitting another scope gives the first one back.
    Select("RedDotSight");
    screen->Action_ButtonClick();
    EXPECT_EQ(gun->scope, catalogue->GetItemID("RedDotSight"));
    EXPECT_TRUE(Owned("Scope_4x"));
    EXPECT_FALSE(Owned("RedDotSight"));

    // Read from the slot again, because the second fitting has replaced the item that was there.
    screen->SelectedItem = screen->SlotItem(screen->ScopeParent.Get());
    screen->RemoveAttachment_Enable();
    EXPECT_EQ(screen->ButtonCaption(), "Remove  Attachment");
    screen->Action_ButtonClick();
    EXPECT_EQ(gun->scope, -1);
    EXPECT_TRUE(Owned("RedDotSight"));
}

TEST_F(AttachmentsScreenTest, ARemovalIntoAFullInventoryKeepsThePartFitted)
{
    Carry("Scope_4x");
    Open("AssaultRifle");
    Select("Scope_4x");
    screen->Action_ButtonClick();
    ASSERT_EQ(gun->scope, catalogue->GetItemID("Scope_4x"));
    // Ends on a refused AddItem as well as on a full bag; the ASSERT below catches the case where
    // adding stopped before the bag was full.
    while (inventory->AddItem(catalogue->GetItemID("Ammunition_Light"))) {
        if (inventory->CheckIfBagFull()) break;
    }
    ASSERT_TRUE(inventory->CheckIfBagFull());
    screen->SelectedItem = screen->SlotItem(screen->ScopeParent.Get());
    screen->RemoveAttachment();
    EXPECT_EQ(gun->scope, catalogue->GetItemID("Scope_4x"));
    EXPECT_EQ(tips->LastTitle(), "Inventory full");
}

TEST_F(AttachmentsScreenTest, TheGridRowsSetTheScrollHeight)
{
    screen = GameObject::Create("Screen")->AddComponent<WeaponAttachmentsManager>();
    struct Case { int count; float height; };
    // The heights fit 120 for each started row of three, plus 20 once: 1 item makes one row and
    // 140, 7 and 8 both make three rows and 380. No items give 0, without the extra 20.
    for (const Case& c : {Case{0, 0.0f}, Case{1, 140.0f}, Case{7, 380.0f}, Case{8, 380.0f}}) {
        screen->vPos = 0.0f;
        screen->AddVpos(c.count);
        EXPECT_FLOAT_EQ(screen->vPos, c.height) << c.count;
    }
}

TEST_F(AttachmentsScreenTest, AFittedLightSwitchesFromTheHudAndOnlyTheHeldModelRegisters)
{
    auto pistol = std::static_pointer_cast<GunItem>(Carry("Pistol_10mm"));
    // Fitted by ID before the pistol is holstered, so that the holstered model already shows the
    // part.
    pistol->front = catalogue->GetItemID("LaserSight");
    equipment->SetWeaponHolster(Global::Types::EquipTypes::EquipType::Primary, pistol);
    auto* holstered = setup->CharacterPrimaryWeaponHolster.front()->GetComponentInChildren<GunAttachment_Interact>(true);
    ASSERT_NE(holstered, nullptr);
    EXPECT_EQ(holstered->Targetting(), nullptr) << "a holstered copy does not register";
    equipment->EquipItem(pistol);
    // Looked up anew, because the model in the hand has its own copy of the part, and that copy is
    // the one that registers.
    auto* held = equipment->currEquipmentTrfm->gameObject()->GetComponentInChildren<GunAttachment_Interact>(true);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->Targetting(), nullptr);
    held->ToggleAttachment();
    EXPECT_TRUE(held->isOn);
    EXPECT_TRUE(held->Attachment->activeSelf());
    EXPECT_TRUE(held->Targetting()->IsTargetting());
    held->ToggleAttachment();
    EXPECT_FALSE(held->isOn);
    EXPECT_FALSE(held->Targetting()->IsTargetting());
}

} // namespace
