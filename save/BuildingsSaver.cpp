/*
 * Keeps a registry of standing building parts and turns it into a JSON array and back. Parts enter
 * and leave through Whitelist and Blacklist, which also keep instance ids distinct when a pose is
 * given. SaveData writes the live parts followed by the records that could not be rebuilt, and
 * LoadData fills that second list while rebuilding the others through the catalogue.
 * InitializeSaver empties both lists, so it has to run before parts register and before a load.
 */
#include "save/BuildingsSaver.h"

#include "core/common/Debugging.h"
#include "core/data/ItemBuildingDatabase.h"
#include "core/items/serializers/ItemSerializers.h"
#include "engine/platform/Text.h"
#include "world/building/BuildingDescription.h"

using Global::Debugging;

void BuildingsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "wrldbldngs";
    m_SaveDataType = Saving::SaveDataType::World;
    _buildings.clear();
    _unbuiltRecords.clear();
}

// Destroyed parts and parts without an item hold no id, so the id of a removed part becomes free
// again. The part passed as except is ignored, which lets a part be tested against the others
// without matching itself.
bool BuildingsSaver::IsIdTaken(int id, const BuildingDescription* except) const
{
    for (const auto& ref : _buildings) {
        const BuildingDescription* part = ref.Get();
        if (part && part != except && part->itemDescription && part->itemDescription->buildingInstanceID == id)
            return true;
    }
    return false;
}

// Gaps are filled first: with live parts 0, 1 and 3 the result is 2. Nothing is reserved, so the
// id has to be stored in a registered part before the next call, or that call returns the same
// one.
int BuildingsSaver::GetNewID() const
{
    int id = 0;
    while (IsIdTaken(id, nullptr)) ++id;
    return id;
}

// Entries whose part has been destroyed stay in the list until Blacklist or InitializeSaver
// removes them, so the list's size would count too many.
int BuildingsSaver::RegisteredCount() const
{
    int count = 0;
    for (const auto& ref : _buildings) count += ref ? 1 : 0;
    return count;
}

void BuildingsSaver::Whitelist(BuildingDescription* BuildingDesc, const Engine::Vector3& Position,
                               const Engine::Vector3& Rotation)
{
    if (BuildingDesc == nullptr) return;
    // A repeated call ends here, before the pose is stored, so it cannot move a part that is
    // already registered.
    for (const auto& ref : _buildings)
        if (ref.Get() == BuildingDesc) return;
    // A part without an item is still registered, but SaveData passes over it.
    if (BuildingItem* item = BuildingDesc->itemDescription.get()) {
        item->buildingPosition = Position;
        item->buildingRotation = Rotation;
        // Two parts under one id would share one storage file.
        if (item->buildingInstanceID < 0 || IsIdTaken(item->buildingInstanceID, BuildingDesc))
            item->buildingInstanceID = GetNewID();
    }
    _buildings.emplace_back(BuildingDesc);
}

// Adds the part with its item's pose and id left as they are; unlike the other form, it does not
// look for a clash of ids.
void BuildingsSaver::Whitelist(BuildingDescription* BuildingDesc)
{
    if (BuildingDesc == nullptr) return;
    for (const auto& ref : _buildings)
        if (ref.Get() == BuildingDesc) return;
    _buildings.emplace_back(BuildingDesc);
}

void BuildingsSaver::Blacklist(BuildingDescription* BuildingDesc)
{
    for (auto it = _buildings.begin(); it != _buildings.end(); ++it) {
        // The null test matters because a reference to a destroyed part also yields null; without
        // it, a null argument would remove some other part's dead entry.
        if (it->Get() == BuildingDesc && BuildingDesc != nullptr) {
            _buildings.erase(it);
            return;
        }
    }
}

bool BuildingsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : _buildings) {
        const BuildingDescription* part = ref.Get();
        if (part == nullptr || !part->itemDescription) continue;
        BuildingItemSerializer record;
        record.CopyFrom(*part->itemDescription);
        list.push_back(record.ToJson());
    }
    // These go back exactly as they were read, including keys the serializer does not know.
    for (const auto& record : _unbuiltRecords) list.push_back(record);
    return WriteJson(list);
}

bool BuildingsSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        // No routine will run on this path, so the flag is set here; otherwise whoever waits for
        // loading to end would keep waiting.
        IsDoneLoading = true;
        return false;
    }
    StartCoroutine(ReadRoutine("", "", JsonTop::Array, [this](const std::string* text) {
        if (text == nullptr) return;
        nlohmann::json parsed;
        std::string error;
        if (!ParseJson(*text, parsed, error) || !parsed.is_array()) {
            ReportCannotDeserialize("WorldBuildingsDataWrapper", *text, error.empty() ? "not a JSON array" : error);
            return;
        }
        const ItemBuildingDatabase* catalogue = ItemBuildingDatabase::Instance.Get();
        for (const auto& element : parsed) {
            if (!element.is_object()) continue;
            // Without a catalogue nothing can be built, so each record is kept whole for the next
            // save.
            if (catalogue == nullptr) {
                _unbuiltRecords.push_back(element);
                continue;
            }
            BuildingItemSerializer record;
            std::vector<std::string> badKeys;
            record.ReadKeys(element, badKeys);
            std::shared_ptr<BuildingItem> item = catalogue->NewBuilding(record.buildingID, record.buildingInstanceID);
            // A part this catalogue cannot rebuild has been reported; its record is kept and
            // written back, so the player's part is not lost with the next save.
            if (!item) {
                _unbuiltRecords.push_back(element);
                continue;
            }
            // The catalogue makes the item from the two ids alone; the rest of the saved state has
            // to be copied in before the part is instantiated from it.
            record.CopyTo(*item);
            Engine::GameObject* built = nullptr;
            // A part that fails at this last step is not standing and would be missing from the
            // next save, so its record is kept as well.
            if (!catalogue->InstantiateBuilding(item, built)) _unbuiltRecords.push_back(element);
        }
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Buildings data loaded.",
                     "Buildings data has been loaded. [" + _loadedWorldName + "]", {}, SaverName());
    return true;
}
