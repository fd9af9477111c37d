#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/DataLoadType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StorageItemsSaver;
class CarStorageItemsSaver;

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

    void Awake() override;
    void OnDestroy() override;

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
    std::shared_ptr<::StorageItemsSaver> m_StorageItemsSaver;
    std::shared_ptr<::CarStorageItemsSaver> m_CarStorageItemsSaver;
};
