#include "world/vehicles/CarControlListener.h"

#include "core/storage/CarStorageItemDatabase.h"

#include <utility>

void CarControlListener::Initialize(std::shared_ptr<Car> Info)
{
    carDesc = std::move(Info);
    // Registering with the cars saver comes with the save work; the trunk is found by carDesc.
    if (auto* trunk = Storage.Get()) trunk->InitializeNew(this);
}
