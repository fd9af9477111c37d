#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "save/DataLoadType.h"
#include "save/SavingBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class StorageItemsSaver;
class CarStorageItemsSaver;
class BuildingsSaver;
class CarsSaver;
class PlacedItemsSaver;
class PlayerDataSaver;
class PlayerItemsSaver;
class PlayerHotkeysSaver;
class PlayerSetup;
class DayTimeManager;
class WorldDataSaver;

// The save hub: saves and restores the loaded character and its world. The first hub
// created while no live hub exists becomes Instance; later ones stay inert.
class GameSavingManager : public Engine::MonoBehaviour {
    QV_COMPONENT(GameSavingManager)
public:
    static Engine::Ref<GameSavingManager> Instance;
    // Backup sessions at which pruning starts; the newest BackupCountToRetain - 1 valid ones stay.
    static constexpr int BackupCountToRetain = 10;

    // Which copy the savers read; shared with every path pair built for reading.
    std::shared_ptr<DataLoadType> LoadType = std::make_shared<DataLoadType>();
    std::string CharacterNameLoaded;
    std::string WorldNameLoaded;
    Engine::Ref<PlayerSetup> PlayerManager;
    Engine::Ref<::DayTimeManager> DayTimeManager;
    // SaveAll does nothing while false.
    bool IsSavingEnabled = false;
    bool IsSaving = false;
    // The savers in save and load order; empty in a hub that did not become Instance.
    std::vector<Engine::Ref<SavingBase>> SaversList;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Keeps each argument that is given (a name only when not blank), then initialises every
    // saver with this hub and the names.
    void SetManagerReferences(PlayerSetup* PlayerMngr, ::DayTimeManager* DayTimeMngr, std::string_view CharNameLoaded,
                              std::string_view WorldNameLoaded);
    // Chooses main files or a backup session and starts loading every saver, one per frame.
    void InitializeLoad();
    bool IsLoadingDone() const;
    // Only with saving enabled, every load done and a game scene active. An automatic save
    // (timer, focus loss, quit, death) leaves held damaged files as they are.
    void SaveAll();
    // The save the player asks for (pause or settings Save): held damaged files are first kept
    // as "<file>.json.damaged", then written.
    void SaveAllForPlayer();
    bool IsSavingForPlayer() const { return m_SavingForPlayer; }

    // Set by InitializeLoad: whether both main tags say a save finished, and the backup sessions
    // a damaged file may be restored from, the main files' own session first, then the valid
    // ones newest first.
    bool MainSaveFinished() const { return m_MainSaveFinished; }
    const std::vector<std::string>& FallbackSessions() const { return m_FallbackSessions; }
    // A saver's file read from `session` instead (empty: from none, on defaults); the player
    // hears of all of them in one message once loading is done.
    void NoteRestored(std::string fileName, std::string session);
    bool IsSavingDone() const { return !IsSaving; }
    int SaversDoneLoading() const;
    ::WorldDataSaver* WorldSaver() const;
    ::PlayerDataSaver* PlayerSaver() const;
    // Whether the file the first saver of exactly that class would read now exists.
    template <class TSaver>
    bool IsDataExisting() const
    {
        for (const auto& ref : SaversList)
            if (const SavingBase* saver = ref.Get(); saver && typeid(*saver) == typeid(TSaver))
                return saver->IsDataExisting();
        return false;
    }
    // The session id of the last SaveAll that wrote its tags; empty before one.
    const std::string& LastSessionID() const { return m_LastSessionID; }
    // Whether the last SaveAll marked its tags done: every saver returned true.
    bool LastSaveSucceeded() const { return m_LastSaveSucceeded; }

    // Names of the saved characters / worlds, decoded from their folders, in ordinal order; none
    // (reported) when the folder cannot be listed.
    static std::optional<std::vector<std::string>> GetAllCharacters();
    static std::optional<std::vector<std::string>> GetAllWorlds();

    // Saves now and every TimerInMinutes of scaled time while in the game. The same period while
    // the routine runs changes nothing; another period restarts the wait without saving, so a
    // settings screen that starts it often does not save each time. 0 or less stops it.
    void StartTimedSaving(float TimerInMinutes);
    void StopTimedSaving();
    bool IsTimedSavingRunning() const { return static_cast<bool>(_timedSavingEnum); }

    // A session id above the last one issued and above the character's newest backup session,
    // so a clock set back never makes a save look older than the one before it.
    std::string NextSessionID();
    // Tells the player through a tooltip, when there is a tooltip manager.
    static void NotifyPlayer(std::string_view title, std::string_view description);

    // The load-time choice: nullopt when the main files are to be read; otherwise LoadType is
    // switched to BackupFile and the result is the backup session to read (empty when none is
    // valid, so nothing is found).
    std::optional<std::string> ChooseDataToLoad();

    // Prunes the loaded character's backup sessions once there are BackupCountToRetain or more.
    bool TriggerDeleteInvalidBackupData(std::string* error = nullptr);
    // The sessions of the character `name` (in the loaded world), newest to oldest: deletes
    // every invalid session and every valid one past the newest BackupCountToRetain - 1.
    // Without ids the character's sessions are listed. False when a delete failed; the others
    // are still tried.
    bool DeleteInvalidBackupData(std::string_view name,
                                 const std::optional<std::vector<std::string>>& sessionIds = std::nullopt,
                                 std::string* error = nullptr);
    // Deletes one session of the character `name`: its character branch and the loaded world's
    // branch of that session, then the session folders left empty. What another character's
    // save put there stays.
    bool DeleteBackupData(std::string_view name, std::string_view sessionID);

    // The registration points: the live hub's registry savers; none without a hub.
    static ::BuildingsSaver* BuildingsSaver();
    static ::CarsSaver* CarsSaver();
    static ::PlacedItemsSaver* PlacedItemsSaver();
    static ::StorageItemsSaver* StorageItemsSaver();
    static ::CarStorageItemsSaver* CarStorageItemsSaver();

private:
    Engine::Routine InitializeDataLoad();
    Engine::Routine TimedSavingEnum(float TimerInMinutes, bool SaveFirst);

    Engine::Coroutine eInitializeDataLoad;
    Engine::Coroutine _timedSavingEnum;
    float _timedSavingMinutes = 0.0f;
    Engine::Ref<::PlayerDataSaver> _playerDataSaver;
    Engine::Ref<::PlayerItemsSaver> _playerItemsSaver;
    Engine::Ref<::PlayerHotkeysSaver> _playerHotkeysSaver;
    Engine::Ref<::WorldDataSaver> _worldDataSaver;
    std::string m_LastSessionID;
    bool m_LastSaveSucceeded = false;
    bool m_SavingForPlayer = false;
    bool m_MainSaveFinished = false;
    std::vector<std::string> m_FallbackSessions;
    std::vector<std::pair<std::string, std::string>> m_Restored;
    void ChooseFallbackSessions();
    void TellPlayerWhatWasRestored();

    static Engine::Ref<::BuildingsSaver> s_BuildingsSaver;
    static Engine::Ref<::CarsSaver> s_CarsSaver;
    static Engine::Ref<::PlacedItemsSaver> s_PlacedItemsSaver;
    static Engine::Ref<::StorageItemsSaver> s_StorageItemsSaver;
    static Engine::Ref<::CarStorageItemsSaver> s_CarStorageItemsSaver;
};
