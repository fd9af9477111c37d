/*
 * Sets up rectangles, layout groups and texts, runs a frame so that layout can act, and compares
 * the resulting screen rectangles with values worked out by hand. On the overlay canvas world
 * units are screen pixels with y upward, so ScreenRect() can read positions straight from the
 * world corners. The text tests call measuring and glyph layout directly, and one compares a
 * long-lived text with a newly made one after each of a series of changes. The rich text parser is
 * tested by itself, without a canvas.
 */
#include "UiTestSupport.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <functional>

using namespace Engine;
using namespace UiTests;

namespace {

class LayoutTest : public UiFixture {
protected:
    // Corners 0 and 2 are the bottom-left and top-right ones, and these two are enough for a
    // rectangle that is not rotated.
    Rect ScreenRect(RectTransform* rt)
    {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // The label is printed with a failure, which matters because several rectangles go through the
    // same four checks.
    void ExpectRect(const Rect& actual, const Rect& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
        EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
        EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
    }
};

TEST_F(LayoutTest, AnchoredRectangles_FollowTheScreenAtTwoSizes)
{
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    // Only the height sets the scale: 1200 / 600 = 2, while a 1920 x 600 screen stays at 1 and
    // simply has more room sideways.
    scaler->matchWidthOrHeight = 1.0f;   // match the height

    // A panel stretched over the screen with 10-unit margins.
    RectTransform* panel = Box("Panel", canvas->transform(), {0, 0}, {0, 0}, false);
    panel->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the offsets are distances from the parent's edges. The maximum is
    // negative because it has to pull the top-right corner inward.
    panel->SetOffsetMin({10, 10});
    panel->SetOffsetMax({-10, -10});
    // A 100 x 50 button in the top-right corner, 20 units in.
    RectTransform* button = Box("Button", panel, {0, 0}, {100, 50}, false);
    // With both anchors on one point the size no longer follows the parent, so the button stays
    // 100 x 50 units.
    button->SetAnchors({1, 1}, {1, 1});
    // The pivot is the point that the anchored position places. At the top-right corner, (-20,
    // -20) becomes the gap between the button's corner and the panel's.
    button->SetPivot({1, 1});
    button->SetAnchoredPosition({-20, -20});

    struct Case {
        int width, height;
        Rect panel, button;
    };
    // At 800 x 600 the panel ends at x = 790, so the button ends at 770 and starts at 670. At
    // scale 2 the panel ends at 1580, the gap is 40 and the width 200, which gives 1340.
    const Case cases[] = {
        {800, 600, Rect(10, 10, 780, 580), Rect(670, 520, 100, 50)},
        // Twice the height: scale 2, so margins and sizes double; the wider screen adds room.
        {1600, 1200, Rect(20, 20, 1560, 1160), Rect(1340, 1040, 200, 100)},
        {1920, 600, Rect(10, 10, 1900, 580), Rect(1790, 520, 100, 50)},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height, false);
        // The new resolution reaches the scaler and the rectangles when a frame runs, so the
        // corners are read after it.
        Frames(1);
        ExpectRect(ScreenRect(panel), c.panel, "panel");
        ExpectRect(ScreenRect(button), c.button, "button");
        // The anchored position is in canvas units and must not change with the screen, even
        // though the pixel position does.
        EXPECT_EQ(button->anchoredPosition(), Vector2(-20, -20));
    }
}

TEST_F(LayoutTest, MovingThroughTheTransform_UpdatesTheAnchoredPosition)
{
    RectTransform* icon = Box("Icon", canvas->transform(), {0, 0}, {50, 50}, false);
    icon->SetPosition({100, 150, 0});   // screen pixels on an overlay canvas
    // The anchor is the canvas centre, so (100 - 400, 150 - 300) gives (-300, -150).
    EXPECT_EQ(icon->anchoredPosition(), Vector2(-300, -150));
    Vector2 local;
    // The result is relative to the icon's pivot at (100, 150). The camera is null because an
    // overlay canvas has none.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(icon, {110, 140}, nullptr, local));
    EXPECT_EQ(local, Vector2(10, -10));
    // The icon covers x 75..125 and y 125..175. This point lies just inside, and the next one is 5
    // pixels past the right edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(icon, {120, 170}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(icon, {130, 150}));
}

TEST_F(LayoutTest, AddingARectTransform_KeepsHierarchyAndLocalPose)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    GameObject* grandchild = GameObject::Create("Grandchild");
    grandchild->transform()->SetParent(child->transform(), false);
    child->transform()->SetLocalPosition({3, 4, 5});
    // The new component takes the place of the object's plain transform, so the parent link, the
    // child link and the pose all have to move over to it. Code that needs the transform
    // afterwards should get it from transform() again.
    auto* rt = child->AddComponent<RectTransform>();
    EXPECT_EQ(child->transform(), rt);
    EXPECT_EQ(rt->parent(), parent->transform());
    EXPECT_EQ(rt->GetChild(0), grandchild->transform());
    EXPECT_EQ(rt->localPosition(), Vector3(3, 4, 5));
    // The anchored position is derived from the local x and y. The depth of 5 remains only in the
    // local position.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(3, 4));
}

