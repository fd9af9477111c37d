/*
 * Ties a storage to the built part it belongs to: the part's description supplies the save id, the
 * saver supplies the slots, and a redraw goes to the storage screen.
 */
#include "core/storage/StorageItemDatabase.h"

#include "save/GameSavingManager.h"
#include "save/StorageItemsSaver.h"
#include "ui/storage/StorageManager.h"
#include "world/building/BuildingDescription.h"

void StorageItemDatabase::InitializeNew(BuildingDescription* buildingDescription)
{
    // Set before the saver is called: WhiteList is handed this storage, whose id is read through
    // this reference.
    _buildingDescription = buildingDescription;
    if (StorageItemsSaver* saver = GameSavingManager::StorageItemsSaver()) SetCurrentItems(saver->WhiteList(*this));
}

int StorageItemDatabase::StorageInstanceID()
{
    // Covers a call made before InitializeNew: the description is then looked up through
    // GetComponent and kept for later calls.
    if (!_buildingDescription) _buildingDescription = GetComponent<BuildingDescription>();
    const BuildingDescription* description = _buildingDescription.Get();
    if (description == nullptr || !description->itemDescription) return -1;
    return description->itemDescription->buildingInstanceID;
}

void StorageItemDatabase::ExecuteUpdateUI()
{
    // Only the screen that shows this storage: another container's open screen must not switch to it.
    StorageManager* screen = StorageManager::Instance.Get();
    if (screen != nullptr && screen->StorageDatabase.Get() == this) screen->SetUpStorage(this);
}
