/*
 * Keeps the car models in a vector where a car's position is its id, and looks them up by position
 * or name. Awake publishes the instance, loads the table if there are no cars yet, and then raises
 * Arrived so that waiting car sets can resolve names. Lookups by id return copies that callers may
 * alter; lookups by name return the shared record as const. Initialize builds the same kind of
 * catalogue from a fixed list of names.
 */
#include "core/data/CarDatabase.h"

#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"

#include <utility>

Engine::Ref<CarDatabase> CarDatabase::Instance;

CarDatabase::CarDatabase() : m_TableFile(GameTableFile()) {}

CarDatabase::CarDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path CarDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "cars.json"; }

void CarDatabase::Awake()
{
    // Instance is set and the table read before Arrived is raised, because listeners look the
    // catalogue up and search its cars from inside the event.
    if (!Instance) Instance = this;
    if (Cars.empty() && !m_TableFile.empty()) LoadTableFile(m_TableFile);
    Arrived().Raise();
}

Engine::Event<>& CarDatabase::Arrived()
{
    // Created on first use and shared by all catalogues, so a listener can subscribe before any
    // catalogue exists.
    static Engine::Event<> event;
    return event;
}

std::shared_ptr<Car> CarDatabase::GetCarByID(int ID) const
{
    // The negative test comes first, since casting a negative id to size_t would give a huge
    // number. An empty slot counts as absent.
    if (ID < 0 || static_cast<std::size_t>(ID) >= Cars.size() || !Cars[static_cast<std::size_t>(ID)]) return nullptr;
    // The copy lets a caller set an InstanceID without changing the catalogue.
    return std::make_shared<Car>(*Cars[static_cast<std::size_t>(ID)]);
}

std::shared_ptr<const Car> CarDatabase::GetCarByName(std::string_view name) const
{
    for (const auto& car : Cars) {
        // The first match wins when a name occurs twice.
        if (car && car->CarName == name) return car;
    }
    return nullptr;
}

CatalogueTables::TemplateRef CarDatabase::GetPrefabByName(std::string_view name) const
{
    const auto car = GetCarByName(name);
    return car ? car->Prefab : CatalogueTables::TemplateRef{};
}

CatalogueTables::TemplateRef CarDatabase::GetPrefabByID(int ID) const
{
    const auto car = GetCarByID(ID);
    return car ? car->Prefab : CatalogueTables::TemplateRef{};
}

void CarDatabase::Initialize()
{
    if (!Cars.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
    // The order fixes the ids: JeepBlue is 0, Humvee 15, Tractor 19 and Sedan_Black 29. Inserting
    // or moving a name would make existing saves point at other models; new names belong at the
    // end.
    const char* names[] = {"JeepBlue",        "JeepRed",          "JeepRust",        "JeepWhite",
                           "JeepBlack",       "PickUpTruckBlue",  "PickUpTruckRed",  "PickUpTruckRust",
                           "PickUpTruckWhite", "PickUpTruckBlack", "Van_Blue",        "Van_Red",
                           "Van_Rust",        "Van_White",        "Van_Black",       "Humvee",
                           "PoliceCar",       "FireTruck",        "Ambulance",       "Tractor",
                           "Classic_Blue",    "Classic_Red",      "Classic_Rust",    "Classic_White",
                           "Classic_Black",   "Sedan_Blue",       "Sedan_Red",       "Sedan_Rust",
                           "Sedan_White",     "Sedan_Black"};
    for (const char* name : names) Cars.push_back(std::make_shared<Car>(name));
    for (std::size_t i = 0; i < Cars.size(); ++i) Cars[i]->CarID = static_cast<int>(i);
}

nlohmann::json CarDatabase::ToJson() const
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& car : Cars) {
        // Empty slots produce no row.
        if (!car) continue;
        nlohmann::json row = nlohmann::json::object();
        row["CarID"] = car->CarID;
        row["CarName"] = car->CarName;
        // Derived from the name, as in the Car constructor; null records that the car has no
        // template.
        row["Prefab"] = car->Prefab ? nlohmann::json("CarPrefab/" + car->CarName) : nlohmann::json(nullptr);
        rows.push_back(std::move(row));
    }
    nlohmann::json document = nlohmann::json::object();
    document["Cars"] = std::move(rows);
    return document;
}

bool CarDatabase::LoadTableFile(const std::filesystem::path& file)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<std::shared_ptr<Car>> cars;
    if (CatalogueTables::ReadTable(file, document, problems)) {
        CatalogueTables::ForEachRow(document, "Cars", problems,
                                    [&](const std::string& label, const nlohmann::json& row) {
            auto car = std::make_shared<Car>();
            Engine::Json::Read(row, "CarID", car->CarID);
            Engine::Json::Read(row, "CarName", car->CarName);
            // Saves name cars by their index, so the two must agree.
            if (car->CarID != static_cast<int>(cars.size())) {
                // The car is not yet in the list, so the list's size is its position: with one car
                // read, a row with CarID 5 is reported and becomes 1.
                problems.Add(label, "CarID " + std::to_string(car->CarID) + " differs from its position " +
                                        std::to_string(cars.size()) + "; the position is used");
                car->CarID = static_cast<int>(cars.size());
            }
            std::string path;
            car->Prefab = CatalogueTables::ReadTemplate(row, "Prefab", path, problems, label);
            cars.push_back(std::move(car));
        });
    }
    // A corrected CarID counts as a problem, so the result can be false although the cars were
    // kept.
    const bool ok = problems.Lines().empty();
    problems.Report("Car Database");
    // Replaces the catalogue even when nothing could be read, leaving it empty.
    Cars = std::move(cars);
    return ok;
}
