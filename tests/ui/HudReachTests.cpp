// Which control takes a press at each button's centre in the real game scene at the game's
// reference resolution: the UI's own pointer test must find the button itself, not something
// drawn over it.
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdGDPRConsent.h"
#include "support/GameSceneFixture.h"
#include "support/TestGround.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Edges are in the coordinates that GetWorldCorners returns, with y growing upwards, so `top` is
// the larger y value.
struct Box {
    float left, bottom, right, top;
    // The comparisons are strict, so boxes that only touch do not overlap: a control whose right
    // edge is at x 100 clears a slot whose left edge is at 100.
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box BoxOf(GameObject* go)
{
    Vector3 c[4];
    // Corner 0 is read as bottom left and corner 2 as top right, which describes the rectangle
    // fully only while it is not rotated. The cast is unchecked, so the object must carry a
    // RectTransform.
    static_cast<RectTransform*>(go->transform())->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

Vector2 CentreOf(GameObject* go)
{
    const Box b = BoxOf(go);
    // The midpoint of opposite edges: a button from x 100 to 180 and y 20 to 60 is pressed at
    // (140, 40).
    return {(b.left + b.right) * 0.5f, (b.bottom + b.top) * 0.5f};
}

// The object under `root` named by the path of child names.
GameObject* Find(GameObject* root, const std::string& path)
{
    // A null root and a missing child both give null, so callers can chain lookups and check just
    // the last result.
    Transform* t = root != nullptr ? root->transform()->Find(path) : nullptr;
    return t != nullptr ? t->gameObject() : nullptr;
}

class HudReachTest : public TestSupport::GameSceneFixture {
protected:
    HudReachTest() : GameSceneFixture("hud-reach") {}
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        // Answered before: no consent question over the head-up display.
        PlayerPrefs::SetInt(std::string(AdGDPRConsent::PlayerPrefsID_AcceptDataCollect), 0);
    }

    // Steps the real start-up until the scene can be used. FAIL returns from this helper only, not
    // from the test that called it, so each test still asserts the instances it needs.
    void EnterGameScene()
    {
        TestSupport::UseTestGround();
        Content::LoadStartScene(2);
        // The wait is capped at 1200 steps, so a start that never completes ends in a failure
        // instead of a hang.
        for (int i = 0; i < 20 * 60; ++i) {
            Step();
            const GameplayManager* game = GameplayManager::Instance.Get();
            // Both conditions are needed: while the loader still has a current screen, that screen
            // could take the presses these tests aim at the buttons. The instances may not exist
            // during the first steps, hence the null checks.
            if (game && game->IsStartupDone() && SceneLoader::Instance && !SceneLoader::Instance->CurrentScreen())
                return;
        }
        FAIL() << "the game scene did not finish starting";
    }

    // Empty when the topmost graphic at the button's centre belongs to the button; else what
    // took the press instead.
    static std::string WhoTakes(GameObject* button)
    {
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(CentreOf(button), hits);
        // A button with no hit at its centre must fail too, so it gets a word of its own instead
        // of the empty string that means success.
        if (hits.empty()) return "nothing";
        GameObject* top = hits.front().gameObject.Get();
        // A label or icon below the button in the hierarchy counts as the button itself.
        if (top == button || top->transform()->IsChildOf(button->transform())) return {};
        std::string path = top->name;
        // Parent names are put in front one by one up to the root, giving a path like
        // "Canvas/Panel/Image", so a failed comparison prints exactly which object lies on top.
        for (Transform* t = top->transform()->parent(); t != nullptr; t = t->parent()) path = t->gameObject()->name + "/" + path;
        return path;
    }

};

// Opens the bag in the running scene and checks two things for each control: that its centre
// reaches it, and that its whole rectangle stays clear of the hotkeys.
TEST_F(HudReachTest, OpenInventory_EveryButtonAndSlotTakesItsOwnPressBesideTheHotkeyBar)
{
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get();
    ASSERT_TRUE(hub && hotkeys);
    hub->OpenInventory();
    Step(2);
    GameObject* screen = hub->lastInventory.Get();
    ASSERT_NE(screen, nullptr);

    // Paths are relative to the screen's root and must match the child names exactly; a renamed
    // child stops the test at the assertion below, which prints the path.
    const char* controls[] = {"Window/Actions/Equip",        "Window/Actions/Place",         "Window/Actions/Scrap",
                              "Window/Actions/Drop",         "Window/ClothingPanel/Unequip", "Window/ClothingPanel/Trash",
                              "Window/ClothingPanel/Body",   "Window/PlayerInfo",            "Window/Close"};
    for (const char* path : controls) {
        GameObject* control = Find(screen, path);
        ASSERT_NE(control, nullptr) << path;
        EXPECT_EQ(WhoTakes(control), "") << path << " is covered at its centre";
        // The pointer test looks at one point only. Comparing whole rectangles also catches a
        // hotkey that covers just the edge of a control; nine controls against six slots make 54
        // comparisons.
        for (int i = 0; i < 6; ++i) {
            GameObject* slot = Find(hotkeys->gameObject(), "Hotkey" + std::to_string(i));
            ASSERT_NE(slot, nullptr);
            EXPECT_FALSE(BoxOf(control).Overlaps(BoxOf(slot))) << path << " lies under hotkey " << i;
        }
    }
    // The bar stays above the open bag: each hotkey is a drop target for the grid's icons.
    for (int i = 0; i < 6; ++i) {
        // The loop above has already asserted that each of these slots exists, so the result is
        // used here without a check.
        GameObject* slot = Find(hotkeys->gameObject(), "Hotkey" + std::to_string(i));
        EXPECT_TRUE(slot->activeInHierarchy());
        EXPECT_EQ(WhoTakes(slot), "") << "hotkey " << i;
    }
}

TEST_F(HudReachTest, TouchControls_BagPauseAndHotkeysAboveTheLookAreaAndExitAboveTheCarStats)
{
    EnterGameScene();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get();
    ASSERT_TRUE(hub && hotkeys);
    // The buttons tested below belong to the touch layout, so a scene that came up in PC mode
    // stops here.
    ASSERT_FALSE(CanvasUIManager::ControlsPcMode);
    GameObject* canvas = hub->SceneCanvas->gameObject();
    ASSERT_NE(SwipeRotate_Camera::Instance.Get(), nullptr) << "the touch layout's look area";
    GameObject* look = SwipeRotate_Camera::Instance->gameObject();
    // The look area must be active, or the buttons would pass without anything beneath them
    // competing for the press.
    ASSERT_TRUE(look->activeInHierarchy());

    // Five buttons found by path, then the six hotkeys. Missing ones go in as null and are caught
    // by the assertion in the loop.
    std::vector<GameObject*> buttons{Find(canvas, "ControlButtons/InventoryButton"), Find(canvas, "ControlButtons/PauseButton"),
                                     Find(canvas, "TouchControls/PcMode"), Find(canvas, "TouchControls/View"),
                                     Find(canvas, "TouchControls/ControlButtons/ButtonsOnLand/Fire")};
    for (int i = 0; i < 6; ++i) buttons.push_back(Find(hotkeys->gameObject(), "Hotkey" + std::to_string(i)));
    for (GameObject* button : buttons) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(WhoTakes(button), "") << button->name;
    }
    // Still a look area: open ground right of the middle turns the view.
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({1000.0f, 450.0f}, hits);
    ASSERT_FALSE(hits.empty());
    // Here the front hit must be the look area's own object; unlike in WhoTakes, a child of it
    // would not do.
    EXPECT_EQ(hits.front().gameObject.Get(), look);

    // In a car, as riding shows them.
    hub->ShowCarStats();
    ASSERT_TRUE(hub->CarUnmountUI);
    // Nobody rides a car in this test, so it switches the riding controls on by hand after the
    // stats are shown.
    hub->CarUnmountUI->SetActive(true);
    if (hub->CarControlUI) hub->CarControlUI->SetActive(true);
    // The stats have to be visible, otherwise the Exit check below would pass with nothing there
    // to cover the button.
    EXPECT_TRUE(hub->CarStats->activeInHierarchy());
    EXPECT_EQ(WhoTakes(hub->CarUnmountUI.Get()), "") << "the car's Exit";
    EXPECT_EQ(WhoTakes(Find(canvas, "TouchControls/CarControlUI/Gas")), "");
}

} // namespace
