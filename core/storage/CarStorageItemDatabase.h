#pragma once

#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/Ref.h"

class CarControlListener;

// A car's trunk, filed in the saves under the car's InstanceID.
class CarStorageItemDatabase : public StorageDatabaseBase {
    QV_COMPONENT(CarStorageItemDatabase)

public:
    // Keeps the car and takes the slots the car-trunk saver holds for it.
    void InitializeNew(CarControlListener* New);
    int StorageInstanceID() override;
    void ExecuteUpdateUI() override;

private:
    Engine::Ref<CarControlListener> _carControl;
};
