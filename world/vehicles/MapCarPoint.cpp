#include "world/vehicles/MapCarPoint.h"

#include "core/data/Car.h"
#include "core/data/CarDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/startup/GameplayManager.h"
#include "save/CarsSaver.h"
#include "save/GameSavingManager.h"
#include "world/vehicles/CarControlListener.h"

#include <memory>

void MapCarPoint::Start()
{
    const GameSavingManager* hub = GameSavingManager::Instance.Get();
    // Without a start-up to load a save (a bare map), the car stands at once.
    if (GameplayManager::Instance == nullptr || hub == nullptr || hub->IsLoadingDone()) {
        SpawnUnlessSaved();
        return;
    }
    Engine::Ref<MapCarPoint> self(this);
    GameplayManager::SaveApplied.AddListener(
        [self] {
            if (MapCarPoint* point = self.Get()) point->SpawnUnlessSaved();
        },
        this);
}

void MapCarPoint::OnDestroy() { GameplayManager::SaveApplied.RemoveListeners(this); }

void MapCarPoint::SpawnUnlessSaved()
{
    if (_done) return;
    _done = true;
    GameplayManager::SaveApplied.RemoveListeners(this);
    // A world with a cars file had this car saved (or lost it as a wreck): its cars are back already.
    if (const CarsSaver* saver = GameSavingManager::CarsSaver(); saver && saver->IsDataExisting()) return;
    SpawnNow();
}

CarControlListener* MapCarPoint::SpawnNow()
{
    const Engine::GameObject* templ = Engine::Resources::Load<Engine::GameObject>(CarTemplate);
    if (templ == nullptr) return nullptr;
    Engine::GameObject* car = Engine::Instantiate(templ, transform()->position(), transform()->rotation());
    auto* controls = car->GetComponent<CarControlListener>();
    if (controls == nullptr) return nullptr;
    controls->carFuel = controls->max_CarFuel;
    controls->carHealth = controls->max_CarHealth;
    const std::string name = CarTemplate.substr(CarTemplate.rfind('/') + 1);
    auto record = std::make_shared<Car>(name);
    record->CarID = CarID;
    // The catalogue's id, so the saved car comes back as the same model.
    if (const CarDatabase* cars = CarDatabase::Instance.Get()) {
        if (const auto known = cars->GetCarByName(name)) record->CarID = known->CarID;
    }
    controls->Initialize(record);
    _spawned = controls;
    return controls;
}
