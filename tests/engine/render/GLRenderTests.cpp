/*
 * Renders real frames into a hidden 640 by 360 window on SDL's offscreen driver and checks the
 * colours that come out. SetUp opens the window, installs the render and UI systems, loads the
 * check scene and runs two frames. A test then changes the scene or the settings, runs Frames, and
 * calls Capture, which copies the frame into pixels for At to read. Without a new Capture, At
 * still shows the earlier frame. Under any other video driver the tests are skipped.
 */
#include "content/Content.h"
#include "content/PlaceholderScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

// Channels run from 0 to 1. Alpha is left out, as the checks on window pixels do not use it.
struct Pixel {
    float r, g, b;
};

class GLRenderTest : public TestSupport::EngineFixture {
protected:
    static constexpr int PlaceholderSceneIndex = Content::RenderCheckSceneIndex;

    // A failed ASSERT or the skip leaves this method at once. GoogleTest then passes over the test
    // body but still runs TearDown, which can therefore meet a window that was never opened.
    void SetUp() override
    {
        EngineFixture::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // getenv returns null when the variable is unset, so that is tested before a string is
        // built from it.
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        // Video and the GL library stay loaded for the whole run: the software driver keeps a few
        // allocations that the leak checker would report once it is unloaded.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A static local, so the library is loaded once per process, after video has started as
        // SDL requires. Later tests reuse the stored result.
        static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
        Window::Settings s;
        s.width = 640;
        s.height = 360;
        s.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(s, error)) << error;
        RenderSystem::Install();
        UISystem::Install();
        Content::RegisterAll();
        // The lit check scene exercises sky, fog, sun and text in one picture.
        SceneManager::LoadSceneImmediate(PlaceholderSceneIndex);
        // A finished frame exists before the test body starts, so a test may call Capture straight
        // away.
        Frames(2);
    }
    void TearDown() override
    {
        window.Close();
        EngineFixture::TearDown();
        // Tests change the static fog and skybox settings, and the window works at 640 by 360, so
        // both are put back for whatever runs next in the process.
        RenderSettings::Reset();
        Screen::Reset(1280, 720);
    }

    // An ASSERT in a helper ends the helper and not the test calling it. The size checks matter
    // because the tests use fixed pixel positions.
    void Capture()
    {
        ASSERT_TRUE(window.ReadPixels(pixels, width, height));
        ASSERT_EQ(width, 640);
        ASSERT_EQ(height, 360);
    }
    // Screen coordinates: origin bottom-left.
    Pixel At(const std::vector<std::uint8_t>& image, int x, int y) const
    {
        // The image stores its top row first with four bytes per pixel, so y is flipped. At(20,
        // 340) in a 360-high image reads row 19, at byte (19 * 640 + 20) * 4 = 48720. There is no
        // bounds check: x must be below width and y below height.
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) * 4;
        return {image[i] / 255.0f, image[i + 1] / 255.0f, image[i + 2] / 255.0f};
    }
    Pixel At(int x, int y) const { return At(pixels, x, y); }

    // pixels, width and height belong together and are filled by one read. At uses the current
    // width and height even for an older copy, so that copy must have the same size.
    Window window;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

