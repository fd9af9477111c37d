/*
 * Calls the canvas hub's display operations one at a time and reads the result straight from the
 * widgets. The fixture makes the real game canvas and runs one frame, so the hub is awake before a
 * test touches it. Where an operation makes or destroys an object, the test runs another frame
 * before it looks, because destruction waits for the frame's end. Several tests call an operation
 * twice to show that it neither duplicates its object nor repeats its report.
 */
#include "tests/ui/HudTestSupport.h"

#include "combat/weapons/GunAttachment_Interact.h"
#include "engine/ui/Text.h"
#include "game/startup/GameplayManager.h"
#include "ui/canvas/CanvasUIManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace HudTests;

class HudOperationsTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        canvas = Make(Content::HudPaths::GameCanvas);
        hub = canvas->GetComponent<CanvasUIManager>();
        // The first frame also applies start states, such as hiding the radio panel, which a test
        // below relies on.
        Frames(1);
    }
    Engine::GameObject* canvas = nullptr;
    CanvasUIManager* hub = nullptr;
};

TEST_F(HudOperationsTest, CarSlidersShowTheFractionAndEmptyForNoMaximum)
{
    struct Row { int current, maximum; float expected; };
    // 50 of 200 gives 0.25. A maximum of 0 or -3 gives an empty bar, so no division by zero
    // reaches the slider.
    for (const Row& r : {Row{50, 200, 0.25f}, Row{200, 200, 1.0f}, Row{5, 0, 0.0f}, Row{5, -3, 0.0f}}) {
        hub->UpdateCarHealth(r.current, r.maximum);
        hub->UpdateCarFuel(r.current, r.maximum);
        EXPECT_FLOAT_EQ(hub->CarHealth->value(), r.expected) << r.current << " / " << r.maximum;
        EXPECT_FLOAT_EQ(hub->CarFuel->value(), r.expected) << r.current << " / " << r.maximum;
        EXPECT_FALSE(std::isnan(hub->CarHealth->value()));
    }
}

TEST_F(HudOperationsTest, AmmoIndicatorIsMadeOnceAndShowsTheCount)
{
    hub->UpdateAmmoIndicator("7", "30");   // no indicator yet: nothing happens
    hub->ShowAmmoIndicator();
    Engine::GameObject* first = hub->currAmmoIndicator.Get();
    // Showing it again keeps the object already there instead of stacking a second one.
    hub->ShowAmmoIndicator();
    EXPECT_EQ(hub->currAmmoIndicator.Get(), first);
    hub->UpdateAmmoIndicator("7", "30");
    EXPECT_EQ(hub->currAmmoIndicatorText->text, "7 / 30");
    EXPECT_EQ(first->transform()->parent(), canvas->transform());
    hub->HideAmmoIndicator();
    // The reference turns empty only once the frame has ended.
    Frames(1);
    EXPECT_FALSE(hub->currAmmoIndicator);
}

// Unlike the car sliders, this bar holds raw values with its own maximum, so the order in which
// the two are written matters.
TEST_F(HudOperationsTest, TargetHealthBarHidesWithoutTouchingItsValuesAndTakesANewMaximumFirst)
{
    hub->UpdateTargetHealthStats(true, 40.0f, 100.0f);
    EXPECT_TRUE(hub->TargetHealthStats->activeSelf());
    EXPECT_FLOAT_EQ(hub->TargetHealthStatsSlider->value(), 40.0f);
    // The values 1 and 2 passed while hiding must be ignored: 40 of 100 stays in the slider.
    hub->UpdateTargetHealthStats(false, 1.0f, 2.0f);
    EXPECT_FALSE(hub->TargetHealthStats->activeSelf());
    EXPECT_FLOAT_EQ(hub->TargetHealthStatsSlider->value(), 40.0f);
    EXPECT_FLOAT_EQ(hub->TargetHealthStatsSlider->maxValue(), 100.0f);
    // A stronger target: its health is above the old maximum and must not be cut to it.
    hub->UpdateTargetHealthStats(true, 400.0f, 500.0f);
    // The maximum has to rise from 100 to 500 before the value is set. The other way round, 400
    // would be cut to 100.
    EXPECT_FLOAT_EQ(hub->TargetHealthStatsSlider->value(), 400.0f);
}

TEST_F(HudOperationsTest, ButtonSetsSwitchTogether)
{
    hub->EnableWaterControls();
    EXPECT_TRUE(hub->ButtonsOnWater->activeSelf());
    EXPECT_FALSE(hub->ButtonsOnLand->activeSelf());
    hub->EnableLandControls();
    EXPECT_TRUE(hub->ButtonsOnLand->activeSelf());
    // Turning movement off hides the land buttons that were just shown, along with the shared
    // controls and the camera button.
    hub->ToggleMoveControls(false);
    EXPECT_FALSE(hub->ButtonsOnLand->activeSelf());
    EXPECT_FALSE(hub->ControlButtons->activeSelf());
    EXPECT_FALSE(hub->ChangeCameraViewButton->activeSelf());
    EXPECT_FALSE(hub->RadioPlayerUi->activeSelf()) << "the radio panel is hidden on the first frame";
}

