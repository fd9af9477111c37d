/*
 * Places boxes on an 800 x 600 canvas, feeds in pointer positions and button states, and checks
 * which element gets which event and in what order. Some tests read a shared log of "name:event"
 * strings with Take(), which also empties it, so each expectation covers only what happened since
 * the last call. Others ask RaycastAll directly which elements lie under a point, or read the
 * state of a button, toggle or slider after the pointer has acted on it. Screen y grows upward, so
 * a box placed at (0, 100) is centred on screen point (400, 400).
 */
#include "UiTestSupport.h"

#include "engine/core/Lifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

#include <gmock/gmock.h>

using namespace Engine;
using namespace UiTests;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class EventSystemTest : public UiFixture {};

// Screen (400, 300) is the canvas centre on the 800 x 600 screen.

TEST_F(EventSystemTest, RaycastAll_PutsLaterSiblingsAndHigherCanvasesOnTop)
{
    // Back covers x 300..500 and Front x 350..550, so x = 420 lies inside both and only the
    // sibling order decides which comes first.
    Box("Back", canvas->transform(), {0, 0}, {200, 200});
    Box("Front", canvas->transform(), {50, 0}, {200, 200});
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vector2(420, 300), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "Front");
    EXPECT_EQ(hits[1].gameObject->name, "Back");

    Canvas* popup = MakeCanvas("Popup", 5);
    Box("Dialog", popup->transform(), {0, 0}, {100, 100});
    // The vector still holds the two earlier hits. A size of 3 rather than 5 shows that the call
    // replaces the contents instead of appending.
    EventSystem::RaycastAll(Vector2(420, 300), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "Dialog");

    // Sibling order is drawing order.
    canvas->transform()->Find("Back")->SetAsLastSibling();
    // Index 1 is checked because Dialog, on the other canvas, still holds index 0. Reordering
    // siblings changes the order only within their own canvas.
    EventSystem::RaycastAll(Vector2(420, 300), hits);
    EXPECT_EQ(hits[1].gameObject->name, "Back");
}

TEST_F(EventSystemTest, PressAndReleaseOnTheSameElement_Clicks)
{
    Box("A", canvas->transform(), {0, 0}, {100, 100});
    Box("B", canvas->transform(), {200, 0}, {100, 100});
    // Hovering with the button up first puts the enter event in the log on its own, so the next
    // list holds just the click sequence.
    Pointer({400, 300}, false);
    EXPECT_THAT(Take(), ElementsAre("A:enter"));
    Pointer({400, 300}, true);
    Pointer({400, 300}, false);
    EXPECT_THAT(Take(), ElementsAre("A:down", "A:up", "A:click"));

    // Released over another element: no click, but enter/exit follow the pointer.
    Pointer({400, 300}, true);
    // This single jump of 200 pixels leaves A, enters B and passes the drag threshold. The hover
    // events come first, then A starts dragging, because A is the element that was pressed.
    Pointer({600, 300}, true);
    Pointer({600, 300}, false);
    EXPECT_THAT(Take(), ElementsAre("A:down", "A:exit", "B:enter", "A:begindrag", "A:drag", "A:up", "B:drop", "A:enddrag"));
}

TEST_F(EventSystemTest, DragStartsOnlyPastTheThreshold)
{
    Box("Icon", canvas->transform(), {0, 0}, {100, 100});
    Box("Slot", canvas->transform(), {200, 0}, {100, 100});
    Pointer({400, 300}, true);
    // Throws away the enter and down events so that the next check can demand an empty log.
    Take();
    // The offset (5, 3) is about 5.8 pixels long.
    Pointer({405, 303}, true);   // under 10 pixels
    EXPECT_THAT(Take(), IsEmpty());
    // This is 12 pixels from the press point but only about 7.6 from the previous position, so the
    // distance must be measured from where the press began. The point is still inside Icon, which
    // ends at x = 450, hence no exit.
    Pointer({412, 300}, true);
    EXPECT_THAT(Take(), ElementsAre("Icon:begindrag", "Icon:drag"));
    // Hover and drag part ways here: Slot gets the enter, while the drag events keep going to
    // Icon. The drag has already begun, so begindrag does not come again.
    Pointer({600, 300}, true);
    EXPECT_THAT(Take(), ElementsAre("Icon:exit", "Slot:enter", "Icon:drag"));
    Pointer({600, 300}, false);
    // The pressed element gets up and end-drag; the element under the pointer gets the drop.
    EXPECT_THAT(Take(), ElementsAre("Icon:up", "Slot:drop", "Icon:enddrag"));
}

TEST_F(EventSystemTest, DragReleasedOverNothing_EndsWithoutDrop)
{
    Box("Icon", canvas->transform(), {0, 0}, {100, 100});
    Pointer({400, 300}, true);
    // Icon ends at (450, 350), so this point has no element under it. Nothing can receive a drop,
    // yet Icon still gets its up and enddrag.
    Pointer({700, 500}, true);
    Pointer({700, 500}, false);
    EXPECT_THAT(Take(), ElementsAre("Icon:enter", "Icon:down", "Icon:exit", "Icon:begindrag", "Icon:drag", "Icon:up",
                                    "Icon:enddrag"));
}

