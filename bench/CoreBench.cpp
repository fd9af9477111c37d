/*
 * Times two basic costs of the object core: a frame full of nearly idle behaviours with suspended
 * coroutines, and the copying and destroying of small template trees. Both use the same trivial
 * component, so the figures reflect the engine's bookkeeping and not game logic. Each benchmark
 * shuts the runtime down before and after, since its objects and routines are global.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

class Idle : public MonoBehaviour {
    QV_COMPONENT(Idle)
public:
    int counter = 0;
    void Update() override { ++counter; }
    Routine Wait()
    {
        // At 0.016 s a frame this takes 62.5 million frames to expire, so the routine stays
        // waiting through the run.
        co_await WaitForSeconds(1.0e6f);
    }
};

void BM_FrameWithIdleBehavioursAndWaitingRoutines(benchmark::State& state)
{
    Runtime::Shutdown();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* b = GameObject::Create("idle")->AddComponent<Idle>();
        b->StartCoroutine(b->Wait());
    }
    Runtime::Step(0.016f);  // everything has started
    for (auto _ : state) {
        Runtime::Step(0.016f);
    }
    state.counters["behaviours"] = static_cast<double>(count);
    state.counters["routines"] = static_cast<double>(RoutineScheduler::WaitingCount());
    Runtime::Shutdown();
}
BENCHMARK(BM_FrameWithIdleBehavioursAndWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyTemplateTrees(benchmark::State& state)
{
    Runtime::Shutdown();
    GameObject* tpl = GameObject::CreateTemplate("tree");
    tpl->AddComponent<Idle>();
    Transform* parent = tpl->transform();
    for (int i = 0; i < 9; ++i) {
        GameObject* child = GameObject::CreateTemplate("node");
        child->AddComponent<Idle>();
        // Nodes 0, 3 and 6 hang from the root and the others from the node before them: three
        // chains of three, ten objects with the root.
        child->transform()->SetParent(i % 3 == 0 ? tpl->transform() : parent);
        parent = child->transform();
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            GameObject* copy = Instantiate(tpl);
            Destroy(copy);
        }
        // Stepped inside the timing, once per 1,000 copies, so that work left to the frame by
        // Destroy is counted and cannot pile up.
        Runtime::Step(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Runtime::Shutdown();
}
BENCHMARK(BM_InstantiateAndDestroyTemplateTrees)->Unit(benchmark::kMillisecond);

} // namespace