TEST_F(HudOperationsTest, FrontAttachmentButtonTogglesTheRememberedInteractor)
{
    auto* light = Engine::GameObject::Create("Gun")->AddComponent<GunAttachment_Interact>();
    hub->Set_GunFront(light);
    Engine::GameObject* first = hub->currGunAttachmentButton.Get();
    ASSERT_NE(first, nullptr);
    // The button acts on the attachment given to Set_GunFront, not on one it looks up itself.
    first->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(light->isOn);
    // Setting the same attachment again replaces the button. The frame lets the old one disappear,
    // so the lookup by name can only find the new one.
    hub->Set_GunFront(light);
    Frames(1);
    EXPECT_NE(hub->currGunAttachmentButton.Get(), nullptr);
    EXPECT_EQ(canvas->transform()->Find("FrontAttachmentButton(Clone)"), hub->currGunAttachmentButton->transform())
        << "the old button is gone, one remains";
}

TEST_F(HudOperationsTest, MissingRequiredReferenceIsReportedOnceAndSkipped)
{
    // Destroying the object leaves the hub with an empty reference, as if it had never been
    // assigned.
    Engine::Destroy(hub->ButtonsOnWater.Get());
    Frames(1);
    hub->EnableWaterControls();
    hub->EnableWaterControls();
    int reports = 0;
    for (const auto& m : messages.messages) reports += m.title == "Game canvas reference not set" ? 1 : 0;
    // Two calls but one report, so a missing reference does not fill the log.
    EXPECT_EQ(reports, 1);
    // The land buttons would be hidden if the operation had carried on past the missing water
    // buttons.
    EXPECT_TRUE(hub->ButtonsOnLand->activeSelf()) << "the operation is skipped as a whole";
}

TEST_F(HudOperationsTest, NameDisplayAndLevelUpMarker)
{
    auto* gameplay = Engine::GameObject::Create("GameManager")->AddComponent<GameplayManager>();
    // The hub takes the name from the gameplay manager only when the refresh is called, so the
    // name must be set first.
    gameplay->CharacterNameLoaded = "Survivor";
    hub->RefreshPlayerNameDisplay();
    EXPECT_EQ(hub->playerNameText->text, "Survivor");
    EXPECT_FALSE(hub->playerStatsNotif->enabled());
    hub->PlayerStatsNotify();
    EXPECT_TRUE(hub->playerStatsNotif->enabled());
    hub->PlayerStatsUnNotify();
    EXPECT_FALSE(hub->playerStatsNotif->enabled());
}

TEST_F(HudOperationsTest, DragStateResetKeepsTheSelection)
{
    auto* a = Engine::GameObject::Create("A")->AddComponent<InventoryItemDesc>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<InventoryItemDesc>();
    // The images are assigned by hand because these items are built bare; selecting changes their
    // colour.
    a->image = a->gameObject()->AddComponent<Engine::Image>();
    b->image = b->gameObject()->AddComponent<Engine::Image>();
    hub->SetSelectedItem(a);
    hub->SetSelectedItem(b);
    // Selecting b also has to give a its unselected colour back, so only one item looks selected.
    EXPECT_EQ(a->image->color, a->UnselectedColor);
    EXPECT_EQ(b->image->color, b->SelectedColor);
    auto* slot = Engine::GameObject::Create("Slot")->AddComponent<ItemSlotBase>();
    hub->SetTargetSlot(a);
    // A target is either an item or a slot: setting the slot clears the item set just before.
    hub->SetTargetSlot(slot);
    EXPECT_EQ(hub->setToSlot_Desc(), nullptr);
    EXPECT_EQ(hub->targetSlot_Slot(), slot);
    // All three are moved away from their idle values first, so the reset has something to undo.
    // The idle hot key index is -1, since 0 could be a real one.
    hub->pointerDown = true;
    hub->hotKeyIndex = 3;
    hub->DragInit = CanvasUIManager::ItemSlotType::Inventory;
    hub->ResetItemDrag();
    EXPECT_FALSE(hub->pointerDown);
    EXPECT_EQ(hub->hotKeyIndex, -1);
    EXPECT_EQ(hub->DragInit, CanvasUIManager::ItemSlotType::None);
    EXPECT_EQ(hub->targetSlot_Slot(), slot) << "not reset";
    EXPECT_EQ(hub->SelectedInvItemDesc(), b) << "not reset";
}

} // namespace
