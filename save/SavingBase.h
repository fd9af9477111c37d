#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/DataLoadType.h"
#include "save/SaveDataPaths.h"
#include "save/SaveDataType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GameSavingManager;

// The base of the savers: each owns one family of files in the save folder.
class SavingBase : public Engine::MonoBehaviour {
public:
    bool IsDoneLoading = false;
    std::string SessionID;

    virtual bool SaveData(const std::string& SaveSessionID) = 0;
    // Starts the read; IsDoneLoading is set when it has finished, whatever the outcome.
    virtual bool LoadData() = 0;
    virtual bool DeleteData(const std::string& FileName);
    virtual void InitializeSaver(GameSavingManager* SavingManager);

    std::optional<SaveDataPaths> GetSavePath(std::shared_ptr<DataLoadType> LoadType, std::string_view FileNamePrefix = {},
                                             std::string_view FileNameSuffix = {}) const;
    bool IsDataExisting() const;
    void SetNamesLoaded(std::string_view CharNameLoaded, std::string_view WorldNameLoaded);

    Saving::SaveDataType SaveDataType() const { return m_SaveDataType; }
    GameSavingManager* SavingManager() const { return _savingManager.Get(); }
    const std::string& LoadedCharacterName() const { return _loadedCharacterName; }
    const std::string& LoadedWorldName() const { return _loadedWorldName; }

protected:
    std::string _loadedCharacterName;
    std::string _loadedWorldName;
    std::string _dataSavePath;
    Engine::Ref<GameSavingManager> _savingManager;
    Saving::SaveDataType m_SaveDataType = Saving::SaveDataType::Player;
};
