/*
 * Draws zombies, animals and cars from the game's weighted sets and checks what appears in the
 * world. A spawn takes the set named by the caller, draws a number below its total weight, finds
 * the entry owning that number and clones the entry's template. Most tests queue the draw to hit a
 * chosen entry, while others record the ranges asked for. Cars go further: they get their own
 * record, fuel, health and trunk, and can also be rebuilt from saved values.
 */
#include "CatalogueTestSupport.h"

#include "core/data/WeightedPick.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "core/storage/CarStorageItemDatabase.h"
#include "save/CarStorageItemsSaver.h"
#include "save/GameSavingManager.h"
#include "world/building/InteractListener.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>

namespace CatalogueTests {
namespace {

using Tier = Global::Types::SpawnerType::ZombieSpawnSetDifficulty;

class SpawnCatalogueTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        holder = GameHolder();
        zombies = holder->GetComponent<ZombieSpawnDatabase>();
        animals = holder->GetComponent<AnimalSpawnDatabase>();
        cars = holder->GetComponent<CarDatabase>();
        carSpawns = holder->GetComponent<CarSpawnDatabase>();
        // Messages from loading the game tables are dropped, so a test that expects silence or a
        // certain report sees only what it caused itself.
        reports.messages.clear();
    }

    Engine::GameObject* holder = nullptr;
    ZombieSpawnDatabase* zombies = nullptr;
    AnimalSpawnDatabase* animals = nullptr;
    CarDatabase* cars = nullptr;
    CarSpawnDatabase* carSpawns = nullptr;
};

// Weights 3, 0, 2, 0 give entry 0 the draws 0 to 2 and entry 2 the draws 3 and 4. A zero weight
// owns no draw, so draw 3 skips entry 1. A draw at or past the total of 5 gives -1, as does an
// empty or all-zero list, and callers must handle that before indexing.
TEST(WeightedPickTest, EachEntryOwnsItsIntervalAndZeroWeightsAreNeverChosen)
{
    const std::vector<int> weights{3, 0, 2, 0};
    const auto weightOf = [](int w) { return w; };
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {3, 2}, {4, 2}, {5, -1}, {100, -1}};
    for (const auto& [draw, expected] : cases)
        EXPECT_EQ(WeightedPick::IndexForDraw(weights, draw, weightOf), expected) << "draw " << draw;
    EXPECT_EQ(WeightedPick::TotalWeight(weights, weightOf), 5);
    EXPECT_EQ(WeightedPick::IndexForDraw(std::vector<int>{}, 0, weightOf), -1);
    EXPECT_EQ(WeightedPick::IndexForDraw(std::vector<int>{0, 0}, 0, weightOf), -1);
}

// The totals are the exclusive upper limits of the draws, so the boundary draws used in later
// tests depend on them: 12 is the last for the night set, 21 for the forest and 99 for the farm
// cars. Changing a weight in the tables means updating both these numbers and those draws.
TEST_F(SpawnCatalogueTest, SetsHoldTheirWeightTotals)
{
    const auto zombieTotal = [](const std::vector<ZombieSpawn>& set) {
        return WeightedPick::TotalWeight(set, [](const ZombieSpawn& s) { return s.dropRate; });
    };
    const auto animalTotal = [](const std::vector<AnimalSpawn>& set) {
        return WeightedPick::TotalWeight(set, [](const AnimalSpawn& s) { return s.DropRate; });
    };
    const auto carTotal = [](const std::vector<CarSpawn>& set) {
        return WeightedPick::TotalWeight(set, [](const CarSpawn& s) { return s.DropRate; });
    };
    EXPECT_EQ(zombieTotal(zombies->diff1), 20);
    EXPECT_EQ(zombieTotal(zombies->diff2), 44);
    EXPECT_EQ(zombieTotal(zombies->diff3), 45);
    EXPECT_EQ(zombieTotal(zombies->diff4), 56);
    EXPECT_EQ(zombieTotal(zombies->night), 13);
    EXPECT_EQ(animalTotal(animals->forest), 22);
    EXPECT_EQ(animalTotal(animals->farm), 18);
    EXPECT_EQ(carTotal(carSpawns->villageCar), 352);
    EXPECT_EQ(carTotal(carSpawns->militaryCar), 100);
    EXPECT_EQ(carTotal(carSpawns->policeCar), 100);
    EXPECT_EQ(carTotal(carSpawns->farmCar), 100);
    ASSERT_EQ(zombies->allZombies.size(), 9u);
    EXPECT_EQ(zombies->allZombies[8].ZombieTypeName, "Zombie_Zombeast");
    // A zombie's id equals its position in the full list.
    EXPECT_EQ(zombies->allZombies[8].zombieID, 8);
    ASSERT_EQ(carSpawns->villageCar.size(), 27u);
    EXPECT_EQ(carSpawns->villageCar[5].CarInfo->CarName, "PickUpTruckBlue");
    EXPECT_EQ(carSpawns->villageCar[25].CarInfo->CarName, "PoliceCar");
    // The entry has weight but no car, which is how a set leaves a spawn point empty some of the
    // time.
    EXPECT_FALSE(carSpawns->villageCar[26].CarInfo) << "the last village entry spawns nothing";
}

