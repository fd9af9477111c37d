#include "save/WorldDataSaver.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Json.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "world/time/DayTimeManager.h"

#include <nlohmann/json.hpp>

using Global::Debugging;

void WorldDataSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "wrldnf";
    m_SaveDataType = Saving::SaveDataType::World;
}

bool WorldDataSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    const GameSavingManager* hub = _savingManager.Get();
    const ::DayTimeManager* clock = hub ? hub->DayTimeManager.Get() : nullptr;
    if (clock == nullptr || !clock->WorldData) {
        Debugging::Print(Debugging::MessageLevel::Error, "Save Data",
                         "An error has occured while saving the data.\nNo world clock holds a world record", {},
                         gameObject()->name);
        return false;
    }
    SaveData(*clock->WorldData);
    return true;
}

bool WorldDataSaver::SaveData(const WorldDataWrapper& WDWrapper)
{
    m_WorldDataWrapper = std::make_shared<WorldDataWrapper>(WDWrapper);
    std::string error;
    auto paths = GetSavePath(std::make_shared<DataLoadType>());
    if (!paths || !FileManager::SaveDataAtPath(*paths, Engine::Json::Dump(WDWrapper.ToJson()), &error)) {
        Debugging::Print(Debugging::MessageLevel::Error, "Save Data",
                         "An error has occured while saving the data.\n" + (error.empty() ? "no save path" : error), {},
                         gameObject()->name);
        return false;
    }
    return true;
}

bool WorldDataSaver::LoadData()
{
    const GameSavingManager* hub = _savingManager.Get();
    auto paths = GetSavePath(hub ? hub->LoadType : std::make_shared<DataLoadType>());
    if (!paths) {
        Debugging::Print(Debugging::MessageLevel::Error, "Load Data",
                         "An error has occured while loading the data.\nno save path", {}, gameObject()->name);
        IsDoneLoading = true;
        return false;
    }
    Engine::Ref<WorldDataSaver> self = this;
    StartCoroutine(DeserializeData(paths->GetDataPath(), [self](std::shared_ptr<WorldDataWrapper>) {
        if (WorldDataSaver* saver = self.Get()) saver->IsDoneLoading = true;
    }, true));
    Debugging::Print(Debugging::MessageLevel::Log, "World data loaded.",
                     "World data has been loaded. [" + _loadedWorldName + "]", {}, gameObject()->name);
    return true;
}

Engine::Routine WorldDataSaver::DeserializeData(std::string Path, OnComplete Callback, bool ReadAndImplementData)
{
    if (!FileManager::IsFileExisting(Path)) {
        if (Callback) Callback(nullptr);
        co_return;
    }
    const std::string text = FileManager::ReadFileAsString(Path);
    co_await Engine::NextFrame();

    std::shared_ptr<WorldDataWrapper> record;
    nlohmann::json parsed;
    std::string error;
    if (Engine::Json::Parse(text, parsed, &error)) {
        auto candidate = std::make_shared<WorldDataWrapper>();
        if (candidate->FromJson(parsed)) record = candidate;
        else error = "the world record is not a JSON object";
    }
    m_WorldDataWrapper = record ? record : std::make_shared<WorldDataWrapper>();
    if (!record)
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot deserialize WorldDataWrapper",
                         "An error has occured while deserializing data", "DataString: \n" + text, gameObject()->name);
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
                             {}, gameObject()->name);
        }
    }
    if (Callback) Callback(m_WorldDataWrapper);
}
