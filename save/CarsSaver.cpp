/*
 * Keeps a registry of the world's cars, saves their state as a JSON array and spawns them again on
 * load. An instance id also names the car's trunk file, so ids are guarded in two ways: IsIdTaken
 * looks at live cars, while the reserved set holds ids found in trunk files and saved records.
 * LoadData fills that set before it spawns anything. Records read while no spawner exists are kept
 * and written back by SaveData.
 */
#include "save/CarsSaver.h"

#include "core/common/Debugging.h"
#include "core/data/CarSpawnDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/JsonFields.h"
#include "save/FileManager.h"
#include "save/GroundPutBack.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/VectorSerializer.h"
#include "world/vehicles/CarControlListener.h"

#include <charconv>

using Global::Debugging;

void CarsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "crs";
    m_SaveDataType = Saving::SaveDataType::World;
}

// Looks at live cars alone and not at reserved ids: a car coming back from its record has its own
// id reserved and must still be able to keep it.
bool CarsSaver::IsIdTaken(int id, const CarControlListener* except) const
{
    for (const auto& ref : _cars) {
        const CarControlListener* car = ref.Get();
        if (car && car != except && car->carDesc && car->carDesc->InstanceID == id) return true;
    }
    return false;
}

// A new id has to be free of both live cars and reservations: with car 0 live and 1 and 2
// reserved, the result is 3.
int CarsSaver::GetNewID() const
{
    int id = 0;
    while (IsIdTaken(id, nullptr) || _reservedIDs.count(id) != 0) ++id;
    return id;
}

int CarsSaver::RegisteredCount() const
{
    int count = 0;
    for (const auto& ref : _cars) count += ref ? 1 : 0;
    return count;
}

void CarsSaver::WhitelistCar(CarControlListener* Car)
{
    if (Car == nullptr) return;
    // Registering twice would write the car twice in the next save.
    for (const auto& ref : _cars)
        if (ref.Get() == Car) return;
    if (::Car* record = Car->carDesc.get()) {
        // The first car to register with an id keeps it and a later one with the same id gets a
        // new one. If two cars claim 4 while 5 is reserved and 0 is free, the second becomes 0.
        if (!record->HasInstanceID() || IsIdTaken(record->InstanceID, Car)) record->InstanceID = GetNewID();
    }
    _cars.emplace_back(Car);
}

void CarsSaver::BlacklistCar(CarControlListener* Car)
{
    for (auto it = _cars.begin(); it != _cars.end(); ++it) {
        // A destroyed car's reference yields null too, so a null argument is kept from matching
        // and removing such an entry.
        if (it->Get() == Car && Car != nullptr) {
            _cars.erase(it);
            return;
        }
    }
}

// Reserves the ids of trunk files already in the world's folder. A file can outlast its car, and a
// new car given that id would be filled with the old trunk's items on the next load.
void CarsSaver::ReserveTrunkFileIDs()
{
    const auto folder = FileManager::SaveFolder() / SaveDataPathsGenerator::GetNameFolder(m_SaveDataType, _loadedWorldName);
    constexpr std::string_view prefix = "itms_crstrg";
    for (const std::string& name : Engine::FileSystem::ListFiles(folder)) {
        if (!name.starts_with(prefix) || !name.ends_with(".json")) continue;
        // The 5 is the length of ".json". For "itms_crstrg12.json" that leaves 18 - 11 - 5 = 2
        // characters, "12". The subtraction cannot go below zero, as the prefix and the ending
        // cannot overlap.
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - 5);
        int id = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // The number has to fill the whole middle part: "12b" stops early and an empty middle
        // fails to parse, so neither reserves anything.
        if (ec == std::errc() && end == digits.data() + digits.size() && id >= 0) _reservedIDs.insert(id);
    }
}

bool CarsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : _cars) {
        const CarControlListener* car = ref.Get();
        // A car without a description has no ids to be restored by, so it gets no record.
        if (car == nullptr || !car->carDesc) continue;
        nlohmann::json record = nlohmann::json::object();
        Engine::Json::Write(record, "Health", car->carHealth);
        Engine::Json::Write(record, "Fuel", car->carFuel);
        Engine::Json::Write(record, "ID", car->carDesc->CarID);
        Engine::Json::Write(record, "InstanceID", car->carDesc->InstanceID);
        // The pose comes from the transform at the time of saving, so it is where the car stands
        // now and not where it spawned.
        record["Position"] = VectorSerializer(car->transform()->position()).ToJson();
        record["Rotation"] = VectorSerializer(car->transform()->eulerAngles()).ToJson();
        list.push_back(std::move(record));
    }
    // Written back unchanged, so a session without a spawner does not lose the player's cars.
    for (const auto& record : _unspawnedRecords) list.push_back(record);
    return WriteJson(list);
}

bool CarsSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        // The read routine is not started on this path, so loading is marked as finished here.
        IsDoneLoading = true;
        return false;
    }
    // Emptied first, so loading again does not add the same records a second time and double them
    // in the next save.
    _unspawnedRecords.clear();
    // Has to come before the routine spawns cars, since a car without a usable id gets its number
    // from GetNewID when it registers.
    ReserveTrunkFileIDs();
    StartCoroutine(ReadRoutine("", "", JsonTop::Array, [this](const std::string* text) {
        if (text == nullptr) return;
        nlohmann::json parsed;
        std::string error;
        if (!ParseJson(*text, parsed, error) || !parsed.is_array()) {
            ReportCannotDeserialize("CarsDataWrapper", *text, error.empty() ? "not a JSON array" : error);
            return;
        }
        // Every saved id is held before the first car spawns, so a duplicate never takes a later car's id.
        for (const auto& element : parsed) {
            // A record with no id, or a negative one, reserves nothing; its car is numbered when
            // it registers.
            int instanceID = Car::NoInstanceID;
            if (element.is_object() && Engine::Json::Read(element, "InstanceID", instanceID) && instanceID >= 0)
                _reservedIDs.insert(instanceID);
        }
        CarSpawnDatabase* spawner = CarSpawnDatabase::Instance.Get();
        for (const auto& element : parsed) {
            if (!element.is_object()) continue;
            // These values mark what a record lacks and are passed on to SpawnCar as they are, so
            // a missing Health arrives there as -1 and not as 0.
            int health = -1, fuel = -1, id = -1, instanceID = Car::NoInstanceID;
            Engine::Json::Read(element, "Health", health);
            Engine::Json::Read(element, "Fuel", fuel);
            Engine::Json::Read(element, "ID", id);
            Engine::Json::Read(element, "InstanceID", instanceID);
            // Tested before the position is worked out, so a record that cannot be spawned is
            // stored with its saved height untouched.
            if (spawner == nullptr) {
                _unspawnedRecords.push_back(element);
                continue;
            }
            VectorSerializer position, rotation;
            if (auto it = element.find("Position"); it != element.end()) position.FromJson(*it);
            if (auto it = element.find("Rotation"); it != element.end()) rotation.FromJson(*it);
            // Its pivot rests about on the ground between the wheels; well below is under the terrain.
            const Engine::Vector3 at = PutBackOnGround(position.Deserialize(), 0.3f, 0.5f,
                                                       "car " + std::to_string(id) + " #" + std::to_string(instanceID), SaverName());
            spawner->SpawnCar(id, instanceID, at, rotation.Deserialize(), health, fuel);
        }
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Cars data loaded.",
                     "Cars data has been loaded. [" + _loadedWorldName + "]", {}, SaverName());
    return true;
}
