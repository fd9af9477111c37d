#include "world/farming/PlantHandler.h"

#include "engine/core/Lifetime.h"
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
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (FarmingMode* farming = owner ? owner->CharacterFarmingMode.Get() : nullptr)
        farming->StartFarming(plantDesc, ItemDescription());
}

void PlantHandler::SetUpPlant() { StartCoroutine(SetUpPlantRoutine()); }

Engine::Routine PlantHandler::SetUpPlantRoutine()
{
    while (!setupDone) co_await Engine::NextFrame();
    StartOwnersFarming();
}
