/*
 * Rolls a zombie for a spawn point, then hides and shows that same zombie as the delayed trigger
 * reports leaves and entries. Spawn compares the point's own toggle ID with the static one shared
 * by all points: a difference means a fresh roll through SpawnNow, a match only shows the zombie
 * still held. SpawnNow also gives the zombie's AIMovement a link back to the point.
 */
#include "world/spawn/AISpawner.h"

#include "combat/ai/AIMovement.h"
#include "combat/health/AIHealth.h"
#include "core/common/Debugging.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "core/types/EnumText.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "game/startup/GameplayManager.h"

#include <exception>
#include <string>

using Global::Debugging;

void AISpawner::Start()
{
    gameplayManager = GameplayManager::Instance.Get();
    // Taken once, so moving the point later does not move where its zombies appear.
    myPos = transform()->position();
}

void AISpawner::RemoveAIFromDeleteList()
{
    // Only the references are dropped; the zombie lives on, and this point can no longer hide or
    // destroy it. The toggle ID stays as it is, so the next entry of the same generation brings no
    // new zombie.
    AISpawned.Reset();
    AISpawnedScript.Reset();
}

void AISpawner::Spawn()
{
    using Set = Global::Types::SpawnerType::ZombieSpawnSetDifficulty;
    if (_localSpawnToggleID != s_globalSpawnToggleID) {
        // The local ID starts at 0 and the shared one at 1, so the first entry rolls. It is stored
        // before the roll, so a roll that fails is not tried again until ToggleGlobalSpawn raises
        // the shared ID.
        _localSpawnToggleID = s_globalSpawnToggleID;
        // A scene without a game manager still gets the first tier.
        const GameplayManager* game = gameplayManager.Get();
        if (game == nullptr) game = GameplayManager::Instance.Get();
        AISpawned = SpawnNow(game ? game->GetZombieDifficulty() : Set::Difficulty_1);
        return;
    }
    if (AIMovement* brain = AISpawnedScript.Get()) {
        brain->ToggleExistence(true);
        Debugging::Print(Debugging::MessageLevel::Log, "Zombie Spawner", "Shown again at " + gameObject()->name, {},
                         gameObject()->name);
    }
}

Engine::GameObject* AISpawner::SpawnNow(Global::Types::SpawnerType::ZombieSpawnSetDifficulty spawnType)
{
    try {
        // The previous zombie goes before the database is looked up, so a failure there leaves the
        // point empty rather than holding the old one.
        if (Engine::GameObject* old = AISpawned.Get()) Engine::Destroy(old);
        AISpawned.Reset();
        AISpawnedScript.Reset();
        ZombieSpawnDatabase* database = ZombieSpawnDatabase::Instance.Get();
        if (database == nullptr) throw std::runtime_error("there is no zombie spawn database");
        AISpawned = database->RandomZombie(spawnType, myPos);
        if (Engine::GameObject* zombie = AISpawned.Get()) {
            AISpawnedScript = zombie->GetComponent<AIMovement>();
            if (const AIHealth* health = zombie->GetComponent<AIHealth>()) AISpawnedType = health->subHealthType;
            if (AIMovement* brain = AISpawnedScript.Get()) brain->Spawner = this;
            Debugging::Print(Debugging::MessageLevel::Log, "Zombie Spawner",
                             zombie->name + " (" + std::string(Global::Types::EnumText(spawnType)) + ") at " +
                                 gameObject()->name,
                             {}, gameObject()->name);
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Zombie Spawner",
                         "An error occured while spawning " + std::string(Global::Types::EnumText(spawnType)) + ".\n" +
                             e.what(),
                         e.what(), {});
    }
    // After a caught exception this is null, unless the exception came after the roll had already
    // set the zombie.
    return AISpawned.Get();
}

void AISpawner::DisableSpawned()
{
    AIMovement* brain = AISpawnedScript.Get();
    // Hiding goes through AIMovement, so a zombie without one stays visible.
    if (!AISpawned || brain == nullptr) return;
    brain->ToggleExistence(false);
    Debugging::Print(Debugging::MessageLevel::Log, "Zombie Spawner", "Hidden at " + gameObject()->name, {},
                     gameObject()->name);
}
