/*
 * Keeps the list of building parts that a stored table picks out of the item catalogue, and turns
 * a saved part number back into a record or a placed object. On waking, the table is read at once
 * if a catalogue can be found; otherwise the load stays pending until one arrives. The list shares
 * its records with the catalogue, so the NewBuilding lookups ask the catalogue for a part instead
 * of handing out the listed record. Reading the table checks its rows against the catalogue, and
 * list positions serve as building numbers.
 */
#include "core/data/ItemBuildingDatabase.h"

#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"
#include "engine/platform/Text.h"
#include "world/building/BuildingDescription.h"

#include <exception>
#include <stdexcept>
#include <utility>

Engine::Ref<ItemBuildingDatabase> ItemBuildingDatabase::Instance;

namespace {

using Level = Global::Debugging::MessageLevel;
constexpr const char* Title = "Item Building Database";

} // namespace

ItemBuildingDatabase::ItemBuildingDatabase() : m_TableFile(GameTableFile()) {}

ItemBuildingDatabase::ItemBuildingDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path ItemBuildingDatabase::GameTableFile()
{
    return CatalogueTables::GameDataFolder() / "buildings.json";
}

void ItemBuildingDatabase::Awake()
{
    // The first table to wake becomes the shared instance; a later one leaves it in place but
    // still fills its own list.
    if (!Instance) Instance = this;
    // A list that already has parts, or an empty path, leaves nothing pending, so the file cannot
    // replace parts put there beforehand.
    m_LoadPending = buildings.empty() && !m_TableFile.empty();
    ResolvePendingLoad();
    if (m_LoadPending)
        CatalogueTables::WaitFor(ItemDatabase::Arrived(), *this, &ItemBuildingDatabase::ResolvePendingLoad);
}

// Ends the wait that Awake may have begun, so a catalogue arriving later does not call back into a
// destroyed object.
void ItemBuildingDatabase::OnDestroy() { CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this); }

void ItemBuildingDatabase::ResolvePendingLoad()
{
    if (!m_LoadPending) return;
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return;
    // Cleared before the load, so the file is tried once. A load that finds problems is not
    // repeated, and its result is dropped here because LoadTableFile reports them itself.
    m_LoadPending = false;
    CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this);
    LoadTableFile(m_TableFile, database);
}

std::shared_ptr<BuildingItem> ItemBuildingDatabase::NewBuilding(int BuildingID, int BuildingInstanceID) const
{
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    // The range and null tests must come before the record is used below. With three parts, 0 to 2
    // pass, while -1 and 3 are reported; a missing catalogue ends in the same report.
    if (BuildingID < 0 || static_cast<std::size_t>(BuildingID) >= buildings.size() ||
        !buildings[static_cast<std::size_t>(BuildingID)] || database == nullptr) {
        CatalogueTables::Print(Level::Error, Title,
                               Engine::Text::Format("Building [{0}] doesn't exist in Building Database", BuildingID));
        return nullptr;
    }
    // The listed record supplies just its itemID. The cast gives none if the catalogue returns
    // something other than a building part, hence the test before the instance id is written.
    auto copy = std::dynamic_pointer_cast<BuildingItem>(
        database->GetItem(buildings[static_cast<std::size_t>(BuildingID)]->itemID));
    if (copy) copy->buildingInstanceID = BuildingInstanceID;
    return copy;
}

bool ItemBuildingDatabase::InstantiateBuilding(const std::shared_ptr<BuildingItem>& Building,
                                               Engine::GameObject*& NewBuilding) const
{
    // Cleared before the checks because the catch block destroys whatever this points to; an early
    // failure must not destroy an object the caller's pointer still named.
    NewBuilding = nullptr;
    try {
        if (!Building) throw std::invalid_argument("There is no building record.");
        const Engine::GameObject* prefab = Building->buildingPrefab.Get();
        if (prefab == nullptr) throw std::runtime_error("Building [" + Building->itemName + "] has no template.");
        NewBuilding = Engine::Instantiate(prefab);
        if (NewBuilding == nullptr) throw std::runtime_error("The template could not be copied.");
        NewBuilding->transform()->SetPosition(Building->buildingPosition);
        NewBuilding->transform()->SetEulerAngles(Building->buildingRotation);
        auto* description = NewBuilding->GetComponent<BuildingDescription>();
        if (description == nullptr)
            throw std::runtime_error("Building [" + Building->itemName + "] has no building description.");
        description->Initialize(Building);
        return true;
    } catch (const std::exception& error) {
        // A part left in the world without its record would never be saved.
        if (NewBuilding) Engine::Destroy(NewBuilding);
        NewBuilding = nullptr;
        Global::Debugging::Print(Level::Error, Title, "Failed instantiating a new building.\n", error.what(),
                                 gameObject() ? gameObject()->name : "");
        return false;
    }
}

