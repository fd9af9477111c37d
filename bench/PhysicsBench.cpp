#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

// 2,000 unit boxes scattered over a 200 m square field, on a ground slab.
void MakeStaticField()
{
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(220, 1, 220));
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = GameObject::Create("Static");
        const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
        const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
        box->transform()->SetPosition(Vector3(x, 0.5f + static_cast<float>(i % 3), z));
        box->transform()->SetEulerAngles(Vector3(0, static_cast<float>(i * 37 % 90), 0));
        box->AddComponent<BoxCollider>();
    }
}

void BM_Raycast1000Against2000StaticBoxes(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeStaticField();
    // As in play: the world has stepped, so the broadphase has settled its static tree.
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        origins.emplace_back(Random::Range(-100.0f, 100.0f), Random::Range(0.2f, 3.0f), Random::Range(-100.0f, 100.0f));
        directions.push_back(Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-0.2f, 0.2f), Random::Range(-1.0f, 1.0f)).normalized());
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < 1000; ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(origins[static_cast<std::size_t>(i)], directions[static_cast<std::size_t>(i)], hit, 100.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_Raycast1000Against2000StaticBoxes)->Unit(benchmark::kMillisecond);

void BM_PhysicsStep2000Static200Moving(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeStaticField();
    std::vector<Rigidbody*> bodies;
    Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Moving");
        go->transform()->SetPosition(Vector3(Random::Range(-90.0f, 90.0f), Random::Range(2.0f, 8.0f), Random::Range(-90.0f, 90.0f)));
        if (i % 2 == 0) go->AddComponent<BoxCollider>();
        else go->AddComponent<SphereCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    auto launch = [&] {
        for (Rigidbody* rb : bodies) {
            rb->SetVelocity(Vector3(Random::Range(-6.0f, 6.0f), Random::Range(2.0f, 6.0f), Random::Range(-6.0f, 6.0f)));
        }
    };
    launch();
    int step = 0;
    for (auto _ : state) {
        Physics::Simulate(0.02f);
        // Keep them moving: relaunch before they come to rest.
        if (++step % 60 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
    }
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_PhysicsStep2000Static200Moving)->Unit(benchmark::kMicrosecond);

} // namespace
