/*
 * Puts a player on box floors and moves simulated time on, for the tests that derive from it.
 * SetUp installs a hand-driven clock, registers the layers and the player content and creates the
 * joystick. A test then lays its ground, calls SpawnPlayer and advances with Steps, Seconds or
 * Settle. SpawnPlayer fills the player pointers that Feet and the tests read, so it has to come
 * before them. Hold feeds input by writing to the joystick directly.
 */
#pragma once

#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "combat/health/PlayerHealth.h"
#include "content/PlayerContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"

#include <memory>
#include <string>

namespace TestSupport {

// The game's player template on a floor of boxes, stepped at the physics rate.
class PlayerTestGround : public EngineFixture {
protected:
    static constexpr float Step = 0.02f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Time::SetClock(clock);
        Content::RegisterPlayerLayers();
        Content::RegisterPlayerContent();
        tips = Engine::GameObject::Create("Tips")->AddComponent<ToolTipManager>();
        GameObject* area = Engine::GameObject::Create("JoystickArea");
        GameObject* knob = Engine::GameObject::Create("Stick");
        knob->transform()->SetParent(area->transform(), false);
        stick = knob->AddComponent<VirtualJoystick>();
        stickArea = area->transform();
    }

    using GameObject = Engine::GameObject;
    using Vector3 = Engine::Vector3;

    // A static box with its top face at `top`.
    GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size, const std::string& tag = "Terrain")
    {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(center);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Floor(float top, const std::string& tag = "Terrain")
    {
        // The box is 1 high, so its centre lies half a unit below the top: a top of 20 gives a
        // centre at 19.5.
        return Box("Floor", {0.0f, top - 0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, tag);
    }

    // The player standing with its feet at `feet`, facing +z, started as the game starts it.
    PlayerMovement* SpawnPlayer(const Vector3& feet)
    {
        const GameObject* prefab = Engine::Resources::Load<GameObject>(Content::PlayerTemplatePath);
        GameObject* player = Engine::Instantiate(prefab);
        // The root sits 0.8 above the feet. Feet() takes the same 0.8 off again, so the two must
        // change together.
        player->transform()->SetPosition(feet + Vector3(0.0f, 0.8f, 0.0f));
        setup = player->GetComponent<PlayerSetup>();
        setup->Initialize();
        movement = setup->CharacterMovement.Get();
        health = setup->CharacterHealth.Get();
        // The spawn's invincibility would refuse the falls these tests measure.
        health->StopCoroutine(health->_timedInvincibilityEnum);
        health->_isDamageable = true;
        body = setup->CharacterRigidbody.Get();
        facade = setup->CharacterAnimEventsCaller.Get();
        movement->joyStickArea = stickArea;
        movement->Initialize();
        movement->ActivateMovement();
        Engine::Physics::SyncTransforms();
        return movement;
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step runs, so code that reads the time inside the step
            // already sees the new time.
            clock->Advance(Step);
            Engine::Runtime::Step(Step);
        }
    }
    // Adding 0.5 rounds to the nearest step. In float, 0.6 / 0.02 can land just under 30, and
    // plain truncation would then lose a step.
    void Seconds(float s) { Steps(static_cast<int>(s / Step + 0.5f)); }
    void Settle() { Seconds(0.6f); }

    void Hold(const Vector3& input) { stick->inputVector = input; }
    float Feet() const { return movement->transform()->position().y - 0.8f; }

    std::shared_ptr<Engine::ManualClock> clock;
    GameMessageCapture reports;
    ToolTipManager* tips = nullptr;
    VirtualJoystick* stick = nullptr;
    Engine::Transform* stickArea = nullptr;
    // These stay null until SpawnPlayer has run.
    PlayerSetup* setup = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerHealth* health = nullptr;
    Engine::Rigidbody* body = nullptr;
    AnimEventsCaller* facade = nullptr;
};

} // namespace TestSupport
