/*
 * Keeps four weighted sets of cars and puts cars into the world, either drawn from a set or
 * recreated from saved values. The sets refer to cars by name, so loading them needs a
 * CarDatabase: Awake tries at once and otherwise waits for the catalogue's Arrived event, with
 * m_LoadPending recording that the load is still due. RandomCar draws a row, instantiates it and
 * gives it random fuel and health; SpawnCar takes an id and explicit values. Both fill in the
 * CarControlListener before calling its Initialize, and destroy the new object if it cannot be
 * completed.
 */
#include "core/data/CarSpawnDatabase.h"

#include "core/data/CarDatabase.h"
#include "core/data/WeightedPick.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Text.h"
#include "world/vehicles/CarControlListener.h"

#include <exception>
#include <stdexcept>
#include <utility>

Engine::Ref<CarSpawnDatabase> CarSpawnDatabase::Instance;

namespace {

using Level = Global::Debugging::MessageLevel;

// Same order as the set arrays in ToJson and LoadTableFile; these are also the texts SetFor
// accepts.
const char* const SetNames[] = {"villageCar", "militaryCar", "policeCar", "farmCar"};

// Up to and including the maximum.
int DrawWithin(int maximum)
{
    // Range excludes its upper bound, hence the + 1 below: a maximum of 100 draws from 0 to 100. A
    // maximum of zero or less gives 0 without drawing.
    const int top = Engine::Mathf::RoundToInt(static_cast<float>(maximum));
    return top <= 0 ? 0 : Engine::Random::Range(0, top + 1);
}

} // namespace

CarSpawnDatabase::CarSpawnDatabase() : m_TableFile(GameTableFile()) {}

CarSpawnDatabase::CarSpawnDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path CarSpawnDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "carspawns.json"; }

const CarDatabase* CarSpawnDatabase::FindCarDatabase() const
{
    // A catalogue on the same game object takes precedence over the shared instance.
    if (const auto* own = GetComponent<CarDatabase>()) return own;
    return CarDatabase::Instance.Get();
}

void CarSpawnDatabase::Awake()
{
    if (!Instance) Instance = this;
    // Only villageCar decides whether a load is due; a later load replaces all four sets.
    m_LoadPending = villageCar.empty() && !m_TableFile.empty();
    ResolvePendingLoad();
    // Still pending here means that no catalogue was found, so the load is retried when one
    // arrives.
    if (m_LoadPending) CatalogueTables::WaitFor(CarDatabase::Arrived(), *this, &CarSpawnDatabase::ResolvePendingLoad);
}

// Ends the subscription so that the event, which outlives this object, does not call into it after
// destruction.
void CarSpawnDatabase::OnDestroy() { CatalogueTables::StopWaiting(CarDatabase::Arrived(), this); }

// Can be called repeatedly: from Awake, from the event and before a random draw. It does nothing
// until a catalogue exists, and nothing again once the load has been attempted.
void CarSpawnDatabase::ResolvePendingLoad()
{
    if (!m_LoadPending) return;
    const CarDatabase* cars = FindCarDatabase();
    if (cars == nullptr) return;
    // Cleared before loading, so a table with problems is read and reported once rather than on
    // each later call.
    m_LoadPending = false;
    CatalogueTables::StopWaiting(CarDatabase::Arrived(), this);
    LoadTableFile(m_TableFile, cars);
}

const std::vector<CarSpawn>& CarSpawnDatabase::SetFor(std::string_view spawnType) const
{
    static const std::vector<CarSpawn> empty;
    if (spawnType == "villageCar") return villageCar;
    if (spawnType == "militaryCar") return militaryCar;
    if (spawnType == "policeCar") return policeCar;
    if (spawnType == "farmCar") return farmCar;
    return empty;
}

