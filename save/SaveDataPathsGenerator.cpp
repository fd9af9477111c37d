/*
 * Builds the main and backup locations of save files and lists the backups that exist for a name.
 * GetNameFolder is the common base: the save path and the backup branch both use it, so main
 * folders and their copies share one layout. Listing a character's backups takes all sessions of
 * the name and keeps those in which that character's branch exists.
 */
#include "save/SaveDataPathsGenerator.h"

#include "core/types/Paths.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "save/FileManager.h"
#include "save/SaveFolderName.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

std::optional<SaveDataPaths> SaveDataPathsGenerator::GetSavePath(std::string_view dataSavePath,
                                                                 std::shared_ptr<DataLoadType> loadType,
                                                                 Saving::SaveDataType saveDataType,
                                                                 std::string_view characterName,
                                                                 std::string_view worldName,
                                                                 std::string_view saveSessionID,
                                                                 std::string_view fileNamePrefix,
                                                                 std::string_view fileNameSuffix, std::string* error)
{
    // Only the World type uses the world name; every other type falls to the character name.
    const std::string_view name = saveDataType == Saving::SaveDataType::World ? worldName : characterName;
    const std::string folderName = SaveFolderName::FromName(name);
    const std::string subFolder = GetNameFolder(saveDataType, name);
    std::string fileName;
    // Joined without separators: "a_", "itms" and "_b" give "a_itms_b".
    fileName.append(fileNamePrefix).append(dataSavePath).append(fileNameSuffix);

    std::string reason;
    auto paths = FileManager::GetSavePath(std::move(loadType), subFolder, folderName, saveSessionID, fileName, true,
                                          &reason);
    // The original name must also be kept with the folder. If that fails the paths are dropped, so
    // both kinds of failure end in the same message below.
    if (paths && !SaveFolderName::KeepName(fs::path(paths->DataPath).parent_path(), name, &reason))
        paths.reset();
    if (!paths) {
        std::string message = "An error has occured while retrieving save path.\n" + reason;
        // A caller that passes error receives the text and nothing is logged here; otherwise it
        // goes to the log.
        if (error)
            *error = std::move(message);
        else
            Engine::Log::Error(message);
    }
    return paths;
}

// The sort compares text, so oldest first holds only for ids whose text order is their time order;
// "10" would come before "9".
std::vector<std::string> SaveDataPathsGenerator::GetAllBackupIDs(std::string_view name)
{
    std::vector<std::string> ids = FileManager::GetAllSubDirs(FileManager::GetBackupSessionSavePath(name));
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string SaveDataPathsGenerator::GetBackupFolder(std::string_view name, std::string_view sessionID)
{
    return (fs::path(FileManager::GetBackupSessionSavePath(name)) / std::string(sessionID)).string();
}

std::vector<std::string> SaveDataPathsGenerator::GetCharacterBackupIDs(std::string_view characterName)
{
    std::vector<std::string> ids = GetAllBackupIDs(characterName);
    // erase_if keeps the order of what remains, so the list stays sorted.
    std::erase_if(ids, [&](const std::string& id) {
        return !Engine::FileSystem::DirectoryExists(GetBackupBranch(Saving::SaveDataType::Player, characterName, id));
    });
    return ids;
}

// GetNameFolder has to stay relative: joining an absolute path would discard the backup folder
// before it.
std::string SaveDataPathsGenerator::GetBackupBranch(Saving::SaveDataType saveDataType, std::string_view name,
                                                    std::string_view sessionID)
{
    return (fs::path(GetBackupFolder(name, sessionID)) / GetNameFolder(saveDataType, name)).string();
}

// Converts the name itself, so callers pass the plain name and not a folder name.
std::string SaveDataPathsGenerator::GetNameFolder(Saving::SaveDataType saveDataType, std::string_view name)
{
    const char* parent = saveDataType == Saving::SaveDataType::World ? Global::Paths::SAVEPATHPARENT_WORLD
                                                                     : Global::Paths::SAVEPATHPARENT_PLAYER;
    return (fs::path(parent) / SaveFolderName::FromName(name)).string();
}
