/*
 * Runs loading and saving for the whole game over a list of savers, each keeping its own kind of
 * data. Awake builds the list; SetManagerReferences passes on the character and world names, which
 * decide the folders and so must be set before InitializeLoad. Loading first settles whether the
 * main files or a backup session is read, then goes saver by saver in a coroutine. SaveAll puts
 * the savers' writes between a "false" and a "true" tag, so a save cut short is recognised later.
 * Session ids grow from save to save, and choosing and pruning backups rely on that order.
 */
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
#include "save/BuildingsSaver.h"
#include "save/CarsSaver.h"
#include "save/PlacedItemsSaver.h"
#include "world/farming/PlantsSaver.h"
#include "save/PlayerDataSaver.h"
#include "save/PlayerHotkeysSaver.h"
#include "save/PlayerItemsSaver.h"
#include "game/startup/GameplayManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <fmt/core.h>

#include <filesystem>

Engine::Ref<GameSavingManager> GameSavingManager::Instance;
Engine::Ref<BuildingsSaver> GameSavingManager::s_BuildingsSaver;
Engine::Ref<CarsSaver> GameSavingManager::s_CarsSaver;
Engine::Ref<PlacedItemsSaver> GameSavingManager::s_PlacedItemsSaver;
Engine::Ref<StorageItemsSaver> GameSavingManager::s_StorageItemsSaver;
Engine::Ref<CarStorageItemsSaver> GameSavingManager::s_CarStorageItemsSaver;

::BuildingsSaver* GameSavingManager::BuildingsSaver() { return s_BuildingsSaver.Get(); }
::CarsSaver* GameSavingManager::CarsSaver() { return s_CarsSaver.Get(); }
::PlacedItemsSaver* GameSavingManager::PlacedItemsSaver() { return s_PlacedItemsSaver.Get(); }
::StorageItemsSaver* GameSavingManager::StorageItemsSaver() { return s_StorageItemsSaver.Get(); }
::CarStorageItemsSaver* GameSavingManager::CarStorageItemsSaver() { return s_CarStorageItemsSaver.Get(); }

void GameSavingManager::Awake()
{
    // A second manager adds no savers and leaves the first one in charge; its own list stays
    // empty.
    if (Instance)
        return;
    Instance = this;
    // Made before the savers are initialised and later changed in place, not replaced, because the
    // path pairs built for reading hold this same object.
    LoadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
    Engine::GameObject* holder = gameObject();
    _playerDataSaver = holder->AddComponent<::PlayerDataSaver>();
    _playerItemsSaver = holder->AddComponent<::PlayerItemsSaver>();
    _playerHotkeysSaver = holder->AddComponent<::PlayerHotkeysSaver>();
    _worldDataSaver = holder->AddComponent<::WorldDataSaver>();
    s_BuildingsSaver = holder->AddComponent<::BuildingsSaver>();
    s_CarsSaver = holder->AddComponent<::CarsSaver>();
    s_PlacedItemsSaver = holder->AddComponent<::PlacedItemsSaver>();
    s_StorageItemsSaver = holder->AddComponent<::StorageItemsSaver>();
    s_CarStorageItemsSaver = holder->AddComponent<::CarStorageItemsSaver>();
    SavingBase* plantsSaver = holder->AddComponent<PlantsSaver>();
    // The order here is the order in which the savers load and save. The plants saver is kept in
    // no field of its own and is reached through SaversList.
    for (SavingBase* saver : std::initializer_list<SavingBase*>{
             _playerDataSaver.Get(), _playerItemsSaver.Get(), _playerHotkeysSaver.Get(), _worldDataSaver.Get(),
             s_BuildingsSaver.Get(), s_CarsSaver.Get(), s_PlacedItemsSaver.Get(), s_StorageItemsSaver.Get(),
             s_CarStorageItemsSaver.Get(), plantsSaver}) {
        SaversList.emplace_back(saver);
        // Usable before the first SetManagerReferences: registrations and single-saver menus.
        saver->InitializeSaver(this);
    }
    // Backup sessions are never written again, so what a killed write left in them is
    // cleared here rather than by a later write.
    Engine::FileSystem::RemoveStaleTemporaryFiles(FileManager::SaveFolder(), true);
}

