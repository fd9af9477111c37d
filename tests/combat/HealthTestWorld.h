/*
 * Builds a small running game for health tests: a scene with weather, tooltip, stats and
 * status-display objects, a terrain floor and a clock that moves only by hand. SetUp creates these
 * before any player exists; SpawnPlayer then adds a body from the template and fills in setup,
 * health and statuses; Seconds runs the frames in which timers and coroutines progress. Those
 * three pointers are raw and refer to the latest body, so after a test destroys it they must not
 * be used until the next spawn.
 */
#pragma once

#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "combat/health/PlayerHealth.h"
#include "combat/status/CharStatusDatabase.h"
#include "combat/status/CharStatusHandler.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "content/HealthContent.h"
#include "content/PlayerContent.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerStats.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/time/WeatherManager.h"

#include <memory>
#include <string>

namespace Content {
// From content/UiParts.h, whose UI text class clashes with the text formatting the game headers use.
Engine::GameObject* CreateCanvas(const std::string& name, int sortingOrder);
} // namespace Content

namespace TestSupport {

// The game's player template and status table in a bare scene with a manual clock.
class HealthTestWorld : public EngineFixture {
protected:
    using StatusType = Global::Types::CharStatusTypes::CharStatusType;
    using Intensity = Global::Types::CharStatusTypes::CharStatusIntensity;
    using Effect = Global::Types::DamageType::DamageEffect;
    using Weather = Global::Types::WeatherType::Weather;
    static constexpr float Step = 0.1f;
    // Height of the floor's top face; the player is placed 0.8 above it.
    static constexpr float Ground = 20.0f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Time::SetClock(clock);
        Content::RegisterPlayerLayers();
        Content::RegisterHealthContent();
        Content::RegisterPlayerContent();
        tips = Engine::GameObject::Create("Tips")->AddComponent<ToolTipManager>();
        weather = Engine::GameObject::Create("Weather")->AddComponent<WeatherManager>();
        stats = Engine::GameObject::Create("Stats")->AddComponent<PlayerStats>();
        Content::AddStatusDatabase(Engine::GameObject::Create("Statuses"));
        canvas = Content::CreateCanvas("Canvas", 0);
        Content::AddStatusDisplay(canvas->transform());
        // Read through the singleton, so this has to come after AddStatusDisplay has built the
        // display under the canvas.
        display = UiCharStatusDisplay::Instance.Get();
        GameObject* floor = Engine::GameObject::Create("Floor");
        floor->tag = "Terrain";
        // Above the sea, so the player is on land.
        floor->transform()->SetPosition({0.0f, Ground - 0.5f, 0.0f});
        // The object sits at 19.5 and the box is 1 unit high, so its upper face ends at Ground,
        // 20.0.
        floor->AddComponent<Engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    }
    void TearDown() override
    {
        // The random source is global, so a scripted one left by ScriptRandom would otherwise
        // carry its queue into the next test.
        Engine::Random::SetSource(nullptr);
        EngineFixture::TearDown();
    }

    using GameObject = Engine::GameObject;

    // Spawned and initialised as the start-up does; `vulnerable` ends the spawn's invincibility.
    PlayerHealth* SpawnPlayer(bool vulnerable = true)
    {
        GameObject* player = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::PlayerTemplatePath));
        player->transform()->SetPosition({0.0f, Ground + 0.8f, 0.0f});
        setup = player->GetComponent<PlayerSetup>();
        setup->Initialize();
        health = setup->CharacterHealth.Get();
        statuses = setup->CharacterStatusHandler.Get();
        if (vulnerable) {
            // Both lines are needed: stopping the coroutine does not by itself make the player
            // damageable, and setting only the flag would leave the coroutine running.
            health->StopCoroutine(health->_timedInvincibilityEnum);
            health->_isDamageable = true;
        }
        return health;
    }

    // Replaces the global random source and hands it back, so a test can queue the exact rolls
    // that the next calls will draw, in order.
    std::shared_ptr<Engine::ScriptedRandomSource> ScriptRandom()
    {
        auto source = std::make_shared<Engine::ScriptedRandomSource>();
        Engine::Random::SetSource(source);
        return source;
    }

    void Seconds(float s, float dt = Step)
    {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient such as 2.9999 from float
        // division still gives 3 frames. Seconds(4.9f) runs 49.
        const int steps = static_cast<int>(s / dt + 0.5f);
        for (int i = 0; i < steps; ++i) {
            // The clock moves first, so the frame that follows already sees the new time.
            clock->Advance(dt);
            Engine::Runtime::Step(dt);
        }
    }

    int CountObjects(std::string_view name) const
    {
        int n = 0;
        for (GameObject* go : Engine::Runtime::AllObjects()) n += go->name == name ? 1 : 0;
        return n;
    }

    std::shared_ptr<Engine::ManualClock> clock;
    GameMessageCapture reports;
    ToolTipManager* tips = nullptr;
    WeatherManager* weather = nullptr;
    PlayerStats* stats = nullptr;
    GameObject* canvas = nullptr;
    UiCharStatusDisplay* display = nullptr;
    // This and the two pointers below stay null until SpawnPlayer runs.
    PlayerSetup* setup = nullptr;
    PlayerHealth* health = nullptr;
    CharStatusHandler* statuses = nullptr;
};

} // namespace TestSupport
