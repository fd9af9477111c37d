/*
 * Times whole engine frames for two extremes of car simulation: one car under power and a group of
 * parked ones. Both build the same ground and cars through shared helpers, let the scene settle in
 * untimed steps, then time fixed steps of 0.02 s. Runtime and physics are global, so each
 * benchmark resets them before and after. The counters are read before the final reset, while the
 * cars are still there.
 */
#include "content/CarContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "world/vehicles/CarControlListener.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Height of the driving surface; the slab and the cars' starting heights both derive from it, so
// they move together.
constexpr float GroundTop = 20.0f;

void MakeGround()
{
    GameObject* ground = GameObject::Create("Ground");
    // The slab is 1 thick, so a centre half a unit lower puts its upper face exactly at GroundTop.
    ground->transform()->SetPosition(Vector3(0, GroundTop - 0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(2000, 1, 2000));
}

CarControlListener* MakeCar(const Vector3& at)
{
    GameObject* go = Content::BuildDrivableCar("BenchCar", 4, Color(0.3f, 0.3f, 0.8f));
    go->transform()->SetPosition(at);
    auto* car = go->GetComponent<CarControlListener>();
    car->carFuel = car->max_CarFuel;
    car->carHealth = car->max_CarHealth;
    car->Initialize(std::make_shared<Car>("BenchCar"));
    return car;
}

// One frame of a driven car on flat ground: its drive step, the physics step it is in, the wheel
// poses and the engine sound easing.
void BM_DrivenCarFrame(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeGround();
    CarControlListener* car = MakeCar(Vector3(0, GroundTop + 0.2f, 0));
    car->StartEngine();
    car->engineIsOn = true;
    car->Gas(1);
    car->Steer(0.2f);
    // One simulated second, so the drop from 0.2 above the ground and the first pull-away stay out
    // of the timing.
    for (int i = 0; i < 50; ++i) Runtime::Step(0.02f);
    for (auto _ : state) Runtime::Step(0.02f);
    state.counters["speed"] = car->currSpeed;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_DrivenCarFrame)->Unit(benchmark::kMicrosecond);

// Thirty parked cars at rest: engines off, brakes on.
void BM_ThirtyParkedCarsFrame(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeGround();
    std::vector<CarControlListener*> cars;
    // Six cars to a row: car 13 stands at x 6 (13 % 6 = 1) and z 16 (13 / 6 = 2).
    for (int i = 0; i < 30; ++i) cars.push_back(MakeCar(Vector3(static_cast<float>(i % 6) * 6.0f, GroundTop + 0.2f, static_cast<float>(i / 6) * 8.0f)));
    for (int i = 0; i < 200; ++i) Runtime::Step(0.02f);
    for (auto _ : state) Runtime::Step(0.02f);
    // Sleeping bodies cost less to simulate, so this count tells how far the time is that of a
    // resting group.
    int asleep = 0;
    for (const CarControlListener* car : cars) asleep += car->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = asleep;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_ThirtyParkedCarsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
