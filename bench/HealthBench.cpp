// Body temperature and hits on 200 creatures and the player, all affected by temperature.
// Goals: a weather change reaches all 201 bodies in 0.5 ms or less; a frame of 201 drifting
// bodies takes 0.2 ms or less; 200 hits in one frame take 0.2 ms or less.
#include "combat/health/AIHealth.h"
#include "combat/health/PlayerHealth.h"
#include "content/HealthContent.h"
#include "content/PlayerContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerStats.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/time/WeatherManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace Content {
// From content/UiParts.h, whose UI text class clashes with the text formatting the game headers use.
Engine::GameObject* CreateCanvas(const std::string& name, int sortingOrder);
} // namespace Content

namespace {

using namespace Engine;
using Weather = Global::Types::WeatherType::Weather;
using Effect = Global::Types::DamageType::DamageEffect;

constexpr int Creatures = 200;
constexpr float Frame = 1.0f / 60.0f;

struct HealthWorld {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    WeatherManager* weather = nullptr;
    std::vector<IHealth*> bodies;   // the player first
    std::vector<AIHealth*> creatures;

    HealthWorld()
    {
        Runtime::Shutdown();
        Physics::Reset();
        Resources::Clear();
        Time::SetClock(clock);
        Content::RegisterPlayerLayers();
        Content::RegisterHealthContent();
        Content::RegisterPlayerContent();
        GameObject::Create("Tips")->AddComponent<ToolTipManager>();
        weather = GameObject::Create("Weather")->AddComponent<WeatherManager>();
        GameObject::Create("Stats")->AddComponent<PlayerStats>();
        Content::AddStatusDatabase(GameObject::Create("Statuses"));
        Content::AddStatusDisplay(Content::CreateCanvas("Canvas", 0)->transform());
        GameObject* floor = GameObject::Create("Floor");
        floor->tag = "Terrain";
        floor->transform()->SetPosition({0.0f, 19.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

        GameObject* player = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath));
        player->transform()->SetPosition({0.0f, 20.8f, 0.0f});
        auto* setup = player->GetComponent<PlayerSetup>();
        setup->Initialize();
        bodies.push_back(setup->CharacterHealth.Get());

        // The creatures' health alone, so the frame measures the bodies and not their brains.
        for (int i = 0; i < Creatures; ++i) {
            GameObject* go = GameObject::Create("Creature " + std::to_string(i));
            go->transform()->SetPosition({static_cast<float>(i % 20) * 4.0f - 40.0f, 20.0f,
                                          static_cast<float>(i / 20) * 4.0f - 40.0f});
            auto* health = go->AddComponent<AIHealth>();
            health->IsAffectedByTemperature = true;
            health->maxHealth = health->Initial_MaxHealth = 1000000;
            health->Initialize(static_cast<AISetup*>(nullptr));
            creatures.push_back(health);
            bodies.push_back(health);
        }
        Step();
    }
    ~HealthWorld()
    {
        Runtime::Shutdown();
        Physics::Reset();
    }
    HealthWorld(const HealthWorld&) = delete;
    HealthWorld& operator=(const HealthWorld&) = delete;

    void Step()
    {
        clock->Advance(Frame);
        Runtime::Step(Frame);
    }
    bool AllDrifting() const
    {
        for (const IHealth* body : bodies)
            if (!body->IsBodyTempAdjusting) return false;
        return true;
    }
};

// Sun and snow in turn: every body moves its offsets, its target and restarts its drift.
void BM_HealthWeatherChange(benchmark::State& state)
{
    HealthWorld world;
    bool snow = false;
    for (auto _ : state) {
        snow = !snow;
        world.weather->SetWeather(snow ? Weather::Snow : Weather::Sun);
    }
    state.counters["bodies"] = static_cast<double>(world.bodies.size());
}
BENCHMARK(BM_HealthWeatherChange)->Unit(benchmark::kMicrosecond);

// One frame with every body drifting toward a snowy target; the weather turns whenever a
// body has arrived, outside the timing.
void BM_HealthDriftingFrame(benchmark::State& state)
{
    HealthWorld world;
    bool snow = true;
    world.weather->SetWeather(Weather::Snow);
    world.Step();
    for (auto _ : state) {
        if (!world.AllDrifting()) {
            state.PauseTiming();
            snow = !snow;
            world.weather->SetWeather(snow ? Weather::Snow : Weather::Sun);
            world.Step();
            state.ResumeTiming();
        }
        world.Step();
    }
    state.counters["bodies"] = static_cast<double>(world.bodies.size());
}
BENCHMARK(BM_HealthDriftingFrame)->Unit(benchmark::kMicrosecond);

// A hit on each of the 200 creatures, then the frame that follows them.
void BM_Health200HitsInAFrame(benchmark::State& state)
{
    HealthWorld world;
    for (auto _ : state) {
        for (AIHealth* creature : world.creatures) creature->ReceiveDamage(1, IHealth::KnockBack::None, Effect::None);
        world.Step();
    }
    state.counters["hits"] = static_cast<double>(Creatures);
}
BENCHMARK(BM_Health200HitsInAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
