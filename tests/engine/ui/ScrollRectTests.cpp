/*
 * Scrolls a tall list inside a masked view and checks what can be hit, what is drawn and where the
 * list stops. The list is moved by direct calls, wheel data and pointer input. Results are read
 * back as its anchored position, as raycast hits at screen points and as vertices of a built draw
 * list.
 */
#include "UiTestSupport.h"

#include "engine/render/RenderFrame.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

using namespace Engine;
using namespace UiTests;

namespace {

// A 200 x 200 view in the middle of an 800 x 600 screen (x 300..500, y 200..400) over a
// 600-high list anchored at its top.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        view = Box("View", canvas->transform(), {0, 0}, {200, 200}, false);
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Box("Content", view, {0, 0}, {0, 600}, false);
        // Both anchors lie on the view's top edge and the pivot on the list's own top, so an
        // anchored y of 0 shows the top of the list and a positive y moves it up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0, 0});
        content->gameObject()->GetComponent<Image>()->raycastTarget = true;
        scroll->content = content;
        near = Box("Near", content, {0, 250}, {40, 40});   // screen y 350
        far = Box("Far", content, {0, 0}, {40, 40});       // screen y 100, below the view
        Frames(1);
    }
    static bool Hits(Vector2 p, const std::string& name)
    {
        std::vector<RaycastResult> results;
        EventSystem::RaycastAll(p, results);
        return std::any_of(results.begin(), results.end(),
                           [&](const RaycastResult& r) { return r.gameObject.Get() && r.gameObject->name == name; });
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    RectTransform* near = nullptr;
    RectTransform* far = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, Mask_ClipsHitTestsAndDrawingOfItsChildren)
{
    EXPECT_TRUE(Hits({400, 350}, "Near"));
    EXPECT_FALSE(Hits({400, 100}, "Far")) << "outside the view nothing is hit";
    UiDrawList list;
    UISystem::BuildDrawList(list, 800, 600);
    // With no vertices the final comparison would be 0 == 0 and prove nothing.
    ASSERT_FALSE(list.vertices.empty());
    // Every vertex drawn for the view and its list lies in the view.
    std::size_t inside = 0;
    for (const UiVertex& v : list.vertices)
        inside += v.position.x >= 299.9f && v.position.x <= 500.1f && v.position.y >= 199.9f && v.position.y <= 400.1f;
    EXPECT_EQ(inside, list.vertices.size());
}

TEST_F(ScrollRectTest, WheelAndDrag_ScrollTheListWithinItsEnds)
{
    scroll->ScrollBy({0, 250});
    Frames(1);
    EXPECT_TRUE(Hits({400, 350}, "Far")) << "scrolled into view";
    // The largest offset is list height minus view height, 600 - 200 = 400, so 250 + 10000 is cut
    // to 400.
    scroll->ScrollBy({0, 10000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f) << "stops at the bottom of the list";
    PointerEventData wheel;
    // Two wheel units take the offset from 400 to 320, so one unit moves 40.
    wheel.scrollDelta = {0, 2};
    scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 320.0f);
    scroll->ScrollBy({0, -10000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "stops at the top";

    // A drag that starts on the list itself moves it.
    Pointer({450, 220}, true);
    // Five frames lift the pointer from y 220 to 320. Asking for more than 50 of those 100 units
    // leaves room for travel spent before the drag takes hold.
    for (int i = 1; i <= 5; ++i) Pointer({450, 220.0f + 20.0f * static_cast<float>(i)}, true);
    Pointer({450, 320}, false);
    EXPECT_GT(content->anchoredPosition().y, 50.0f);
}

} // namespace
