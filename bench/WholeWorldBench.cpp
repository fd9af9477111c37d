// The first map as a player meets it: its terrain, places and navigation built as the loading
// screen builds them; the way from the world choice to "Let's go!"; then whole frames of the
// game scene on it with 500 zombies of the game's templates (half of them after the player),
// 2,000 built parts, physics, the clock and the player's statuses, headless and in a 1280x720
// window on the software GL renderer; and bare navigation agents on its mesh.
#include "combat/ai/AISetup.h"
#include "combat/health/PlayerHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "content/world/WorldMaps.h"
#include "core/common/EngineSettings.h"
#include "core/types/Common.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdGDPRConsent.h"
#include "save/GroundPutBack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "menus/world/MapList.h"
#include "world/building/Interactable_Bed.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr float FrameTime = 1.0f / 60.0f;

void BuildFirstMap()
{
    Content::World::BuildMapScene(MapList::MapsFolder() / MapList::AllMaps().front().File);
}

void Reset()
{
    Runtime::Shutdown();
    Physics::Reset();
    Interactable_Bed::AllBeds.clear();
}

// Where a frame's time goes, from marks set on the engine's frame events: physics between the
// first and last listener of each physics step, the crowd between the first listener of the
// animator pass and the one added after the navigation system, behaviours (the creatures' brains
// above all) between the UI events and the animator pass. The marks must be the first listeners
// of their events: they are installed before anything of the engine runs in this process.
// The render pass (the frame built for the back-end, the UI's draw list with it) between the
// first listener of the render event and one added after the render system's.
struct FrameSplit {
    double physics = 0.0, crowd = 0.0, behaviours = 0.0, animators = 0.0, render = 0.0;
    Clock::time_point physicsStart, uiEnd, animatorStart, crowdEnd, renderStart;

    void Clear() { physics = crowd = behaviours = animators = render = 0.0; }
};
FrameSplit g_Split;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void InstallSplitMarks()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::onPhysicsSimulate.AddListener([](float) { g_Split.physicsStart = Clock::now(); });
    Runtime::onUiEvents.AddListener([] { g_Split.uiEnd = Clock::now(); });
    Runtime::onRender.AddListener([] { g_Split.renderStart = Clock::now(); });
    Runtime::onAnimatorUpdate.AddListener([](float) {
        g_Split.animatorStart = Clock::now();
        g_Split.behaviours += Ms(g_Split.uiEnd, g_Split.animatorStart);
    });
}

// After the physics step's own listener and the navigation system's have been added, and again
// once the animators run: each closes its span.
void InstallSplitEnds(bool animatorsRun)
{
    static bool physics = false, crowd = false, animators = false, render = false;
    if (!render && RenderSystem::installed()) {
        render = true;
        Runtime::onRender.AddListener([] { g_Split.render += Ms(g_Split.renderStart, Clock::now()); });
    }
    if (!physics) {
        physics = true;
        Runtime::onPhysicsSimulate.AddListener([](float) { g_Split.physics += Ms(g_Split.physicsStart, Clock::now()); });
    }
    if (!crowd && !NavMeshSurface::ActiveSurfaces().empty()) {
        crowd = true;
        Runtime::onAnimatorUpdate.AddListener([](float) {
            g_Split.crowdEnd = Clock::now();
            g_Split.crowd += Ms(g_Split.animatorStart, g_Split.crowdEnd);
        });
    }
    if (!animators && crowd && animatorsRun) {
        animators = true;
        Runtime::onAnimatorUpdate.AddListener([](float) { g_Split.animators += Ms(g_Split.crowdEnd, Clock::now()); });
    }
}

void BM_WholeWorld_BuildFirstMap(benchmark::State& state)
{
    InstallSplitMarks();
    Content::RegisterAll();
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        state.ResumeTiming();
        BuildFirstMap();
        state.PauseTiming();
        InstallSplitEnds(false);
        state.ResumeTiming();
    }
    Reset();
}
BENCHMARK(BM_WholeWorld_BuildFirstMap)->Unit(benchmark::kMillisecond)->Iterations(3);