Engine::GameObject* CarSpawnDatabase::RandomCar(std::string_view spawnType, const Engine::Vector3& position,
                                                const Engine::Quaternion& rotation)
{
    // Catches a catalogue that can be found by now although its event has not reached this set.
    ResolvePendingLoad();
    const std::string caller = gameObject() ? gameObject()->name : "";
    const auto& set = SetFor(spawnType);
    const int index = WeightedPick::Pick(set, [](const CarSpawn& s) { return s.DropRate; });
    // An unknown spawn type or a set with nothing to pick ends here, logged at the ordinary level.
    if (index < 0) {
        CatalogueTables::Print(Level::Log, "Not spawning a car.", "Car spawn returned null", caller);
        return nullptr;
    }
    const CarSpawn& chosen = set[static_cast<std::size_t>(index)];
    // A row may carry a weight but no car, so CarInfo is tested before its template and again when
    // the message is built.
    if (!chosen.CarInfo || !chosen.CarInfo->Prefab) {
        CatalogueTables::Print(Level::Error, "Not spawning a car.",
                               "Car prefab does not exist. Car name: [" +
                                   (chosen.CarInfo ? chosen.CarInfo->CarName : std::string()) + "]",
                               caller);
        return nullptr;
    }
    Engine::GameObject* object = Engine::Instantiate(chosen.CarInfo->Prefab.Get(), position, rotation);
    auto* controls = object ? object->GetComponent<CarControlListener>() : nullptr;
    const CarDatabase* cars = FindCarDatabase();
    // Looked up again by id to get a separate, modifiable copy for the controls; the row's own
    // CarInfo is left untouched.
    std::shared_ptr<Car> record = cars ? cars->GetCarByID(chosen.CarInfo->CarID) : nullptr;
    if (controls == nullptr || !record) {
        // The copy already exists in the world at this point and must be removed before giving up.
        if (object) Engine::Destroy(object);
        CatalogueTables::Print(Level::Error, "Not spawning a car.",
                               controls == nullptr
                                   ? "Car prefab has no car controls. Car name: [" + chosen.CarInfo->CarName + "]"
                                   : "Car is not in the car catalogue. Car name: [" + chosen.CarInfo->CarName + "]",
                               caller);
        return nullptr;
    }
    // The description, fuel and health are set first so that Initialize runs with them in place.
    controls->carDesc = std::make_shared<Car>(*chosen.CarInfo);
    controls->carFuel = DrawWithin(controls->max_CarFuel);
    controls->carHealth = DrawWithin(controls->max_CarHealth);
    controls->Initialize(std::move(record));
    return object;
}

Engine::GameObject* CarSpawnDatabase::SpawnCar(int CarID, int InstanceID, const Engine::Vector3& position,
                                               const Engine::Vector3& eulerRotation, int Health, int Fuel)
{
    // Declared outside the try block so that the handler can destroy a half-built car. Each failed
    // step throws, which gives them all one cleanup and one message.
    Engine::GameObject* object = nullptr;
    try {
        const CarDatabase* cars = FindCarDatabase();
        std::shared_ptr<Car> car = cars ? cars->GetCarByID(CarID) : nullptr;
        if (!car) throw std::out_of_range("There is no car of that ID in the car catalogue.");
        // Changes the copy from GetCarByID, not the catalogue. It is set before carDesc is copied
        // below, so both records carry the same id.
        car->InstanceID = InstanceID;
        if (!car->Prefab) throw std::runtime_error("The car has no template.");
        object = Engine::Instantiate(car->Prefab.Get());
        if (object == nullptr) throw std::runtime_error("The car's template could not be copied.");
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(eulerRotation);
        auto* controls = object->GetComponent<CarControlListener>();
        if (controls == nullptr) throw std::runtime_error("The car's template has no car controls.");
        controls->carDesc = std::make_shared<Car>(*car);
        // -1 keeps the value that came with the template, for health and fuel alike. 0 is a real
        // value and is applied: Health 0 with Fuel -1 sets health to 0 and leaves the fuel alone.
        if (Health != -1) controls->carHealth = Health;
        if (Fuel != -1) controls->carFuel = Fuel;
        controls->Initialize(car);
        return object;
    } catch (const std::exception& error) {
        if (object) Engine::Destroy(object);
        Global::Debugging::Print(
            Level::Error, "Cannot spawn car",
            Engine::Text::Format("An error has occured while spawning car of ID [{0}] and Instance ID of [{1}]\n\n{2}",
                                 CarID, InstanceID, error.what()),
            {}, gameObject() ? gameObject()->name : "");
        return nullptr;
    }
}

