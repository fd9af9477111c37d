#include "save/SaveSuccessTagger.h"

#include "engine/platform/Text.h"
#include "save/FileManager.h"
#include "save/SaveDataPathsGenerator.h"

#include <memory>
#include <utility>

SaveSuccessTagger::SaveSuccessTagger(std::string characterName, std::string worldName)
    : _characterName(std::move(characterName)), _worldName(std::move(worldName))
{
}

bool SaveSuccessTagger::InitializeSavePaths(std::string_view saveSessionID, std::string* error)
{
    _charTagSavePath = {};
    _worldTagSavePath = {};
    auto loadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
    auto character = SaveDataPathsGenerator::GetSavePath(IsSavingDoneTagName, loadType, Saving::SaveDataType::Player,
                                                         _characterName, _worldName, saveSessionID, "", "", error);
    if (!character)
        return false;
    auto world = SaveDataPathsGenerator::GetSavePath(IsSavingDoneTagName, loadType, Saving::SaveDataType::World,
                                                     _characterName, _worldName, saveSessionID, "", "", error);
    if (!world)
        return false;
    _charTagSavePath = std::move(*character);
    _worldTagSavePath = std::move(*world);
    return true;
}

bool SaveSuccessTagger::ToggleDoneSavingTag(bool toggle, std::string_view saveSessionID, std::string* error)
{
    if (!InitializeSavePaths(saveSessionID, error))
        return false;
    std::string text = toggle ? "true" : "false";
    text.append("\n").append(saveSessionID);
    return FileManager::SaveDataAtPath(_charTagSavePath, text, error) &&
           FileManager::SaveDataAtPath(_worldTagSavePath, text, error);
}

bool SaveSuccessTagger::IsTagPositive(std::string_view tag)
{
    return !Engine::Text::Trim(tag).empty() && !tag.starts_with("false");
}

bool SaveSuccessTagger::ReadDoneSaveTagAndGetBackup(std::string& backupSessionID)
{
    backupSessionID.clear();
    if (_charTagSavePath.DataPath.empty() || _worldTagSavePath.DataPath.empty())
        InitializeSavePaths("");
    const bool characterTagExists = FileManager::IsFileExisting(_charTagSavePath.DataPath);
    const bool worldTagExists = FileManager::IsFileExisting(_worldTagSavePath.DataPath);
    if (!characterTagExists && !worldTagExists)
        return true;
    if (IsTagPositive(FileManager::ReadFileAsString(_charTagSavePath.DataPath)) &&
        IsTagPositive(FileManager::ReadFileAsString(_worldTagSavePath.DataPath)))
        return true;
    backupSessionID = GetBackupSessionToLoad();
    return false;
}

std::string SaveSuccessTagger::GetBackupSessionToLoad()
{
    const std::vector<std::string> ids = SaveDataPathsGenerator::GetAllBackupIDs(_characterName);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (IsBackupSaveTagPositive(*it))
            return *it;
    return {};
}

bool SaveSuccessTagger::IsBackupSaveTagPositive(std::string_view sessionID)
{
    if (Engine::Text::Trim(sessionID).empty() || !InitializeSavePaths(sessionID))
        return false;
    return IsTagPositive(FileManager::ReadFileAsString(_charTagSavePath.BackupDataPath)) &&
           IsTagPositive(FileManager::ReadFileAsString(_worldTagSavePath.BackupDataPath));
}
