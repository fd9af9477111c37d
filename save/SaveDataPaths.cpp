/*
 * Holds a main and a backup path and picks between them by the load type.
 */
#include "save/SaveDataPaths.h"

#include "save/SaveReport.h"

#include <fmt/core.h>

#include <utility>

SaveDataPaths::SaveDataPaths() : LoadType(std::make_shared<DataLoadType>()) {}

SaveDataPaths::SaveDataPaths(std::string dataPath, std::string backupDataPath, std::shared_ptr<DataLoadType> loadType)
    : DataPath(std::move(dataPath)), BackupDataPath(std::move(backupDataPath)), LoadType(std::move(loadType))
{
    // Tests the member, because the parameter has already been moved from.
    if (!LoadType) {
        SaveReport::Error("Error creating SaveDataPaths instance", "LoadType is null");
        LoadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
    }
}

std::string SaveDataPaths::GetDataPath() const
{
    // LoadType is a public member and can be null later; the main path is used then.
    const DataLoadType::LoadType type = LoadType ? LoadType->DataToLoad : DataLoadType::LoadType::SaveFile;
    switch (type) {
    case DataLoadType::LoadType::SaveFile:
        return DataPath;
    case DataLoadType::LoadType::BackupFile:
        return BackupDataPath;
    }
    // Reached only by a value outside both cases; the caller gets an empty path.
    SaveReport::Error("Cannot Get Data Path", fmt::format("Load Type [{}] not handled", static_cast<int>(type)));
    return {};
}
