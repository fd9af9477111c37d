#include "world/building/BuildingDescription.h"

#include "core/storage/StorageItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerSetup.h"
#include "world/building/PlayerBuilding.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"

#include <utility>

void BuildingDescription::Initialize(std::shared_ptr<BuildingItem> Building)
{
    itemDescription = std::move(Building);
    // Registered first, so a part without an id has one before its storage is filed under it.
    if (buildingState == BuildingState::None && GameSavingManager::Instance) {
        if (BuildingsSaver* saver = GameSavingManager::BuildingsSaver())
            saver->Whitelist(this, transform()->position(), transform()->eulerAngles());
    }
    if (itemDescription && itemDescription->buildingType == BuildingItem::BuildingType::Storage) {
        if (auto* storage = GetComponent<StorageItemDatabase>()) storage->InitializeNew(this);
    }
}

void BuildingDescription::OnDestroy()
{
    if (BuildingsSaver* saver = GameSavingManager::BuildingsSaver()) saver->Blacklist(this);
    // A part that was walked around leaves a gap the creatures should find again; a preview
    // never stood in the navigation mesh.
    if (buildingState == BuildingState::Preview) return;
    const PlayerSetup* player = PlayerSetup::Instance.Get();
    PlayerBuilding* building = player != nullptr ? player->CharacterBuilding.Get() : nullptr;
    // Nothing to rebuild for a player that goes too (a scene closing).
    if (building == nullptr || building->IsMarkedForDestroy() || building->gameObject()->IsMarkedForDestroy() ||
        !building->gameObject()->activeInHierarchy())
        return;
    building->UpdateNavMesh(PlayerBuilding::SceneSurfaces());
}
