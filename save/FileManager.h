#pragma once

#include "save/DataLoadType.h"
#include "save/SaveDataPaths.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file layer under every saver. Everything it touches lies inside the save folder
// "SaveData" in the persistent data folder; any path that would lead out of it is refused,
// by its text or by a link it passes through.
// Operations that take `error` put the reason there when given one and log it otherwise.
class FileManager {
public:
    static constexpr char RootDirectory[] = "SaveData";
    static constexpr char BackupsSubDirectory[] = "Backups";

    // The save folder as a full path.
    static std::filesystem::path SaveFolder();

    // Writes the main file, then (only when that worked and there is one) the backup copy,
    // each atomically. False when either write failed or a path was refused; a failed main
    // write means no backup copy is written. A pair without a main path writes nothing.
    static bool SaveDataAtPath(const SaveDataPaths& saveDataPaths, std::string_view data, std::string* error = nullptr);

    // While a batch is open every SaveDataAtPath is staged into it instead of written at once;
    // CommitSaveBatch makes them all durable at a few barriers and closes the batch, and
    // dropping it (EndSaveBatch) removes what was staged.
    static void BeginSaveBatch();
    static bool CommitSaveBatch(std::string* error = nullptr);
    static void EndSaveBatch();
    static bool IsSaveBatchOpen();
    // Barriers the last commit made.
    static int LastBatchBarriers();

    // The whole text, without a leading byte-order mark. A missing file gives the empty text
    // silently; a file that cannot be read (or lies outside the save folder) gives the empty
    // text and an error report.
    static std::string ReadFileAsString(const std::string& path);

    // Main folder SaveData/<subFolder>; with a session id also the backup folder
    // SaveData/Backups/<backupSubFolder>/<saveSessionID>/<subFolder>. Both are created. With
    // fileTypeProvided the paths are of <fileName>.json inside them, else the folders. The
    // backup path is empty without a session id. nullopt when refused or a folder cannot be made.
    static std::optional<SaveDataPaths> GetSavePath(std::shared_ptr<DataLoadType> loadType, std::string_view subFolder,
                                                    std::string_view backupSubFolder, std::string_view saveSessionID,
                                                    std::string_view fileName, bool fileTypeProvided,
                                                    std::string* error = nullptr);

    // SaveData/Backups/<folder of name> as a full path; a blank name is "default" here as it is
    // for the main files.
    static std::string GetBackupSessionSavePath(std::string_view name);

    // Names of the sub-folders (relative paths are taken inside the save folder). A missing
    // folder is created and gives an empty list.
    static std::vector<std::string> GetAllSubDirs(const std::string& parentDirectory);

    // Whether a regular file is there; false when the test itself fails or the path is refused.
    static bool IsFileExisting(const std::string& dir);

    // Deletes a folder inside the save folder (relative paths are taken inside it) with all it
    // holds. True when the folder is gone afterwards, also when it was never there; false when
    // refused (outside the save folder, or the save folder itself, also by way of a link) or
    // when deleting failed. Links inside it are deleted, never followed.
    static bool DeleteFolder(const std::string& folder);
    // Deletes the folder only when it is an empty folder (not a link) inside the save folder;
    // true when it was deleted.
    static bool DeleteFolderIfEmpty(const std::string& folder);

    // Moves a file aside to `path` + `suffix` inside the save folder, replacing an older one of
    // that name. True when there was nothing to move.
    static bool KeepFileAside(const std::string& path, std::string_view suffix, std::string* error = nullptr);
};
