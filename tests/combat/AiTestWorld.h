#pragma once

#include "combat/HealthTestWorld.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/AiContent.h"
#include "content/CatalogContent.h"
#include "content/DatabaseContent.h"
#include "content/ItemContent.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/startup/GameplayManager.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/LootDropManager.h"

#include <string>

namespace TestSupport {

// The player and the game's creature templates on the health world's floor, with a baked
// navigation mesh, the noise broadcaster, the loot drops and a gameplay manager.
class AiTestWorld : public HealthTestWorld {
protected:
    using Mode = Global::Types::AIType::RoamingMode;

    void SetUp() override
    {
        HealthTestWorld::SetUp();
        Content::RegisterItemContent();
        Content::RegisterCatalogContent();
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Loot")->AddComponent<LootDropManager>();
        game = GameObject::Create("Game")->AddComponent<GameplayManager>();
        noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
        auto* surface = GameObject::Create("NavMesh")->AddComponent<Engine::NavMeshSurface>();
        surface->layerMask = 1u;
        surface->agentRadius = 0.3f;
        surface->voxelSize = 0.3f;
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    // A creature from its template, registered after one frame; `sleeping` keeps it in place.
    AISetup* Spawn(const std::string& path, const Engine::Vector3& at, bool sleeping = true, bool run = true)
    {
        GameObject* go = Engine::Instantiate(Engine::Resources::Load<GameObject>(path), at, Engine::Quaternion::identity());
        auto* ai = go->GetComponent<AISetup>();
        if (sleeping) ai->AIMovement->AI_SpawnState = Global::Types::AIType::SpawnState::Sleeping;
        if (run) Seconds(Step);
        return ai;
    }
    AISetup* Zombie(const Engine::Vector3& at, bool sleeping = true)
    {
        return Spawn("ZombiesPrefab/Zombie_CommonTypeA", at, sleeping);
    }
    static AIMovement* Brain(AISetup* ai) { return ai->AIMovement.Get(); }

    // On the floor, at distance `d` and `degrees` to the right of +z from `from`.
    static Engine::Vector3 Around(const Engine::Vector3& from, float d, float degrees)
    {
        const float r = degrees * Engine::Mathf::Deg2Rad;
        return {from.x + d * Engine::Mathf::Sin(r), from.y, from.z + d * Engine::Mathf::Cos(r)};
    }
    void PlacePlayer(const Engine::Vector3& feet)
    {
        setup->transform()->SetPosition(feet + Engine::Vector3(0.0f, 0.8f, 0.0f));
        Engine::Physics::SyncTransforms();
    }

    GameplayManager* game = nullptr;
    NoiseBroadcastManager* noise = nullptr;
    const Engine::Vector3 floor{0.0f, Ground, 0.0f};
};

} // namespace TestSupport