TEST_F(GLRenderTest, PlaceholderScene_ShowsSkyLitObjectAndText)
{
    Capture();

    // Sky in the top corners: blue over red.
    for (int x : {20, 620}) {
        const Pixel sky = At(x, 340);
        EXPECT_GT(sky.b, 0.55f) << x;
        EXPECT_GT(sky.b, sky.r + 0.15f) << x;
    }

    // The crate, where the camera projects it, lit by the sun beyond the ambient light.
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    // Screen and window have the same size here, so the projected point serves directly as a pixel
    // position.
    const Vector3 p = Camera::main()->WorldToScreenPoint(crate->transform()->position());
    const Pixel c = At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(c.r, 0.5f);
    // Comparing channels with each other tests the hue without depending on the exact brightness.
    EXPECT_GT(c.r, c.g * 1.4f);
    EXPECT_GT(c.g, c.b);

    // The ground below it is green.
    const Pixel ground = At(320, 20);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The title: drawn where its rectangle is, and nowhere else.
    GameObject* title = GameObject::Find("Title");
    ASSERT_NE(title, nullptr);
    Vector3 corners[4];
    // The cast is valid because a UI object's transform is a RectTransform. Corners 0 and 2 are
    // opposite ones, bottom-left and top-right, and are enough for the bounds test below.
    static_cast<RectTransform*>(title->transform())->GetWorldCorners(corners);
    // A copy, since the next Capture overwrites pixels. Comparing the frames with and without the
    // text leaves just the pixels the text touched.
    const std::vector<std::uint8_t> withText = pixels;
    title->GetComponent<Text>()->SetEnabled(false);
    Frames(1);
    Capture();
    int changedInside = 0, changedOutside = 0;
    // Every second pixel in both directions is enough, and cuts the work to a quarter.
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; x += 2) {
            const Pixel a = At(withText, x, y), b = At(x, y);
            const bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f;
            if (!differs) continue;
            const bool inside = x >= corners[0].x && x <= corners[2].x && y >= corners[0].y && y <= corners[2].y;
            (inside ? changedInside : changedOutside)++;
        }
    }
    EXPECT_GT(changedInside, 100);
    // This also requires the rest of the picture to stay the same from one frame to the next;
    // anything animated in the scene would break it.
    EXPECT_EQ(changedOutside, 0);
    EXPECT_FALSE(LogContains("error:"));
}