// The night set's total of 13 splits into 10 for the chaser, 2 for the glob and 1 for the crawler,
// and the draws sit at the edges of these runs.
TEST_F(SpawnCatalogueTest, RandomZombie_NightSetBoundariesPickTheirKinds)
{
    const std::pair<int, const char*> cases[] = {{0, "Zombie_NightChaser"}, {9, "Zombie_NightChaser"},
                                                 {10, "Zombie_Glob"},       {11, "Zombie_Glob"},
                                                 {12, "Zombie_Crawler"}};
    for (const auto& [draw, kind] : cases) {
        random->QueueInt(draw);
        Engine::GameObject* zombie = zombies->RandomZombie(Tier::Difficulty_Night_1, {1, 2, 3});
        ASSERT_NE(zombie, nullptr) << draw;
        // The suffix shows that a new object was made from the template, not that the template
        // itself was placed.
        EXPECT_EQ(zombie->name, std::string(kind) + "(Clone)") << draw;
        EXPECT_EQ(zombie->tag, "Enemy");
        EXPECT_EQ(zombie->transform()->position(), Engine::Vector3(1, 2, 3));
    }
    EXPECT_EQ(random->Underflows(), 0);
}

TEST_F(SpawnCatalogueTest, RandomZombie_AnUnknownTierSpawnsNothing)
{
    // The value 7 is cast in to stand for a tier without a set. The result is null with no draw
    // and no message, unlike an unknown animal set, which logs a warning.
    EXPECT_EQ(zombies->RandomZombie(static_cast<Tier>(7), {}), nullptr);
    EXPECT_EQ(random->Underflows(), 0) << "an empty set draws nothing";
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(SpawnCatalogueTest, RandomAnimal_NullRowsAndUnknownSetsSpawnNothing)
{
    // Draw 11 still gives a chicken, so 12 is the first draw that lands on a Null row, and 21 is
    // the last draw of the forest's 22.
    for (int draw : {12, 21}) {
        random->QueueInt(draw);
        EXPECT_EQ(animals->RandomAnimal("Forest", {}), nullptr) << draw;
    }
    EXPECT_TRUE(reports.messages.empty()) << "a chosen Null row is silent";
    random->QueueInt(11);
    Engine::GameObject* chicken = animals->RandomAnimal("Forest", {});
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->name, "Chicken(Clone)");

    // Both cases return null, but only a set name that matches nothing is worth a warning; a Null
    // row is a normal outcome.
    EXPECT_EQ(animals->RandomAnimal("Desert", {}), nullptr);
    EXPECT_TRUE(Reported(Level::Warning, "Animal spawn returned null"));
}

// There are nine designs with indices 0 to 8, yet 9 is also accepted as a draw and brought back to
// 8. The last design therefore answers to two draws and the others to one.
TEST_F(SpawnCatalogueTest, ZombieDesignRandom_TheLastDesignCountsTwice)
{
    random->QueueInts({8, 9, 0});
    EXPECT_EQ(zombies->Zombie1_Random(), 8);
    EXPECT_EQ(zombies->Zombie1_Random(), 8);
    EXPECT_EQ(zombies->Zombie1_Random(), 0);
    EXPECT_EQ(zombies->Zombies1_Designs.size(), 9u);
}

