#pragma once

#include "save/SaveDataPaths.h"

#include <string>
#include <string_view>

// The done-saving tags of a character and its world: "true" or "false", a line feed and the
// save session id. A save marks both false first and true last, so tags that do not both
// read true mean the save was cut short. Made for one check or one write.
class SaveSuccessTagger {
public:
    static constexpr char IsSavingDoneTagName[] = "IsSavingDoneTag";

    SaveSuccessTagger(std::string characterName, std::string worldName);

    // Both tags' path pairs for the session; the empty id gives pairs without backup paths.
    bool InitializeSavePaths(std::string_view saveSessionID, std::string* error = nullptr);

    // Writes the character's tag (main, then backup) and then the world's. False at the first
    // write that failed.
    bool ToggleDoneSavingTag(bool toggle, std::string_view saveSessionID, std::string* error = nullptr);

    // Not empty or blank, and not beginning with "false".
    static bool IsTagPositive(std::string_view tag);

    // True when the main files are to be loaded: no main tag was ever written, or both are
    // positive. Otherwise false, with the newest valid backup session (or the empty text).
    bool ReadDoneSaveTagAndGetBackup(std::string& backupSessionID);

    // The newest backup session of the character whose both tags are positive, or "".
    std::string GetBackupSessionToLoad();

    // Whether the session's backup copies of both tags are positive. Creates nothing.
    bool IsBackupSaveTagPositive(std::string_view sessionID);

private:
    std::string _characterName;
    std::string _worldName;
    SaveDataPaths _charTagSavePath;
    SaveDataPaths _worldTagSavePath;
};