std::shared_ptr<BuildingItem> ItemBuildingDatabase::NewBuilding(std::string_view BuildingName) const
{
    for (const auto& building : buildings) {
        if (!building || building->itemName != BuildingName) continue;
        const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
        const Engine::GameObject* preview = building->buildingPreview.Get();
        if (database == nullptr || preview == nullptr) return nullptr;
        // The catalogue is asked for the preview template's name, not for BuildingName. The first
        // listed part of that name decides, so without a preview the result is none and no later
        // part is tried.
        return std::dynamic_pointer_cast<BuildingItem>(database->GetItem(std::string_view(preview->name)));
    }
    CatalogueTables::Print(Level::Error, Title,
                           "Building [" + std::string(BuildingName) + "] doesn't exist in Building Database");
    return nullptr;
}

Engine::Ref<Engine::GameObject> ItemBuildingDatabase::GetBuildingPrefab(std::string_view buildingName) const
{
    for (const auto& building : buildings) {
        if (building && building->itemName == buildingName) return building->buildingPrefab;
    }
    const std::string name(buildingName);
    CatalogueTables::Print(Level::Warning, Title, "Building [" + name + "] doesn't exist in Building Database: " + name);
    return {};
}

void ItemBuildingDatabase::Initialize()
{
    // Appending to a filled list would give parts a second position, so an existing list is left
    // as it is.
    if (!buildings.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return;
    for (const auto& item : database->items) {
        if (!item || item->classType != IItem::ClassType::BuildingItem) continue;
        if (auto building = std::dynamic_pointer_cast<BuildingItem>(item)) buildings.push_back(std::move(building));
    }
}

nlohmann::json ItemBuildingDatabase::ToJson() const
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& building : buildings) {
        if (!building) continue;
        nlohmann::json row = nlohmann::json::object();
        // The id finds the record again on loading, and the name lets LoadTableFile notice that
        // the id now belongs to another item.
        row["itemID"] = building->itemID;
        row["itemName"] = building->itemName;
        rows.push_back(std::move(row));
    }
    nlohmann::json document = nlohmann::json::object();
    document["buildings"] = std::move(rows);
    return document;
}

bool ItemBuildingDatabase::LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<std::shared_ptr<BuildingItem>> parts;
    if (database == nullptr) problems.Add("file", "there is no item catalogue to find the parts in");
    // The file is read even without a catalogue, so that its own problems are reported in the same
    // run.
    if (CatalogueTables::ReadTable(file, document, problems) && database) {
        if (!document.contains("buildings") || !document["buildings"].is_array()) {
            problems.Add("buildings", "expected a list");
        } else {
            const auto& rows = document["buildings"];
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::string label = "buildings[" + std::to_string(i) + "]";
                int id = -1;
                std::string name;
                if (!rows[i].is_object() || !Engine::Json::Read(rows[i], "itemID", id)) {
                    problems.Add(label, "expected an object with an \"itemID\"");
                    continue;
                }
                Engine::Json::Read(rows[i], "itemName", name);
                label += " (" + name + ")";
                std::shared_ptr<BuildingItem> part;
                if (database->CheckIDValidity(id))
                    part = std::dynamic_pointer_cast<BuildingItem>(database->items[static_cast<std::size_t>(id)]);
                // A row without a name is compared as an empty name, so it is refused unless the
                // part's name is empty too.
                if (!part || part->itemName != name) {
                    problems.Add(label, "catalogue item " + std::to_string(id) + " is not the building part \"" +
                                            name + "\"");
                    continue;
                }
                // Saves name a part by its position here.
                if (part->buildingID != static_cast<int>(parts.size()))
                    problems.Add(label, "buildingID " + std::to_string(part->buildingID) +
                                            " differs from its position " + std::to_string(parts.size()));
                // A part with a differing buildingID is reported but kept. A refused row moves
                // later parts down: if the row for 1 is dropped, the part with buildingID 2 lands
                // at position 1 and is reported as well.
                parts.push_back(std::move(part));
            }
        }
    }
    const bool ok = problems.Lines().empty();
    problems.Report(Title);
    // The list is replaced even when there were problems, so an unreadable file leaves it empty.
    buildings = std::move(parts);
    return ok;
}
