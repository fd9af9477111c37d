#include "save/SavingBase.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "save/SaveDataPathsGenerator.h"
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <exception>

bool SavingBase::DeleteData(const std::string& /*FileName*/)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Delete Data", "Deleting save data is not implemented",
                             {}, gameObject()->name);
    return false;
}

void SavingBase::InitializeSaver(GameSavingManager* SavingManager)
{
    _savingManager = SavingManager;
    IsDoneLoading = false;
    if (SavingManager != nullptr) {
        _loadType = SavingManager->LoadType;
        SetNamesLoaded(SavingManager->CharacterNameLoaded, SavingManager->WorldNameLoaded);
    }
}

std::optional<SaveDataPaths> SavingBase::GetSavePath(std::shared_ptr<DataLoadType> LoadType,
                                                     std::string_view FileNamePrefix,
                                                     std::string_view FileNameSuffix) const
{
    return SaveDataPathsGenerator::GetSavePath(_dataSavePath, std::move(LoadType), m_SaveDataType, _loadedCharacterName,
                                               _loadedWorldName, SessionID, FileNamePrefix, FileNameSuffix);
}

bool SavingBase::IsDataExisting() const
{
    const GameSavingManager* hub = _savingManager.Get();
    auto paths = GetSavePath(hub ? hub->LoadType : _loadType);
    return paths && FileManager::IsFileExisting(paths->GetDataPath());
}

void SavingBase::SetNamesLoaded(std::string_view CharNameLoaded, std::string_view WorldNameLoaded)
{
    _loadedCharacterName = std::string(CharNameLoaded);
    _loadedWorldName = std::string(WorldNameLoaded);
}

std::optional<SaveDataPaths> SavingBase::ReadPaths(std::string_view prefix, std::string_view suffix) const
{
    const GameSavingManager* hub = _savingManager.Get();
    return GetSavePath(hub ? hub->LoadType : _loadType, prefix, suffix);
}

bool SavingBase::WriteJson(const nlohmann::json& value, std::string_view prefix, std::string_view suffix)
{
    std::string error;
    auto paths = GetSavePath(std::make_shared<DataLoadType>(), prefix, suffix);
    if (!paths) {
        ReportSaveFailure("no save path");
        return false;
    }
    if (!FileManager::SaveDataAtPath(*paths, Engine::Json::Dump(value, 2), &error)) {
        ReportSaveFailure(error);
        return false;
    }
    return true;
}

Engine::Routine SavingBase::ReadRoutine(std::string path, std::function<void(const std::string*)> apply,
                                        bool reportDone)
{
    if (!FileManager::IsFileExisting(path)) {
        if (apply) apply(nullptr);
        if (reportDone) IsDoneLoading = true;
        co_return;
    }
    const std::string text = FileManager::ReadFileAsString(path);
    co_await Engine::NextFrame();
    try {
        if (apply) apply(&text);
    } catch (const std::exception& e) {
        ReportLoadFailure(e.what());
    }
    if (reportDone) IsDoneLoading = true;
}

bool SavingBase::ParseJson(const std::string& text, nlohmann::json& out, std::string& error)
{
    return Engine::Json::Parse(text, out, &error);
}

void SavingBase::ReportSaveFailure(std::string_view message)
{
    LastSaveError = std::string(message);
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Save Data",
                             "An error has occured while saving the data.\n" + LastSaveError, {}, SaverName());
}

void SavingBase::ReportLoadFailure(std::string_view message)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Load Data",
                             "An error has occured while loading the data.\n" + std::string(message), {}, SaverName());
}

void SavingBase::ReportCannotDeserialize(std::string_view recordName, const std::string& text, std::string_view reason)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot deserialize " + std::string(recordName),
                             "An error has occured while deserializing data" +
                                 (reason.empty() ? std::string() : "\n" + std::string(reason)),
                             "DataString: \n" + text.substr(0, 4096), SaverName());
}

GameSavingManager* SavingBase::SavingManager() const { return _savingManager.Get(); }
