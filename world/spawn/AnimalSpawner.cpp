/*
 * Makes one animal or one car when something enters a point's trigger. In both classes
 * OnTriggerEnter sets a flag and calls SpawnNow, which asks a database for a random object from a
 * named set and places it at the point. The flag is checked only in OnTriggerEnter, so a direct
 * call to SpawnNow spawns again.
 */
#include "world/spawn/AnimalSpawner.h"

#include "core/common/Debugging.h"
#include "core/data/AnimalSpawnDatabase.h"
#include "core/data/CarSpawnDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <string>

using Global::Debugging;

namespace {

const char* AnimalSetName(AnimalSpawner::SpawnType type)
{
    return type == AnimalSpawner::SpawnType::Farm ? "Farm" : "Forest";
}

const char* CarSetName(CarSpawner::SpawnType type)
{
    switch (type) {
    case CarSpawner::SpawnType::militaryCar: return "militaryCar";
    case CarSpawner::SpawnType::policeCar: return "policeCar";
    case CarSpawner::SpawnType::farmCar: return "farmCar";
    // Covers villageCar and also any number outside the enum.
    default: return "villageCar";
    }
}

} // namespace

void AnimalSpawner::Start() { myTrfm = transform(); }

void AnimalSpawner::OnTriggerEnter(Engine::Collider*)
{
    if (hasSpawned) return;
    // Set before the attempt, so a missing database or an empty result still uses up the point's
    // one entry. The collider is not examined, so whatever sets off the trigger counts.
    hasSpawned = true;
    SpawnNow();
}

void AnimalSpawner::SpawnNow()
{
    AnimalSpawnDatabase* database = AnimalSpawnDatabase::Instance.Get();
    if (database == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Animal Spawner", "There is no animal spawn database.", {},
                         gameObject()->name);
        return;
    }
    // myTrfm is filled in Start; the fallback covers a call made before that.
    const Engine::Transform* own = myTrfm ? myTrfm.Get() : transform();
    spawnedAnimal = database->RandomAnimal(AnimalSetName(spawnType), own->position());
    if (const Engine::GameObject* animal = spawnedAnimal.Get())
        Debugging::Print(Debugging::MessageLevel::Log, "Animal Spawner", animal->name + " at " + gameObject()->name, {},
                         gameObject()->name);
}

void CarSpawner::Start()
{
    spawnTypeString = CarSetName(spawnType);
    myPos = transform()->position();
    myRot = transform()->rotation();
}

void CarSpawner::OnTriggerEnter(Engine::Collider*)
{
    if (_hasSpawned) return;
    _hasSpawned = true;
    SpawnNow();
}

// Uses the position and rotation stored by Start, so Start should have run first; only the set
// name is filled in here when it is still empty.
void CarSpawner::SpawnNow()
{
    if (spawnTypeString.empty()) spawnTypeString = CarSetName(spawnType);
    // The box is centred above the point by vectorUp, so a point at height 10 is checked around
    // height 12. It keeps to the world axes and does not turn with myRot.
    for (const Engine::Collider* near :
         Engine::Physics::OverlapBox(myPos + vectorUp, boxDimensions, Engine::Quaternion::identity(), Engine::Physics::AllLayers)) {
        if (near != nullptr && near->gameObject() && near->gameObject()->CompareTag("Vehicle")) {
            Debugging::Print(Debugging::MessageLevel::Log, "", "There is a car nearby, not spawning a car", {}, {});
            // On an entry the flag is already set, so a point blocked by a parked car does not try
            // again once that car has gone.
            return;
        }
    }
    CarSpawnDatabase* database = CarSpawnDatabase::Instance.Get();
    if (database == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Car Spawner", "There is no car spawn database.", {},
                         gameObject()->name);
        return;
    }
    if (const Engine::GameObject* car = database->RandomCar(spawnTypeString, myPos, myRot))
        Debugging::Print(Debugging::MessageLevel::Log, "Car Spawner", car->name + " at " + gameObject()->name, {},
                         gameObject()->name);
}
