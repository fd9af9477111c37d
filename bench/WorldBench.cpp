// Scattering 20,000 plants over 20 areas of a heightfield through the frame loop (one area a
// frame), and culling plus billboard turning over 20,000 objects under a moving camera.
#include "core/types/SpawnerType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "world/scenery/Billboard.h"
#include "world/scenery/LFC.h"
#include "world/scenery/VegetationAreaSpawner.h"
#include "world/scenery/VegetationMainSpawner.h"

#include "engine/render/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// Together with PerArea this sets the scatter's size: 20 areas of density 1000 give the 20,000
// plants.
constexpr int Areas = 20;
constexpr int PerArea = 1000;
// Simulated time handed to every Step. It stays fixed however long a frame takes to run, so a slow
// machine simulates the same frames as a fast one.
constexpr float FrameTime = 1.0f / 60.0f;

std::shared_ptr<Material> Plain(const Color& c)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

// A 256 m square of rolling ground, tagged as the game's terrain, with 20 areas of 50 m x 50 m.
VegetationMainSpawner* BuildScatterScene()
{
    // 257 samples a side make 256 cells, so over the 256 m size each cell is 1 m wide.
    constexpr int resolution = 257;
    std::vector<float> heights(static_cast<std::size_t>(resolution * resolution));
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
            heights[static_cast<std::size_t>(z * resolution + x)] =
                6.0f + 4.0f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(static_cast<float>(z) * 0.04f);
    GameObject* ground = GameObject::Create("Terrain");
    ground->tag = "Terrain";
    // Has to match the spawner's TargetLayers below, which is the mask with just bit 10 set.
    ground->layer = 10;
    ground->transform()->SetPosition({0.0f, 10.0f, 0.0f});
    ground->AddComponent<TerrainCollider>()->SetHeights(resolution, std::move(heights), {256.0f, 20.0f, 256.0f});

    auto mesh = Primitives::Cylinder();
    auto bark = Plain({0.4f, 0.3f, 0.2f, 1.0f});
    // The lambda holds its own shared pointers to the mesh and the material, so plants built from
    // the template share one of each. It must be registered before the Load further down asks for
    // the same name.
    Resources::RegisterTemplate("Bench/Plant", [mesh, bark] {
        GameObject* plant = GameObject::Create("Plant");
        plant->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        plant->AddComponent<MeshRenderer>()->SetSharedMaterial(bark);
        return plant;
    });

    GameObject* holder = GameObject::Create("Spawner");
    // This has to be the holder's first child: the benchmark counts the plants through
    // GetChild(0).
    GameObject::Create("Spawned")->transform()->SetParent(holder->transform(), false);
    auto* spawner = holder->AddComponent<VegetationMainSpawner>();
    spawner->MainSpawnerType = Global::Types::SpawnerType::VegetationMainSpawnerType::Tree;
    spawner->TargetLayers = 1u << 10;
    VegetationInfo info;
    info.VegetationType = Global::Types::SpawnerType::VegetationSpawnerTagType::All;
    info.VegetationPrefabs.emplace_back(Resources::Load<GameObject>("Bench/Plant"));
    spawner->VegetationInfos.push_back(std::move(info));

    for (int i = 0; i < Areas; ++i) {
        GameObject* area = GameObject::Create("Area" + std::to_string(i));
        // Lays the areas out in 5 columns and 4 rows, 50 m apart. Area 7 is column 2, row 1, so it
        // starts at (103, 53) and its far corner is (151, 101). The furthest corner of all is
        // (251, 201), still inside the 256 m ground, and neighbours are 2 m apart.
        const float x = 3.0f + static_cast<float>(i % 5) * 50.0f, z = 3.0f + static_cast<float>(i / 5) * 50.0f;
        for (const Vector3& corner : {Vector3(x, 0.0f, z), Vector3(x + 48.0f, 0.0f, z + 48.0f)}) {
            GameObject* c = GameObject::Create("Corner");
            c->transform()->SetParent(area->transform(), false);
            c->transform()->SetPosition(corner);
        }
        auto* a = area->AddComponent<VegetationAreaSpawner>();
        a->MainSpawnerType = Global::Types::SpawnerType::VegetationMainSpawnerType::Tree;
        a->VegetationDensity = PerArea;
        a->SpawnHeightRange = {0.0f, 200.0f};
        a->VegetationType = Global::Types::SpawnerType::VegetationSpawnerTagType::All;
    }
    return spawner;
}

