#pragma once

#include "core/storage/CarStorageItemDatabase.h"
#include "save/SavingBase.h"
#include "save/StorageSaverRegistry.h"

#include <string>

// Keeps the contents of every car trunk, one file "itms_crstrg" + the car's id each; the trunks
// of the cars rebuilt before it are the ones it reads.
class CarStorageItemsSaver : public SavingBase, public StorageSaverRegistry<CarStorageItemDatabase> {
    QV_COMPONENT(CarStorageItemsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "CarStorageItemsSaver"; }

private:
    Engine::Routine LoadRoutine();
};
