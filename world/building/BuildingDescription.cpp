#include "world/building/BuildingDescription.h"

#include "core/storage/StorageItemDatabase.h"

#include <utility>

void BuildingDescription::Initialize(std::shared_ptr<BuildingItem> Building)
{
    itemDescription = std::move(Building);
    // Registering with the buildings saver comes with the save work.
    if (itemDescription && itemDescription->buildingType == BuildingItem::BuildingType::Storage) {
        if (auto* storage = GetComponent<StorageItemDatabase>()) storage->InitializeNew(this);
    }
}