// SaveAll's own tests apply here too, so quitting in the middle of a load or from a scene before
// the game worlds writes nothing.
void GameSavingManager::OnApplicationQuit() { SaveAll(); }

::WorldDataSaver* GameSavingManager::WorldSaver() const { return _worldDataSaver.Get(); }
::PlayerDataSaver* GameSavingManager::PlayerSaver() const { return _playerDataSaver.Get(); }

void GameSavingManager::SetManagerReferences(PlayerSetup* PlayerMngr, ::DayTimeManager* DayTimeMngr,
                                             std::string_view CharNameLoaded, std::string_view WorldNameLoaded)
{
    // A null or blank argument keeps the value of an earlier call, so callers may pass just what
    // changed.
    if (PlayerMngr != nullptr) PlayerManager = PlayerMngr;
    if (DayTimeMngr != nullptr) DayTimeManager = DayTimeMngr;
    if (!Engine::Text::Trim(CharNameLoaded).empty()) CharacterNameLoaded = std::string(CharNameLoaded);
    if (!Engine::Text::Trim(WorldNameLoaded).empty()) this->WorldNameLoaded = std::string(WorldNameLoaded);
    for (const auto& ref : SaversList) {
        SavingBase* saver = ref.Get();
        if (saver == nullptr) continue;
        // Awake has already called this once, so InitializeSaver has to bear being called again.
        saver->InitializeSaver(this);
        saver->SetNamesLoaded(CharacterNameLoaded, this->WorldNameLoaded);
    }
}

void GameSavingManager::InitializeLoad()
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Loading data", "Loading all saved data...", {},
                             gameObject()->name);
    ChooseFallbackSessions();
    m_Restored.clear();
    if (auto backup = ChooseDataToLoad()) {
        for (const auto& ref : SaversList)
            if (SavingBase* saver = ref.Get()) saver->SessionID = *backup;
    } else {
        // A load after one that had to read a backup reads the main files again once they pass.
        LoadType->DataToLoad = DataLoadType::LoadType::SaveFile;
    }
    // Cleared for all savers before the coroutine starts. Until the last one is set again
    // IsLoadingDone is false, which keeps SaveAll shut.
    for (const auto& ref : SaversList)
        if (SavingBase* saver = ref.Get()) saver->IsDoneLoading = false;
    // An unfinished load is stopped first, so that two coroutines do not run the savers side by
    // side.
    if (eInitializeDataLoad) StopCoroutine(eInitializeDataLoad);
    eInitializeDataLoad = StartCoroutine(InitializeDataLoad());
}

Engine::Routine GameSavingManager::InitializeDataLoad()
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Load All Data", "Loading all data...", {},
                             gameObject()->name);
    // Goes by index and reads the size anew each round, since an iterator could dangle if the list
    // grew while the coroutine is suspended.
    for (std::size_t i = 0; i < SaversList.size(); ++i) {
        if (SavingBase* saver = SaversList[i].Get()) {
            try {
                // The result is not looked at; what counts is IsDoneLoading. An exception from one
                // saver is logged and the next still gets its turn.
                saver->LoadData();
            } catch (const std::exception& e) {
                Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Load All Data",
                                         std::string("An error has occured while loading all data.\n") + e.what(), {},
                                         gameObject()->name);
            }
        }
        // One saver per frame. The loop below then waits for savers that finish in later frames; a
        // live saver that leaves IsDoneLoading false, also after a failure, would hold the
        // coroutine there and keep SaveAll shut.
        co_await Engine::WaitForEndOfFrame();
    }
    while (!IsLoadingDone()) co_await Engine::NextFrame();
    TellPlayerWhatWasRestored();
}

