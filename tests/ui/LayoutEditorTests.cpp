/*
 * Checks how the places, scale and transparency of touch controls travel between the stored
 * preferences, the layout editor and the game canvas. Controls register with the positioning
 * manager, read their entry under a key made of a prefix and their id, and are written back when
 * the editor is left. Preferences are shared by the whole process, so they are wiped before and
 * after each test. The last test goes the full way, from a scripted touch through the saved file
 * to a freshly started canvas.
 */
#include "tests/ui/HudTestSupport.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "ui/positioning/UiPositioningManager.h"
#include "ui/positioning/UiPositioningManagerCaller.h"
#include "ui/positioning/UiPositioningManagerCaller_Drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace HudTests;
using Engine::PlayerPrefs;
using Engine::Vector2;

// Followed by a control's ui_ID it gives the key under which that control's place is stored.
const std::string kPrefix(UiPositioningManager::PositionKeyPrefix);

class TouchLayoutTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        PlayerPrefs::DeleteAll();
        Engine::Screen::Reset(1280, 720);
    }
    void TearDown() override
    {
        PlayerPrefs::DeleteAll();
        Engine::EventSystem::SetPointerSource(nullptr);
        HudFixture::TearDown();
    }

    // Builds a lone control outside any screen. The id is set only after the component has been
    // added, so registering and loading by id have to come later, in a frame or by a direct call.
    UiPositioningManagerCaller* Control(const std::string& id, Vector2 at, bool withImage = true)
    {
        Engine::GameObject* go = Engine::GameObject::Create(id);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetAnchoredPosition(at);
        if (withImage) go->AddComponent<Engine::Image>();
        auto* caller = go->AddComponent<UiPositioningManagerCaller>();
        caller->ui_ID = id;
        return caller;
    }
    // The component must sit on a RectTransform; the cast is not checked.
    static Vector2 At(const Engine::Component* c)
    {
        return dynamic_cast<Engine::RectTransform*>(c->transform())->anchoredPosition();
    }

    // The editor screen under a canvas, in edit mode before its first frame, as the menu opens it.
    UiPositioningManager* OpenEditor()
    {
        Engine::GameObject* canvas = Engine::GameObject::Create("MenuCanvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(Content::HudPaths::LayoutEditor);
        Engine::GameObject* editor = Engine::Instantiate(prefab, canvas->transform(), false);
        auto* manager = editor->GetComponent<UiPositioningManager>();
        manager->StartLayoutEditing();
        return manager;
    }
};

TEST_F(TouchLayoutTest, AControlRegisteringTwiceIsListedOnceAndOneWithoutImageStillRegisters)
{
    auto* manager = Engine::GameObject::Create("Layout")->AddComponent<UiPositioningManager>();
    UiPositioningManagerCaller* a = Control("Jump", {1, 2});
    UiPositioningManagerCaller* bare = Control("Bare", {3, 4}, false);
    Frames(1);
    // The frame above has let both controls register themselves, so this is the second time for
    // Jump.
    manager->RegisterUI(a);
    // The three lists run in parallel, index by index. The control without an image therefore
    // still needs an entry in the image list, or later controls would be matched with the wrong
    // image.
    EXPECT_EQ(manager->registeredUIs.size(), 2u);
    EXPECT_EQ(manager->registeredUIsRect.size(), 2u);
    EXPECT_EQ(manager->registeredUIsImage.size(), 2u);
    // Has to get past the control that has no image; scaling below works on the transform and
    // reaches both.
    manager->SetUisTransparency(0.7f);
    EXPECT_FLOAT_EQ(a->GetComponent<Engine::Image>()->color.a, 0.7f);
    manager->ScaleUis(1.2f);
    EXPECT_FLOAT_EQ(bare->transform()->localScale().x, 1.2f);
}

