#include "save/GameSavingManager.h"

#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "core/types/Paths.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "game/player/PlayerSetup.h"
#include "save/SaveSessionClock.h"
#include "save/WorldDataSaver.h"
#include "world/time/DayTimeManager.h"
#include "engine/platform/Text.h"
#include "save/CarStorageItemsSaver.h"
#include "save/FileManager.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/SaveFolderName.h"
#include "save/SaveSuccessTagger.h"
#include "save/StorageItemsSaver.h"

#include <fmt/core.h>

#include <filesystem>

Engine::Ref<GameSavingManager> GameSavingManager::Instance;

void GameSavingManager::Awake()
{
    if (Instance)
        return;
    Instance = this;
    LoadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
    _worldDataSaver = gameObject()->AddComponent<::WorldDataSaver>();
    SaversList.emplace_back(_worldDataSaver.Get());
    // Backup sessions are never written again, so what a killed write left in them is
    // cleared here rather than by a later write.
    Engine::FileSystem::RemoveStaleTemporaryFiles(FileManager::SaveFolder(), true);
}

void GameSavingManager::OnApplicationQuit() { SaveAll(); }

::WorldDataSaver* GameSavingManager::WorldSaver() const { return _worldDataSaver.Get(); }

void GameSavingManager::SetManagerReferences(PlayerSetup* PlayerMngr, ::DayTimeManager* DayTimeMngr,
                                             std::string_view CharNameLoaded, std::string_view WorldNameLoaded)
{
    if (PlayerMngr != nullptr) PlayerManager = PlayerMngr;
    if (DayTimeMngr != nullptr) DayTimeManager = DayTimeMngr;
    if (!Engine::Text::Trim(CharNameLoaded).empty()) CharacterNameLoaded = std::string(CharNameLoaded);
    if (!Engine::Text::Trim(WorldNameLoaded).empty()) this->WorldNameLoaded = std::string(WorldNameLoaded);
    for (const auto& ref : SaversList) {
        SavingBase* saver = ref.Get();
        if (saver == nullptr) continue;
        saver->InitializeSaver(this);
        saver->SetNamesLoaded(CharacterNameLoaded, this->WorldNameLoaded);
    }
}

void GameSavingManager::InitializeLoad()
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Loading data", "Loading all saved data...", {},
                             gameObject()->name);
    if (auto backup = ChooseDataToLoad()) {
        for (const auto& ref : SaversList)
            if (SavingBase* saver = ref.Get()) saver->SessionID = *backup;
    }
    for (const auto& ref : SaversList)
        if (SavingBase* saver = ref.Get()) saver->IsDoneLoading = false;
    if (eInitializeDataLoad) StopCoroutine(eInitializeDataLoad);
    eInitializeDataLoad = StartCoroutine(InitializeDataLoad());
}

Engine::Routine GameSavingManager::InitializeDataLoad()
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Load All Data", "Loading all data...", {},
                             gameObject()->name);
    for (std::size_t i = 0; i < SaversList.size(); ++i) {
        if (SavingBase* saver = SaversList[i].Get()) {
            try {
                saver->LoadData();
            } catch (const std::exception& e) {
                Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Load All Data",
                                         std::string("An error has occured while loading all data.\n") + e.what(), {},
                                         gameObject()->name);
            }
        }
        co_await Engine::WaitForEndOfFrame();
    }
}

bool GameSavingManager::IsLoadingDone() const { return SaversDoneLoading() == static_cast<int>(SaversList.size()); }

int GameSavingManager::SaversDoneLoading() const
{
    int done = 0;
    for (const auto& ref : SaversList) {
        const SavingBase* saver = ref.Get();
        // A saver that is gone cannot hold the load up.
        if (saver == nullptr || saver->IsDoneLoading) ++done;
    }
    return done;
}

