/*
 * Builds a small scene for the clock tests: a sun object that carries both the light and the
 * clock, and separate objects for weather, tooltips and ambience. SetUp installs a scripted random
 * source and a new sky material as engine-wide settings, and TearDown takes both out again. A test
 * that rebuilds the scene for each table row must therefore pair the two calls. Tests hand a saved
 * record to the clock and then move it on in frames.
 */
#pragma once

#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/ambient/AmbientManager.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/time/DayTimeManager.h"
#include "world/time/WeatherManager.h"

#include <memory>

namespace WorldTests {

// The game scene's clock, weather, ambience and tooltips on the game's own sky presets.
class WorldClockFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Kept in the fixture as well as installed, so a test can queue its rolls before the clock
        // or the weather draws them.
        random = std::make_shared<Engine::ScriptedRandomSource>();
        Engine::Random::SetSource(random);
        sky = std::make_shared<Engine::Material>();
        Engine::RenderSettings::skybox = sky;
        terrain = std::make_shared<Engine::Material>();

        Engine::GameObject* sun = Engine::GameObject::Create("Sun");
        light = sun->AddComponent<Engine::Light>();
        clock = sun->AddComponent<DayTimeManager>();
        clock->SkyConfigs = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile());
        weather = Engine::GameObject::Create("Weather")->AddComponent<WeatherManager>();
        weather->TerrainMat = terrain;
        tips = Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();
        Engine::GameObject* sound = Engine::GameObject::Create("Ambience");
        source = sound->AddComponent<Engine::AudioSource>();
        dayLoop = Clip("Day");
        nightLoop = Clip("Night");
        rainLoop = Clip("Rain");
        snowLoop = Clip("Snow");
        ambient = sound->AddComponent<AmbientManager>();
        ambient->DayAmbient = dayLoop;
        ambient->NightAmbient = nightLoop;
        ambient->RainingAmbient = rainLoop;
        ambient->SnowAmbient = snowLoop;
    }
    void TearDown() override
    {
        // The source and the render settings are static and would outlive this test, so they are
        // put back here.
        Engine::Random::SetSource(nullptr);
        Engine::RenderSettings::Reset();
        EngineFixture::TearDown();
    }

    static std::shared_ptr<Engine::AudioClip> Clip(const char* name)
    {
        return Engine::AudioClip::Create(name, 4410, 1, 44100);
    }

    std::shared_ptr<WorldDataWrapper> Record(float time, bool savedDay, int days, int weatherValue = 0)
    {
        // Sets four fields and leaves the rest at their defaults; a test that needs another one,
        // such as the difficulty, writes it before the load.
        auto record = std::make_shared<WorldDataWrapper>();
        record->CurrentTime = time;
        record->IsDayTime = savedDay;
        record->TotalDays = days;
        record->CurrentWeather = weatherValue;
        return record;
    }

    // Runs the clock's frame step for `seconds` of game time in quarter-second frames.
    void Run(float seconds)
    {
        // Part of a frame counts as a whole one: 10 seconds are 40 frames, 0.3 would be two, and 0
        // runs none. A quarter is exact in binary, so the sum does not drift.
        for (float t = 0.0f; t < seconds; t += 0.25f) Frames(1, 0.25f);
    }

    TestSupport::GameMessageCapture messages;
    std::shared_ptr<Engine::ScriptedRandomSource> random;
    std::shared_ptr<Engine::Material> sky;
    std::shared_ptr<Engine::Material> terrain;
    Engine::Light* light = nullptr;
    DayTimeManager* clock = nullptr;
    WeatherManager* weather = nullptr;
    ToolTipManager* tips = nullptr;
    Engine::AudioSource* source = nullptr;
    AmbientManager* ambient = nullptr;
    std::shared_ptr<Engine::AudioClip> dayLoop, nightLoop, rainLoop, snowLoop;
};

} // namespace WorldTests