// Target: 150 ms for all 20 areas, no fill frame over 16 ms.
void BM_VegetationScatter(benchmark::State& state)
{
    // Both results live outside the loop: the worst frame is the maximum over all iterations,
    // while the planted count is the one from the last iteration.
    double worstFrame = 0.0;
    std::size_t planted = 0;
    for (auto _ : state) {
        // Tearing down the old world and building the scene are left out of the timing; only the
        // fill loop is measured.
        state.PauseTiming();
        Runtime::Shutdown();
        Physics::Reset();
        Resources::Clear();
        // The same seed before each build gives every iteration the same sequence of random
        // numbers to place plants with.
        Random::InitState(7);
        VegetationMainSpawner* spawner = BuildScatterScene();
        // Whatever this step already does for the fill counts neither towards the total time nor
        // towards the worst frame.
        Runtime::Step(FrameTime);  // first frames: the areas register, the fill starts
        state.ResumeTiming();
        // The fill only advances inside Step, so the loop runs frames until the spawner reports it
        // is done. Each frame is also timed by itself, because a good total could hide one long
        // frame.
        while (spawner->IsFilling()) {
            const auto start = Clock::now();
            Runtime::Step(FrameTime);
            worstFrame = std::max(worstFrame, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.PauseTiming();
        // Read before Shutdown, as the spawner pointer must not be used once the world is gone.
        planted = static_cast<std::size_t>(spawner->transform()->GetChild(0)->childCount());
        Runtime::Shutdown();
        Physics::Reset();
        // The library stops the timer itself when the loop ends and expects it to be running, so
        // each pause needs its resume, even with nothing left to measure.
        state.ResumeTiming();
    }
    state.counters["planted"] = static_cast<double>(planted);
    state.counters["worst_frame_ms"] = worstFrame;
}
BENCHMARK(BM_VegetationScatter)->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: 1 ms a frame for the culling and the billboards over 20,000 objects. A fixed number
// of frames, so every run follows the same camera path and sees the same objects.
void BM_CullAndBillboards(benchmark::State& state)
{
    Runtime::Shutdown();
    Resources::Clear();
    // A screen, so the camera has an aspect and its frustum sees part of the field.
    Screen::Reset(1280, 720);
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 300.0f;
    GameObject::Create("BillboardsManager")->AddComponent<BillboardsManager>();
    auto quad = Primitives::Quad();
    auto green = Plain({0.36f, 0.58f, 0.22f, 1.0f});
    // Fills a grid of 200 columns and 100 rows, 1.5 m apart and roughly centred on the origin.
    // Object 4321 is column 121, row 21, which puts it at x = 31.5, z = -43.5.
    for (int i = 0; i < 20000; ++i) {
        GameObject* grass = GameObject::Create("Grass");
        grass->tag = "Grass";
        grass->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        grass->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
        grass->transform()->SetPosition({static_cast<float>(i % 200) * 1.5f - 150.0f, 0.3f,
                                         static_cast<float>(i / 200) * 1.5f - 75.0f});
        // Even objects turn about the y axis only and odd ones do not, so both kinds of turning
        // are in the measured cost in equal parts.
        grass->AddComponent<Billboard>()->yAxisOnly = (i % 2) == 0;
    }
    auto* lfc = GameObject::Create("Culling")->AddComponent<LFC>();
    // The camera, the tags and the run flag are set before the first Step, since Start builds the
    // culling list there.
    lfc->playerCamera = camera;
    lfc->tagsToCull = {"Grass"};
    lfc->run = true;
    Runtime::Step(FrameTime);  // Start: the culling list and the billboards' registration

    float angle = 0.0f;
    for (auto _ : state) {
        // The raw angle is the camera's yaw, while a hundredth of it, in radians, drives its orbit
        // of radius 40. After 400 frames the yaw has reached 600 and the orbit 6 radians, just
        // short of a full circle.
        angle += 1.5f;
        cam->transform()->SetPosition({std::sin(angle * 0.01f) * 40.0f, 2.0f, std::cos(angle * 0.01f) * 40.0f});
        cam->transform()->SetEulerAngles({10.0f, angle, 0.0f});
        Runtime::Step(FrameTime);
        benchmark::DoNotOptimize(lfc->VisibleObjects);
    }
    // Both counters are read from the component while it still exists, and the visible count is
    // the one from the last frame.
    state.counters["objects"] = static_cast<double>(lfc->TotalObjects);
    state.counters["visible"] = static_cast<double>(lfc->VisibleObjects);
    Runtime::Shutdown();
}
BENCHMARK(BM_CullAndBillboards)->Unit(benchmark::kMillisecond)->Iterations(400);

// Destroying a holder of 20,000 plants (a scene's vegetation going): one frame, linear in
// the plants.
void BM_DestroyPlantHolder(benchmark::State& state)
{
    // One mesh and one material serve all iterations, so creating them is never part of the
    // measurement.
    auto quad = Primitives::Quad();
    auto green = Plain({0.36f, 0.58f, 0.22f, 1.0f});
    std::size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Shutdown();
        GameObject::Create("BillboardsManager")->AddComponent<BillboardsManager>();
        GameObject* holder = GameObject::Create("Spawned");
        for (int i = 0; i < 20000; ++i) {
            GameObject* grass = GameObject::Create("Grass");
            grass->transform()->SetParent(holder->transform(), false);
            grass->AddComponent<MeshFilter>()->SetSharedMesh(quad);
            grass->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
            grass->AddComponent<Billboard>();
        }
        Runtime::Step(FrameTime);  // the billboards register
        state.ResumeTiming();
        // The timed part is this call plus the frame after it, so removal work put off until the
        // next Step is measured too.
        Destroy(holder);
        Runtime::Step(FrameTime);
        state.PauseTiming();
        // The manager is not a child of the holder, so it is not part of the destroyed tree and
        // can still be counted here.
        left = Runtime::ObjectCount();
        Runtime::Shutdown();
        state.ResumeTiming();
    }
    state.counters["objects_left"] = static_cast<double>(left);
}
BENCHMARK(BM_DestroyPlantHolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
