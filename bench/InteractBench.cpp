/*
 * Times the targeting query alone, without engine frames: each iteration turns the eye and asks
 * for its target. The colliders stay put, so the eye's rotation is the only input that changes
 * between iterations.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/interaction/PlayerInteract.h"
#include "world/building/InteractListener.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// The interaction ray's targeting step among 2,000 static colliders, a crate in reach: the
// player's eye sweeps across the field, so the target changes now and then.
void InteractTargeting(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = GameObject::Create("Static");
        const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
        const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
        box->transform()->SetPosition(Vector3(x, 0.5f + static_cast<float>(i % 3), z));
        box->AddComponent<BoxCollider>();
        // Every seventh box can be interacted with, 286 in all; the others only stand in the way.
        if (i % 7 == 0) box->AddComponent<InteractListener>(InteractListener::ListenerType::Storage);
    }
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(Vector3(2.0f, 1.5f, 0.0f));
    auto* interact = eye->AddComponent<PlayerInteract>();
    // No frame is stepped here, so physics has to be told of the new positions before the first
    // ray.
    Physics::SyncTransforms();
    float yaw = 0.0f;
    for (auto _ : state) {
        // Three degrees an iteration: a full turn takes 120 iterations.
        yaw += 3.0f;
        eye->transform()->SetEulerAngles(Vector3(10.0f, yaw, 0.0f));
        // Keeps the compiler from dropping a query whose result is otherwise unused.
        benchmark::DoNotOptimize(interact->GetTarget());
    }
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(InteractTargeting);

} // namespace
