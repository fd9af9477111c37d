/*
 * Sets up the world that interaction tests share: a floor, the player, the game canvas, the item
 * catalogue, loot dropping and a clock, kept as pointers on the fixture. A test puts something on
 * the interaction ray with `Target` or `Car`, calls `Look` to refresh what the player is aiming
 * at, and then acts through `interact` or reads `inventory` and `canvas`. `SetUp` has to finish
 * before any helper is used, because the helpers work through the pointers it fills. Input, audio
 * backend and PC mode are set globally, outside the fixture object.
 */
#pragma once

#include "../player/PlayerTestGround.h"

#include "content/CarContent.h"
#include "content/HudContent.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/physics/Physics.h"
#include "game/interaction/PlayerInteract.h"
#include "game/riding/PlayerDrive.h"
#include "game/sleeping/PlayerAction.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/building/InteractListener.h"
#include "world/time/DayTimeManager.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"
#include "world/vehicles/CarControlListener.h"

#include <numeric>
#include <string>

namespace LifeTests {

using Kind = InteractListener::ListenerType;

// The game's player template with the game canvas, the item catalogue and a night clock.
class PlayerLifeWorld : public TestSupport::PlayerTestGround {
protected:
    // Above the sea, so the player walks rather than swims.
    static constexpr float Ground = 20.0f;

    void SetUp() override
    {
        PlayerTestGround::SetUp();
        Engine::Input::Reset();
        Engine::Input::Install();
        Engine::AudioSystem::UseBackend(std::make_unique<Engine::NullAudioBackend>());
        CanvasUIManager::ControlsPcMode = false;
        Content::RegisterHudContent();
        Content::RegisterItemContent();
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, so TearDown must not use the pointers filled from here on.
        const Engine::GameObject* canvasPrefab = Engine::Resources::Load<Engine::GameObject>(Content::HudPaths::GameCanvas);
        ASSERT_NE(canvasPrefab, nullptr);
        canvas = Engine::Instantiate(canvasPrefab)->GetComponent<CanvasUIManager>();
        ASSERT_NE(canvas, nullptr);
        catalogue = GameObject::Create("Databases")->AddComponent<ItemDatabase>();
        loot = GameObject::Create("Loot")->AddComponent<LootDropManager>();
        clock = GameObject::Create("Sun")->AddComponent<DayTimeManager>();
        clock->WorldData->IsDayTime = false;
        // The floor goes in before the player, at the height where the player is spawned, so there
        // is ground underfoot from the start.
        Floor(Ground);
        SpawnPlayer({0.0f, Ground, 0.0f});
        // These components belong to the spawned player, so they can be fetched only after
        // SpawnPlayer.
        interact = setup->CharacterInteract.Get();
        drive = setup->CharacterDrive.Get();
        action = setup->CharacterAction.Get();
        inventory = setup->itemDatabase();
        ASSERT_NE(interact, nullptr);
        ASSERT_NE(inventory, nullptr);
        health->SetCurrentHunger(80);
        health->SetCurrentThirst(80);
    }
    void TearDown() override
    {
        // The flag is static and outlives the fixture. Without this line a test that turned PC
        // mode on would leave it on for later tests in the same process.
        CanvasUIManager::ControlsPcMode = false;
        Engine::Input::Reset();
        PlayerTestGround::TearDown();
    }

    // An interactable box of `kind` `distance` metres along the interaction ray.
    GameObject* Target(Kind kind, float distance, const std::string& name = "Target")
    {
        Engine::Transform* ray = interact->transform();
        // Box positions are centres, so half the 0.5 depth is added: for a distance of 1.5 the
        // centre lies at 1.75 and the near face at 1.5.
        GameObject* go = Box(name, ray->position() + ray->forward() * (distance + 0.25f), {0.5f, 0.5f, 0.5f}, "Untagged");
        // Facing the ray, so its near face is exactly `distance` away.
        go->transform()->SetRotation(ray->rotation());
        // Kind::None leaves a plain box with a collider and no listener.
        if (kind != Kind::None) go->AddComponent<InteractListener>(kind);
        Engine::Physics::SyncTransforms();
        return go;
    }

    // Looks once, as the frame step does.
    void Look()
    {
        // Objects moved since the last physics step must reach the physics scene first, or the ray
        // would be tested against their old places.
        Engine::Physics::SyncTransforms();
        interact->TargetStep();
    }

    // The game's own drivable car, with the given seats, health and 300 fuel. Its "Vehicle"
    // colliders sit from 0.45 m to 1.55 m above `at`.
    CarControlListener* Car(int seats = 2, int carHealth = 4000, const Vector3& at = {0.0f, Ground + 0.2f, 20.0f})
    {
        GameObject* car = Content::BuildDrivableCar("JeepBlue", seats, Engine::Color(0.2f, 0.3f, 0.8f));
        // With the default `at` the origin is at height 20.2, so the "Vehicle" colliders span
        // 20.65 to 21.75.
        car->transform()->SetPosition(at);
        auto* listener = car->GetComponent<CarControlListener>();
        car->AddComponent<InteractListener>(Kind::VehicleLand);
        listener->carHealth = carHealth;
        listener->carFuel = 300;
        listener->Initialize(std::make_shared<::Car>("JeepBlue"));
        return listener;
    }

    static float Sum(const std::vector<float>& values) { return std::accumulate(values.begin(), values.end(), 0.0f); }
    int Held(const std::string& itemName) { return inventory->GetCurrentAmount(itemName); }

    // A catalogue copy with `amount` units.
    std::shared_ptr<IItem> Copy(const std::string& name, int amount) const
    {
        auto item = catalogue->GetItem(std::string_view(name));
        // The lookup may come back empty for an unknown name; the caller then gets that null back.
        if (item) item->currentAmount = amount;
        return item;
    }

    // Plain pointers that own nothing: the objects live in the engine's scene, and SetUp fills
    // these anew for each test.
    CanvasUIManager* canvas = nullptr;
    ItemDatabase* catalogue = nullptr;
    LootDropManager* loot = nullptr;
    DayTimeManager* clock = nullptr;
    PlayerInteract* interact = nullptr;
    PlayerDrive* drive = nullptr;
    PlayerAction* action = nullptr;
    PlayerItemsDatabase* inventory = nullptr;
};

} // namespace LifeTests