TEST_F(LayoutTest, HorizontalAndVerticalGroups_PlaceChildrenInOrder)
{
    RectTransform* bar = Box("Bar", canvas->transform(), {0, 0}, {400, 100}, false);
    auto* h = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 5, 5};
    h->spacing = 20;
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    h->childControlHeight = true;
    h->childForceExpandHeight = true;
    // Widths are not controlled, so A keeps 60 and starts at 200 + 10 = 210, and B follows at 210
    // + 60 + 20 = 290. The height is controlled and expanded: 100 less 5 of padding at top and
    // bottom is 90.
    RectTransform* a = Box("A", bar, {0, 0}, {60, 30}, false);
    RectTransform* b = Box("B", bar, {0, 0}, {80, 30}, false);
    Frames(1);
    // Bar spans x 200..600, y 250..350 on screen.
    ExpectRect(ScreenRect(a), Rect(210, 255, 60, 90), "A");
    ExpectRect(ScreenRect(b), Rect(290, 255, 80, 90), "B");

    // Right alignment packs the row against the padding at x = 590, so B starts at 590 - 80 = 510.
    h->childAlignment = TextAnchor::MiddleRight;
    h->childControlHeight = false;
    Frames(1);
    // No longer controlled: the child keeps the height the group gave it.
    ExpectRect(ScreenRect(b), Rect(510, 255, 80, 90), "B right");

    // Inactive children take no room.
    a->gameObject()->SetActive(false);
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {100, 300}, false);
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    v->spacing = 10;
    // The column's top edge is y = 450. The first child therefore starts at 450 - 40 = 410 and the
    // second at 410 - 10 - 40 = 360.
    RectTransform* first = Box("First", column, {0, 0}, {100, 40}, false);
    RectTransform* second = Box("Second", column, {0, 0}, {100, 40}, false);
    Frames(1);
    ExpectRect(ScreenRect(first), Rect(350, 410, 100, 40), "first");
    ExpectRect(ScreenRect(second), Rect(350, 360, 100, 40), "second");
}

TEST_F(LayoutTest, GridGroup_FillsRowsFromTheTopLeft)
{
    RectTransform* grid = Box("Grid", canvas->transform(), {0, 0}, {330, 300}, false);
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    std::vector<RectTransform*> slots;
    // The slots start at 1 x 1 on purpose: the expected 100 x 100 can only come from the grid's
    // cell size.
    for (int i = 0; i < 5; ++i) slots.push_back(Box("Slot" + std::to_string(i), grid, {0, 0}, {1, 1}, false));
    Frames(1);
    int columns = 0, rows = 0;
    // Three cells and two gaps need 320 of the 330 units, and a fourth would need 430. Five items
    // in three columns then take two rows.
    g->GridSize(5, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    // Grid spans x 235..565, y 150..450.
    ExpectRect(ScreenRect(slots[0]), Rect(235, 350, 100, 100), "slot 0");
    // Each step is a cell plus a gap, 110 units: slot 2 starts at 235 + 2 x 110 = 455, and slot 3
    // wraps one row down to 350 - 110 = 240.
    ExpectRect(ScreenRect(slots[2]), Rect(455, 350, 100, 100), "slot 2");
    ExpectRect(ScreenRect(slots[3]), Rect(235, 240, 100, 100), "slot 3");

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // The fixed count overrides what the width would allow, so slot 2 now opens the second row.
    g->constraintCount = 2;
    Frames(1);
    ExpectRect(ScreenRect(slots[2]), Rect(235, 240, 100, 100), "slot 2 in two columns");
}

TEST(RichTextTest, ParsesNestedStylesAndKeepsBadTagsAsText)
{
    struct Case {
        const char* markup;
        std::vector<std::string> texts;
    };
    // A recognised tag disappears and starts a new run, while an unknown tag or colour name stays
    // in the text together with its closing tag. A style left open lasts to the end of the string,
    // and a closing tag that matches nothing open is kept as text.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"<b>Axe</b> (<color=red>broken</color>)", {"Axe", " (", "broken", ")"}},
        {"<size=20><i>big</i></size>", {"big"}},
        {"<color=#00ff0080>ok</color>", {"ok"}},
        {"<u>under</u>", {"<u>under</u>"}},
        {"<color=nocolor>x</color>", {"<color=nocolor>x</color>"}},
        {"<b>open", {"open"}},
        {"a < b", {"a < b"}},
        {"<b>x</i></b>", {"x</i>"}},
    };
    for (const Case& c : cases) {
        const auto runs = ParseRichText(c.markup);
        std::vector<std::string> texts;
        for (const auto& r : runs) texts.push_back(r.text);
        EXPECT_EQ(texts, c.texts) << c.markup;
    }
    const auto runs = ParseRichText("<b>Axe</b> <color=red><size=20><i>x</i></size></color>");
    // The single space between the tags is a run of its own, and the three nested tags end up on
    // one run instead of making empty ones.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_TRUE(runs[2].italic);
    EXPECT_EQ(runs[2].size, 20);
    // The colour is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(runs[2].color.has_value());
    EXPECT_EQ(*runs[2].color, Color::red());
}

