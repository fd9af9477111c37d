/*
 * Draws skies with the renderer into an offscreen window and compares them, channel by channel,
 * with a self-contained reference shader run on the same GL context. The fixture holds the skybox
 * material, the camera and the sun; both pictures take their inputs from those objects, so a
 * difference comes from the drawing and not from the settings. For each comparison the renderer's
 * frame is drawn and read first, then the reference goes into a framebuffer of its own. One test
 * sweeps presets and views over several still frames, the other alters a single input of a still
 * sky and looks at the very next frame.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"
#include "support/OffscreenWindow.h"
#include "world/time/SkyConfig.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The sky as it was drawn before its noise came from a table: every pixel hashes the lattice
// corners it needs with the sine hash. The renderer's sky must keep this picture.
const char* kReferenceSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The noise weights 0.5, 0.3 and 0.2 sum to 1, so the cloud threshold works on a 0 to 1 scale: at
// thickness 0.8 cover starts at n = 0.2 and is full at 0.45. Star density 1 puts the step at 0.98,
// which lights about one cell in fifty. The sun's direction is the way its light travels, hence
// the minus sign; the disc fades out between about 1.6 and 2.6 degrees from its centre.
const char* kReferenceSkyFragment = R"(#version 330 core
uniform vec4 uView;
uniform mat4 uInvViewProj;
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uCloudColor;
uniform float uCloudTransparency;
uniform float uCloudThickness;
uniform float uStarTransparency;
uniform float uStarDensity;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 ndc = (gl_FragCoord.xy - uView.xy) / uView.zw * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float up = dir.y;
    vec3 sky = mix(uHorizonColor.rgb, uSkyColor.rgb, pow(clamp(up, 0.0, 1.0), 0.45));
    if (up < 0.0) sky = mix(uHorizonColor.rgb, uHorizonColor.rgb * 0.55, clamp(-up * 4.0, 0.0, 1.0));
    if (up > 0.0) {
        vec2 uv = dir.xz / (up + 0.15) * 1.5;
        float n = Noise(uv) * 0.5 + Noise(uv * 2.1) * 0.3 + Noise(uv * 4.3) * 0.2;
        float cover = smoothstep(1.0 - uCloudThickness, 1.0 - uCloudThickness + 0.25, n);
        sky = mix(sky, uCloudColor.rgb, cover * clamp(uCloudTransparency, 0.0, 1.0) * smoothstep(0.0, 0.15, up));
        vec2 cell = floor(dir.xz / (up + 0.05) * 120.0);
        float star = step(1.0 - clamp(uStarDensity, 0.0, 1.0) * 0.02, Hash(cell));
        sky += vec3(star * clamp(uStarTransparency, 0.0, 1.0));
    }
    float sun = smoothstep(0.9990, 0.9996, dot(dir, -uSunDir));
    sky = mix(sky, max(uSunColor, sky), sun);
    outColor = vec4(sky, 1.0);
}
)";

// The window, the reference's renderbuffer and the row arithmetic share this size, so the two
// pictures can be compared byte by byte: 320 x 180 x 4 = 230,400 bytes.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Needs a current GL context. Returns 0 when linking fails; a shader that did not compile ends
// there too, as the program cannot link with it. The caller owns the program and deletes it.
GLuint CompileReference()
{
    auto compile = [](GLenum type, const char* source) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint v = compile(GL_VERTEX_SHADER, kReferenceSkyVertex);
    const GLuint f = compile(GL_FRAGMENT_SHADER, kReferenceSkyFragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and lives on until its program goes, so the
    // caller has a single name to free.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

class GLSkyTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        TestSupport::OpenOffscreenWindow(window, kWidth, kHeight);
        // A skip or fatal failure raised inside a called function ends only that function, so it
        // has to be asked for here. The camera and sun then stay null, and gtest does not run the
        // test body.
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::Reset(kWidth, kHeight);
        sky = std::make_shared<Material>("Skybox");
        RenderSettings::skybox = sky;
        // The reference shader knows no fog, so the renderer's frame may not have it either.
        RenderSettings::fog = false;
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::Skybox;
        GameObject* sunGo = GameObject::Create("Sun");
        sun = sunGo->AddComponent<Light>();
    }
    void TearDown() override
    {
        // This also runs after a skipped SetUp, where the window may never have opened. Render
        // settings and screen size are static and outlast the test, so both are put back for
        // whatever test comes next.
        window.Close();
        EngineFixture::TearDown();
        RenderSettings::Reset();
        Screen::Reset(1280, 720);
    }

    // What the old sky draws for the same camera, sun and material, bottom row first.
    std::vector<std::uint8_t> Reference()
    {
        const GLuint program = CompileReference();
        EXPECT_NE(program, 0u) << "the reference sky builds";
        GLuint fbo = 0, colour = 0, vao = 0;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        // GL_FRAMEBUFFER binds for drawing and for reading, so the glReadPixels below takes its
        // pixels from this target and not from the window.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenVertexArrays(1, &vao);
        // glClear heeds the scissor box but not the viewport. With a scissor still on from the
        // renderer, part of the fresh renderbuffer would keep undefined contents.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        // The whole target is cleared before the viewport narrows to the camera's rectangle, so
        // pixels beside a smaller rectangle compare as black.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const Rect r = camera->pixelRect();
        glViewport(static_cast<GLint>(std::lround(r.x)), static_cast<GLint>(std::lround(r.y)),
                   static_cast<GLsizei>(std::lround(r.width)), static_cast<GLsizei>(std::lround(r.height)));
        // The renderer shares this context and may have left any of these on. The triangle has to
        // overwrite its pixels plainly: there is no depth buffer here, and blending or culling
        // could alter or drop it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(program);
        Matrix4x4 rotOnly = camera->worldToCameraMatrix();
        // Elements 12 to 14 hold the translation of a column-major matrix. With them at zero the
        // inverse turns a screen point into a pure view direction, so the sky does not shift when
        // the camera moves.
        rotOnly.m[12] = rotOnly.m[13] = rotOnly.m[14] = 0.0f;
        const Matrix4x4 inv = (camera->projectionMatrix() * rotOnly).inverse();
        // A uniform the linker dropped gives location -1, which the glUniform calls silently
        // ignore.
        auto loc = [&](const char* n) { return glGetUniformLocation(program, n); };
        glUniformMatrix4fv(loc("uInvViewProj"), 1, GL_FALSE, inv.m);
        // Rounded just as the viewport is, so the shader's coordinates span the drawn rectangle
        // exactly. With x = 0 and width 320 the first pixel centre, 0.5, becomes 0.5 / 320 * 2 - 1
        // = -0.996875.
        glUniform4f(loc("uView"), std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
        auto colourOf = [&](const char* uniform, const char* property) {
            const Color c = sky->GetColor(property);
            glUniform4f(loc(uniform), c.r, c.g, c.b, c.a);
        };
        colourOf("uSkyColor", "SkyColor");
        colourOf("uHorizonColor", "SkyHorizonColor");
        colourOf("uCloudColor", "CloudColor");
        glUniform1f(loc("uCloudTransparency"), sky->GetFloat("CloudTransparency"));
        glUniform1f(loc("uCloudThickness"), sky->GetFloat("CloudThickness"));
        glUniform1f(loc("uStarTransparency"), sky->GetFloat("StarTransparency"));
        glUniform1f(loc("uStarDensity"), sky->GetFloat("StarDensity"));
        const Vector3 d = sun->transform()->forward();
        const Color s = sun->color * sun->intensity;
        glUniform3f(loc("uSunDir"), d.x, d.y, d.z);
        glUniform3f(loc("uSunColor"), s.r, s.g, s.b);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindVertexArray(0);
        glUseProgram(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteVertexArrays(1, &vao);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &fbo);
        glDeleteProgram(program);
        return rgba;
    }

    // The renderer's frame, bottom row first like the reference.
    std::vector<std::uint8_t> Drawn()
    {
        RenderSystem::RenderNow();
        std::vector<std::uint8_t> top;
        int w = 0, h = 0;
        EXPECT_TRUE(window.ReadPixels(top, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        std::vector<std::uint8_t> bottom(top.size());
        const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
        // The window gives its top row first and GL the bottom one, so row 0 here comes from row
        // 179 there. An empty read skips the loop and returns an empty picture, which the size
        // check in ExpectAsReference reports.
        for (int y = 0; y < kHeight && !top.empty(); ++y)
            std::copy_n(top.data() + static_cast<std::size_t>(kHeight - 1 - y) * row, row, bottom.data() + static_cast<std::size_t>(y) * row);
        return bottom;
    }

    // Draws a frame and compares it with the reference; the frame is returned.
    std::vector<std::uint8_t> ExpectAsReference(const std::string& what)
    {
        // The window is read back before Reference changes GL state and bindings, so the frame
        // being judged cannot be touched by them.
        std::vector<std::uint8_t> drawn = Drawn();
        const std::vector<std::uint8_t> want = Reference();
        EXPECT_EQ(drawn.size(), want.size()) << what;
        // EXPECT_EQ does not stop the function; without this return the loop would index past the
        // end of the shorter picture.
        if (drawn.size() != want.size()) return drawn;
        int worst = 0, off = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Every fourth byte is alpha, which is not part of the visible picture.
            if (i % 4 == 3) continue;
            const int diff = std::abs(static_cast<int>(drawn[i]) - static_cast<int>(want[i]));
            worst = std::max(worst, diff);
            // A difference of 1 passes as rounding: 120 against 121 is fine, 120 against 122 is
            // counted and fails the test. The worst value is kept beside the count to show how far
            // off a failing picture is.
            off += diff > 1;
        }
        EXPECT_LE(worst, 2) << what << ": the largest channel difference, of 255";
        EXPECT_EQ(off, 0) << what << ": channels more than 1 of 255 apart";
        return drawn;
    }

    Window window;
    // Shared with RenderSettings::skybox, so an edit through this pointer reaches the renderer
    // without setting the skybox again.
    std::shared_ptr<Material> sky;
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

// Copies the material's share of a preset. The light colour and intensity are not part of it; a
// caller that wants them sets them on the sun itself.
void Apply(Material& m, const SkyConfig& c)
{
    m.SetColor(SkyConfig::SkyColorRef, c.SkyColor);
    m.SetColor(SkyConfig::SkyHorizonColorRef, c.SkyHorizonColor);
    m.SetColor(SkyConfig::CloudColorRef, c.CloudColor);
    m.SetFloat(SkyConfig::CloudTransparencyRef, c.CloudTransparency);
    m.SetFloat(SkyConfig::CloudThicknessRef, c.CloudThickness);
    m.SetFloat(SkyConfig::StarTransparencyRef, c.StarTransparency);
    m.SetFloat(SkyConfig::StarDensityRef, c.StarDensity);
}

// Each preset is drawn in 3 variants from 4 views for 3 frames, so one preset costs 36
// comparisons. A failure message names the preset, variant, view and frame.
TEST_F(GLSkyTest, CloudsStarsAndSun_MatchTheSkyHashedPerPixelOverTheGamesPresetsAndViews)
{
    const SkyConfig::List presets = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile());
    ASSERT_FALSE(presets.empty());
    struct View {
        const char* name;
        Vector3 camera;   // pitch, yaw, roll in degrees
        Vector3 sun;
    };
    // Negative pitch looks up. In the low view the light travels at yaw -50 and 10 degrees down,
    // so the sun stands at yaw 130 and 10 degrees up; the camera, at yaw 130 and 5 degrees up, has
    // the disc 5 degrees above its centre. The last view looks down, into the shader's branch for
    // directions under the horizon.
    const View views[] = {
        {"up over the horizon", {-20.0f, 0.0f, 0.0f}, {40.0f, 30.0f, 0.0f}},
        {"straight up", {-89.0f, 45.0f, 0.0f}, {60.0f, 200.0f, 0.0f}},
        {"low, the sun in view", {-5.0f, 130.0f, 0.0f}, {10.0f, -50.0f, 0.0f}},
        {"below the horizon", {30.0f, 300.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},
    };
    struct Variant {
        const char* name;
        float cloudTransparency;   // negative keeps the preset's
        float starTransparency;
    };
    const Variant variants[] = {{"as set", -1.0f, -1.0f}, {"no clouds", 0.0f, -1.0f}, {"stars in full", -1.0f, 1.0f}};
    int cloudyPixels = 0, starPixels = 0;
    for (const auto& preset : presets) {
        for (const Variant& variant : variants) {
            for (const View& view : views) {
                // A copy, so a variant's overrides do not leak into the next view or variant. Zero
                // counts as an override, which is how the clouds are switched off.
                SkyConfig c = *preset;
                if (variant.cloudTransparency >= 0.0f) c.CloudTransparency = variant.cloudTransparency;
                if (variant.starTransparency >= 0.0f) {
                    c.StarTransparency = variant.starTransparency;
                    c.StarDensity = 1.0f;
                }
                Apply(*sky, c);
                sun->color = c.LightColor;
                sun->intensity = c.LightIntensity;
                sun->transform()->SetEulerAngles(view.sun);
                camera->transform()->SetEulerAngles(view.camera);
                const std::string what = preset->SkyConfigName + ", " + variant.name + ", " + view.name;
                // The first frame of a sky works it out, the second keeps it, the third copies it.
                const std::vector<std::uint8_t> first = ExpectAsReference(what + ", first frame");
                ExpectAsReference(what + ", second frame");
                const std::vector<std::uint8_t> want = ExpectAsReference(what + ", still");
                // Both pictures are the renderer's own, so no rounding between two shaders excuses
                // a difference here: a copied sky has to be equal byte for byte.
                EXPECT_TRUE(first == want) << what << ": the still sky is the sky worked out per pixel, to the bit";
                // Which pixels the reference clouds or stars lit, so the table is known to cover them.
                for (std::size_t i = 0; i < want.size(); i += 4) {
                    // The values come from the renderer's third frame, compared with the reference
                    // just above. A tolerance of 0.02 is about 5 steps of 255: a cloud channel of
                    // 0.8, or 204, accepts 199 to 209. A star needs all three channels at 253 or
                    // more.
                    const float r = want[i] / 255.0f, g = want[i + 1] / 255.0f, b = want[i + 2] / 255.0f;
                    if (c.CloudTransparency > 0.0f && std::fabs(r - c.CloudColor.r) < 0.02f &&
                        std::fabs(g - c.CloudColor.g) < 0.02f && std::fabs(b - c.CloudColor.b) < 0.02f)
                        ++cloudyPixels;
                    if (c.StarTransparency >= 1.0f && r > 0.99f && g > 0.99f && b > 0.99f) ++starPixels;
                }
            }
        }
    }
    // Totals over the whole sweep. Without them the comparisons could pass on plain gradients that
    // never put the noise to use.
    EXPECT_GT(cloudyPixels, 1000) << "the table's views hold clouds";
    EXPECT_GT(starPixels, 20) << "and stars";
}

// A sky that stood still is copied from what was drawn; any one change to what it depends on
// must show on the very next frame, and what stood in front of it must not stay behind.
TEST_F(GLSkyTest, StillSky_ShowsEachChangeOnTheNextFrameAndNothingThatStoodBeforeIt)
{
    const SkyConfig::List presets = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile());
    const auto night = SkyConfig::GetConfig(presets, "Night");
    ASSERT_TRUE(night);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Each entry must move its input off the baseline set at the top of the loop below, or the
    // before and after pictures would be equal and the last check would fail.
    const Change changes[] = {
        {"the view turns", [this] { camera->transform()->SetEulerAngles({-25.0f, 14.0f, 0.0f}); }},
        {"the view rolls", [this] { camera->transform()->SetEulerAngles({-20.0f, 10.0f, 3.0f}); }},
        {"the field of view", [this] { camera->fieldOfView = 75.0f; }},
        {"the view's rectangle", [this] { camera->rect = Rect(0.25f, 0.0f, 0.75f, 1.0f); }},
        {"sky colour", [this] { sky->SetColor("SkyColor", {0.9f, 0.2f, 0.3f, 1.0f}); }},
        {"horizon colour", [this] { sky->SetColor("SkyHorizonColor", {0.1f, 0.9f, 0.3f, 1.0f}); }},
        {"cloud colour", [this] { sky->SetColor("CloudColor", {1.0f, 0.0f, 0.0f, 1.0f}); }},
        {"cloud transparency", [this] { sky->SetFloat("CloudTransparency", 0.2f); }},
        {"cloud thickness", [this] { sky->SetFloat("CloudThickness", 0.8f); }},
        {"clouds off", [this] { sky->SetFloat("CloudTransparency", 0.0f); }},
        {"star transparency", [this] { sky->SetFloat("StarTransparency", 0.5f); }},
        {"star density", [this] { sky->SetFloat("StarDensity", 0.4f); }},
        {"sun direction", [this] { sun->transform()->SetEulerAngles({15.0f, 5.0f, 0.0f}); }},
        {"sun colour", [this] { sun->color = {0.2f, 1.0f, 0.2f, 1.0f}; }},
        {"sun intensity", [this] { sun->intensity = 3.0f; }},
    };
    for (const Change& change : changes) {
        // Puts back each input the table can alter, so a change is judged alone and not on top of
        // the one before it.
        Apply(*sky, *night);
        sun->color = {1.0f, 0.9f, 0.7f, 1.0f};
        sun->intensity = 1.0f;
        // The sun low in the view, so its disc shows.
        sun->transform()->SetEulerAngles({20.0f, 190.0f, 0.0f});
        // The light travels at yaw 190 and 20 degrees down, so the sun stands at yaw 10 and 20
        // degrees up, right where this camera looks.
        camera->transform()->SetEulerAngles({-20.0f, 10.0f, 0.0f});
        camera->fieldOfView = 60.0f;
        camera->rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
        GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube, "Cube");
        // Uses the camera's forward direction, so it has to come after the camera is turned. The
        // cube then stands 4 units ahead, in front of the sun.
        cube->transform()->SetPosition(camera->transform()->position() + camera->transform()->forward() * 4.0f);
        // Lets the sky stand still with the cube before it, so that anything of the cube kept in a
        // stored sky would show once the cube is off.
        for (int i = 0; i < 3; ++i) RenderSystem::RenderNow();
        cube->SetActive(false);
        ExpectAsReference(std::string(change.name) + ": before, the cube gone");
        RenderSystem::RenderNow();
        // The third frame since the cube went, so the sky is standing still again when the change
        // hits it.
        const std::vector<std::uint8_t> before = Drawn();
        change.apply();
        const std::vector<std::uint8_t> after = ExpectAsReference(change.name);
        // Proves that the change is visible at all; otherwise a stale frame could also pass the
        // comparison above.
        EXPECT_NE(before, after) << change.name << " changes the picture";
    }
}

} // namespace
