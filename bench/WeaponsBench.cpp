/*
 * Measures gunfire in the game's own setup, with a real player template, inventory and equipment.
 * ArmedPlayer builds the scene, puts the named gun in the player's hand and lines up targets
 * before the camera. One benchmark then fires single shots directly and clears their effects
 * between measurements, while the other holds the attack and times whole frames. Both depend on
 * the gun really being in hand, and both shut the runtime down when they end, which invalidates
 * the pointers they were given.
 */
#include "combat/equipment/GunHandler.h"
#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/AIHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "content/Content.h"
#include "content/PlayerContent.h"
#include "core/data/ItemDatabase.h"
#include "core/items/GunItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"
#include "game/player/PlayerSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// Plain pointers to components owned by the runtime, valid until Runtime::Shutdown. The gun stays
// null when the equipment in hand is not a GunHandler, so callers test it before firing.
struct Armed {
    PlayerSetup* player = nullptr;
    GunHandler* gun = nullptr;
};

// The game's player with a catalogue gun in hand, `bodies` zombie bodies in a block ahead.
Armed ArmedPlayer(const char* gunName, int bodies)
{
    Runtime::Shutdown();
    Screen::Reset(1280, 720);
    // Comes before the Resources::Load calls, which fetch the templates by path.
    Content::RegisterAll();
    auto* databases = GameObject::Create("Databases");
    auto* catalogue = databases->AddComponent<ItemDatabase>();
    GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
    // Dry ground above the sea: a player in the water holds nothing.
    GameObject* floor = GameObject::Create("Floor");
    floor->tag = "Terrain";
    // The box is 1 high and centred at 19.5, so its top is at 20; the player starts at 20.8, just
    // above it.
    floor->transform()->SetPosition({0.0f, 19.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    GameObject* root = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath));
    root->transform()->SetPosition({0.0f, 20.8f, 0.0f});
    Armed armed;
    armed.player = root->GetComponent<PlayerSetup>();
    armed.player->Initialize();
    // Only a gun carried in the bag stays in hand.
    auto* inventory = root->GetComponent<PlayerItemsDatabase>();
    inventory->InitializeItemPlaceholders();
    // Set by hand, so code that looks up the inventory through the static instance finds this
    // player's bag.
    PlayerItemsDatabase::Instance = inventory;
    // The cast is unchecked, so the name passed in must belong to a gun in the catalogue.
    auto gun = std::static_pointer_cast<GunItem>(catalogue->GetItem(std::string_view(gunName)));
    // A million rounds keep the gun from running dry, so reloading does not break up the shots
    // being measured.
    gun->maxAmmo = 1000000;
    gun->ammo = gun->maxAmmo;
    inventory->AddItem(gun, true);
    // Looks up the object that actually sits in the bag, which need not be the one passed to
    // AddItem, so that the carried gun is equipped. Without a match the catalogue's gun is kept.
    for (const auto& slot : inventory->CurrentItems())
        if (slot && slot->itemName == gunName) gun = std::static_pointer_cast<GunItem>(slot);
    armed.player->CharacterEquipment->EquipItem(gun);
    armed.gun = dynamic_cast<GunHandler*>(armed.player->CharacterEquipment->currEquipment.Get());
    Transform* cam = armed.player->CharacterCam->playerCamera->transform();
    for (int i = 0; i < bodies; ++i) {
        auto* body = GameObject::Create("Zombie");
        body->tag = "Zombie";
        // Bodies fill layers of 20 across and 5 high, 0.6 apart, which leaves gaps of 0.1 between
        // the 0.5 boxes. Body 137 has x = (17 - 10) * 0.6 = 4.2 and y = (6 % 5 - 2) * 0.6 = -0.6,
        // and is in layer 1, so 4 + 2 = 6 ahead of the camera.
        const float x = static_cast<float>(i % 20 - 10) * 0.6f;
        const float y = static_cast<float>((i / 20) % 5 - 2) * 0.6f;
        body->transform()->SetPosition(cam->position() + cam->forward() * (4.0f + static_cast<float>(i / 100) * 2.0f) +
                                       Vector3(x, y, 0.0f));
        body->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* health = body->AddComponent<AIHealth>();
        health->healthType = Global::Types::HealthType::HealthTypes::Zombie;
        // 1,073,741,824 points of health, far beyond what the shots take away, so the number of
        // targets stays the same for the whole run.
        health->SetCurrentHealth(1 << 30);
    }
    Runtime::Step(0.02f);
    // The first frame may set the hands up again: the handler in use is the one after it.
    armed.gun = dynamic_cast<GunHandler*>(armed.player->CharacterEquipment->currEquipment.Get());
    return armed;
}

// One shotgun shot: six rays into 200 bodies, the damage and the impact effects.
void BM_ShotgunShotInto200Bodies(benchmark::State& state)
{
    Armed armed = ArmedPlayer("Shotgun", 200);
    if (armed.gun == nullptr) {
        state.SkipWithError("the shotgun is not in hand");
        Runtime::Shutdown();
        return;
    }
    for (auto _ : state) {
        armed.gun->Fire();
        state.PauseTiming();
        // The effects of the shot are cleared outside the measured part.
        for (GameObject* go : Runtime::AllObjects())
            if (go->name == "Blood(Clone)" || go->name == "Debris(Clone)") Destroy(go);
        // A step of zero length lets the engine process the destroyed effects without moving game
        // time forward. Left alone, they would pile up and make each later shot slower.
        Runtime::Step(0.0f);
        state.ResumeTiming();
    }
    Runtime::Shutdown();
}
BENCHMARK(BM_ShotgunShotInto200Bodies)->Unit(benchmark::kMillisecond);

// A frame with an automatic gun firing and 50 arrows and grenades in flight.
void BM_FrameAutomaticFireWith50Projectiles(benchmark::State& state)
{
    Armed armed = ArmedPlayer("MP5", 50);
    if (armed.gun == nullptr) {
        state.SkipWithError("the gun is not in hand");
        Runtime::Shutdown();
        return;
    }
    // Even numbers launch arrows and odd ones grenades, 25 of each, in a row along x from 0 to 49
    // so that they do not start inside one another.
    for (int i = 0; i < 50; ++i) {
        const char* path = i % 2 == 0 ? "ItemProjectilePrefab/Bow" : "ItemProjectilePrefab/Grenade";
        GameObject* projectile = Instantiate(Resources::Load<GameObject>(path), Vector3(static_cast<float>(i), 40.0f, 30.0f),
                                             Quaternion::identity());
        projectile->GetComponent<ProjectileForceController>()->FireProjectile(10, 5.0f, Vector3::zero(), Vector3(0, 1, 1), 1000.0f,
                                                                              ~0u, nullptr);
    }
    // The attack is started once and held; the gun then fires from within the steps at its own
    // pace, so a frame may contain no shot at all.
    armed.player->CharacterEquipment->StartAttack();
    for (auto _ : state) Runtime::Step(1.0f / 60.0f);
    armed.player->CharacterEquipment->StopAttack();
    // Read before the shutdown destroys the gun. A count of zero would show that the measured
    // frames contained no firing.
    state.counters["shots"] = benchmark::Counter(static_cast<double>(armed.gun->ShotsFired()));
    Runtime::Shutdown();
}
BENCHMARK(BM_FrameAutomaticFireWith50Projectiles)->Unit(benchmark::kMillisecond);

} // namespace