TEST_F(TouchLayoutTest, StoredTextsParseAsWrittenAndBadOnesKeepThePlace)
{
    struct Row { const char* stored; Vector2 expected; bool reported; };
    const float inf = std::numeric_limits<float>::infinity();
    (void)inf;
    // Each side of the first underscore is read as a number for as long as it makes sense: "abc"
    // gives 0 and "1_2_3" gives 1 and 2. A value that is not finite keeps that axis of the
    // starting place (10, 20), so "nan_5" ends at (10, 5). Only a text without an underscore is
    // reported as an error.
    const Row rows[] = {
        {"50_60", {50, 60}, false},
        {"12.5_abc", {12.5f, 0}, false},
        {"-3.25_1e2", {-3.25f, 100}, false},
        {"1_2_3", {1, 2}, false},
        {"nan_5", {10, 5}, false},
        {"inf_-inf", {10, 20}, false},
        {"no separator", {10, 20}, true},
    };
    auto* manager = Engine::GameObject::Create("Layout")->AddComponent<UiPositioningManager>();
    (void)manager;
    // Both values lie outside the slider range, so loading has to bring 9 down to the largest
    // scale and -1 up to the smallest transparency.
    PlayerPrefs::SetFloat(UiPositioningManager::ScaleKey, 9.0f);
    PlayerPrefs::SetFloat(UiPositioningManager::TransparencyKey, -1.0f);
    for (const Row& r : rows) {
        // Cleared for each row, so that an error from an earlier row is not taken for this one's.
        messages.messages.clear();
        // The row's index, taken from its address, gives the ids C0 to C6, so no row reads
        // another's entry.
        UiPositioningManagerCaller* c = Control(std::string("C") + std::to_string(&r - rows), {10, 20});
        PlayerPrefs::SetString(kPrefix + c->ui_ID, r.stored);
        c->LoadPositionAndScale();
        EXPECT_EQ(At(c), r.expected) << r.stored;
        EXPECT_EQ(messages.Has(Global::Debugging::MessageLevel::Error, "UiPositioningManager"), r.reported) << r.stored;
        EXPECT_FLOAT_EQ(c->transform()->localScale().x, UiPositioningManager::MaxScale) << "held in the slider range";
        EXPECT_FLOAT_EQ(c->GetComponent<Engine::Image>()->color.a, UiPositioningManager::MinTransparency);
    }
}

TEST_F(TouchLayoutTest, PositionsAreWrittenWithAPointWhateverTheLocale)
{
    // Whole numbers carry no decimals and very small ones use an exponent, a form the loader also
    // reads.
    EXPECT_EQ(UiPositioningManager::PositionText({12.5f, -3.0f}), "12.5_-3");
    EXPECT_EQ(UiPositioningManager::PositionText({0.1f, 1e-5f}), "0.1_1e-05");
}

TEST_F(TouchLayoutTest, EditorStartsOnGroundSetWithHandlesAtTheDesignedPlaceThenResetAndExitStoreIt)
{
    PlayerPrefs::SetString(kPrefix + "Jump", "50_60");
    UiPositioningManager* manager = OpenEditor();
    // A Ref turns false once its object is destroyed, which is what the check after leaving relies
    // on; a raw pointer could not tell.
    Engine::Ref<Engine::GameObject> editor = manager->gameObject();
    Frames(4);
    ASSERT_TRUE(manager->currUiLayoutEditorButtons);
    auto* panel = manager->currUiLayoutEditorButtons->GetComponent<UiPositioningManagerCaller>();
    EXPECT_FLOAT_EQ(panel->TransparencySlider->value(), 0.4f) << "a missing entry shows 0.4";
    EXPECT_FLOAT_EQ(manager->uiTransparency, 0.4f);
    EXPECT_EQ(manager->registeredDragUIs.size(), manager->registeredUIs.size()) << "every control got a handle";
    EXPECT_TRUE(manager->groundControls[0]->activeSelf());
    EXPECT_FALSE(manager->swimmingControls[0]->activeSelf());

    Engine::Transform* jump = editor->transform()->Find("Jump");
    auto* handle = jump->gameObject()->GetComponent<UiPositioningManagerCaller_Drag>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(At(jump), Vector2(50, 60));
    // The handle remembers the designed place although the control already stands at the stored
    // (50, 60). Resetting needs it.
    const Vector2 designed(handle->initialPos.x, handle->initialPos.y);
    EXPECT_NE(designed, Vector2(50, 60));

    // None of the three sets answers to index 3, so all of them are hidden and no set button is
    // marked as selected.
    panel->DisplayButtonSet(3);
    for (const auto& set : {manager->groundControls, manager->swimmingControls, manager->carControls})
        for (const auto& go : set) EXPECT_FALSE(go->activeSelf());
    for (const auto& image : panel->buttonSetToDisplayButtons) EXPECT_EQ(image->color, panel->unselectedColor);

    panel->DefaultLayout();
    // Resetting removes the entry and moves the control back at once. Leaving the editor then
    // writes every control, so the key returns below with the designed place as its text.
    EXPECT_FALSE(PlayerPrefs::HasKey(kPrefix + "Jump"));
    EXPECT_EQ(At(jump), designed);
    EXPECT_FLOAT_EQ(jump->gameObject()->GetComponent<Engine::Image>()->color.a, 0.4f);
    panel->ExitLayoutEditor();
    Frames(1);
    EXPECT_FALSE(editor) << "leaving destroys the editor screen";
    EXPECT_EQ(PlayerPrefs::GetString(kPrefix + "Jump"), UiPositioningManager::PositionText(designed));
    EXPECT_TRUE(PlayerPrefs::HasKey(kPrefix + "CarGas")) << "every registered control is stored";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(UiPositioningManager::ScaleKey), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(UiPositioningManager::TransparencyKey), 0.4f);
}