void CarSpawnDatabase::Initialize(const CarDatabase& carDatabase)
{
    // Guards all four sets by looking at villageCar alone.
    if (!villageCar.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
    const auto add = [&carDatabase](std::vector<CarSpawn>& set, const char* name, int weight) {
        // A name missing from the catalogue still adds a row, with a null car and its full weight.
        set.emplace_back(carDatabase.GetCarByName(name), weight);
    };
    // The underscore is part of some family names: "Jeep" + "Blue" gives JeepBlue, "Van_" + "Blue"
    // gives Van_Blue. Five families in five colours make 25 rows of weight 5, or 125 together.
    for (const char* family : {"Jeep", "PickUpTruck", "Van_", "Classic_", "Sedan_"}) {
        for (const char* colour : {"Blue", "Red", "Rust", "White", "Black"})
            add(villageCar, (std::string(family) + colour).c_str(), 5);
    }
    add(villageCar, "PoliceCar", 2);
    // The rows built from a single number, here and below, name no car.
    villageCar.emplace_back(225);
    add(militaryCar, "Humvee", 20);
    militaryCar.emplace_back(80);
    add(policeCar, "PoliceCar", 30);
    policeCar.emplace_back(70);
    add(farmCar, "Tractor", 50);
    add(farmCar, "Classic_Rust", 30);
    farmCar.emplace_back(20);
}

nlohmann::json CarSpawnDatabase::ToJson() const
{
    nlohmann::json document = nlohmann::json::object();
    const std::vector<CarSpawn>* sets[] = {&villageCar, &militaryCar, &policeCar, &farmCar};
    for (std::size_t s = 0; s < 4; ++s) {
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& spawn : *sets[s]) {
            nlohmann::json row = nlohmann::json::object();
            // Rows without a car are written with a null name rather than dropped, so their weight
            // stays in the table.
            row["CarName"] = spawn.CarInfo ? nlohmann::json(spawn.CarInfo->CarName) : nlohmann::json(nullptr);
            row["DropRate"] = spawn.DropRate;
            rows.push_back(std::move(row));
        }
        document[SetNames[s]] = std::move(rows);
    }
    return document;
}

bool CarSpawnDatabase::LoadTableFile(const std::filesystem::path& file, const CarDatabase* carDatabase)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<CarSpawn> sets[4];
    // Reading goes on without a catalogue: weights are kept, no row gets a car, and the load
    // returns false.
    if (carDatabase == nullptr) problems.Add("file", "there is no car catalogue to find the cars in");
    if (CatalogueTables::ReadTable(file, document, problems)) {
        for (std::size_t s = 0; s < 4; ++s) {
            const char* setName = SetNames[s];
            // A missing set is reported and left empty while the others are still read.
            if (!document.contains(setName) || !document[setName].is_array()) {
                problems.Add(setName, "expected a list");
                continue;
            }
            const auto& rows = document[setName];
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Labels count from 0, so the third row of farmCar is reported as "farmCar[2]".
                const std::string label = std::string(setName) + "[" + std::to_string(i) + "]";
                if (!rows[i].is_object()) {
                    problems.Add(label, "expected an object");
                    continue;
                }
                CarSpawn spawn;
                Engine::Json::Read(rows[i], "DropRate", spawn.DropRate);
                if (spawn.DropRate < 0) {
                    problems.Add(label, "a weight must not be negative; taken as 0");
                    spawn.DropRate = 0;
                }
                std::string name;
                if (Engine::Json::Read(rows[i], "CarName", name) && carDatabase) {
                    spawn.CarInfo = carDatabase->GetCarByName(name);
                    // The row stays in the set without its car. Dropping it would raise the share
                    // of the remaining rows: with weights 50, 30 and 20, losing the 30 would lift
                    // the first from 50 in 100 to 50 in 70.
                    if (!spawn.CarInfo) problems.Add(label, "there is no car named \"" + name + "\" in the catalogue");
                }
                sets[s].push_back(std::move(spawn));
            }
        }
    }
    const bool ok = problems.Lines().empty();
    problems.Report("Car Spawn Database");
    // All four sets are replaced whatever was read, so a file that cannot be read empties them.
    villageCar = std::move(sets[0]);
    militaryCar = std::move(sets[1]);
    policeCar = std::move(sets[2]);
    farmCar = std::move(sets[3]);
    return ok;
}