// Lists the complete sessions that can stand in for the main files, best first: the session that
// wrote the main files, then the others from the newest back. With sessions A, B and C from old to
// new, all complete, and main files written by B, the order is B, C, A.
void GameSavingManager::ChooseFallbackSessions()
{
    m_FallbackSessions.clear();
    SaveSuccessTagger tagger(CharacterNameLoaded, WorldNameLoaded);
    tagger.InitializeSavePaths("");
    // Reads the tag by its main path, whichever copy LoadType points to at the moment.
    const auto mainTag = [](Saving::SaveDataType type, const std::string& name) {
        const std::string path = SaveDataPathsGenerator::GetNameFolder(type, name) + "/" +
                                 SaveSuccessTagger::IsSavingDoneTagName + ".json";
        return FileManager::IsFileExisting(path) ? FileManager::ReadFileAsString(path) : std::string();
    };
    const std::string characterTag = mainTag(Saving::SaveDataType::Player, CharacterNameLoaded);
    const std::string worldTag = mainTag(Saving::SaveDataType::World, WorldNameLoaded);
    // The character and the world have separate tags, and one that is not positive is enough to
    // make the main save count as unfinished.
    m_MainSaveFinished = SaveSuccessTagger::IsTagPositive(characterTag) && SaveSuccessTagger::IsTagPositive(worldTag);
    // The tag's second line is the session that wrote the main files.
    const std::string ownSession =
        characterTag.find('\n') == std::string::npos
            ? std::string()
            : std::string(Engine::Text::Trim(std::string_view(characterTag).substr(characterTag.find('\n') + 1)));
    if (!ownSession.empty() && tagger.IsBackupSaveTagPositive(ownSession)) m_FallbackSessions.push_back(ownSession);
    const auto ids = SaveDataPathsGenerator::GetCharacterBackupIDs(CharacterNameLoaded);
    // ownSession is passed over here, whether it was added above or found incomplete, so it is not
    // listed twice.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (*it != ownSession && tagger.IsBackupSaveTagPositive(*it)) m_FallbackSessions.push_back(*it);
}

// An empty session means that the file could not be restored and its data starts anew;
// TellPlayerWhatWasRestored sorts the notes by that.
void GameSavingManager::NoteRestored(std::string fileName, std::string session)
{
    m_Restored.emplace_back(std::move(fileName), std::move(session));
}

