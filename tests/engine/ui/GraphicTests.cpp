/*
 * Builds UI draw lists from single boxes and checks the geometry that comes out: partial fills,
 * group alpha, the placeholder for a missing sprite, and sliced borders. Draw() asks the UI system
 * for a new list each time, so a change to an image or group shows in the next call without
 * running a frame. Bounds() then reduces a list to its enclosing rectangle in screen pixels. One
 * test skips drawing and sends a small PNG through the encoder and back through the sprite loader.
 */
#include "UiTestSupport.h"

#include "engine/render/RenderFrame.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;
using namespace UiTests;

namespace {

class GraphicTest : public UiFixture {
protected:
    UiDrawList Draw()
    {
        UiDrawList list;
        UISystem::BuildDrawList(list, Screen::width(), Screen::height());
        return list;
    }
    // Needs at least one vertex, since at(0) throws on an empty list. Cases that should draw
    // nothing therefore test vertices.empty() instead.
    static Rect Bounds(const UiDrawList& list)
    {
        // Starting from a real vertex rather than from zero keeps the screen origin out of the
        // result.
        Vector2 lo = list.vertices.at(0).position, hi = lo;
        for (const auto& v : list.vertices) {
            lo = Vector2::Min(lo, v.position);
            hi = Vector2::Max(hi, v.position);
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
};

TEST_F(GraphicTest, FilledImage_CoversItsFillAmount)
{
    RectTransform* bar = Box("Bar", canvas->transform(), {0, 0}, {200, 20}, false);
    auto* image = bar->gameObject()->GetComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect expected;
    };
    // The bar covers x 300..500 and y 290..310. A quarter of its width is 50, so origin 0 starts
    // at x = 300 and origin 1 at 500 - 50 = 450. Half of its height is 10.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, Rect(300, 290, 50, 20)},
        {Image::FillMethod::Horizontal, 1, 0.25f, Rect(450, 290, 50, 20)},
        {Image::FillMethod::Vertical, 0, 0.5f, Rect(300, 290, 200, 10)},
        {Image::FillMethod::Radial360, 0, 1.0f, Rect(300, 290, 200, 20)},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        const Rect r = Bounds(Draw());
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
    // An empty fill gives no vertices at all, not a quad of zero width.
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().vertices.empty());
    // Amounts above the range are clamped when set, so the getter returns 1 rather than 3.
    image->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(GraphicTest, RadialFill_SweepsPartOfTheRectangle)
{
    RectTransform* dial = Box("Dial", canvas->transform(), {0, 0}, {100, 100}, false);
    auto* image = dial->gameObject()->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 0;   // from the bottom, clockwise: a half turn covers the left half
    image->SetFillAmount(0.5f);
    // The dial spans x 350..450, so half of it stops at the centre, x = 400, while the full height
    // of 100 is still reached.
    const Rect r = Bounds(Draw());
    EXPECT_NEAR(r.xMin(), 350.0f, 0.01f);
    EXPECT_NEAR(r.xMax(), 400.0f, 0.01f);
    EXPECT_NEAR(r.height, 100.0f, 0.01f);
}

TEST_F(GraphicTest, CanvasGroupAlphaAndColour_ReachTheVertices)
{
    RectTransform* panel = Box("Panel", canvas->transform(), {0, 0}, {100, 100}, false);
    panel->gameObject()->GetComponent<Image>()->color = {1, 0, 0, 1};
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // Group alpha multiplies the image's own alpha: 1 x 0.5 x 255 = 127.5, which becomes 128 in
    // the vertex colour.
    group->alpha = 0.5f;
    const UiDrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].color, Color32(255, 0, 0, 128));
    // A fully transparent group is left out of the list instead of being drawn invisibly.
    group->alpha = 0.0f;
    EXPECT_TRUE(Draw().vertices.empty());
    panel->gameObject()->SetActive(false);
    // Alpha goes back to 1 so that the inactive object is the only reason left for an empty list.
    group->alpha = 1.0f;
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(GraphicTest, MissingSprite_DrawsThePlaceholderAndLogsOnce)
{
    RectTransform* icon = Box("Icon", canvas->transform(), {0, 0}, {64, 64}, false);
    auto* image = icon->gameObject()->GetComponent<Image>();
    image->sprite = Sprite::Load("ItemIcons/NoSuchIcon");
    // This second load of the same missing name must return the shared placeholder again without
    // writing another log line.
    EXPECT_EQ(Sprite::Load("ItemIcons/NoSuchIcon"), Sprite::Placeholder());
    const UiDrawList list = Draw();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, Texture2D::placeholderTexture().get());
    int lines = 0;
    // Each line that mentions the path adds one, so the total catches repeated messages as well as
    // a missing one.
    for (const auto& l : logLines) lines += l.find("ItemIcons/NoSuchIcon") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GraphicTest, SpriteFromAnImageFile_LoadsThroughStb)
{
    // A 2 x 1 PNG written by the engine's own encoder, read back by Sprite::Load.
    const std::string path = ::testing::TempDir() + "/quorvale_sprite.png";
    // One red pixel followed by one blue pixel, four bytes each in RGBA order.
    std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(ImageConversion::WritePNG(path, rgba, 2, 1));
    auto sprite = Sprite::Load(path);
    // A failed load returns the placeholder, so this must be ruled out before the texture says
    // anything about the file.
    ASSERT_NE(sprite, Sprite::Placeholder());
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->width(), 2);
    // Reading the second pixel as blue shows that both the column order and the channel order
    // survived the round trip.
    EXPECT_EQ(sprite->texture->GetPixel32(1, 0), Color32(0, 0, 255, 255));
}

} // namespace

namespace {

TEST_F(GraphicTest, SlicedImage_KeepsItsBordersWhileStretching)
{
    auto tex = std::make_shared<Texture2D>(32, 32);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 32, 32));
    sprite->border = Vector4(8, 8, 8, 8);
    RectTransform* panel = Box("Panel", canvas->transform(), {0, 0}, {200, 100}, false);
    auto* image = panel->gameObject()->GetComponent<Image>();
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    UiDrawList list = Draw();
    // The borders cut the image into three columns and three rows, one quad for each cell.
    ASSERT_EQ(list.QuadCount(), 9u);
    // The bottom-left corner quad: 8 x 8 units showing the sprite's 8 x 8 corner.
    EXPECT_EQ(list.vertices[2].position, Vector2(308, 258));
    // The 8-pixel border on a 32-pixel texture gives 8 / 32 = 0.25. Vertex 2 is the inner corner
    // of that quad, since the panel itself starts at (300, 250).
    EXPECT_EQ(list.vertices[2].uv, Vector2(0.25f, 0.25f));
    image->fillCenter = false;
    EXPECT_EQ(Draw().QuadCount(), 8u);
    // Smaller than its borders: they shrink to fit.
    panel->SetSizeDelta({8, 8});
    // The left and right borders ask for 16 units together in a panel only 8 wide. At full size
    // they would stick out and widen the bounds.
    list = Draw();
    const Rect r = Bounds(list);
    EXPECT_NEAR(r.width, 8.0f, 1e-4f);
}

} // namespace