void GameSavingManager::SaveAll()
{
    if (!IsSavingEnabled || !IsLoadingDone() ||
        Engine::SceneManager::GetActiveScene().buildIndex < Global::Constants::Common::GameWorldsSceneIndex)
        return;
    using Level = Global::Debugging::MessageLevel;
    const std::string caller = gameObject()->name;
    Global::Debugging::Print(Level::Log, "Save All Data", "Saving all data...", {}, caller);
    IsSaving = true;
    const std::string sessionID = SaveSessionClock::NewSaveSessionID();
    std::string error;
    SaveSuccessTagger tagger(CharacterNameLoaded, WorldNameLoaded);
    if (!tagger.InitializeSavePaths(sessionID, &error) || !tagger.ToggleDoneSavingTag(false, sessionID, &error)) {
        Global::Debugging::Print(Level::Error, "Save All Data",
                                 "An error has occured while saving all data (save tagger and delete invalid backup).\n" +
                                     error,
                                 {}, caller);
        IsSaving = false;
        return;
    }
    for (const auto& ref : SaversList) {
        SavingBase* saver = ref.Get();
        if (saver == nullptr) continue;
        try {
            saver->SaveData(sessionID);
        } catch (const std::exception& e) {
            Global::Debugging::Print(Level::Error, "Save All Data",
                                     std::string("An error has occured while saving all data.\n") + e.what(), {}, caller);
        }
    }
    if (!tagger.ToggleDoneSavingTag(true, sessionID, &error) || !TriggerDeleteInvalidBackupData(&error)) {
        Global::Debugging::Print(Level::Error, "Save All Data",
                                 "An error has occured while saving all data (save tagger and delete invalid backup).\n" +
                                     error,
                                 {}, caller);
    }
    IsSaving = false;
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
    // By the character's own name: the folder of the world's name may hold another
    // character's sessions, and a world named otherwise never lists this character's.
    const auto ids = SaveDataPathsGenerator::GetCharacterBackupIDs(CharacterNameLoaded);
    if (static_cast<int>(ids.size()) < BackupCountToRetain)
        return true;
    return DeleteInvalidBackupData(CharacterNameLoaded, ids, error);
}

bool GameSavingManager::DeleteInvalidBackupData(std::string_view name,
                                                const std::optional<std::vector<std::string>>& sessionIds,
                                                std::string* error)
{
    const std::vector<std::string> ids =
        sessionIds ? *sessionIds : SaveDataPathsGenerator::GetCharacterBackupIDs(name);
    std::vector<std::string> failed;
    int validCount = 0;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SaveSuccessTagger tagger(std::string(name), WorldNameLoaded);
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

namespace {

// Whether a folder holds no file anywhere below it (empty folders do not count).
bool HoldsNoFiles(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec);
    const std::filesystem::recursive_directory_iterator end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_symlink(typeError) || !it->is_directory(typeError))
            return false;
    }
    return !ec;
}

} // namespace

bool GameSavingManager::DeleteBackupData(std::string_view name, std::string_view sessionID)
{
    // An id that is not one folder name would widen the delete to the name's whole backup tree.
    if (Engine::Text::Trim(sessionID).empty() || sessionID == "." || sessionID == ".." ||
        sessionID.find('/') != std::string_view::npos || sessionID.find('\0') != std::string_view::npos) {
        Engine::Log::Error(fmt::format("refused to delete the backup session '{}' of '{}'", sessionID, name));
        return false;
    }
    using Saving::SaveDataType;
    const std::string characterFolder = SaveFolderName::FromName(name);
    const std::string worldFolder = SaveFolderName::FromName(WorldNameLoaded);
    const std::string characterBranch = SaveDataPathsGenerator::GetBackupBranch(SaveDataType::Player, name, sessionID);
    const std::string worldBranch =
        SaveDataPathsGenerator::GetBackupBranch(SaveDataType::World, WorldNameLoaded, sessionID);

    // A character branch without its tag was never one of this character's saves (a save
    // writes the tag first; earlier versions made such branches while checking sessions), so
    // the world branch beside it may hold another character's save of a world of this name.
    const bool characterSaved = FileManager::IsFileExisting(
        (std::filesystem::path(characterBranch) / (std::string(SaveSuccessTagger::IsSavingDoneTagName) + ".json"))
            .string());
    // A character named like the world that saved in the same session shares the world branch.
    const bool worldShared =
        worldFolder != characterFolder &&
        Engine::FileSystem::DirectoryExists(
            SaveDataPathsGenerator::GetBackupBranch(SaveDataType::Player, WorldNameLoaded, sessionID));

    bool ok = FileManager::DeleteFolder(characterBranch);
    if (Engine::FileSystem::DirectoryExists(worldBranch) && !worldShared &&
        (characterSaved || HoldsNoFiles(worldBranch)))
        ok = FileManager::DeleteFolder(worldBranch) && ok;

    for (const std::string& owner : {std::string(name), WorldNameLoaded}) {
        const std::filesystem::path session = SaveDataPathsGenerator::GetBackupFolder(owner, sessionID);
        for (const char* parent : {Global::Paths::SAVEPATHPARENT_PLAYER, Global::Paths::SAVEPATHPARENT_WORLD})
            FileManager::DeleteFolderIfEmpty((session / parent).string());
        FileManager::DeleteFolderIfEmpty(session.string());
    }
    return ok;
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
