#pragma once

#include "save/DataLoadType.h"

#include <memory>
#include <string>

// The main path and the backup copy path of one save file (or folder).
class SaveDataPaths {
public:
    // Empty paths and a load type of its own set to SaveFile; this is the "no path pair" value.
    SaveDataPaths();
    // A null load type is reported and replaced by a new SaveFile one.
    SaveDataPaths(std::string dataPath, std::string backupDataPath, std::shared_ptr<DataLoadType> loadType);

    // DataPath for SaveFile, BackupDataPath for BackupFile.
    std::string GetDataPath() const;

    std::string DataPath;
    // Empty when the pair was built without a save session id.
    std::string BackupDataPath;
    std::shared_ptr<DataLoadType> LoadType;
};