void GameSavingManager::TellPlayerWhatWasRestored()
{
    if (m_Restored.empty()) return;
    std::string restored, fresh;
    // With ("a.json", "S") and ("b.json", "") the restored list becomes "a.json (save S)" and the
    // fresh list "b.json". A comma goes in from a list's second entry on.
    for (const auto& [file, session] : m_Restored) {
        std::string& list = session.empty() ? fresh : restored;
        list += (list.empty() ? "" : ", ") + file + (session.empty() ? "" : " (save " + session + ")");
    }
    std::string text;
    if (!restored.empty()) text += "Restored from an earlier save: " + restored + ".";
    if (!fresh.empty())
        text += std::string(text.empty() ? "" : " ") + "Could not be restored and start anew: " + fresh +
                ". The damaged files are kept until you save from the menu.";
    Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Load Data", text, {}, gameObject()->name);
    NotifyPlayer("Damaged save files", text);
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

// The flag is up just while this SaveAll runs, which sets a save the player asked for apart from
// the timed ones and the one on quit.
void GameSavingManager::SaveAllForPlayer()
{
    m_SavingForPlayer = true;
    SaveAll();
    m_SavingForPlayer = false;
}

void GameSavingManager::SaveAll()
{
    // Saving during a load would write half-loaded state over good files. Leaving here changes
    // nothing, so m_LastSaveSucceeded still speaks of the save before.
    if (!IsSavingEnabled || !IsLoadingDone() ||
        Engine::SceneManager::GetActiveScene().buildIndex < Global::Constants::Common::GameWorldsSceneIndex)
        return;
    using Level = Global::Debugging::MessageLevel;
    const std::string caller = gameObject()->name;
    Global::Debugging::Print(Level::Log, "Save All Data", "Saving all data...", {}, caller);
    IsSaving = true;
    const std::string sessionID = NextSessionID();
    std::string error;
    SaveSuccessTagger tagger(CharacterNameLoaded, WorldNameLoaded);
    // Has to come before the first data file: from here until the "true" tag, a crash leaves a
    // save marked unfinished. If the tag cannot be written, no saver is run.
    if (!tagger.InitializeSavePaths(sessionID, &error) || !tagger.ToggleDoneSavingTag(false, sessionID, &error)) {
        Global::Debugging::Print(Level::Error, "Save All Data",
                                 "An error has occured while saving all data (save tagger and delete invalid backup).\n" +
                                     error,
                                 {}, caller);
        m_LastSaveSucceeded = false;
        NotifyPlayer("Saving failed", "The game could not be saved; the last save is kept.");
        IsSaving = false;
        return;
    }
    // Set once the "false" tag is down, so it also names a session whose save fails later on.
    m_LastSessionID = sessionID;
    std::vector<std::string> failures;
    // The "false" tags are durable now; every other file goes into one batch, flushed before
    // the "true" tags are written.
    FileManager::BeginSaveBatch();
    for (const auto& ref : SaversList) {
        SavingBase* saver = ref.Get();
        if (saver == nullptr) continue;
        bool saved = false;
        try {
            // A failing saver does not stop the others, so the message below can name each one
            // that failed. After an exception `saved` is still false and LastSaveError holds the
            // exception's text.
            saved = saver->SaveData(sessionID);
        } catch (const std::exception& e) {
            saver->LastSaveError = e.what();
            Global::Debugging::Print(Level::Error, "Save All Data",
                                     std::string("An error has occured while saving all data.\n") + e.what(), {}, caller);
        }
        if (!saved) failures.push_back(std::string(saver->SaverName()) + ": " + saver->LastSaveError);
    }
    if (failures.empty()) {
        // A failed commit joins the list of failures, so it takes the same way out as a failed
        // saver and the tags stay "false".
        if (!FileManager::CommitSaveBatch(&error)) failures.push_back("Save files: " + error);
    } else {
        // A save that is already incomplete replaces nothing.
        FileManager::EndSaveBatch();
    }
    if (!failures.empty()) {
        // The tags stay "false", so the next load reads the newest complete backup session.
        std::string message = "The save is incomplete; these savers failed:";
        for (const auto& failure : failures) message += "\n" + failure;
        Global::Debugging::Print(Level::Error, "Save All Data", message, {}, caller);
        NotifyPlayer("Saving failed", "Part of the game could not be saved; the last complete save is kept.");
        m_LastSaveSucceeded = false;
    } else if (!tagger.ToggleDoneSavingTag(true, sessionID, &error)) {
        Global::Debugging::Print(Level::Error, "Save All Data",
                                 "An error has occured while saving all data (save tagger and delete invalid backup).\n" +
                                     error,
                                 {}, caller);
        NotifyPlayer("Saving failed", "The game could not be saved; the last save is kept.");
        m_LastSaveSucceeded = false;
    } else {
        // Reached when the files are committed and then the "true" tag is written. The other way
        // round, a crash in between would leave a tag vouching for files that are not in place.
        m_LastSaveSucceeded = true;
        // Old sessions go once the new one is complete. A failure here is logged but does not undo
        // the success of the save.
        if (!TriggerDeleteInvalidBackupData(&error))
            Global::Debugging::Print(Level::Error, "Save All Data",
                                     "An error has occured while saving all data (save tagger and delete invalid "
                                     "backup).\n" + error,
                                     {}, caller);
    }
    IsSaving = false;
}

void GameSavingManager::OnDestroy()
{
    // A second manager, turned away in Awake, must not clear the reference to the first when it is
    // destroyed.
    if (Instance.Get() == this)
        Instance.Reset();
}

// nullopt means that the main files are to be read. Otherwise the shared LoadType is switched,
// which redirects the path pairs holding it, and the id is returned for InitializeLoad to hand to
// the savers.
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
    // With fewer sessions than this nothing is removed, not even incomplete ones.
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
    // Goes from the newest back. An incomplete session is removed and not counted. With
    // BackupCountToRetain at 3, the two newest complete sessions count as 1 and 2 and stay; the
    // next makes 3 >= 3 and goes, as do the older ones.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SaveSuccessTagger tagger(std::string(name), WorldNameLoaded);
        bool remove = true;
        if (tagger.IsBackupSaveTagPositive(*it))
            remove = ++validCount >= BackupCountToRetain;
        // A failed delete is noted and the loop goes on, so one stuck session does not keep the
        // rest.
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
    // The iterator does not enter links by default, so a link counts as a file here. An error
    // gives false, which gives DeleteBackupData no ground to remove the folder.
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
    // The folder names are compared below, not the names as given, because the folder is what two
    // owners would share.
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

    // The tag and the sharing had to be looked up before this, since the delete takes the
    // character's tag with it.
    bool ok = FileManager::DeleteFolder(characterBranch);
    // The world branch goes when it is not shared and either the tag showed it to be part of this
    // character's save or it holds no files. DeleteFolder stands first in the && so that it runs
    // even when the character branch could not be deleted.
    if (Engine::FileSystem::DirectoryExists(worldBranch) && !worldShared &&
        (characterSaved || HoldsNoFiles(worldBranch)))
        ok = FileManager::DeleteFolder(worldBranch) && ok;

    // Clears folders left empty under both names. The parents go before the session folder, which
    // is not empty while they exist. Whatever still holds something stays, and that is no failure.
    for (const std::string& owner : {std::string(name), WorldNameLoaded}) {
        const std::filesystem::path session = SaveDataPathsGenerator::GetBackupFolder(owner, sessionID);
        for (const char* parent : {Global::Paths::SAVEPATHPARENT_PLAYER, Global::Paths::SAVEPATHPARENT_WORLD})
            FileManager::DeleteFolderIfEmpty((session / parent).string());
        FileManager::DeleteFolderIfEmpty(session.string());
    }
    return ok;
}

