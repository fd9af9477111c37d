#include "save/GameSavingManager.h"

#include "engine/platform/Log.h"
#include "engine/platform/Text.h"
#include "save/CarStorageItemsSaver.h"
#include "save/FileManager.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/SaveSuccessTagger.h"
#include "save/StorageItemsSaver.h"

#include <fmt/core.h>

Engine::Ref<GameSavingManager> GameSavingManager::Instance;

void GameSavingManager::Awake()
{
    if (Instance)
        return;
    Instance = this;
    LoadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
}

void GameSavingManager::OnDestroy()
{
    if (Instance.Get() == this)
        Instance.Reset();
}

std::optional<std::string> GameSavingManager::ChooseDataToLoad()
{
    SaveSuccessTagger tagger(CharacterNameLoaded, WorldNameLoaded);
    tagger.InitializeSavePaths("");
    std::string backupSessionID;
    if (tagger.ReadDoneSaveTagAndGetBackup(backupSessionID))
        return std::nullopt;
    LoadType->DataToLoad = DataLoadType::LoadType::BackupFile;
    return backupSessionID;
}

bool GameSavingManager::TriggerDeleteInvalidBackupData(std::string* error)
{
    const auto ids = SaveDataPathsGenerator::GetAllBackupIDs(WorldNameLoaded);
    if (static_cast<int>(ids.size()) < BackupCountToRetain)
        return true;
    return DeleteInvalidBackupData(WorldNameLoaded, ids, error);
}

bool GameSavingManager::DeleteInvalidBackupData(std::string_view name,
                                                const std::optional<std::vector<std::string>>& sessionIds,
                                                std::string* error)
{
    const std::vector<std::string> ids = sessionIds ? *sessionIds : SaveDataPathsGenerator::GetAllBackupIDs(name);
    std::vector<std::string> failed;
    int validCount = 0;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SaveSuccessTagger tagger(CharacterNameLoaded, WorldNameLoaded);
        bool remove = true;
        if (tagger.IsBackupSaveTagPositive(*it))
            remove = ++validCount >= BackupCountToRetain;
        if (remove && !DeleteBackupData(name, *it))
            failed.push_back(*it);
    }
    if (failed.empty())
        return true;
    std::string message = "cannot delete the backup sessions";
    for (const auto& id : failed)
        message += " " + id;
    if (error)
        *error = message;
    else
        Engine::Log::Error(message);
    return false;
}

bool GameSavingManager::DeleteBackupData(std::string_view name, std::string_view sessionID)
{
    // An id that is not one folder name would widen the delete to the name's whole backup tree.
    if (Engine::Text::Trim(sessionID).empty() || sessionID == "." || sessionID == ".." ||
        sessionID.find('/') != std::string_view::npos || sessionID.find('\0') != std::string_view::npos) {
        Engine::Log::Error(fmt::format("refused to delete the backup session '{}' of '{}'", sessionID, name));
        return false;
    }
    return FileManager::DeleteFolder(SaveDataPathsGenerator::GetBackupFolder(name, sessionID));
}

::StorageItemsSaver* GameSavingManager::StorageItemsSaver()
{
    GameSavingManager* hub = Instance.Get();
    if (hub == nullptr) return nullptr;
    if (!hub->m_StorageItemsSaver) hub->m_StorageItemsSaver = std::make_shared<::StorageItemsSaver>();
    return hub->m_StorageItemsSaver.get();
}

::CarStorageItemsSaver* GameSavingManager::CarStorageItemsSaver()
{
    GameSavingManager* hub = Instance.Get();
    if (hub == nullptr) return nullptr;
    if (!hub->m_CarStorageItemsSaver) hub->m_CarStorageItemsSaver = std::make_shared<::CarStorageItemsSaver>();
    return hub->m_CarStorageItemsSaver.get();
}