Vector3 TownSpot() { return {Random::Range(500.0f, 620.0f), 18.0f, Random::Range(480.0f, 660.0f)}; }

// The engine's marks go in before any of its systems: a bare map built once installs the
// physics and navigation listeners between them.
void PrepareSplit()
{
    // The null sound device, before the first sound call.
    setenv("ALSOFT_DRIVERS", "null", 0);
    InstallSplitMarks();
    Content::RegisterAll();
    static bool done = false;
    if (done) return;
    done = true;
    Reset();
    BuildFirstMap();
    InstallSplitEnds(false);
    Reset();
}

// A fresh data folder, as a first start of the game has.
std::filesystem::path FreshDataFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("qv-bench-world-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FileSystem::SetDataFolder(folder);
    PlayerPrefs::DeleteAll();
    return folder;
}

const LoadingScreen* Screen()
{
    const SceneLoader* loader = SceneLoader::Instance.Get();
    return loader != nullptr ? loader->CurrentScreen() : nullptr;
}

bool LetsGo()
{
    const LoadingScreen* screen = Screen();
    const Engine::Text* text = screen != nullptr ? screen->loadingText.Get() : nullptr;
    return text != nullptr && text->text == "Let's go!";
}

// From the world choice (a new world on map 0 for a new character) through the loading screen:
// the frames until it says "Let's go!", or -1 when it never does.
int EnterFirstMap(const std::function<void()>& afterFrame = {})
{
    Reset();
    FreshDataFolder();
    Global::RegisterEngineSettings();
    PlayerPrefs::SetInt("WorldMapToLoad", 0);
    // Answered in the menu before a world is chosen.
    PlayerPrefs::SetInt(std::string(AdGDPRConsent::PlayerPrefsID_AcceptDataCollect), 0);
    Content::PrepareStandInWorld();
    Content::LoadStartScene(Global::Constants::Common::GameWorldsSceneIndex);
    for (int frame = 1; frame <= 60 * 120; ++frame) {
        Runtime::Step(FrameTime);
        if (afterFrame) afterFrame();
        if (LetsGo()) return frame;
    }
    return -1;
}

