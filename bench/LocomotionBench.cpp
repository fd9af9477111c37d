/*
 * Measures two parts of character movement apart from the rest of the frame: the animator pass
 * with its event triggers, and the player's movement step with physics. Each benchmark builds its
 * own scene, brings it to a steady state untimed, then calls the systems under test directly
 * instead of stepping the whole runtime. Global state is cleared before and after, and the physics
 * benchmark also clears resources and installs a manual clock before registering its content.
 */
#include "content/PlayerContent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/AnimStateEvents.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/AnimatorEvent_ProgressTrigger.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// A walking character's controller: one looping state with four progress triggers and the
// two feet's footstep behaviours.
std::shared_ptr<AnimatorController> WalkingController()
{
    auto c = std::make_shared<AnimatorController>();
    c->name = "BenchWalk";
    c->AddFloat("hSpeed");
    c->AddFloat("zSpeed");
    auto& layer = c->AddLayer("Base");
    auto& walk = layer.AddState("Walk", MakeClip("Walk", 1.0f, true));
    // Two points for each trigger, as fractions of the cycle and half a cycle apart, so the raises
    // are spread over the loop.
    const float points[4][2] = {{0.1f, 0.6f}, {0.2f, 0.7f}, {0.3f, 0.8f}, {0.4f, 0.9f}};
    for (int i = 0; i < 4; ++i) {
        auto* trigger = walk.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
        trigger->EventName = "Point" + std::to_string(i);
        trigger->UpdateEvent = true;
        trigger->UpdateRaisePercentage = {points[i][0], points[i][1]};
    }
    for (const int foot : {-1, 1}) {
        auto* step = walk.AddStateMachineBehaviour<FootstepEvent>();
        // The two feet are half a cycle apart: -1 starts at 0.0 and 1 at 0.5.
        step->percentToStartDamageTrigger = {foot < 0 ? 0.0f : 0.5f};
        step->metadata = {foot};
    }
    return c;
}

void BM_AnimatorPass200CharactersWithTriggersFootstepsAndListeners(benchmark::State& state)
{
    Runtime::Shutdown();
    const auto controller = WalkingController();
    // The listeners capture this by reference, so it has to outlive them; the runtime is shut down
    // before it goes out of scope.
    long long heard = 0;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Walker");
        auto* bus = go->AddComponent<AnimatorEventSubscriptionHandler>();
        auto* facade = go->AddComponent<AnimEventsCaller>();
        facade->currGround = "Terrain";
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        animator->SetFloat("zSpeed", 1.5f);
        // Only Point0 to Point2 get a listener; Point3 is raised with nobody subscribed, so that
        // path is measured too.
        for (int n = 0; n < 3; ++n) bus->Subscribe("Point" + std::to_string(n), [&heard] { ++heard; });
        // Spread the walkers over the cycle.
        animator->Update(static_cast<float>(i) * 0.005f);
    }
    // The updates that spread the walkers may already have called listeners; those calls must not
    // enter the average.
    heard = 0;
    for (auto _ : state) {
        // With a one-second loop, 200 walkers, three heard events and two points each make 1,200
        // calls a second, so about 20 per pass is to be expected in the counter.
        Animator::UpdateAll(1.0f / 60.0f);
        benchmark::DoNotOptimize(heard);
    }
    // Listener calls per pass: the points do come round while the walkers loop.
    state.counters["heard"] = benchmark::Counter(static_cast<double>(heard), benchmark::Counter::kAvgIterations);
    Runtime::Shutdown();
}
BENCHMARK(BM_AnimatorPass200CharactersWithTriggersFootstepsAndListeners)->Unit(benchmark::kMicrosecond);

// 2,000 unit boxes scattered over a 200 m square field on a ground slab, lanes between them;
// above the water band, so the player walks there.
constexpr float FieldHeight = 20.0f;

void MakeStaticField()
{
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Terrain";
    // Half the slab's thickness below FieldHeight, which puts the walking surface at FieldHeight
    // itself.
    ground->transform()->SetPosition({0.0f, FieldHeight - 0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({220.0f, 1.0f, 220.0f});
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = GameObject::Create("Static");
        const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
        const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
        box->transform()->SetPosition({x, FieldHeight + 0.5f + static_cast<float>(i % 3), z});
        // Turns the boxes by 0 to 89 degrees in a fixed pattern, the same in every run: i = 3
        // gives 111 % 90 = 21.
        box->transform()->SetEulerAngles({0.0f, static_cast<float>(i * 37 % 90), 0.0f});
        box->AddComponent<BoxCollider>();
    }
}

void BM_PlayerPhysicsStepAmong2000StaticColliders(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    Resources::Clear();
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    Content::RegisterPlayerLayers();
    Content::RegisterPlayerContent();
    MakeStaticField();

    GameObject* area = GameObject::Create("JoystickArea");
    GameObject* knob = GameObject::Create("Stick");
    knob->transform()->SetParent(area->transform(), false);
    auto* stick = knob->AddComponent<VirtualJoystick>();
    // Set directly in place of pointer input: a full push along z, held for the whole run.
    stick->inputVector = {0.0f, 0.0f, 1.0f};

    // Midway between the box columns at x -100 and -96. A turned unit box reaches about 0.71 from
    // its centre, which leaves some 1.29 free on either side of the lane's middle.
    const Vector3 start{-98.0f, FieldHeight + 0.8f, -95.0f};
    GameObject* player = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath));
    player->transform()->SetPosition(start);
    auto* setup = player->GetComponent<PlayerSetup>();
    setup->Initialize();
    PlayerMovement* movement = setup->CharacterMovement.Get();
    // The area is handed over before the movement is initialized and activated, so both calls find
    // it set.
    movement->joyStickArea = area->transform();
    movement->Initialize();
    movement->ActivateMovement();
    Physics::SyncTransforms();
    // Settled on the ground and walking along a lane between the boxes.
    for (int i = 0; i < 100; ++i) {
        // The manual clock does not run by itself, so it is advanced by the same 0.02 s as the
        // step.
        clock->Advance(0.02);
        Runtime::Step(0.02f);
    }

    int steps = 0;
    for (auto _ : state) {
        // Movement goes first, so the simulation that follows works with what it has just set on
        // the body.
        movement->FixedUpdate();
        Physics::Simulate(0.02f);
        // 2,000 steps are 40 s of walking. From z -95 to the slab's edge at 110 is 205 units, so
        // with the 2 s of settling the player must stay below about 4.8 units a second; a faster
        // one needs an earlier return.
        if (++steps % 2000 == 0) {
            // Back to the lane's start before walking off the field.
            state.PauseTiming();
            movement->transform()->SetPosition(start);
            // Physics must know the new position before the next simulation, which runs without a
            // full frame in between.
            Physics::SyncTransforms();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(movement->currentSpeed);
    // A check on the run: 0 means the player ended in the air and the figure may not describe
    // walking.
    state.counters["grounded"] = movement->IsGrounded ? 1.0 : 0.0;
    Runtime::Shutdown();
    Physics::Reset();
    Resources::Clear();
}
BENCHMARK(BM_PlayerPhysicsStepAmong2000StaticColliders)->Unit(benchmark::kMicrosecond);

} // namespace
