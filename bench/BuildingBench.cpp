/*
 * Measures two costs of player building in a village of wooden floors and walls: refreshing the
 * placement preview, and updating the navigation mesh after one new wall. Both share a setup that
 * resets the global runtime, places the parts, creates the player and starts building with a
 * floor. The setup hands back the building component and the transform that stands in for the
 * camera's aim.
 */
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "world/building/BuildingDescription.h"
#include "world/building/PlayerBuilding.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;

namespace {

// Looks the item up through ItemDatabase::Instance, so the databases must have been added first.
// The result is null for an item that is not a BuildingItem, and the callers use it unchecked.
std::shared_ptr<BuildingItem> Part(const char* name)
{
    return std::dynamic_pointer_cast<BuildingItem>(ItemDatabase::Instance->GetItem(std::string_view(name)));
}

// A ground with a village of floors and walls on the 4 m grid, and the game's player.
PlayerBuilding* MakeVillage(int parts, Transform*& aim)
{
    Runtime::Shutdown();
    Physics::Reset();
    Content::RegisterAll();
    Content::AddGameDatabases(GameObject::Create("Databases"));
    GameObject* ground = GameObject::Create("Terrain");
    ground->layer = PlayerBuilding::BuildableLayer;
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    const auto floor = Part("Floor_Wood");
    const auto wall = Part("Wall_Wood");
    for (int i = 0; i < parts; ++i) {
        // Two parts share a cell, an even i being the floor and an odd i the wall on its edge. For
        // i = 67 the cell is 33, so x = 1 * 4 - 64 = -60 and z = -60, and the wall stands at z =
        // -58.
        const int cell = i / 2;
        const Vector3 at{static_cast<float>(cell % 32) * 4.0f - 64.0f, 0.0f, static_cast<float>(cell / 32) * 4.0f - 64.0f};
        const bool isWall = i % 2 == 1;
        auto item = isWall ? wall : floor;
        Instantiate(item->buildingPrefab.Get(), isWall ? at + Vector3(0.0f, 0.2f, 2.0f) : at, Quaternion::identity());
    }
    auto* player = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath))->GetComponent<PlayerSetup>();
    player->transform()->SetPosition({0.0f, 0.1f, -80.0f});
    player->Initialize();
    aim = GameObject::Create("Aim")->transform();
    // The camera now aims through a plain transform. Its coroutines are stopped and it is disabled
    // so that it does not work against the pose a benchmark sets.
    player->CharacterCam->camModeTrfm = aim;
    player->CharacterCam->StopAllCoroutines();
    player->CharacterCam->SetEnabled(false);
    Runtime::Step(0.02f);
    PlayerBuilding* building = player->CharacterBuilding.Get();
    building->StartBuilding(floor);
    Runtime::Step(0.02f);
    return building;
}

void BM_PreviewStepAmong2000Parts(benchmark::State& state)
{
    Transform* aim = nullptr;
    PlayerBuilding* building = MakeVillage(2000, aim);
    // Aimed at a floor's side: ray, requirement, snapping and the duplicate test all run.
    aim->SetPosition({-58.0f, 0.1f, -64.0f});
    aim->SetRotation(Quaternion::LookRotation({-1.0f, 0.0f, 0.0f}));
    for (auto _ : state) {
        // No Runtime::Step runs in this loop, so the time is that of the preview alone in an
        // unchanging scene.
        building->ShowPreview();
        benchmark::DoNotOptimize(building->canBuild);
    }
    Runtime::Shutdown();
}
BENCHMARK(BM_PreviewStepAmong2000Parts)->Unit(benchmark::kMicrosecond);

void BM_NavMeshUpdateAfterOneCommit(benchmark::State& state)
{
    Transform* aim = nullptr;
    MakeVillage(200, aim);
    auto* surface = GameObject::Create("NavMeshSurface")->AddComponent<NavMeshSurface>();
    surface->layerMask = 1u << PlayerBuilding::BuildableLayer;
    Runtime::Step(0.02f);
    // The full bake is done once, untimed, and gives the updates below a mesh to start from.
    surface->BuildNavMesh();
    const auto wall = Part("Wall_Wood");
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Open ground: 200 parts fill 100 cells, whose z ends near -52, far from this wall at z =
        // 40.
        GameObject* part = Instantiate(wall->buildingPrefab.Get(), Vector3(40.0f, 0.2f, 40.0f), Quaternion::identity());
        Runtime::Step(0.02f);
        state.ResumeTiming();
        tiles = surface->UpdateNavMesh();
        state.PauseTiming();
        Destroy(part);
        Runtime::Step(0.02f);
        // Takes the wall out of the mesh again, so each iteration starts from the same state. The
        // step before it lets the destruction take effect.
        surface->UpdateNavMesh();
        state.ResumeTiming();
    }
    // The count from the last iteration's timed update, not a sum.
    state.counters["tiles"] = tiles;
    Runtime::Shutdown();
}
BENCHMARK(BM_NavMeshUpdateAfterOneCommit)->Unit(benchmark::kMillisecond);

} // namespace
