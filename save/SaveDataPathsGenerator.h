#pragma once

#include "save/DataLoadType.h"
#include "save/SaveDataPaths.h"
#include "save/SaveDataType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns a saver's base name, kind and the loaded names into the path pair of its file.
class SaveDataPathsGenerator {
public:
    // SaveData/plyr/<character>/ or SaveData/wrld/<world>/ holding prefix + base + suffix +
    // ".json", and its copy under SaveData/Backups/<name>/<session>/ when a session id is
    // given. The names go through SaveFolderName. nullopt when the path cannot be built; the
    // reason starts "An error has occured while retrieving save path.\n".
    static std::optional<SaveDataPaths> GetSavePath(std::string_view dataSavePath, std::shared_ptr<DataLoadType> loadType,
                                                    Saving::SaveDataType saveDataType, std::string_view characterName,
                                                    std::string_view worldName, std::string_view saveSessionID,
                                                    std::string_view fileNamePrefix, std::string_view fileNameSuffix,
                                                    std::string* error = nullptr);

    // The save session ids that have a backup folder for the name, oldest first.
    static std::vector<std::string> GetAllBackupIDs(std::string_view name);

    // The backup folder of one save session of the name, as a full path.
    static std::string GetBackupFolder(std::string_view name, std::string_view sessionID);

    // The sessions of GetAllBackupIDs(character) that hold that character's own branch
    // (Backups/<character>/<session>/plyr/<character>), oldest first. The folder of a name
    // also holds the world branches of every world of that name, which may be another
    // character's saves.
    static std::vector<std::string> GetCharacterBackupIDs(std::string_view characterName);

    // One session's backup copy of a character's or world's folder, as a full path:
    // Backups/<name>/<session>/plyr/<name> or .../wrld/<name>. Nothing is created.
    static std::string GetBackupBranch(Saving::SaveDataType saveDataType, std::string_view name,
                                       std::string_view sessionID);

    // The main folder of a character or world relative to the save folder ("plyr/<folder>"),
    // for callers that delete or list by name.
    static std::string GetNameFolder(Saving::SaveDataType saveDataType, std::string_view name);
};
