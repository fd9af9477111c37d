#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "save/DataLoadType.h"
#include "save/SaveDataPaths.h"
#include "save/SaveDataType.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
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
    // Why the last SaveData returned false; empty after a save that worked.
    std::string LastSaveError;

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
    GameSavingManager* SavingManager() const;
    const std::string& LoadedCharacterName() const { return _loadedCharacterName; }
    const std::string& LoadedWorldName() const { return _loadedWorldName; }

    // The saver's name in reports.
    virtual const char* SaverName() const { return "Saver"; }

protected:
    // The pair to read now: the main file, or the backup copy of SessionID when the hub's load
    // type says so.
    std::optional<SaveDataPaths> ReadPaths(std::string_view prefix = {}, std::string_view suffix = {}) const;
    // Writes the value as two-space indented JSON to the main file and, with a SessionID, the
    // backup copy. False with the reason reported and kept in LastSaveError.
    bool WriteJson(const nlohmann::json& value, std::string_view prefix = {}, std::string_view suffix = {});
    // Reads the file now and hands its text to `apply` on the next frame (nullptr when there is
    // no file), then reports the saver done. A failure inside `apply` is reported and the saver
    // is still done, so a load always finishes.
    Engine::Routine ReadRoutine(std::string path, std::function<void(const std::string*)> apply,
                                bool reportDone = true);
    // JSON text within the reading bounds; false with the reason.
    static bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);
    void ReportSaveFailure(std::string_view message);
    void ReportLoadFailure(std::string_view message);
    void ReportCannotDeserialize(std::string_view recordName, const std::string& text, std::string_view reason);

    std::string _loadedCharacterName;
    std::string _loadedWorldName;
    std::string _dataSavePath;
    Engine::Ref<GameSavingManager> _savingManager;
    // The hub's load type, kept so a saver outlives its hub safely.
    std::shared_ptr<DataLoadType> _loadType = std::make_shared<DataLoadType>();
    Saving::SaveDataType m_SaveDataType = Saving::SaveDataType::Player;
};