TEST_F(LayoutTest, Text_WrapsAtSpacesAndTruncatesLinesThatDoNotFit)
{
    RectTransform* rt = Box("Label", canvas->transform(), {0, 0}, {120, 200}, false);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 16;
    text->text = "the quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(Font::Default()->valid());
    // The preferred width is that of the unwrapped line, which is why it can exceed the 120-unit
    // box.
    const float oneLine = text->preferredWidth();
    EXPECT_GT(oneLine, 200.0f);
    // Measures a copy holding a single letter, so the text under test is not disturbed.
    const float lineHeight = [&] {
        Text single(*text);
        single.text = "x";
        return single.preferredHeight();
    }();
    // Unlike the width, the preferred height depends on the box: it counts the lines after
    // wrapping at the current width.
    const float wrapped = text->preferredHeight();
    EXPECT_GE(wrapped, 3.0f * lineHeight - 0.01f);

    std::vector<TextGlyphQuad> quads;
    text->Layout(rt->rect(), 1.0f, quads);
    // Wrapping must keep every glyph inside the right edge, with one unit of slack.
    for (const auto& q : quads) EXPECT_LE(q.rect.xMax(), rt->rect().xMax() + 1.0f);
    const std::size_t all = quads.size();
    // One and a half lines leave room for just one whole line, so some glyphs remain but fewer
    // than before. The reused vector is refilled by each call.
    rt->SetSizeDelta({120, lineHeight * 1.5f});
    text->Layout(rt->rect(), 1.0f, quads);
    EXPECT_LT(quads.size(), all);
    EXPECT_GT(quads.size(), 0u);

    // Rich colour reaches the glyphs; the markup itself is not drawn.
    text->text = "<color=red>A</color>B";
    rt->SetSizeDelta({200, 50});
    text->Layout(rt->rect(), 1.0f, quads);
    // Two quads for the two visible letters. B stands outside the tag and takes the text's own
    // colour, which is still white.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, Color::red());
    EXPECT_EQ(quads[1].color, Color::white());
}

TEST_F(LayoutTest, ContentSizeFitter_GrowsATooltipToItsText)
{
    RectTransform* tip = Box("Tooltip", canvas->transform(), {0, 0}, {200, 10}, false);
    auto* text = tip->gameObject()->AddComponent<Text>();
    text->fontSize = 16;
    text->text = "one\ntwo\nthree";
    auto* fitter = tip->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frames(1);
    EXPECT_NEAR(tip->rect().height, text->preferredHeight(), 0.01f);
    // Three lines of text must have pushed the height well past the 10 units it started with.
    EXPECT_GT(tip->rect().height, 40.0f);
    // Only the vertical fit is on at this point, so the width keeps the value it was given.
    EXPECT_FLOAT_EQ(tip->rect().width, 200.0f);
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frames(1);
    // The preferred width is that of the longest line, "three", far less than the original 200.
    EXPECT_LT(tip->rect().width, 100.0f);
}