TEST_F(GLRenderTest, MissingSkyProperty_DrawsMagentaAndLogsOnce)
{
    // Named apart from other tests' materials: a missing property is reported once per name.
    auto wrong = std::make_shared<Material>("Standard");
    // The name must stay unique among the tests in this process, otherwise an earlier report would
    // use up the single log line counted below.
    wrong->name = "NotASkyEither";
    RenderSettings::skybox = wrong;
    // More than one frame is needed to show that the second does not log the property again.
    Frames(2);
    Capture();
    const Pixel sky = At(20, 340);
    EXPECT_GT(sky.r, 0.8f);
    EXPECT_LT(sky.g, 0.3f);
    EXPECT_GT(sky.b, 0.8f);
    int lines = 0;
    for (const auto& l : logLines) lines += l.find("'SkyColor'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace

namespace {

TEST_F(GLRenderTest, CameraIntoRenderTexture_ReadsBackIntoATexture)
{
    GameObject* iconCam = GameObject::Create("IconCamera");
    auto* cam = iconCam->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.0f, 0.0f, 1.0f, 0.0f};
    // The target's size replaces the screen's for this camera, giving an aspect of 64 / 48. The
    // texture is borrowed and has to be released below.
    cam->targetTexture = RenderTexture::GetTemporary(64, 48);
    GameObject* crate = GameObject::Find("Crate");
    // Four units from the crate and turned towards it, so the crate covers the centre pixel, (32,
    // 24), read later.
    iconCam->transform()->SetPosition(crate->transform()->position() + Vector3(0, 0, -4));
    iconCam->transform()->LookAt(*crate->transform());
    EXPECT_NEAR(cam->aspect(), 64.0f / 48.0f, 1e-5f);

    ASSERT_TRUE(cam->Render());
    // ReadPixels takes its data from the active target, so this must be set before the read.
    // Releasing the texture also clears active, as checked below.
    RenderTexture::active = cam->targetTexture;
    Texture2D icon(64, 48);
    ASSERT_TRUE(icon.ReadPixels(Rect(0, 0, 64, 48), 0, 0));
    RenderTexture::ReleaseTemporary(cam->targetTexture);
    EXPECT_EQ(RenderTexture::active, nullptr);
    // Works after the release because icon holds its own copy of the pixels.
    const Color32 centre = icon.GetPixel32(32, 24);

    // Above the horizon: the background, keeping its alpha so an icon can be transparent.
    EXPECT_EQ(icon.GetPixel32(1, 46), Color32(0, 0, 255, 0));
    EXPECT_EQ(centre.a, 255) << "opaque surfaces cover the background's alpha";
    EXPECT_GT(centre.r, 120);
    EXPECT_GT(centre.r, centre.b);

    // The screen frame is unaffected: the icon camera draws only on request.
    Frames(1);
    Capture();
    EXPECT_GT(At(20, 340).b, 0.55f);
}

} // namespace

namespace {

TEST_F(GLRenderTest, SetResolution_InAWindowDrawsAtAShareOfItStretchedOverItAndKeepsTheAspect)
{
    Screen::SetResolution(400, 400, false);
    window.PollEvents();
    Frames(1);
    ASSERT_TRUE(window.ReadPixels(pixels, width, height));
    EXPECT_EQ(width, 640) << "the window keeps the size the player gave it";
    EXPECT_EQ(height, 360);
    // The scale is the smaller of 400 / 640 and 400 / 360, which is 0.625, so the frame is 400 by
    // 225. That keeps the window's aspect, so the camera's does not change.
    EXPECT_EQ(Screen::width(), 400) << "the largest share of the window within 400x400";
    EXPECT_EQ(Screen::height(), 225);
    EXPECT_NEAR(Camera::main()->aspect(), 640.0f / 360.0f, 1e-5f);
    // The crate is still where the camera puts it, stretched with the frame.
    GameObject* crate = GameObject::Find("Crate");
    const Vector3 p = Camera::main()->WorldToScreenPoint(crate->transform()->position());
    // The camera answers in the 400 by 225 frame while the pixels are the window's, so both axes
    // are multiplied by 1.6.
    const Pixel c = At(static_cast<int>(p.x * 640.0f / 400.0f), static_cast<int>(p.y * 360.0f / 225.0f));
    EXPECT_GT(c.r, c.g * 1.4f);
    Screen::SetResolution(640, 360, false);
    // The request now equals the window's size, so no stretching is left.
    EXPECT_FALSE(Screen::IsScaled());
}

} // namespace

namespace {

// A quad filling the main camera's view 1 m ahead, drawn with `material`.
GameObject* QuadBeforeCamera(const std::shared_ptr<Material>& material)
{
    Transform* eye = Camera::main()->transform();
    GameObject* quad = Primitives::CreatePrimitive(PrimitiveType::Quad, "Screen quad");
    quad->transform()->SetPosition(eye->position() + eye->forward() * 1.0f);
    // Taking over the camera's rotation keeps the quad square to the view, with its centre on the
    // middle pixel.
    quad->transform()->SetRotation(eye->rotation());
    quad->transform()->SetLocalScale({8.0f, 8.0f, 1.0f});
    quad->GetComponent<Renderer>()->SetSharedMaterial(material);
    // The quad stays in the scene until it is destroyed. A caller drawing several in turn must
    // remove each one, or they pile up at the same distance.
    return quad;
}

std::shared_ptr<Texture2D> SolidTexture(Color32 left, Color32 right)
{
    auto t = std::make_shared<Texture2D>(2, 1);
    // Point filtering keeps the two texels apart; blending would mix left and right near the
    // middle.
    t->filterMode = FilterMode::Point;
    t->SetPixel32(0, 0, left);
    t->SetPixel32(1, 0, right);
    t->Apply();
    return t;
}

// Compares each channel separately and ignores the alpha in want. The tolerance is on the 0 to 1
// scale, so 2.5 / 255 allows two steps of an 8-bit channel.
void ExpectPixel(const Pixel& p, const Color& want, float tolerance, const std::string& what)
{
    EXPECT_NEAR(p.r, want.r, tolerance) << what;
    EXPECT_NEAR(p.g, want.g, tolerance) << what;
    EXPECT_NEAR(p.b, want.b, tolerance) << what;
}

TEST_F(GLRenderTest, Surfaces_ColourTextureAndFogAsTheMaterialAndSettingsAsk)
{
    const Color colour{0.2f, 0.4f, 0.8f, 1.0f};
    const Color fogColour{0.9f, 0.3f, 0.1f, 1.0f};
    // The channels 0.2, 0.4 and 0.8 are exactly 51, 102 and 204 out of 255, so the texture holds
    // the colour without rounding.
    const Color32 c32(colour), red(255, 0, 0, 255);
    struct Case {
        const char* name;
        const char* shader;
        Color materialColour;
        std::shared_ptr<Texture2D> texture;
        Vector2 scale, offset;
        bool fog;
        FogMode mode;
        float density, start, end;
        // An alpha of zero is a marker: compare with litUntextured instead of this colour.
        Color expected;
    };
    // The quad is 1 m away, which decides the fog rows: a range of 0 to 0.5 is already full fog, 5
    // to 10 has not begun, and a density of 40 leaves e^-40, practically nothing, of the surface.
    // For scale and offset, the middle of the quad has u = 0.5, and 0.5 * 0.5 + 0.5 = 0.75 falls
    // in the right texel. Tinting multiplies, so red times 0.5 gives 0.5.
    const Case cases[] = {
        {"unlit colour", "Unlit", colour, nullptr, {1, 1}, {0, 0}, false, FogMode::Linear, 0, 0, 0, colour},
        {"unlit texture", "Unlit", Color::white(), SolidTexture(c32, c32), {1, 1}, {0, 0}, false, FogMode::Linear, 0, 0, 0, colour},
        {"texture tinted by colour", "Unlit", {0.5f, 1.0f, 1.0f, 1.0f}, SolidTexture(red, red), {1, 1}, {0, 0}, false,
         FogMode::Linear, 0, 0, 0, {0.5f, 0.0f, 0.0f, 1.0f}},
        {"texture scale and offset", "Unlit", Color::white(), SolidTexture(red, c32), {0.5f, 1}, {0.5f, 0}, false,
         FogMode::Linear, 0, 0, 0, colour},
        {"linear fog", "Unlit", colour, nullptr, {1, 1}, {0, 0}, true, FogMode::Linear, 0, 0.0f, 0.5f, fogColour},
        {"linear fog beyond", "Unlit", colour, nullptr, {1, 1}, {0, 0}, true, FogMode::Linear, 0, 5.0f, 10.0f, colour},
        {"exponential fog", "Unlit", colour, nullptr, {1, 1}, {0, 0}, true, FogMode::Exponential, 40.0f, 0, 0, fogColour},
        {"exponential squared fog", "Unlit", colour, nullptr, {1, 1}, {0, 0}, true, FogMode::ExponentialSquared, 40.0f, 0, 0,
         fogColour},
        {"lit texture", "Standard", Color::white(), SolidTexture(c32, c32), {1, 1}, {0, 0}, false, FogMode::Linear, 0, 0, 0,
         Color::clear()},
    };
    // The lit case is compared with the same surface lit without a texture.
    Pixel litUntextured{};
    {
        // Colour without a texture here, and a white material with a texture of that colour in the
        // table, multiply to the same surface, so the light must give the same result.
        auto m = std::make_shared<Material>("Standard");
        m->SetColor(colour);
        RenderSettings::fog = false;
        GameObject* quad = QuadBeforeCamera(m);
        Frames(1);
        Capture();
        litUntextured = At(320, 180);
        EXPECT_GT(litUntextured.b, litUntextured.r) << "lit, without a texture";
        Destroy(quad);
    }
    for (const Case& c : cases) {
        auto m = std::make_shared<Material>(c.shader);
        m->SetColor(c.materialColour);
        if (c.texture) {
            m->SetMainTexture(c.texture);
            m->SetMainTextureScale(c.scale);
            m->SetMainTextureOffset(c.offset);
        }
        // All fog settings are written for every row, so nothing carries over from the row before.
        RenderSettings::fog = c.fog;
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogColor = fogColour;
        RenderSettings::fogDensity = c.density;
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        GameObject* quad = QuadBeforeCamera(m);
        Frames(1);
        Capture();
        const Pixel p = At(320, 180);
        if (c.expected.a == 0.0f) ExpectPixel(p, {litUntextured.r, litUntextured.g, litUntextured.b, 1}, 2.5f / 255.0f, c.name);
        else ExpectPixel(p, c.expected, 2.5f / 255.0f, c.name);
        Destroy(quad);
    }
}

TEST_F(GLRenderTest, TransparentSurface_BlendsOverTheSkyBehindIt)
{
    RenderSettings::fog = false;
    Capture();
    const Pixel sky = At(20, 340);
    auto glass = std::make_shared<Material>("Unlit");
    // The transparent queue makes the quad draw after the sky, which must already be in the frame
    // to blend with.
    glass->renderQueue = Material::TransparentQueue;
    glass->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    QuadBeforeCamera(glass);
    Frames(1);
    Capture();
    // At alpha 0.5 the result is half the quad plus half the sky sampled earlier at the same
    // pixel. Red gains 0.5, while green and blue are just halved.
    ExpectPixel(At(20, 340), {0.5f + 0.5f * sky.r, 0.5f * sky.g, 0.5f * sky.b, 1}, 3.0f / 255.0f, "half red over the sky");
}

} // namespace
