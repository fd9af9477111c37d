#pragma once

#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/Ref.h"

class BuildingDescription;

// The contents of a built storage part, filed in the saves under the part's buildingInstanceID.
class StorageItemDatabase : public StorageDatabaseBase {
    QV_COMPONENT(StorageItemDatabase)

public:
    // Keeps the part and takes the slots the storage saver holds for it.
    void InitializeNew(BuildingDescription* buildingDescription);
    int StorageInstanceID() override;
    void ExecuteUpdateUI() override;

private:
    Engine::Ref<BuildingDescription> _buildingDescription;
};