void BM_WholeWorld_WorldChoiceToLetsGo(benchmark::State& state)
{
    PrepareSplit();
    int frames = 0;
    for (auto _ : state) {
        frames = EnterFirstMap();
        if (frames < 0) {
            state.SkipWithError("the loading screen never said \"Let's go!\"");
            break;
        }
    }
    state.counters["frames"] = frames;
    Reset();
}
BENCHMARK(BM_WholeWorld_WorldChoiceToLetsGo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

float GroundAt(float x, float z) { return GroundHeightAt(x, z).value_or(18.0f); }

// 334 huts of a floor, four walls and a roof east of the town: 2,004 parts a player built.
int BuildSettlement()
{
    const char* parts[] = {"Floor_Wood", "Wall_Wood", "Roof_Wood"};
    const GameObject* templates[3];
    for (int k = 0; k < 3; ++k) templates[k] = Resources::Load<GameObject>(std::string("ItemBuildingPrefab/") + parts[k]);
    int built = 0;
    for (int i = 0; i < 334; ++i) {
        const float x = 600.0f + 6.0f * static_cast<float>(i % 14), z = 250.0f + 6.0f * static_cast<float>(i / 14);
        const float y = GroundAt(x, z);
        auto place = [&](int k, const Vector3& at, float yaw) {
            Instantiate(templates[k], at, Quaternion::Euler(0.0f, yaw, 0.0f));
            ++built;
        };
        place(0, {x, y, z}, 0.0f);
        place(1, {x, y + 0.2f, z - 2.0f}, 180.0f);
        place(1, {x, y + 0.2f, z + 2.0f}, 0.0f);
        place(1, {x - 2.0f, y + 0.2f, z}, 270.0f);
        place(1, {x + 2.0f, y + 0.2f, z}, 90.0f);
        place(2, {x, y + 3.2f, z}, 0.0f);
    }
    return built;
}

struct GoalWorld {
    Ref<PlayerSetup> player;
    Ref<PlayerHealth> health;
    Ref<NoiseBroadcastManager> noise;
    int zombies = 0;
    int parts = 0;
};

// In the open between the cabin and the town, where the chasers have room round the player.
const Vector3 OpenGround{470.0f, 0.0f, 470.0f};
// The main street's south end, looking north up it between the houses.
const Vector3 MainStreet{560.0f, 0.0f, 486.0f};

// The game entered on map 0 with the player at `spot` facing `yaw`; with `load`, the goal's:
// 250 zombies round the player and 250 wandering the town, and the settlement.
bool BuildGoalWorld(GoalWorld& world, benchmark::State& state, bool load = true, Vector3 spot = OpenGround, float yaw = 45.0f)
{
    if (EnterFirstMap() < 0) {
        state.SkipWithError("the loading screen never said \"Let's go!\"");
        return false;
    }
    for (int i = 0; i < 120; ++i) Runtime::Step(FrameTime);
    InstallSplitEnds(true);
    world.player = PlayerSetup::Instance;
    if (!world.player) {
        state.SkipWithError("no player in the world");
        return false;
    }
    world.health = world.player->CharacterHealth;
    const Vector3 open{spot.x, GroundAt(spot.x, spot.z) + 0.8f, spot.z};
    world.player->transform()->SetPosition(open);
    world.player->transform()->SetEulerAngles({0.0f, yaw, 0.0f});
    world.noise = NoiseBroadcastManager::Instance;
    if (!world.noise) world.noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
    if (!load) {
        for (int i = 0; i < 60; ++i) Runtime::Step(FrameTime);
        return true;
    }

    Random::InitState(11);
    const char* kinds[] = {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_CommonTypeC", "Zombie_Runner", "Zombie_Crawler"};
    const GameObject* templates[5];
    for (int k = 0; k < 5; ++k) templates[k] = Resources::Load<GameObject>(std::string("ZombiesPrefab/") + kinds[k]);
    for (int i = 0; i < 500; ++i) {
        Vector3 at;
        if (i % 2 == 0) {
            const float angle = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad, d = Random::Range(12.0f, 45.0f);
            at = {open.x + d * std::sin(angle), 0.0f, open.z + d * std::cos(angle)};
        } else {
            at = TownSpot();
        }
        NavMeshHit hit;
        if (!NavMesh::SamplePosition({at.x, GroundAt(at.x, at.z), at.z}, hit, 6.0f)) continue;
        Instantiate(templates[i % 5], hit.position, Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
        ++world.zombies;
    }
    world.parts = BuildSettlement();
    // The chasers hear the player; the walls' mesh update and the spawns settle.
    world.noise->BroadcastNoiseNow(open, 50.0f);
    for (int i = 0; i < 180; ++i) {
        if (PlayerHealth* health = world.health.Get()) health->_isDamageable = false;
        Runtime::Step(FrameTime);
    }
    return true;
}

void BM_WholeWorld_GoalFrame(benchmark::State& state)
{
    PrepareSplit();
    GoalWorld world;
    if (!BuildGoalWorld(world, state)) {
        Reset();
        return;
    }
    g_Split.Clear();
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        // Still there at the end: the frame measured is the chase, not a death and a respawn
        // (the spawn's timed invincibility would end by itself).
        if (PlayerHealth* health = world.health.Get()) health->_isDamageable = false;
        // Footsteps keep the chasers on the player.
        if (++frame % 30 == 0 && world.player) world.noise->BroadcastNoiseNow(world.player->transform()->position(), 50.0f);
        const auto start = Clock::now();
        Runtime::Step(FrameTime);
        frames.push_back(Ms(start, Clock::now()));
    }
    std::sort(frames.begin(), frames.end());
    const double n = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    if (!frames.empty()) state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["physics_ms"] = g_Split.physics / n;
    state.counters["crowd_ms"] = g_Split.crowd / n;
    state.counters["behaviours_ms"] = g_Split.behaviours / n;
    state.counters["animators_ms"] = g_Split.animators / n;
    state.counters["render_ms"] = g_Split.render / n;
    state.counters["zombies"] = world.zombies;
    state.counters["parts"] = world.parts;
    // After the player: locked on, or on the way to where they were last heard.
    int chasing = 0, near = 0;
    const Vector3 p = world.player ? world.player->transform()->position() : Vector3();
    for (GameObject* go : Runtime::AllObjects()) {
        const auto* ai = go->GetComponent<AISetup>();
        if (ai == nullptr) continue;
        const NavMeshAgent* agent = ai->AIAgent.Get();
        chasing += ai->TargetLocked.Get() != nullptr || (agent != nullptr && (agent->destination() - p).magnitude() < 10.0f);
        near += (go->transform()->position() - p).magnitude() < 10.0f;
    }
    state.counters["chasing"] = chasing;
    state.counters["within_10m"] = near;
    int live = 0;
    for (GameObject* go : Runtime::AllObjects()) live += go->GetComponent<AISetup>() != nullptr;
    state.counters["zombies_left"] = live;

    // Leaving the world: every object and collider goes at once.
    const auto teardown = Clock::now();
    Reset();
    state.counters["teardown_ms"] = Ms(teardown, Clock::now());
}
BENCHMARK(BM_WholeWorld_GoalFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The world drawn in a hidden 1280x720 window through the GL back-end (Mesa's software renderer
// with SDL_VIDEODRIVER=offscreen), default settings, the player's view over the town: as the
// player enters it (0) and with the goal's zombies and parts (1).
void BM_WholeWorld_GoalFrameWindowFps(benchmark::State& state)
{
    PrepareSplit();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Reset();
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
    SDL_GL_SetSwapInterval(0);
    GoalWorld world;
    if (BuildGoalWorld(world, state, state.range(0) != 0, MainStreet, 0.0f)) {
        for (int i = 0; i < 10; ++i) {
            Runtime::Step(FrameTime);
            window.Present();
        }
        for (auto _ : state) {
            if (PlayerHealth* health = world.health.Get()) health->_isDamageable = false;
            Runtime::Step(FrameTime);
            glFinish();
            window.Present();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // QUORVALE_BENCH_PICTURE=file.png keeps the last frame, to see what was drawn.
        if (const char* picture = std::getenv("QUORVALE_BENCH_PICTURE")) {
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            if (window.ReadPixels(rgba, w, h))
                ImageConversion::WritePNG(std::to_string(state.range(0)) + "-" + picture, rgba, w, h);
        }
        if (auto* gl = dynamic_cast<GLRenderBackend*>(&RenderSystem::backend()))
            state.counters["draw_calls"] = static_cast<double>(gl->lastStats().drawCalls);
    }
    Reset();
    RenderSettings::Reset();
    window.Close();
}
BENCHMARK(BM_WholeWorld_GoalFrameWindowFps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);


void BM_WholeWorld_FirstMapFrame500Agents(benchmark::State& state)
{
    Content::RegisterAll();
    Reset();
    BuildFirstMap();
    Random::InitState(5);
    const Vector3 player{446.0f, 19.2f, 410.0f};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(TownSpot(), hit, 10.0f)) continue;
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(hit.position);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(3.0f);
        agents.push_back(agent);
    }
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(i % 2 == 0 ? player : TownSpot());
    Runtime::Step(FrameTime);

    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Runtime::Step(FrameTime);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (++frame % 60 == 0) {
            state.PauseTiming();
            for (std::size_t i = 1; i < agents.size(); i += 2)
                if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 2.0f) agents[i]->SetDestination(TownSpot());
            state.ResumeTiming();
        }
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["agents"] = static_cast<double>(agents.size());
    Reset();
}
BENCHMARK(BM_WholeWorld_FirstMapFrame500Agents)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