namespace {

using SessionClock = std::chrono::sys_time<std::chrono::milliseconds>;

std::optional<SessionClock> ParseSessionID(std::string_view id)
{
    // Seventeen digits: four of year, two each of month, day, hour, minute and second, three of
    // milliseconds. The fixed length keeps the positions read below in range.
    if (id.size() != 17 || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (id[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(4, 2))},
                              day{static_cast<unsigned>(number(6, 2))}};
    // Refuses dates such as month 13 or 30 February. The time digits are added as durations and
    // carry over, so hour 24 is hour 0 of the next day.
    if (!date.ok()) return std::nullopt;
    return SessionClock{sys_days{date}} + hours{number(8, 2)} + minutes{number(10, 2)} + seconds{number(12, 2)} +
           milliseconds{number(14, 3)};
}

std::string FormatSession(SessionClock time)
{
    using namespace std::chrono;
    // Splits the time into whole days for the calendar and the rest since midnight for the clock,
    // so one millisecond after 23:59:59.999 comes out as 00:00:00.000 of the next day.
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss<milliseconds> clock{time - days};
    LocalDateTime local;
    local.Year = static_cast<int>(date.year());
    local.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    local.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    local.Hour = static_cast<int>(clock.hours().count());
    local.Minute = static_cast<int>(clock.minutes().count());
    local.Second = static_cast<int>(clock.seconds().count());
    local.Millisecond = static_cast<int>(clock.subseconds().count());
    return SaveSessionClock::Format(local);
}

// Lives as long as the process, so ids keep growing when one manager is destroyed and another
// takes over. Empty until the first id is issued.
std::string& LastIssuedSessionID()
{
    static std::string last;
    return last;
}

} // namespace

