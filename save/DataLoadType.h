#pragma once

// Which copy of the save files is read. One object is shared by the hub and every path pair
// built for reading, so switching it redirects all of them at once.
class DataLoadType {
public:
    enum class LoadType { SaveFile = 0, BackupFile = 1 };

    DataLoadType() = default;
    explicit DataLoadType(LoadType dataToLoad) : DataToLoad(dataToLoad) {}

    LoadType DataToLoad = LoadType::SaveFile;
};
