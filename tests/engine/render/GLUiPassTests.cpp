/*
 * Draws UI quads through the renderer over a camera that clears to one flat colour, and reads the
 * frame back. The fixture's Draw installs a list as the UI source, renders once and returns the
 * pixels. The test takes its wanted picture from panels that sample a white texture, then gives
 * the same panels in three other ways and expects identical bytes.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"
#include "support/OffscreenWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 120;

class GLUiPassTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        TestSupport::OpenOffscreenWindow(window, kWidth, kHeight);
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::Reset(kWidth, kHeight);
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        Camera* camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        // Comes back as 51, 102, 153 in bytes (0.2 * 255 = 51), which the test looks for where no
        // quad lies.
        camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    }
    void TearDown() override
    {
        // The last source still refers to a list that is gone by now, so it is dropped before
        // anything else is taken down.
        RenderSystem::SetUiSource(nullptr);
        window.Close();
        EngineFixture::TearDown();
        Screen::Reset(1280, 720);
    }

    std::vector<std::uint8_t> Draw(const UiDrawList& list)
    {
        // The source keeps a reference to the caller's list, so it is good only for the frame
        // rendered here. Another frame needs a new Draw or a new source first.
        RenderSystem::SetUiSource([&list](UiDrawList& out, int, int) { out = list; });
        RenderSystem::RenderNow();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window.ReadPixels(rgba, w, h));
        return rgba;
    }

    Window window;
};

// The corners start at (x0, y0), go up the left side, across and down the right; the uvs follow
// the same order. Positions are in pixels with y counted from the bottom, as the pixel checks
// below show.
void Quad(UiDrawList& list, const Texture2D* texture, float x0, float y0, float x1, float y1, Color32 colour)
{
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    list.AddQuad(texture, corners, uvs, colour);
}

std::shared_ptr<Texture2D> Solid(int size, Color32 colour)
{
    auto t = std::make_shared<Texture2D>(size, size);
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, colour);
    t->Apply();
    return t;
}

// Panels without a texture of their own are drawn without sampling one; they must come out as
// panels that sample a white texture do, in the same order among textured quads.
TEST_F(GLUiPassTest, PlainPanels_MatchPanelsSamplingWhiteAmongTexturedQuadsInDrawOrder)
{
    const auto white = Solid(2, {255, 255, 255, 255});
    const auto checker = [] {
        auto t = std::make_shared<Texture2D>(2, 2);
        // Point filtering gives each texel a flat block: the 80 by 80 quad below shows four blocks
        // of 40 by 40. Two of the texels are translucent, so what lies under them counts too.
        t->filterMode = FilterMode::Point;
        t->SetPixel32(0, 0, {255, 0, 0, 255});
        t->SetPixel32(1, 0, {0, 255, 0, 160});
        t->SetPixel32(0, 1, {0, 0, 255, 90});
        t->SetPixel32(1, 1, {255, 255, 0, 255});
        t->Apply();
        return t;
    }();
    const Texture2D* none = nullptr;
    const Texture2D* engineWhite = Texture2D::whiteTexture().get();
    const Texture2D* empty = nullptr;
    // A real object without texels, so its pointer is not null. The lists hold raw pointers, so
    // the textures have to live until the last Draw.
    auto emptyTexture = std::make_shared<Texture2D>(0, 0);
    empty = emptyTexture.get();
    struct Case {
        const char* name;
        const Texture2D* plain;   // how the panels are given: no texture, the engine's white, an empty one
    };
    const Case cases[] = {{"no texture", none}, {"the engine's white", engineWhite}, {"an empty texture", empty}};
    // Only the panels' texture pointer differs between lists. Plain and textured quads overlap and
    // many are translucent, so drawing them grouped by texture instead of in list order would
    // change pixels.
    auto build = [&](const Texture2D* plain) {
        UiDrawList list;
        Quad(list, plain, 10, 10, 120, 90, {255, 255, 255, 255});
        Quad(list, plain, 30, 20, 150, 100, {200, 40, 20, 128});
        Quad(list, checker.get(), 60, 30, 140, 110, {255, 255, 255, 255});
        Quad(list, plain, 90, 5, 190, 60, {10, 220, 90, 64});
        Quad(list, checker.get(), 0, 70, 70, 120, {128, 255, 255, 200});
        Quad(list, plain, 40, 50, 180, 80, {0, 0, 0, 255});
        Quad(list, plain, 100, 60, 160, 118, {250, 250, 250, 30});
        return list;
    };
    const std::vector<std::uint8_t> want = Draw(build(white.get()));
    ASSERT_EQ(want.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The picture holds every layer: the background, an opaque panel, the checker, blends.
    auto at = [&](const std::vector<std::uint8_t>& image, int x, int y) {
        // Here y counts from the bottom while the image starts with its top row: y = 15 reads row
        // 119 - 15 = 104.
        const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{image[i], image[i + 1], image[i + 2]};
    };
    EXPECT_EQ(at(want, 195, 115), (std::vector<int>{51, 102, 153})) << "the camera's background";
    EXPECT_EQ(at(want, 15, 15), (std::vector<int>{255, 255, 255})) << "the opaque white panel";
    // The black strip is opaque and covers the checker here; the one panel drawn after it starts
    // at x = 100 and leaves this pixel alone.
    EXPECT_EQ(at(want, 60, 65), (std::vector<int>{0, 0, 0})) << "the black strip";
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> drawn = Draw(build(c.plain));
        ASSERT_EQ(drawn.size(), want.size()) << c.name;
        int worst = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(drawn[i]) - static_cast<int>(want[i])));
        // No tolerance, and alpha is compared as well.
        EXPECT_EQ(worst, 0) << c.name << ": the largest channel difference, of 255";
    }
}

} // namespace