// These lookups return the template itself, as the name without "(Clone)" shows, and that includes
// SpawnAnimal despite its name. A caller still has to instantiate the result. Unknown kinds and
// the Null row give an empty result.
TEST_F(SpawnCatalogueTest, KindLookUpsGiveTemplatesByName)
{
    ASSERT_TRUE(zombies->GetZombiePrefab("Zombie_Runner"));
    EXPECT_EQ(zombies->GetZombiePrefab("Zombie_Runner")->name, "Zombie_Runner");
    EXPECT_FALSE(zombies->GetZombiePrefab("Zombie_Unknown"));
    ASSERT_TRUE(animals->SpawnAnimal("Elk"));
    EXPECT_EQ(animals->SpawnAnimal("Elk")->name, "Elk");
    EXPECT_FALSE(animals->SpawnAnimal("Null"));
}

TEST_F(SpawnCatalogueTest, CarLookUps_CopiesByIdAndTheReadOnlyRecordByName)
{
    ASSERT_EQ(cars->Cars.size(), 30u);
    // The 30 cars have ids 0 to 29, so 30 is the first id past the end. It and -1 must give null
    // instead of indexing outside the list.
    EXPECT_EQ(cars->GetCarByID(30), nullptr);
    EXPECT_EQ(cars->GetCarByID(-1), nullptr);
    const auto copy = cars->GetCarByID(19);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->CarName, "Tractor");
    EXPECT_EQ(copy->CarID, 19);
    // GetCarByID returns a fresh copy because each car in the world carries its own InstanceID;
    // writing to a shared record would number all cars of that model at once.
    copy->InstanceID = 77;
    EXPECT_EQ(cars->Cars[19]->InstanceID, Car::NoInstanceID) << "a copy is independent";

    // The lookup by name makes no copy, so the result is held as const to keep the catalogue's
    // record from being changed through it.
    const std::shared_ptr<const Car> shared = cars->GetCarByName("Tractor");
    EXPECT_EQ(shared.get(), cars->Cars[19].get()) << "the catalogue's own record";
    EXPECT_EQ(cars->GetCarByName("Spaceship"), nullptr);
    EXPECT_EQ(cars->GetPrefabByID(19).Get(), cars->GetPrefabByName("Tractor").Get());
    EXPECT_FALSE(cars->GetPrefabByID(31));
}

// The last part of the farm set, including draws 80 and 99 of 100, belongs to an entry without a
// car. It is reported as an error with an empty name, unlike the silent Null row of the animals,
// while an unknown set name is only logged.
TEST_F(SpawnCatalogueTest, RandomCar_EmptyEntryOrUnknownSetSpawnsNothing)
{
    for (int draw : {80, 99}) {
        random->QueueInt(draw);
        EXPECT_EQ(carSpawns->RandomCar("farmCar", {}, Engine::Quaternion::identity()), nullptr) << draw;
    }
    EXPECT_TRUE(Reported(Level::Error, "Not spawning a car.", "Car prefab does not exist. Car name: []"));
    // Both reports share a title, so the list is emptied to keep the first from being taken for
    // the second.
    reports.messages.clear();
    EXPECT_EQ(carSpawns->RandomCar("boatCar", {}, Engine::Quaternion::identity()), nullptr);
    EXPECT_TRUE(Reported(Level::Log, "Not spawning a car.", "Car spawn returned null"));
}

// The three draws come in a fixed order: the pick, then fuel, then health. The pick must come
// first, because the two maxima are read from the controls of the car it selects.
TEST_F(SpawnCatalogueTest, RandomCar_FuelAndHealthAreDrawnWithinTheirMaxima)
{
    auto recording = std::make_shared<RecordingRandom>();
    Engine::Random::SetSource(recording);
    Engine::GameObject* car = carSpawns->RandomCar("farmCar", {5, 0, 5}, Engine::Quaternion::identity());
    ASSERT_NE(car, nullptr);
    auto* controls = car->GetComponent<CarControlListener>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(recording->ranges.size(), 3u);
    EXPECT_EQ(recording->ranges[0], std::make_pair(0, 100)) << "the pick";
    // The upper bound is exclusive, so the + 1 is what makes a full tank possible: a maximum of 60
    // would be drawn as 0 to 60. Health works the same way.
    EXPECT_EQ(recording->ranges[1], std::make_pair(0, controls->max_CarFuel + 1));
    EXPECT_EQ(recording->ranges[2], std::make_pair(0, controls->max_CarHealth + 1));
    ASSERT_TRUE(controls->carDesc);
    EXPECT_EQ(controls->carDesc->CarName, "Tractor");
    EXPECT_FALSE(controls->carDesc->HasInstanceID()) << "a fresh car has no id yet";
    // Sharing the catalogue's record would let one car's saved state show up in each later car of
    // that model.
    EXPECT_NE(controls->carDesc.get(), cars->Cars[19].get()) << "the car has its own record";
}

