/*
 * Ties a storage to its car: InitializeNew stores the car and loads the slots, and
 * StorageInstanceID later reads the car's ID, looking the car up itself when InitializeNew has not
 * run.
 */
#include "core/storage/CarStorageItemDatabase.h"

#include "save/CarStorageItemsSaver.h"
#include "save/GameSavingManager.h"
#include "ui/storage/StorageManager.h"
#include "world/vehicles/CarControlListener.h"

void CarStorageItemDatabase::InitializeNew(CarControlListener* New)
{
    _carControl = New;
    // Without a saver the trunk keeps the slots it already has.
    if (CarStorageItemsSaver* saver = GameSavingManager::CarStorageItemsSaver())
        SetCurrentItems(saver->WhiteList(*this));
}

int CarStorageItemDatabase::StorageInstanceID()
{
    // The trunk may sit on a child of the car.
    if (!_carControl) _carControl = GetComponentInParent<CarControlListener>();
    const CarControlListener* car = _carControl.Get();
    if (car == nullptr || !car->carDesc) return -1;
    return car->carDesc->InstanceID;
}

void CarStorageItemDatabase::ExecuteUpdateUI()
{
    // Only the screen that shows this trunk.
    StorageManager* screen = StorageManager::Instance.Get();
    if (screen != nullptr && screen->StorageDatabase.Get() == this) screen->SetUpStorage(this);
}
