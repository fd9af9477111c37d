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
#include <set>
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

    // Main files that were damaged at load and could not be restored from any backup: the saver
    // runs on defaults over them. Automatic saves leave them as they are; a save the player asks
    // for first keeps each as "<file>.json.damaged".
    const std::set<std::string>& HeldFiles() const { return _heldFiles; }
    bool IsHeld() const { return !_heldFiles.empty(); }

    // The shape a save file must have at its top to be read.
    enum class JsonTop { Object, Array };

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
    // The same for the saver's file of prefix and suffix, read through ReadUsable.
    Engine::Routine ReadRoutine(std::string prefix, std::string suffix, JsonTop top,
                                std::function<void(const std::string*)> apply, bool reportDone = true);
    // The text of the file the load type names when it is usable (present, within the reading
    // bounds, of the right shape). Otherwise the same file of the newest valid backup session
    // holding a usable copy (the main files' own session first), reported and noted with the hub
    // for the player. nullopt when none is: the saver starts from defaults, and a damaged main
    // file is held. A missing file counts as damage only where the main tags say a save finished
    // and `missingIsDamage` (files a save always writes).
    std::optional<std::string> ReadUsable(std::string_view prefix, std::string_view suffix, JsonTop top,
                                          bool missingIsDamage = true);
    // JSON text within the reading bounds; false with the reason.
    static bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);
    void ReportSaveFailure(std::string_view message);
    void ReportLoadFailure(std::string_view message);
    void ReportCannotDeserialize(std::string_view recordName, const std::string& text, std::string_view reason);

    std::string _loadedCharacterName;
    std::string _loadedWorldName;
    std::set<std::string> _heldFiles;
    std::string _dataSavePath;
    Engine::Ref<GameSavingManager> _savingManager;
    // The hub's load type, kept so a saver outlives its hub safely.
    std::shared_ptr<DataLoadType> _loadType = std::make_shared<DataLoadType>();
    Saving::SaveDataType m_SaveDataType = Saving::SaveDataType::Player;
};
