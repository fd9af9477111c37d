#include "world/vehicles/CarControlListener.h"

#include "core/storage/CarStorageItemDatabase.h"
#include "save/CarsSaver.h"
#include "save/GameSavingManager.h"

#include <algorithm>
#include <utility>

void CarControlListener::Initialize(std::shared_ptr<Car> Info)
{
    carDesc = std::move(Info);
    // Registered first, so a fresh car has its id before its trunk is filed under it.
    if (CarsSaver* saver = GameSavingManager::CarsSaver()) saver->WhitelistCar(this);
    if (auto* trunk = Storage.Get()) trunk->InitializeNew(this);
}

void CarControlListener::RefillFuel(int amount) { carFuel = std::min(carFuel + amount, max_CarFuel); }

// The damage look of the car comes with the car's own work.
void CarControlListener::FixCar(int amount) { carHealth = std::min(carHealth + amount, max_CarHealth); }
