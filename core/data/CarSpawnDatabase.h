#pragma once

#include "core/data/Car.h"
#include "core/data/CatalogueTables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class CarDatabase;

// One car model in a spawn set; without a car the entry spawns nothing.
struct CarSpawn {
    // The catalogue's own record, shared.
    std::shared_ptr<const Car> CarInfo;
    int DropRate = 0;

    CarSpawn() = default;
    CarSpawn(std::shared_ptr<const Car> carInfo, int dropRate) : CarInfo(std::move(carInfo)), DropRate(dropRate) {}
    explicit CarSpawn(int nullRate) : DropRate(nullRate) {}
};

// The weighted car sets of the car spawn points, and the rebuilding of saved cars.
class CarSpawnDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(CarSpawnDatabase)

public:
    static Engine::Ref<CarSpawnDatabase> Instance;

    CarSpawnDatabase();
    // An empty path loads nothing.
    explicit CarSpawnDatabase(std::filesystem::path tableFile);

    std::vector<CarSpawn> villageCar;
    std::vector<CarSpawn> militaryCar;
    std::vector<CarSpawn> policeCar;
    std::vector<CarSpawn> farmCar;

    // Loads the stored sets against the car catalogue on the same object (else the published
    // one), as soon as there is one.
    void Awake() override;
    void OnDestroy() override;

    // "villageCar", "militaryCar", "policeCar" or "farmCar"; none when the pick gives no car. The
    // car gets a random fuel and health within its maxima.
    Engine::GameObject* RandomCar(std::string_view spawnType, const Engine::Vector3& position,
                                  const Engine::Quaternion& rotation);
    // Rebuilds a saved car; Health or Fuel of -1 keeps the template's value. None, with a report,
    // on any failure (the half-made car is destroyed).
    Engine::GameObject* SpawnCar(int CarID, int InstanceID, const Engine::Vector3& position,
                                 const Engine::Vector3& eulerRotation, int Health, int Fuel);

    // The code-built sets from the catalogue's cars, when villageCar is empty.
    void Initialize(const CarDatabase& carDatabase);

    const std::vector<CarSpawn>& SetFor(std::string_view spawnType) const;

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Cars are found by name in `carDatabase`; problems are reported.
    bool LoadTableFile(const std::filesystem::path& file, const CarDatabase* carDatabase);

private:
    const CarDatabase* FindCarDatabase() const;
    // The stored file is read once the car catalogue is there: at once when it is, else when a
    // car catalogue wakes or a car is first spawned.
    void ResolvePendingLoad();
    bool m_LoadPending = false;

    std::filesystem::path m_TableFile;
};