// Cars cloned from one template must not share a trunk. Two random tractors and one rebuilt car
// are spawned, then items are put into one trunk at a time while the others are checked for
// changes.
TEST_F(SpawnCatalogueTest, RandomCars_EachHaveATrunkOfTheirOwn)
{
    // The saving manager has to exist before the cars do, since it hands out the trunk ids and
    // keeps the list of trunks to save.
    Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
    Engine::Random::SetSource(std::make_shared<RecordingRandom>());
    for (const char* model : {"CarPrefab/Tractor", "CarPrefab/Classic_Rust"}) {
        Engine::GameObject* car = Engine::Resources::Load<Engine::GameObject>(model);
        ASSERT_NE(car, nullptr);
        // Load returns the template, so a trunk added here is carried into each car cloned from it
        // afterwards. Storage has to end up pointing at the clone's own component.
        car->GetComponent<CarControlListener>()->Storage = car->AddComponent<CarStorageItemDatabase>();
    }
    const int wood = holder->GetComponent<ItemDatabase>()->GetItemID("Wood");

    // Every draw at its low end: the first car of the farm set.
    const auto trunkOf = [](Engine::GameObject* car) {
        // A failed spawn passes through as null, so the single check below covers all three cars.
        return car ? car->GetComponent<CarStorageItemDatabase>() : nullptr;
    };
    auto* first = trunkOf(carSpawns->RandomCar("farmCar", {0, 0, 0}, Engine::Quaternion::identity()));
    auto* second = trunkOf(carSpawns->RandomCar("farmCar", {9, 0, 0}, Engine::Quaternion::identity()));
    // A car rebuilt from a save with id 0 is a different car again.
    auto* saved = trunkOf(carSpawns->SpawnCar(22, 0, {}, {}, -1, -1));
    ASSERT_TRUE(first && second && saved);
    // The cars saver numbers fresh cars; the saved car's 0 is taken, so it gets a free id too.
    EXPECT_EQ(first->StorageInstanceID(), 0);
    EXPECT_EQ(second->StorageInstanceID(), 1);
    // The rebuilt car asks for 0, but 0 and 1 already belong to the tractors, so it gets 2. The
    // spawn order above decides these numbers.
    EXPECT_EQ(saved->StorageInstanceID(), 2);

    ASSERT_TRUE(first->AddItem(wood, 5));
    EXPECT_EQ(first->GetCurrentAmount("Wood"), 5);
    EXPECT_EQ(second->GetCurrentAmount("Wood"), 0) << "the other random car's trunk stays empty";
    EXPECT_EQ(saved->GetCurrentAmount("Wood"), 0);
    // The second deposit goes the other way, into the rebuilt car, to show that the separation
    // does not depend on which trunk is filled first.
    ASSERT_TRUE(saved->AddItem(wood, 2));
    EXPECT_EQ(first->GetCurrentAmount("Wood"), 5);
    EXPECT_EQ(second->GetCurrentAmount("Wood"), 0);

    const auto& registered = GameSavingManager::CarStorageItemsSaver()->Containers();
    ASSERT_EQ(registered.size(), 3u) << "each trunk is registered for saving with its own list";
    EXPECT_EQ(registered[0].StorageDatabase.Get(), first);
    EXPECT_EQ(registered[1].StorageDatabase.Get(), second);
    // The saver must hold the same list the trunk works on; a separate copy would save the
    // contents as they were at registration.
    EXPECT_EQ(registered[2].StorageItemsWrapper->DeserializedItems, saved->CurrentItemsHandle());
}