TEST_F(EventSystemTest, CanvasGroup_NotBlockingRaycastsLetsThePointerThrough)
{
    Box("Slot", canvas->transform(), {0, 0}, {100, 100});
    // Icon covers exactly the same area as Slot and is added later, so it wins until something
    // takes it out of the raycast.
    RectTransform* icon = Box("Icon", canvas->transform(), {0, 0}, {100, 100});
    auto* group = icon->gameObject()->AddComponent<CanvasGroup>();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vector2(400, 300), hits);
    EXPECT_EQ(hits.front().gameObject->name, "Icon");
    group->blocksRaycasts = false;
    EventSystem::RaycastAll(Vector2(400, 300), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().gameObject->name, "Slot");

    // An image that is not a raycast target does not take the pointer either.
    group->blocksRaycasts = true;
    // The group blocks again by now, so the image's own flag is the only reason for Icon to be
    // passed over.
    icon->gameObject()->GetComponent<Image>()->raycastTarget = false;
    EventSystem::RaycastAll(Vector2(400, 300), hits);
    EXPECT_EQ(hits.front().gameObject->name, "Slot");
}

TEST_F(EventSystemTest, Button_ClicksOnlyWhileInteractable)
{
    RectTransform* rt = Box("Button", canvas->transform(), {0, 0}, {160, 40}, false);
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // One full click at the canvas centre, inside the button's area of x 320..480 and y 280..320.
    auto click = [&] {
        Pointer({400, 300}, true);
        Pointer({400, 300}, false);
    };
    click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // The group sits on the canvas, an ancestor of the button, and the button's own flag is back
    // on. The refused click therefore shows that a group switches off the controls below it.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    click();
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, Button_TintsItsGraphicByState)
{
    RectTransform* rt = Box("Button", canvas->transform(), {0, 0}, {160, 40}, false);
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* image = rt->gameObject()->GetComponent<Image>();
    Pointer({400, 300}, false);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    Pointer({400, 300}, true);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    // Releases outside the button in the same step, so neither hover nor press is left to tint it.
    Pointer({100, 100}, false);
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    // No frame runs between this call and the check, so the disabled tint has to be applied at
    // once.
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

TEST_F(EventSystemTest, TwoTouches_PressTwoButtonsAtOnce)
{
    Box("Left", canvas->transform(), {-200, 0}, {100, 100});
    Box("Right", canvas->transform(), {200, 0}, {100, 100});
    // Both touches go down in the same frame under different ids, and each keeps its own hover and
    // press state.
    pointers->Set(0, {200, 300}, true);
    pointers->Set(1, {600, 300}, true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Left:enter", "Left:down", "Right:enter", "Right:down"));
    // Removing a pointer counts as a release: up and click arrive first, then an exit, since a
    // lifted finger hovers over nothing. The second touch ends with its pressed flag cleared
    // instead and gives the same three events.
    pointers->Remove(0);   // the first finger lifts
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Left:up", "Left:click", "Left:exit"));
    pointers->Set(1, {600, 300}, false);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Right:up", "Right:click", "Right:exit"));
}

TEST_F(EventSystemTest, DestroyedDuringDrag_EndsQuietly)
{
    RectTransform* icon = Box("Icon", canvas->transform(), {0, 0}, {100, 100});
    Pointer({400, 300}, true);
    // Moves 50 pixels, past the threshold, so a drag is under way when the object is destroyed.
    Pointer({450, 300}, true);
    Destroy(icon->gameObject());
    Frames(1);
    Pointer({500, 300}, true);
    Pointer({500, 300}, false);
    // The Pointer helper's pointer is stored under id -1. Its data outlives the dragged object, so
    // the drag flag must be off and the handle must read as null.
    const auto* data = EventSystem::current()->GetPointerData(-1);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->dragging);
    EXPECT_EQ(data->pointerDrag.Get(), nullptr);
}

TEST_F(EventSystemTest, Toggle_AndSlider_NotifyOnlyWhenAsked)
{
    RectTransform* trt = Box("Toggle", canvas->transform(), {0, 100}, {40, 40}, false);
    auto* toggle = trt->gameObject()->AddComponent<Toggle>();
    std::vector<bool> toggled;
    toggle->onValueChanged.AddListener([&](bool v) { toggled.push_back(v); });
    // Puts the toggle in a known off state, so the click below has to turn it on.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(toggled.empty());
    Pointer({400, 400}, true);
    Pointer({400, 400}, false);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_THAT(toggled, ElementsAre(true));

    RectTransform* srt = Box("Slider", canvas->transform(), {0, -100}, {200, 20}, false);
    auto* slider = srt->gameObject()->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // Clamped to the maximum before listeners are told, which is why they receive 10 and not 42.
    slider->SetValue(42.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // Pressing a quarter of the way along sets 2.5, rounded to a whole 2; dragging follows at once.
    Pointer({350, 200}, true);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // The track spans x 300..500, so (460 - 300) / 200 = 0.8, which is 8 on the 0..10 range.
    Pointer({460, 200}, true);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    // Releasing at the same place adds no entry. The 3 set without notifying is missing from the
    // list too.
    Pointer({460, 200}, false);
    EXPECT_THAT(values, ElementsAre(10.0f, 2.0f, 8.0f));
}

} // namespace