// A text keeps its last layout while nothing it is made from changes. After each change below,
// what it draws and its preferred size match a text that was never laid out before.
TEST_F(LayoutTest, Text_LaidOutAgainWheneverWhatItShowsChanges)
{
    ASSERT_TRUE(Font::Default()->valid());
    RectTransform* rt = Box("Label", canvas->transform(), {0, 0}, {140, 80}, false);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "the quick brown fox jumps over the lazy dog";
    text->fontSize = 16;

    // Copies the settings the two texts must share to be comparable. A new text field that affects
    // layout or drawing belongs here too, otherwise the fresh text keeps its default and the
    // comparison breaks.
    auto fields = [](const Text& from, Text& to) {
        to.text = from.text;
        to.font = from.font;
        to.fontSize = from.fontSize;
        to.fontStyle = from.fontStyle;
        to.alignment = from.alignment;
        to.horizontalOverflow = from.horizontalOverflow;
        to.verticalOverflow = from.verticalOverflow;
        to.lineSpacing = from.lineSpacing;
        to.supportRichText = from.supportRichText;
        to.color = from.color;
    };
    // Populates a list directly with a context of its own, so the pixel scale can be changed
    // without touching the canvas or the screen.
    auto draw = [](Text& t, float pixelScale) {
        UiDrawList list;
        UiDrawContext ctx;
        ctx.pixelScale = pixelScale;
        t.Populate(list, ctx);
        return list.vertices;
    };
    float pixelScale = 1.0f;
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        // The comparison box takes the current size of the one under test, because the width and
        // height of the box also shape the layout.
        RectTransform* other = Box("Fresh", canvas->transform(), {0, 0}, rt->sizeDelta(), false);
        auto* fresh = other->gameObject()->AddComponent<Text>();
        fields(*text, *fresh);
        EXPECT_FLOAT_EQ(text->preferredWidth(), fresh->preferredWidth());
        EXPECT_FLOAT_EQ(text->preferredHeight(), fresh->preferredHeight());
        const auto drawn = draw(*text, pixelScale);
        const auto expected = draw(*fresh, pixelScale);
        // A differing count ends this check here, before the loop could index past the shorter
        // list.
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].position, expected[i].position) << i;
            EXPECT_EQ(drawn[i].uv, expected[i].uv) << i;
            EXPECT_TRUE(drawn[i].color == expected[i].color) << i;
        }
        Destroy(other->gameObject());
    };
    // The changes add up: each starts from the state the previous one left. The first step lays
    // the text out, and the unchanged step then checks that a kept layout still gives the right
    // result.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"first", [] {}},
        {"unchanged", [] {}},
        {"text", [&] { text->text = "a much shorter one"; }},
        {"rich text", [&] { text->text = "<b>bold</b> and <color=red>red</color> and <size=30>big</size>"; }},
        {"rich text off", [&] { text->supportRichText = false; }},
        {"font size", [&] { text->fontSize = 22; }},
        {"style", [&] { text->fontStyle = FontStyle::Italic; }},
        {"alignment", [&] { text->alignment = TextAnchor::LowerRight; }},
        {"overflow", [&] { text->horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"wrap and truncate", [&] { text->horizontalOverflow = HorizontalWrapMode::Wrap; text->verticalOverflow = VerticalWrapMode::Truncate; }},
        {"line spacing", [&] { text->lineSpacing = 1.6f; }},
        {"colour", [&] { text->color = Color(0.2f, 0.9f, 0.4f, 0.5f); }},
        {"narrower", [&] { rt->SetSizeDelta({60, 80}); }},
        {"shorter", [&] { rt->SetSizeDelta({60, 20}); }},
        {"pixel scale", [&] { pixelScale = 2.0f; }},
        {"another font", [&] { text->font = Font::Load("/nonexistent/another-font.ttf"); }},
        {"back to the default font", [&] { text->font = nullptr; }},
        {"text back", [&] { text->text = "the quick brown fox jumps over the lazy dog"; }},
    };
    for (const auto& c : changes) {
        c.change();
        // Each change is followed by a frame before comparing, so the text is checked in the state
        // it has while the UI is running.
        Frames(1);
        check(c.name);
    }
}

TEST_F(LayoutTest, Text_WithAMissingFontDrawsMagentaBoxes)
{
    RectTransform* rt = Box("Label", canvas->transform(), {0, 0}, {200, 50}, false);
    auto* text = rt->gameObject()->AddComponent<Text>();
    // Loading a missing file still yields a font that can be laid out, and the path ends up in the
    // log.
    text->font = Font::Load("/nonexistent/font.ttf");
    text->text = "Hi there";
    std::vector<TextGlyphQuad> quads;
    text->Layout(rt->rect(), 1.0f, quads);
    // The string has eight characters, but the space draws nothing, which leaves seven boxes.
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_TRUE(quads[0].placeholder);
    EXPECT_TRUE(LogContains("/nonexistent/font.ttf"));
}

} // namespace
