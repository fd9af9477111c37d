/*
 * Records and checks whether a save finished, using one small tag for the character and one for
 * the world. InitializeSavePaths fills the two path members that ToggleDoneSavingTag and
 * ReadDoneSaveTagAndGetBackup use; when the main tags are not both positive, the reader searches
 * the backup sessions for one whose tags are. The backup check builds its own paths and leaves
 * those members alone.
 */
#include "save/SaveSuccessTagger.h"

#include "engine/platform/Text.h"
#include "save/FileManager.h"
#include "save/SaveDataPathsGenerator.h"

#include <filesystem>
#include <memory>
#include <utility>

SaveSuccessTagger::SaveSuccessTagger(std::string characterName, std::string worldName)
    : _characterName(std::move(characterName)), _worldName(std::move(worldName))
{
}

bool SaveSuccessTagger::InitializeSavePaths(std::string_view saveSessionID, std::string* error)
{
    // Both are cleared first and set only after both lookups succeed, so a failure never leaves
    // one new path beside an old one.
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
    // The world's tag is not tried once the character's has failed. On the final "true" it then
    // still holds the "false" written at the start, so the next check sees an unfinished save.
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
    // Paths from an earlier call are reused; otherwise the empty id is enough, because only
    // DataPath is read here.
    if (_charTagSavePath.DataPath.empty() || _worldTagSavePath.DataPath.empty())
        InitializeSavePaths("");
    const bool characterTagExists = FileManager::IsFileExisting(_charTagSavePath.DataPath);
    const bool worldTagExists = FileManager::IsFileExisting(_worldTagSavePath.DataPath);
    // No tag at all means no save was ever marked, so the main files are used; with just one tag
    // present the contents decide below.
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
    // Walked from the back, so the result is the newest only while the ids come oldest first.
    const std::vector<std::string> ids = SaveDataPathsGenerator::GetCharacterBackupIDs(_characterName);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (IsBackupSaveTagPositive(*it))
            return *it;
    return {};
}

bool SaveSuccessTagger::IsBackupSaveTagPositive(std::string_view sessionID)
{
    // The id becomes part of a path, so blank ids, "." and "..", and ids with a slash or a NUL are
    // refused before one is built.
    if (Engine::Text::Trim(sessionID).empty() || sessionID == "." || sessionID == ".." ||
        sessionID.find('/') != std::string_view::npos || sessionID.find('\0') != std::string_view::npos)
        return false;
    // Read where the copies lie without building path pairs: those would create the branch
    // folders, and an empty character branch in another character's session would make that
    // session look like this character's.
    const auto tagOf = [&](Saving::SaveDataType type, const std::string& name) {
        const std::filesystem::path branch = SaveDataPathsGenerator::GetBackupBranch(type, name, sessionID);
        return FileManager::ReadFileAsString((branch / (std::string(IsSavingDoneTagName) + ".json")).string());
    };
    return IsTagPositive(tagOf(Saving::SaveDataType::Player, _characterName)) &&
           IsTagPositive(tagOf(Saving::SaveDataType::World, _worldName));
}
