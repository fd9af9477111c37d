/*
 * Handles damage to and destruction of trees, building parts and storages. OnEnable prepares the
 * references and health once, and Start checks that shared health leads somewhere final.
 * ReceiveDamage either passes the hit along to the receiver or applies it here, and a fatal hit
 * runs Died. Died removes or topples the root object, then settles the drops, the building saver,
 * the storage contents and the sound.
 */
#include "combat/health/Health_Destroyable.h"

#include "core/common/Debugging.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Log.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"
#include "world/building/BuildingDescription.h"
#include "world/spawn/LootDropManager.h"

#include <string>
#include <vector>

using Global::Debugging;
using BuildingState = BuildingDescription::BuildingState;

void Health_Destroyable::OnEnable()
{
    IHealth::OnEnable();
    // OnEnable can run again whenever the object is switched back on; without this guard a damaged
    // part would return with full health.
    if (initialized) return;
    if (gameObject()->GetComponent<Engine::MeshCollider>() != nullptr) instantDestroy = true;
    Engine::Transform* parent = transform()->parent();
    // With parentDestroy set, the parent is what later topples or vanishes, taking this part with
    // it.
    rootTrfm = parentDestroy && parent != nullptr ? parent : transform();
    buildingDesc = gameObject()->GetComponent<BuildingDescription>();
    SetCurrentHealth(Initial_MaxHealth);
    initialized = true;
    if (isStorage) storageItemDatabase = gameObject()->GetComponent<StorageItemDatabase>();
    audioSource = gameObject()->GetComponent<Engine::AudioSource>();
}

void Health_Destroyable::Start()
{
    // A circle would make ReceiveDamage call itself without end. Only the part that finds it first
    // has to give up: with A to B to A, A stops sharing, and B then finds a chain that ends at A.
    if (shareHealth && !CheckShareChain()) shareHealth = false;
}

bool Health_Destroyable::CheckShareChain()
{
    const Health_Destroyable* at = this;
    // Comparing with this part catches circles that return here. A circle further along, such as A
    // to B to C to B, never meets A again, so the hop limit catches it: the walk fails if the
    // eighth receiver still shares. A missing receiver ends the walk and counts as valid.
    for (int hops = 0; at != nullptr && at->shareHealth; ++hops) {
        const Health_Destroyable* next = at->healthReceiver.Get();
        if (next == this || hops >= MaxShareChain) {
            Debugging::Print(Debugging::MessageLevel::Error, "Shared health",
                             next == this ? "The shared health leads back to this part; it keeps its own health"
                                          : "The shared health passes more than 8 parts; this part keeps its own health",
                             {}, gameObject()->name);
            return false;
        }
        at = next;
    }
    return true;
}

bool Health_Destroyable::ReceiveDamage(int Amount, DamageEffect Effect)
{
    if (!initialized) return false;
    // A dead part keeps answering true, but takes no further damage and drops nothing twice.
    if (isDead) return true;
    if (shareHealth) {
        Health_Destroyable* receiver = healthReceiver.Get();
        // A receiver gone with its object leaves nobody to hurt.
        return receiver != nullptr ? receiver->ReceiveDamage(Amount, Effect) : false;
    }
    const bool dead = IHealth::ReceiveDamage(Amount, Effect);
    // The base call only reports that health reached 0. It does not set isDead, so the guard in
    // Died still lets this first call through.
    if (dead) Died();
    return dead;
}

int Health_Destroyable::RefundAmount(int requiredAmount)
{
    // A need of 1 gives 0.75 and returns 1, 2 gives 1.5 and returns 2, and 6 gives 4.5 and returns
    // 4.
    return Engine::Mathf::RoundToInt(static_cast<float>(requiredAmount) * 0.75f);
}

void Health_Destroyable::Died()
{
    if (isDead) return;
    isDead = true;
    // rootTrfm is empty if OnEnable has not run or the parent is gone; the part's own transform
    // then stands in.
    Engine::Transform* root = rootTrfm.Get() != nullptr ? rootTrfm.Get() : transform();
    if (instantDestroy) {
        Engine::Destroy(root->gameObject());
    } else {
        Engine::Rigidbody* body = gameObject()->GetComponent<Engine::Rigidbody>();
        if (body == nullptr) body = gameObject()->AddComponent<Engine::Rigidbody>();
        rigidBody = body;
        // A kinematic body ignores torque, so this must come before the push.
        body->SetIsKinematic(false);
        body->AddTorque(root->forward() * 1.0f, Engine::ForceMode::VelocityChange);
        Engine::Destroy(root->gameObject(), ToppleLifetime);
    }
    BuildingDescription* building = buildingDesc.Get();
    // Only a building in some state other than Generated or Loaded refunds its materials. Tree
    // wood comes from objects with no description or with a Loaded one, so a Generated building
    // yields neither.
    if (building != nullptr && building->buildingState != BuildingState::Generated &&
        building->buildingState != BuildingState::Loaded) {
        BuildingItemDrop();
    } else if (building == nullptr || building->buildingState == BuildingState::Loaded) {
        if (objectType == Global::Constants::Common::ObjectType::Tree) {
            if (LootDropManager* loot = LootDropManager::Instance.Get()) loot->TreeDrop(root->position());
        }
    }
    if (building != nullptr) {
        if (BuildingsSaver* saver = GameSavingManager::BuildingsSaver()) saver->Blacklist(building);
    }
    if (isStorage) {
        if (StorageItemDatabase* storage = storageItemDatabase.Get()) storage->DropAllItems();
    }
    if (Engine::AudioSource* source = audioSource.Get(); source != nullptr && destroyClip) source->PlayOneShot(destroyClip);
}

void Health_Destroyable::BuildingItemDrop()
{
    const BuildingDescription* building = buildingDesc.Get();
    if (building == nullptr || !building->itemDescription) return;
    const std::string& name = building->itemDescription->itemName;
    ItemCraft recipe;
    if (const CraftingTableDatabase* tables = CraftingTableDatabase::Instance.Get())
        recipe = tables->GetCraftingMaterials(name);
    // The name "Null" marks a recipe the crafting tables did not supply; the item database is
    // asked next.
    if (recipe.itemName == "Null") {
        if (const ItemDatabase* items = ItemDatabase::Instance.Get()) recipe = items->GetCraftingMaterials(name);
    }
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    LootDropManager* loot = LootDropManager::Instance.Get();
    int dropped = 0;
    // Names and amounts are parallel lists, and stopping at the shorter one keeps both indexes
    // valid.
    for (std::size_t i = 0; i < recipe.RequiredNames.size() && i < recipe.RequiredAmount.size(); ++i) {
        const int n = RefundAmount(recipe.RequiredAmount[i]);
        for (int k = 0; k < n && items != nullptr && loot != nullptr; ++k) {
            auto item = items->GetItem(std::string_view(recipe.RequiredNames[i]));
            // An unknown material ends only its own inner loop; the next material is still tried.
            if (!item) break;
            item->currentAmount = 1;
            // Each unit is its own drop of amount 1, and only drops that produced an object are
            // counted for the log.
            if (loot->DropItem(item, transform()->position(), true) != nullptr) ++dropped;
        }
    }
    Debugging::Print(Debugging::MessageLevel::Log, "DROP BUILDING MATERIALS",
                     "DROP BUILDING MATERIALS " + recipe.itemName + "    " + std::to_string(dropped) + "    " +
                         std::to_string(recipe.RequiredNames.size()) + "   " + name);
}
