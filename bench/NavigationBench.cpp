#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

// A 100 m floor with a few rows of crates, baked.
NavMeshSurface* MakeBakedYard()
{
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    for (int i = 0; i < 60; ++i) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(Vector3(static_cast<float>(i % 10) * 9.0f - 40.0f, 0.75f,
                                                static_cast<float>(i / 10) * 14.0f - 35.0f));
        crate->AddComponent<BoxCollider>()->SetSize(Vector3(3, 1.5f, 2));
    }
    auto* surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
    surface->BuildNavMesh();
    return surface;
}

Vector3 RandomSpot() { return Vector3(Random::Range(-45.0f, 45.0f), 0.0f, Random::Range(-45.0f, 45.0f)); }

void BM_CrowdUpdate500Agents(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeBakedYard();
    Random::InitState(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(RandomSpot());
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    int placed = 0;
    for (NavMeshAgent* a : agents) {
        placed += a->isOnNavMesh() ? 1 : 0;
        a->SetDestination(RandomSpot());
    }
    int frame = 0;
    for (auto _ : state) {
        detail::NavSystem::Update(1.0f / 60.0f);
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* a : agents) {
                if (!a->hasPath() && !a->pathPending()) a->SetDestination(RandomSpot());
            }
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = placed;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_CrowdUpdate500Agents)->Unit(benchmark::kMillisecond);

void BM_NavMeshTileRebuild(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    NavMeshSurface* surface = MakeBakedYard();
    // A crate in the middle of one tile, nudged back and forth.
    GameObject* crate = GameObject::Create("Moved");
    crate->transform()->SetPosition(Vector3(5.0f, 0.5f, 5.0f));
    crate->AddComponent<BoxCollider>();
    surface->UpdateNavMesh();
    int rebuilt = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        crate->transform()->SetPosition(Vector3(flip ? 5.6f : 5.0f, 0.5f, 5.0f));
        rebuilt = surface->UpdateNavMesh();
    }
    state.counters["tiles"] = rebuilt;
    state.counters["tileCount"] = surface->tileCount();
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_NavMeshTileRebuild)->Unit(benchmark::kMillisecond);

} // namespace
