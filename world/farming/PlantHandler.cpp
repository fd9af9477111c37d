/*
 * Links the seed in the player's hand to the player's planting mode. Equipping removes the held
 * object's first child and its rigid body, then hands the plant record and the item to
 * FarmingMode; an attack later asks that mode to plant.
 */
#include "world/farming/PlantHandler.h"

#include "engine/core/Lifetime.h"
#include "core/data/FarmingDatabase.h"

#include <utility>
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "world/farming/FarmingMode.h"

void PlantHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    myTrfm = transform();
    if (transform()->childCount() > 0) Engine::Destroy(transform()->GetChild(0)->gameObject());
    if (auto* body = GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    StartOwnersFarming();
    setupDone = true;
}

void PlantHandler::StartOwnersFarming()
{
    // A seed template built before the plant templates were registered names its kind without
    // them; the live plant table has them.
    const bool hasTemplates = !plantDesc.PlantPrefab.empty() && plantDesc.PlantPrefab.front();
    if (const FarmingDatabase* kinds = FarmingDatabase::Instance.Get(); !hasTemplates && kinds) {
        Farming live = kinds->GetPlant_ByName(plantDesc.PlantName);
        // A result named "Null" is not taken over, so the record keeps what it had.
        if (live.PlantName != "Null") plantDesc = std::move(live);
    }
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (FarmingMode* farming = owner ? owner->CharacterFarmingMode.Get() : nullptr)
        farming->StartFarming(plantDesc, ItemDescription());
}

void PlantHandler::StartAttack()
{
    IEquipment::StartAttack();
    PlayerSetup* owner = m_EquipmentOwner.Get();
    FarmingMode* farming = owner ? owner->CharacterFarmingMode.Get() : nullptr;
    // Outside planting mode the attack sows nothing, and PlantNow itself refuses when the aim is
    // not on terrain.
    if (farming != nullptr && farming->isPlanting) farming->PlantNow();
}

// The routine waits frame by frame for setupDone, so this can be called before
// InitializeAsEquipped has run.
void PlantHandler::SetUpPlant() { StartCoroutine(SetUpPlantRoutine()); }

Engine::Routine PlantHandler::SetUpPlantRoutine()
{
    while (!setupDone) co_await Engine::NextFrame();
    StartOwnersFarming();
}
