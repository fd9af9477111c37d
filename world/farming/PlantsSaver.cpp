/*
 * Turns the planted plants into a JSON array and plants them again from it. A save runs SaveData,
 * which takes the array from Records; a load runs LoadData, whose read callback parses the text
 * and hands it to Restore. The two directions share _unplantedRecords: Restore puts there each
 * object it could not plant and Records appends them, so they survive a load followed by a save.
 * InitializeSaver sets the path part and data type beforehand.
 */
#include "world/farming/PlantsSaver.h"

#include "core/common/Debugging.h"
#include "core/data/FarmingDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/JsonFields.h"
#include "save/VectorSerializer.h"
#include "world/farming/PlantDescription.h"

#include <algorithm>
#include <cmath>

using Global::Debugging;

void PlantsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "plnts";
    m_SaveDataType = Saving::SaveDataType::World;
}

nlohmann::json PlantsSaver::Records() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const PlantDescription* plant : PlantDescription::Planted()) {
        // A plant waiting to be destroyed can still be in the list; saving it would bring it back
        // at the next load.
        if (plant == nullptr || plant->gameObject()->IsMarkedForDestroy()) continue;
        const Farming& record = plant->Plant_Description;
        nlohmann::json entry = nlohmann::json::object();
        Engine::Json::Write(entry, "PlantName", record.PlantName);
        Engine::Json::Write(entry, "CurrentState", record.CurrentState);
        Engine::Json::Write(entry, "DayPlanted", record.DayPlanted);
        Engine::Json::Write(entry, "TimePlanted", record.TimePlanted);
        entry["Position"] = VectorSerializer(plant->transform()->position()).ToJson();
        entry["Rotation"] = VectorSerializer(plant->transform()->eulerAngles()).ToJson();
        list.push_back(std::move(entry));
    }
    // Each kept element goes out whole, including fields that Restore does not read.
    for (const auto& entry : _unplantedRecords) list.push_back(entry);
    return list;
}

bool PlantsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    return WriteJson(Records());
}

void PlantsSaver::Restore(const nlohmann::json& records)
{
    _unplantedRecords.clear();
    if (!records.is_array()) return;
    const FarmingDatabase* kinds = FarmingDatabase::Instance.Get();
    for (const auto& element : records) {
        if (!element.is_object()) continue;
        std::string name;
        Engine::Json::Read(element, "PlantName", name);
        // The kind's own record is the base; the save overrides only its planting day and time.
        Farming record = kinds ? kinds->GetPlant_ByName(name) : Farming{};
        if (record.PlantName == "Null") {
            Debugging::Print(Debugging::MessageLevel::Warning, "Plants data",
                             "No plant kind " + name + " in this game; its plant is kept in the save.", {}, SaverName());
            _unplantedRecords.push_back(element);
            continue;
        }
        int stage = PlantDescription::SeedStage;
        Engine::Json::Read(element, "CurrentState", stage);
        Engine::Json::Read(element, "DayPlanted", record.DayPlanted);
        Engine::Json::Read(element, "TimePlanted", record.TimePlanted);
        // This must come before the clamp, which passes NaN through. So NaN and infinity become 0,
        // while 400 is clamped to 360 and -5 to 0.
        if (!std::isfinite(record.TimePlanted)) record.TimePlanted = 0.0f;
        record.TimePlanted = std::clamp(record.TimePlanted, 0.0f, 360.0f);
        VectorSerializer position, rotation;
        if (auto it = element.find("Position"); it != element.end()) position.FromJson(*it);
        if (auto it = element.find("Rotation"); it != element.end()) rotation.FromJson(*it);
        const Engine::Quaternion pose = Engine::Quaternion::Euler(rotation.Deserialize());
        // When planting fails the untouched element is kept, so the file gets back its own values,
        // not the clamped ones.
        if (PlantDescription::PlantStage(record, stage, position.Deserialize(), pose) == nullptr)
            _unplantedRecords.push_back(element);
    }
}

bool PlantsSaver::LoadData()
{
    if (!ReadPaths()) {
        ReportLoadFailure("no save path");
        IsDoneLoading = true;
        return false;
    }
    // Emptied before the early return below, or a world without a plants file would write out the
    // records kept from the world loaded before.
    _unplantedRecords.clear();
    // A world without plants (every world saved before plants were kept) is done at once, as the
    // other savers are without their files, so its start-up keeps its pace.
    if (!IsDataExisting()) {
        IsDoneLoading = true;
        return true;
    }
    StartCoroutine(ReadRoutine("", "", JsonTop::Array, [this](const std::string* text) {
        if (text == nullptr) return;
        nlohmann::json parsed;
        std::string error;
        if (!ParseJson(*text, parsed, error) || !parsed.is_array()) {
            // An empty error here means the text parsed but its top value is no array.
            ReportCannotDeserialize("PlantsDataWrapper", *text, error.empty() ? "not a JSON array" : error);
            return;
        }
        Restore(parsed);
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Plants data loaded.",
                     "Plants data has been loaded. [" + _loadedWorldName + "]", {}, SaverName());
    return true;
}
