/*
 * Two benchmarks that time whole Runtime::Step calls: a crowd of zombies around a noisy player,
 * and projectiles exploding over a grid of bodies. Each one rebuilds the global world from a fixed
 * seed, runs untimed warm-up steps, measures one step per iteration and shuts the runtime down.
 * The zombie benchmark also splits its frame into parts: marker behaviours and runtime listeners
 * write time points into one shared record during the step, and the loop adds up the differences
 * right after it.
 */
#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/damage/AreaDamageOneShot.h"
#include "combat/health/AIHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "combat/projectiles/ProjectilePathController.h"
#include "content/AiContent.h"
#include "content/CatalogContent.h"
#include "content/HealthContent.h"
#include "content/ItemContent.h"
#include "content/PlayerContent.h"
#include "core/types/Common.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace Engine;

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The runtime, physics, resources and random state are global and outlive a benchmark, so each run
// clears them before registering content. The fixed seed gives the same spawn positions on every
// run.
void FreshWorld()
{
    Runtime::Shutdown();
    Physics::Reset();
    Resources::Clear();
    Random::InitState(7);
    Content::RegisterItemContent();
    Content::RegisterHealthContent();
    Content::RegisterCatalogContent();
    Content::RegisterAiLayers();
}

GameObject* Floor(float size)
{
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height the zombies are
    // placed at.
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({size, 1.0f, size});
    return ground;
}

using Clock = std::chrono::steady_clock;

// Moments of one frame, taken inside Runtime::Step.
struct FrameMarks {
    Clock::time_point poll, ui, firstUpdate, lastUpdate, crowdStart, crowdEnd, animatorsEnd;
};
// Global because the listeners capture nothing and the marker behaviours hold no pointer to a
// record. Every step overwrites it, so it must be read before the next one.
FrameMarks g_Marks;

// Its Update runs first or last among the scene's behaviours (they run in creation order).
class FrameMark final : public MonoBehaviour {
    QV_COMPONENT(FrameMark)

public:
    bool first = true;
    void Update() override { (first ? g_Marks.firstUpdate : g_Marks.lastUpdate) = Clock::now(); }
};

// Times the crowd and the animators inside the frame: the animator-phase listeners are swapped
// for timed ones while it lives, then put back (crowd first, then animators).
class TimedAnimatorPhase {
public:
    TimedAnimatorPhase()
    {
        // This drops the engine's own crowd and animator listeners too, so the timed listener has
        // to call both itself, or agents and animations would stand still.
        Runtime::onAnimatorUpdate.RemoveAllListeners();
        Runtime::onAnimatorUpdate.AddListener([](float dt) {
            g_Marks.crowdStart = Clock::now();
            detail::NavSystem::Update(dt);
            g_Marks.crowdEnd = Clock::now();
            Animator::UpdateAll(dt);
            g_Marks.animatorsEnd = Clock::now();
        });
        // These two are added beside the existing listeners, and their ids are kept so that the
        // destructor removes just them.
        m_Poll = Runtime::onInputPoll.AddListener([] { g_Marks.poll = Clock::now(); });
        m_Ui = Runtime::onUiEvents.AddListener([] { g_Marks.ui = Clock::now(); });
    }
    ~TimedAnimatorPhase()
    {
        Runtime::onInputPoll.RemoveListener(m_Poll);
        Runtime::onUiEvents.RemoveListener(m_Ui);
        // Puts back a fixed pair, not whatever was registered before. A further animator-phase
        // listener would have to be added both here and in the constructor.
        Runtime::onAnimatorUpdate.RemoveAllListeners();
        Runtime::onAnimatorUpdate.AddListener([](float dt) { detail::NavSystem::Update(dt); });
        Runtime::onAnimatorUpdate.AddListener([](float dt) { Animator::UpdateAll(dt); });
    }
    // A copy would run the destructor a second time on the same listener ids.
    TimedAnimatorPhase(const TimedAnimatorPhase&) = delete;
    TimedAnimatorPhase& operator=(const TimedAnimatorPhase&) = delete;

private:
    ListenerId m_Poll = 0;
    ListenerId m_Ui = 0;
};

