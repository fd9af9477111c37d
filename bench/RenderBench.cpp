// A forest of 5,000 copies of one tree mesh (drawn instanced), 200 distinct meshes, fog, sky
// and a UI pass at 1280x720, through the GL back-end on whatever driver SDL finds (Mesa's
// software renderer with SDL_VIDEODRIVER=offscreen), and the same frame built headless.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Engine;

// Needs an empty runtime: both benchmarks call Runtime::Shutdown first, and settle the window or
// the headless screen size before the scene is built. The objects created here belong to the
// runtime, so the shutdown at the end of each benchmark removes them again.
void BuildForest()
{
    RenderSystem::Install();
    UISystem::Install();
    auto sky = std::make_shared<Material>("Skybox");
    // RenderSettings is static and is not tied to any object in the scene, so each benchmark
    // follows its final shutdown with RenderSettings::Reset. Otherwise the fog and the sky
    // material would carry over into whatever runs next in the process.
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.008f;
    RenderSettings::fogColor = {0.72f, 0.8f, 0.9f, 1.0f};

    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 400.0f;
    cam->transform()->SetPosition({0.0f, 25.0f, -30.0f});
    cam->transform()->SetEulerAngles({25.0f, 0.0f, 0.0f});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});

    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->SetLocalScale({40.0f, 1.0f, 40.0f});

    // One crown mesh shared by every tree: one instanced batch.
    auto crown = Primitives::Capsule(1.2f, 5.0f, 12);
    auto leaves = std::make_shared<Material>("Standard");
    leaves->SetColor({0.2f, 0.45f, 0.2f, 1.0f});
    for (int i = 0; i < 5000; ++i) {
        GameObject* tree = GameObject::Create("Tree");
        tree->AddComponent<MeshFilter>()->SetSharedMesh(crown);
        tree->AddComponent<MeshRenderer>()->SetSharedMaterial(leaves);
        // The trees stand in 50 rows of 100: the remainder picks the column (x from -120 to 117.6)
        // and the integer division picks the row (z from 5 to 152). Tree 250 is column 50 of row
        // 2, so x = 50 * 2.4 - 120 = 0 and z = 2 * 3 + 5 = 11.
        const float x = static_cast<float>(i % 100) * 2.4f - 120.0f;
        const float z = static_cast<float>(i / 100) * 3.0f + 5.0f;
        tree->transform()->SetPosition({x, 2.5f, z});
    }
    // Two hundred meshes and materials of their own.
    for (int i = 0; i < 200; ++i) {
        GameObject* rock = GameObject::Create("Rock");
        // Runs from 0.6 to 1.8 in steps of 0.2 and is used twice, as the sphere's size and as the
        // rock's height, so a larger rock is also placed higher.
        const float s = 0.6f + static_cast<float>(i % 7) * 0.2f;
        rock->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Sphere(s, 10 + i % 5, 8));
        // Made inside the loop on purpose: sharing one material and one mesh, as the trees do,
        // would let the rocks collapse into a single batch and hide the cost of many separate
        // draws.
        auto m = std::make_shared<Material>("Standard");
        m->SetColor({0.4f + static_cast<float>(i % 5) * 0.1f, 0.4f, 0.38f, 1.0f});
        rock->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        // Ten rows of twenty: rock 45 is column 5 of row 2, so x = 5 * 6 - 60 = -30 and z = 2 * 8
        // + 2 = 18.
        rock->transform()->SetPosition({static_cast<float>(i % 20) * 6.0f - 60.0f, s, static_cast<float>(i / 20) * 8.0f + 2.0f});
    }

    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* panel = GameObject::Create("Panel");
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetParent(canvasGo->transform(), false);
        rt->SetSizeDelta({180.0f, 48.0f});
        // Two rows of six panels: panel 7 is column 1 of row 1, giving x = 200 - 500 = -300 and y
        // = 60 - 300 = -240.
        rt->SetAnchoredPosition({static_cast<float>(i % 6) * 200.0f - 500.0f, static_cast<float>(i / 6) * 60.0f - 300.0f});
        panel->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
        GameObject* label = GameObject::Create("Label");
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->SetParent(rt, false);
        lrt->SetSizeDelta({170.0f, 40.0f});
        auto* text = label->AddComponent<Text>();
        // The number makes every label's string different, and the tags make the text code handle
        // styled runs and not just plain characters.
        text->text = "Slot <b>" + std::to_string(i) + "</b> <color=yellow>ready</color>";
        text->fontSize = 18;
    }
}

void BM_RenderForestFrameGL(benchmark::State& state)
{
    // The last argument 0 keeps a driver already set in the environment. It has to come before the
    // video subsystem starts, because SDL picks its driver there.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Runtime::Shutdown();
    Window window;
    Window::Settings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::string error;
    if (!window.Open(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Turns off waiting for the display refresh, which would otherwise cap the measured rate. It
    // acts on the current GL context, so it can only follow a successful Open.
    SDL_GL_SetSwapInterval(0);
    BuildForest();
    // Three untimed frames take the costs of first use, so the timed loop sees the steady state.
    for (int i = 0; i < 3; ++i) {
        Runtime::Step(1.0f / 60.0f);
        window.Present();
    }
    for (auto _ : state) {
        Runtime::Step(1.0f / 60.0f);
        // Blocks until the GL commands of this frame have completed. Without it an iteration could
        // measure little more than queueing them, with the drawing itself spilling into a later
        // one.
        glFinish();
        window.Present();
    }
    // The cast gives null when another back-end is active, and the two draw counters are then left
    // out. The statistics describe the last frame only and are read before the shutdown.
    auto* gl = dynamic_cast<GLRenderBackend*>(&RenderSystem::backend());
    // A rate counter is divided by the elapsed time, so 300 iterations in 3 seconds are reported
    // as 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (gl) {
        state.counters["draw_calls"] = static_cast<double>(gl->lastStats().drawCalls);
        state.counters["instances"] = static_cast<double>(gl->lastStats().instances);
    }
    Runtime::Shutdown();
    RenderSettings::Reset();
    // Closed last, so that whatever the shutdown and the settings reset release still has its GL
    // context.
    window.Close();
}
// Wall time is used because a software renderer may draw on other threads, whose work the CPU time
// of this thread would not show.
BENCHMARK(BM_RenderForestFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Culling, level of detail, batching and the UI draw list without a GPU.
void BM_BuildForestFrameHeadless(benchmark::State& state)
{
    Runtime::Shutdown();
    RenderSystem::SetBackend(nullptr);
    // No window is opened here, so the screen size has to be given by hand; it matches the window
    // of the GL benchmark to keep the two comparable.
    Screen::Reset(1280, 720);
    BuildForest();
    // Lives outside the loop, so each build reuses the same object and the last frame can still be
    // inspected for the counter.
    RenderFrame frame;
    for (auto _ : state) {
        RenderSystem::BuildFrame(frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    // Counts the opaque entries of the first camera in the last frame built, or 0 when the frame
    // holds no camera.
    state.counters["drawn"] = static_cast<double>(frame.cameras.empty() ? 0 : frame.cameras[0].opaque.size());
    Runtime::Shutdown();
    RenderSettings::Reset();
}
BENCHMARK(BM_BuildForestFrameHeadless)->Unit(benchmark::kMillisecond);

} // namespace