// Through the real frame loop: a scripted touch drags a control, leaving stores it, and the
// game's head-up display shows it at the stored place on the next run.
TEST_F(TouchLayoutTest, ATouchDragMovesAControlAndTheNextRunShowsItThere)
{
    Engine::UISystem::Install();
    Engine::Input::SetScreenSize(1280, 720);
    Engine::EventSystem::SetPointerSource(std::make_shared<Engine::InputPointerSource>());
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    UiPositioningManager* manager = OpenEditor();
    Engine::Ref<Engine::GameObject> editor = manager->gameObject();
    Engine::Transform* jump = editor->transform()->Find("Jump");
    const Vector2 designed = At(jump);   // anchored at the bottom right corner
    // The anchored x counts from the right edge and the touch from the left, so the screen width
    // is added: an x of -150 would be touched at 1130. The y needs no change, as both count from
    // the bottom.
    const Vector2 onScreen(1280 + designed.x, designed.y);
    // The finger goes 200 left and 80 up in two equal moves, and lifts where it stopped.
    Script("0.2 touch down 0 " + std::to_string(onScreen.x) + " " + std::to_string(onScreen.y) + "\n" +
           "0.3 touch move 0 " + std::to_string(onScreen.x - 100) + " " + std::to_string(onScreen.y + 40) + "\n" +
           "0.4 touch move 0 " + std::to_string(onScreen.x - 200) + " " + std::to_string(onScreen.y + 80) + "\n" +
           "0.5 touch up 0 " + std::to_string(onScreen.x - 200) + " " + std::to_string(onScreen.y + 80) + "\n");
    // Forty frames must cover the 0.5 s of the script, so each has to last at least 0.0125 s.
    Frames(40);
    EXPECT_NEAR(At(jump).x, designed.x - 200, 0.5f) << "the control stays under the finger";
    EXPECT_NEAR(At(jump).y, designed.y + 80, 0.5f);
    // Copied as a value, because the control is gone by the time it is compared.
    const Vector2 moved = At(jump);
    auto* panel = manager->currUiLayoutEditorButtons->GetComponent<UiPositioningManagerCaller>();
    panel->exitButton->Press();
    Frames(1);
    EXPECT_FALSE(editor);
    // Writes the preferences to disk; the load below would otherwise have nothing of this run to
    // read.
    ASSERT_TRUE(PlayerPrefs::Save());

    // The next run: preferences read back from the file, the game canvas applies them.
    Engine::Runtime::Shutdown();
    PlayerPrefs::Load();
    // Content is registered again after the shutdown, before the canvas is made from it.
    Content::RegisterHudContent();
    Engine::GameObject* canvas = Make(Content::HudPaths::GameCanvas);
    Frames(2);
    Engine::Transform* hudJump = canvas->transform()->Find("ButtonsOnLand")->Find("Jump");
    // An exact comparison: the place has been through its text form and the file and must come
    // back unchanged.
    EXPECT_EQ(At(hudJump), moved);
}

} // namespace
