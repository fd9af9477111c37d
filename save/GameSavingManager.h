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
#include <vector>

class StorageItemsSaver;
class CarStorageItemsSaver;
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
    // Only with saving enabled, every load done and a game scene active.
    void SaveAll();

    // Folder names under SaveData/plyr and SaveData/wrld (created when missing); nullopt when
    // the folder cannot be listed.
    static std::optional<std::vector<std::string>> GetAllCharacters();
    static std::optional<std::vector<std::string>> GetAllWorlds();
    bool IsSavingDone() const { return !IsSaving; }
    int SaversDoneLoading() const;
    ::WorldDataSaver* WorldSaver() const;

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

    // The live hub's registration points for storage buildings and car trunks; none without a hub.
    static ::StorageItemsSaver* StorageItemsSaver();
    static ::CarStorageItemsSaver* CarStorageItemsSaver();

private:
    Engine::Routine InitializeDataLoad();

    Engine::Coroutine eInitializeDataLoad;
    Engine::Ref<::WorldDataSaver> _worldDataSaver;
    std::shared_ptr<::StorageItemsSaver> m_StorageItemsSaver;
    std::shared_ptr<::CarStorageItemsSaver> m_CarStorageItemsSaver;
};