TEST_F(SpawnCatalogueTest, SpawnCar_RebuildsASavedCarAtItsPose)
{
    // After the position and the rotation in degrees come health and then fuel, so 1200 and 30 are
    // not interchangeable.
    Engine::GameObject* car = carSpawns->SpawnCar(16, 42, {1, 0, 2}, {0, 90, 0}, 1200, 30);
    ASSERT_NE(car, nullptr);
    auto* controls = car->GetComponent<CarControlListener>();
    EXPECT_EQ(controls->carDesc->CarName, "PoliceCar");
    EXPECT_EQ(controls->carDesc->InstanceID, 42);
    EXPECT_EQ(controls->carHealth, 1200);
    EXPECT_EQ(controls->carFuel, 30);
    EXPECT_EQ(car->transform()->position(), Engine::Vector3(1, 0, 2));
    // The angle passes through a quaternion and back, which can leave a small rounding error, so
    // exact equality is not asked for.
    EXPECT_NEAR(car->transform()->rotation().eulerAngles().y, 90.0f, 1e-3f);

    auto* kept = carSpawns->SpawnCar(16, 43, {}, {}, -1, -1)->GetComponent<CarControlListener>();
    // The expected values are read from the template instead of written out, so the check still
    // holds when the template's defaults change.
    const auto* fresh = Engine::Resources::Load<Engine::GameObject>("CarPrefab/PoliceCar")->GetComponent<CarControlListener>();
    EXPECT_EQ(kept->carHealth, fresh->carHealth) << "-1 keeps the template's health";
    EXPECT_EQ(kept->carFuel, fresh->carFuel);
}

// A car a save or a car point rebuilds is entered like the one standing on the map.
TEST_F(SpawnCatalogueTest, SpawnCar_EveryCatalogueCarCanBeEntered)
{
    // With an empty catalogue the loop below would pass without checking a single car.
    ASSERT_FALSE(cars->Cars.empty());
    // Each car gets a different instance id, so no two of them compete for the same one.
    int instance = 100;
    for (const auto& record : cars->Cars) {
        Engine::GameObject* car = carSpawns->SpawnCar(record->CarID, instance++, {}, {}, -1, -1);
        ASSERT_NE(car, nullptr) << record->CarName;
        const auto* listener = car->GetComponent<InteractListener>();
        ASSERT_NE(listener, nullptr) << record->CarName;
        EXPECT_EQ(listener->_listenerType, InteractListener::ListenerType::VehicleLand) << record->CarName;
    }
}

// Covers a failure before the object exists, for an id with no car, and one after it, for a
// template without car controls. Both must return null with a report, and the second must also
// remove the object it has already created.
TEST_F(SpawnCatalogueTest, SpawnCar_FailuresReportAndLeaveNoHalfMadeCar)
{
    EXPECT_EQ(carSpawns->SpawnCar(30, 5, {}, {}, -1, -1), nullptr);
    EXPECT_TRUE(Reported(Level::Error, "Cannot spawn car",
                         "An error has occured while spawning car of ID [30] and Instance ID of [5]\n\n"));

    // A template without car controls fails after the object exists.
    Engine::Resources::RegisterTemplate("CarPrefab/Cart", [] { return Engine::GameObject::Create("Cart"); });
    // The template is registered first so that this car's prefab can be found. Id 30 is the
    // position it takes after the existing 0 to 29, which keeps ids and positions in step.
    cars->Cars.push_back(std::make_shared<Car>("Cart"));
    cars->Cars.back()->CarID = 30;
    reports.messages.clear();
    EXPECT_EQ(carSpawns->SpawnCar(30, 6, {}, {}, -1, -1), nullptr);
    EXPECT_TRUE(Reported(Level::Error, "Cannot spawn car"));

    // The farm set is cut down to this one entry of weight 1, so 0 is the only possible draw and
    // must choose the cart.
    carSpawns->farmCar = {CarSpawn(cars->Cars.back(), 1)};
    random->QueueInt(0);
    EXPECT_EQ(carSpawns->RandomCar("farmCar", {}, Engine::Quaternion::identity()), nullptr);
    EXPECT_TRUE(Reported(Level::Error, "Not spawning a car.", "Car prefab has no car controls. Car name: [Cart]"));
    // Destroyed objects go away as a frame runs, so the search by name has to wait for one.
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("Cart(Clone)"), nullptr) << "both half-made cars are destroyed";
    Engine::Resources::Unregister("CarPrefab/Cart");
}

// The first catalogue created remains the one reached through Instance. A second one neither takes
// its place nor is switched off, so it can still be used through its own pointer.
TEST_F(SpawnCatalogueTest, FirstLiveCatalogueStaysPublished)
{
    EXPECT_EQ(ZombieSpawnDatabase::Instance.Get(), zombies);
    auto* second = Engine::GameObject::Create("More")->AddComponent<ZombieSpawnDatabase>(std::filesystem::path{});
    EXPECT_EQ(ZombieSpawnDatabase::Instance.Get(), zombies);
    EXPECT_TRUE(second->isActiveAndEnabled());
}

} // namespace
} // namespace CatalogueTests
