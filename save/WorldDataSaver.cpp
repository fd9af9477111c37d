/*
 * Writes the world record to disk and brings it back to the world clock. A save takes the live
 * record from the clock, reached through the saving manager, keeps a copy and writes it as JSON. A
 * load runs as a coroutine that reads the text, waits a frame, parses it, corrects the map index
 * and passes the record to the clock. If no record results but a clock exists, the clock gets a
 * newly made one instead. The completion callback is what ends the wait on IsDoneLoading.
 */
#include "save/WorldDataSaver.h"

#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "world/time/DayTimeManager.h"

#include <nlohmann/json.hpp>

#include <charconv>

using Global::Debugging;

namespace {

// The map index when the text names a map scene of this build; 0 otherwise.
std::string UsableWorldPlace(const std::string& place)
{
    // The start value matters: from_chars leaves index alone when it fails, and the scene sum
    // below still uses it. "2" is kept if the scene at GameWorldsSceneIndex + 3 exists; "", "2x"
    // and "-1" all become "0".
    int index = -1;
    const auto [end, ec] = std::from_chars(place.data(), place.data() + place.size(), index);
    const int scene = Global::Constants::Common::GameWorldsSceneIndex + 1 + index;
    if (ec != std::errc() || end != place.data() + place.size() || index < 0 || !Engine::SceneManager::HasScene(scene))
        return "0";
    return place;
}

} // namespace

void WorldDataSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "wrldnf";
    m_SaveDataType = Saving::SaveDataType::World;
}

WorldDataWrapper WorldDataSaver::NewWorldRecord(const std::string& worldName)
{
    WorldDataWrapper record;
    record.WorldName = worldName;
    // A negative preference becomes "0". Whether such a map exists is not checked here; the load
    // path does that with UsableWorldPlace.
    record.WorldPlace = std::to_string(std::max(0, Engine::PlayerPrefs::GetInt("WorldMapToLoad", 0)));
    record.Difficulty = 0;
    record.TotalDays = 0;
    record.CurrentTime = 45.0f;
    return record;
}

bool WorldDataSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    const GameSavingManager* hub = _savingManager.Get();
    // Either link may be absent, so both are tested before the clock's record is used.
    const ::DayTimeManager* clock = hub ? hub->DayTimeManager.Get() : nullptr;
    if (clock == nullptr || !clock->WorldData) {
        ReportSaveFailure("No world clock holds a world record");
        return false;
    }
    return SaveData(*clock->WorldData);
}

bool WorldDataSaver::SaveData(const WorldDataWrapper& WDWrapper)
{
    LastSaveError.clear();
    // The kept record is a copy, so later changes to the clock's own record do not show in it. It
    // is replaced before the write and therefore also when the write fails.
    m_WorldDataWrapper = std::make_shared<WorldDataWrapper>(WDWrapper);
    return WriteJson(WDWrapper.ToJson());
}

bool WorldDataSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        IsDoneLoading = true;
        return false;
    }
    // The routine can outlive this call by several frames, so the callback holds a Ref and tests
    // it instead of relying on a bare this pointer.
    Engine::Ref<WorldDataSaver> self = this;
    StartCoroutine(DeserializeData(paths->GetDataPath(), [self](std::shared_ptr<WorldDataWrapper>) {
        if (WorldDataSaver* saver = self.Get()) saver->IsDoneLoading = true;
    }, true));
    Debugging::Print(Debugging::MessageLevel::Log, "World data loaded.",
                     "World data has been loaded. [" + _loadedWorldName + "]", {}, SaverName());
    return true;
}

Engine::Routine WorldDataSaver::DeserializeData(std::string Path, OnComplete Callback, bool ReadAndImplementData)
{
    std::shared_ptr<WorldDataWrapper> record;
    auto own = ReadPaths();
    std::optional<std::string> usable;
    bool existed = false;
    // Only the saver's own path goes through ReadUsable; a different path is read directly, with
    // no backup step.
    if (own && own->GetDataPath() == Path) {
        // The hub's own load may restore a damaged record from a backup.
        usable = ReadUsable("", "", JsonTop::Object);
        existed = usable.has_value();
    } else if (FileManager::IsFileExisting(Path)) {
        usable = FileManager::ReadFileAsString(Path);
        existed = true;
    }
    std::string text;
    if (existed) {
        text = *usable;
        co_await Engine::NextFrame();
        nlohmann::json parsed;
        std::string error;
        if (ParseJson(text, parsed, error)) {
            auto candidate = std::make_shared<WorldDataWrapper>();
            // Valid JSON that is not an object, such as [1, 2], parses but is turned down here and
            // reported like a syntax error.
            if (candidate->FromJson(parsed)) record = candidate;
            else error = "the world record is not a JSON object";
        }
        if (!record) ReportCannotDeserialize("WorldDataWrapper", text, error);
    }
    // After this line the kept record is not null: a load without a result leaves a default one.
    m_WorldDataWrapper = record ? record : std::make_shared<WorldDataWrapper>();
    // The kept record and this one are the same object, so the corrected map index shows in both,
    // and it is in place before the clock receives it.
    if (record) record->WorldPlace = UsableWorldPlace(record->WorldPlace);
    if (ReadAndImplementData) {
        const GameSavingManager* hub = _savingManager.Get();
        ::DayTimeManager* clock = hub ? hub->DayTimeManager.Get() : nullptr;
        if (record && clock != nullptr) {
            clock->SetWorldData(record);
        } else {
            Debugging::Print(Debugging::MessageLevel::Warning, "World Data Saver derialized data",
                             std::string("Deserialized data not pushed to Day Time Manager because it is null. ") +
                                 "WorldDataWrapper: " + (record ? "True" : "False") +
                                 " Saving Manager: " + (hub ? "True" : "False"),
                             {}, SaverName());
            if (clock != nullptr) {
                // Without a record the clock would never be set up and the start-up would wait
                // for it; the world starts anew and the player is told.
                auto fresh = std::make_shared<WorldDataWrapper>(NewWorldRecord(_loadedWorldName));
                fresh->WorldPlace = UsableWorldPlace(fresh->WorldPlace);
                clock->SetWorldData(fresh);
                // The player is told only when text was read but gave no record; with nothing
                // read, the new start is silent.
                if (existed)
                    GameSavingManager::NotifyPlayer("World record damaged",
                                                              "The world's clock and weather could not be read and "
                                                              "start anew.");
            }
        }
    }
    // Reached with or without a record, which LoadData depends on to finish. Calling an empty
    // std::function would throw, hence the test.
    if (Callback) Callback(m_WorldDataWrapper);
}