// Keeps ids growing even when the clock was set back or two saves fall in the same millisecond. If
// the floor ends in 120000500 and the clock gives 120000200 on the same day, the new id ends in
// 120000501.
std::string GameSavingManager::NextSessionID()
{
    std::string id = SaveSessionClock::NewSaveSessionID();
    std::string floor = LastIssuedSessionID();
    const auto backups = SaveDataPathsGenerator::GetCharacterBackupIDs(CharacterNameLoaded);
    // The floor is the higher of the last id issued and this character's newest backup. A backup
    // folder whose name does not parse as a session id is left out, since it could not be counted
    // up from.
    if (!backups.empty() && ParseSessionID(backups.back()) && backups.back() > floor) floor = backups.back();
    // Comparing as text orders ids by time, because they have a fixed number of digits with the
    // largest unit first.
    if (!floor.empty() && id <= floor) {
        if (auto time = ParseSessionID(floor)) id = FormatSession(*time + std::chrono::milliseconds{1});
    }
    LastIssuedSessionID() = id;
    return id;
}

void GameSavingManager::NotifyPlayer(std::string_view title, std::string_view description)
{
    // Without a tooltip manager the message is dropped; the callers here write to the log as well.
    if (ToolTipManager* tooltips = ToolTipManager::Instance.Get())
        tooltips->ShowToolTip(title, description, UiClickSoundEffectManager::UiClickType::Info);
}

// Gives nullopt when listing threw and an empty list when no names were found, so a caller can
// tell the two apart. By way of GetAllSubDirs it also creates the parent folder when that is
// missing.
static std::optional<std::vector<std::string>> ListSavedNames(const char* parent, const char* title, const char* message)
{
    try {
        const std::filesystem::path folder = FileManager::SaveFolder() / parent;
        std::vector<std::string> names;
        for (const std::string& sub : FileManager::GetAllSubDirs(folder.string()))
            if (auto name = SaveFolderName::ReadName(folder / sub)) names.push_back(*name);
            else // Never deleted: it may be a folder this version cannot name.
                Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Saved folder not listed",
                                         "The folder \"" + sub + "\" cannot be read as a name; it is not listed", {},
                                         "GameSavingManager");
        std::sort(names.begin(), names.end());
        return names;
    } catch (const std::exception& e) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, title, std::string(message) + e.what(), {},
                                 "GameSavingManager");
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> GameSavingManager::GetAllCharacters()
{
    return ListSavedNames(Global::Paths::SAVEPATHPARENT_PLAYER, "Cannot get list of all characters",
                          "An error has occured while getting list of all characters.\n");
}

std::optional<std::vector<std::string>> GameSavingManager::GetAllWorlds()
{
    return ListSavedNames(Global::Paths::SAVEPATHPARENT_WORLD, "Cannot get list of all worlds",
                          "An error has occured while getting list of all worlds.\n");
}

void GameSavingManager::StartTimedSaving(float TimerInMinutes)
{
    // Read before StopTimedSaving, which clears the handle.
    const bool running = static_cast<bool>(_timedSavingEnum);
    // Asking again for the same interval leaves the current wait as it is instead of starting it
    // over.
    if (running && TimerInMinutes == _timedSavingMinutes) return;
    StopTimedSaving();
    // Written as a negation so that NaN ends here too. The old timer is already stopped, so zero
    // or less switches timed saving off.
    if (!(TimerInMinutes > 0.0f)) return;
    _timedSavingMinutes = TimerInMinutes;
    // A fresh start saves at once; changing the interval of a running timer does not.
    _timedSavingEnum = StartCoroutine(TimedSavingEnum(TimerInMinutes, !running));
}

void GameSavingManager::StopTimedSaving()
{
    if (_timedSavingEnum) StopCoroutine(_timedSavingEnum);
    _timedSavingEnum.Reset();
    _timedSavingMinutes = 0.0f;
}

Engine::Routine GameSavingManager::TimedSavingEnum(float TimerInMinutes, bool SaveFirst)
{
    if (SaveFirst && GameplayManager::IsInGame) SaveAll();
    while (GameplayManager::IsInGame) {
        // An interval of 5 waits 300 seconds. A save that SaveAll declines is not made up for; the
        // next try comes after another full interval.
        co_await Engine::WaitForSeconds(TimerInMinutes * 60.0f);
        // The game may have been left during the wait, so this is tested again before saving.
        if (!GameplayManager::IsInGame) break;
        SaveAll();
    }
}
