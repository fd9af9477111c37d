#pragma once

#include "core/storage/StorageItemDatabase.h"
#include "save/SavingBase.h"
#include "save/StorageSaverRegistry.h"

#include <string>
#include <vector>

// Keeps the contents of every storage building: the id list "idsstrg" and one file
// "itms_strg" + id per storage.
class StorageItemsSaver : public SavingBase, public StorageSaverRegistry<StorageItemDatabase> {
    QV_COMPONENT(StorageItemsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "StorageItemsSaver"; }

    // The id list read last.
    std::vector<int> DeserializedStorageIDs;

private:
    Engine::Routine LoadRoutine(std::string idsPath);
};