double Micros(Clock::time_point from, Clock::time_point to)
{
    // Keeps fractions of a microsecond, since the duration counts in double. The result is
    // negative if the moments are given in the wrong order.
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// 200 zombies from the game's templates on a baked 120 m field around a player-like target that
// makes a footstep noise every 0.5 s and a gunshot every 2 s. The split, from inside the frame:
// physics (the fixed steps with their callbacks), brains and sight (every Update, the routines),
// the crowd, the animators.
void BM_AiFrame200Zombies(benchmark::State& state)
{
    FreshWorld();
    // Created before everything else in this world, as LastMark is created after the zombies, so
    // that the two enclose their Updates.
    GameObject::Create("FirstMark")->AddComponent<FrameMark>()->first = true;
    Floor(120.0f);
    auto* surface = GameObject::Create("NavMesh")->AddComponent<NavMeshSurface>();
    surface->agentRadius = 0.3f;
    surface->voxelSize = 0.3f;
    // Baked while the floor is the one collider in the world, before the player and the zombies
    // exist.
    surface->BuildNavMesh();
    auto* noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform()->SetPosition({0.0f, 0.8f, 0.0f});
    // Kinematic, so physics does not push the target away from the centre and the load stays alike
    // from frame to frame.
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    player->AddComponent<CapsuleCollider>();
    GameObject* marker = GameObject::Create("SightTrigger");
    marker->transform()->SetParent(player->transform(), false);
    marker->tag = "Player";
    marker->layer = 17;
    auto* sphere = marker->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    const char* kinds[] = {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_CommonTypeC", "Zombie_Runner",
                           "Zombie_Crawler"};
    const GameObject* templates[5];
    for (int k = 0; k < 5; ++k) templates[k] = Resources::Load<GameObject>(std::string("ZombiesPrefab/") + kinds[k]);
    for (int i = 0; i < 200; ++i) {
        // The floor reaches 60 m from the centre, so 55 leaves a 5 m margin at each edge.
        const Vector3 at(Random::Range(-55.0f, 55.0f), 0.0f, Random::Range(-55.0f, 55.0f));
        // i % 5 deals the kinds out in turn, 40 zombies of each.
        Instantiate(templates[i % 5], at, Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
    }
    GameObject::Create("LastMark")->AddComponent<FrameMark>()->first = false;
    // Half a simulated second outside the measurement, so the cost of the first frames stays out
    // of it.
    for (int i = 0; i < 30; ++i) Runtime::Step(Dt);
    int frame = 0;
    double physics = 0.0, brains = 0.0, crowd = 0.0, animators = 0.0;
    {
        // The scope ends before the counting and the shutdown below, so the normal listeners are
        // back by then.
        const TimedAnimatorPhase timed;
        for (auto _ : state) {
            ++frame;
            // At 60 steps a second, 30 frames are 0.5 s and 120 frames are 2 s. On frame 120 both
            // noises go out, the quieter first.
            if (frame % 30 == 0) noise->BroadcastNoise(player->transform()->position(), 5.0f);
            if (frame % 120 == 0) noise->BroadcastNoise(player->transform()->position(), 25.0f);
            Runtime::Step(Dt);
            physics += Micros(g_Marks.poll, g_Marks.ui);
            // Ends where the crowd starts, not at the last Update, so what the frame runs between
            // the two counts as well.
            brains += Micros(g_Marks.firstUpdate, g_Marks.crowdStart);
            crowd += Micros(g_Marks.crowdStart, g_Marks.crowdEnd);
            animators += Micros(g_Marks.crowdEnd, g_Marks.animatorsEnd);
        }
    }
    int chasing = 0;
    // A snapshot after the last frame, not an average. It shows how much of the crowd had sighted
    // the target, which helps when comparing two runs.
    for (GameObject* go : Runtime::AllObjects()) {
        if (const auto* ai = go->GetComponent<AIMovement>(); ai != nullptr && ai->Mode() == AIMovement::RoamingMode::TargetSighted)
            ++chasing;
    }
    // kAvgIterations divides the sum by the iteration count, which gives microseconds per frame,
    // while the benchmark's own time is reported in milliseconds.
    state.counters["physics_us"] = benchmark::Counter(physics, benchmark::Counter::kAvgIterations);
    state.counters["brains_sight_us"] = benchmark::Counter(brains, benchmark::Counter::kAvgIterations);
    state.counters["crowd_us"] = benchmark::Counter(crowd, benchmark::Counter::kAvgIterations);
    state.counters["animators_us"] = benchmark::Counter(animators, benchmark::Counter::kAvgIterations);
    state.counters["chasing"] = static_cast<double>(chasing);
    Runtime::Shutdown();
}
BENCHMARK(BM_AiFrame200Zombies)->Unit(benchmark::kMillisecond);

// 100 projectiles in flight, half path-driven and half physics-driven, going off into one-shot
// areas over 50 bodies; each that goes off is replaced.
void BM_Projectiles100OverBodies(benchmark::State& state)
{
    FreshWorld();
    Floor(80.0f);
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 50; ++i) {
        // Ten columns and five rows, 4 m apart and centred on the origin: i = 23 gives x = 3 * 4 -
        // 18 = -6 and z = 2 * 4 - 8 = 0.
        GameObject* body = Instantiate(Resources::Load<GameObject>("ZombiesPrefab/Zombie_CommonTypeA"),
                                       Vector3(static_cast<float>(i % 10) * 4.0f - 18.0f, 0.0f,
                                               static_cast<float>(i / 10) * 4.0f - 8.0f),
                                       Quaternion::identity());
        // Enough health to stay standing under repeated blasts. topUp follows these raw pointers
        // without a check, so the bodies must last for the whole run.
        body->GetComponent<AIHealth>()->Initial_MaxHealth = 1000000;
        bodies.push_back(body);
    }
    GameObject* grenade = GameObject::Create("BenchGrenade");
    grenade->AddComponent<Rigidbody>()->SetIsKinematic(true);
    grenade->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* fuse = grenade->AddComponent<ProjectileForceController>();
    fuse->ProjectileTriggerType = ProjectileControllerBase::ProjectileType::SpawnObjectByTimer;
    fuse->Timer = 1.0f;
    fuse->Radius = 3.0f;
    fuse->ObjectToSpawn = Resources::Load<GameObject>(Content::ExplosionAreaPath);
    // The template stays inactive so that it does not go off itself. Its copies are switched on in
    // topUp before they are fired.
    grenade->SetActive(false);
    const GameObject* glob = Resources::Load<GameObject>(Content::GlobProjectilePath);
    // Ref answers null once its object is gone, which is how topUp finds the projectiles to
    // replace.
    std::vector<Ref<GameObject>> path, thrown;
    auto topUp = [&] {
        std::erase_if(path, [](const Ref<GameObject>& r) { return r.Get() == nullptr; });
        std::erase_if(thrown, [](const Ref<GameObject>& r) { return r.Get() == nullptr; });
        while (path.size() < 50) {
            const Vector3 from(Random::Range(-20.0f, 20.0f), 1.0f, -20.0f);
            GameObject* shot = Instantiate(glob, from, Quaternion::identity());
            // bodies has 50 entries, so this relies on the integer Range leaving out its upper
            // bound.
            const Vector3 to = bodies[static_cast<std::size_t>(Random::Range(0, 50))]->transform()->position();
            shot->GetComponent<ProjectilePathController>()->FireProjectile(1, to + Vector3(0.0f, 1.0f, 0.0f), 8.0f,
                                                                           nullptr);
            path.emplace_back(shot);
        }
        while (thrown.size() < 50) {
            const Vector3 from(Random::Range(-20.0f, 20.0f), 1.5f, -14.0f);
            GameObject* shot = Instantiate(grenade, from, Quaternion::identity());
            shot->SetActive(true);
            // Thrown from z = -14 forwards and upwards, towards the rows of bodies that begin at z
            // = -8.
            shot->GetComponent<ProjectileForceController>()->FireProjectile(
                1, 2.0f, from, Vector3(0.0f, 0.6f, 1.0f), 100.0f, Global::Constants::Common::ShootableMask.value,
                nullptr);
            thrown.emplace_back(shot);
        }
    };
    // One simulated second, the same number as the grenade's Timer, run before anything is
    // measured.
    for (int i = 0; i < 60; ++i) {
        topUp();
        Runtime::Step(Dt);
    }
    for (auto _ : state) {
        // Replacing projectiles is kept out of the time, yet each measured step still starts with
        // the full 50 of each kind.
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
        Runtime::Step(Dt);
    }
    Runtime::Shutdown();
}
BENCHMARK(BM_Projectiles100OverBodies)->Unit(benchmark::kMillisecond);

} // namespace
