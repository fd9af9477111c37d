// The first map as a player meets it: its terrain, places and navigation built as the loading
// screen builds them, then whole frames with 500 navigation agents on its mesh, half of them
// chasing a point by the cabin and half wandering the town, with physics and every behaviour.
#include "content/Content.h"
#include "content/world/WorldMaps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "menus/world/MapList.h"
#include "world/building/Interactable_Bed.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

void BM_WholeWorld_BuildFirstMap(benchmark::State& state)
{
    Content::RegisterAll();
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        state.ResumeTiming();
        BuildFirstMap();
    }
    Reset();
}
BENCHMARK(BM_WholeWorld_BuildFirstMap)->Unit(benchmark::kMillisecond)->Iterations(3);

Vector3 TownSpot() { return {Random::Range(500.0f, 620.0f), 18.0f, Random::Range(480.0f, 660.0f)}; }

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
