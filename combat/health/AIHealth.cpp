/*
 * Gives a creature its health at set-up and carries it through hits to death. A hit goes through
 * the two-argument ReceiveDamage, then either ends in Died or pushes the creature back. Died hands
 * out experience, loot and the kill count, leaves a ragdoll in the creature's place and destroys
 * the object.
 */
#include "combat/health/AIHealth.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/progression/PlayerStats.h"
#include "game/startup/GameplayManager.h"
#include "world/spawn/LootDropManager.h"

void AIHealth::Initialize(AISetup* aiSetup)
{
    Health_Living::Initialize(aiSetup);
    _aiSetup = aiSetup;
    // The refill comes after the base call, which scales maxHealth for the difficulty, so the
    // creature starts full at the scaled maximum.
    RefillHealthStats();
}

bool AIHealth::ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect)
{
    const bool dead = ReceiveDamage(amount, Effect);
    const AISetup* setup = _aiSetup.Get();
    ::AIMovement* movement = setup != nullptr ? setup->AIMovement.Get() : nullptr;
    // Even a refused hit tells the creature where it came from.
    if (movement != nullptr) movement->HeardNoise(transform()->position());
    if (dead) {
        Died();
        return true;
    }
    if (movement != nullptr) movement->KnockedBack(knockBack);
    return false;
}

void AIHealth::AddHealth(int amount) { SetCurrentHealth(Engine::Mathf::Clamp(currentHealth + amount, 0, maxHealth)); }

void AIHealth::Died()
{
    // Both flags are needed to turn back: a body already marked isDead by other means still gets
    // its one pass through the rewards.
    if (isDead && _deathTriggered) return;
    isDead = true;
    _deathTriggered = true;
    if (PlayerStats* stats = PlayerStats::Instance.Get()) stats->AddExperiencePoints(subHealthType);
    if (LootDropManager* loot = LootDropManager::Instance.Get())
        loot->DropItem(transform()->position() + transform()->forward(), itemDropType);
    if (Global::Types::HealthType::IsTypeOf(subHealthType, HealthTypes::Zombie)) {
        if (GameplayManager* game = GameplayManager::Instance.Get()) game->AddZombieKill();
    }
    // The ragdoll takes the position of the first child, hence the check that there is one.
    if (const Engine::GameObject* ragdoll = RagdollPrefab.Get(); ragdoll != nullptr && transform()->childCount() > 0) {
        Engine::GameObject* body =
            Engine::Instantiate(ragdoll, transform()->GetChild(0)->position(), transform()->rotation());
        Engine::Destroy(body, RagdollLifetime);
    }
    Engine::Destroy(gameObject());
}

void AIHealth::UnderWater(bool value) { Health_Living::UnderWater(value); }
