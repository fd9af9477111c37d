/*
 * Gives savers their shared path building, writing, reading and reporting. InitializeSaver takes
 * the load type and names from the hub, and each path is then built afresh from those and
 * SessionID. Reads by prefix and suffix go through ReadUsable, which tries the chosen file, then
 * the backups, and puts a main file it cannot replace into _heldFiles; WriteJson consults that set
 * before it overwrites anything. The read routines hand the text to a callback and can then set
 * IsDoneLoading, even when the callback threw a std::exception.
 */
#include "save/SavingBase.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "save/SaveDataPathsGenerator.h"
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>

bool SavingBase::DeleteData(const std::string& /*FileName*/)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Delete Data", "Deleting save data is not implemented",
                             {}, gameObject()->name);
    return false;
}

// Clears the done flag for a new load. With a null hub the earlier load type and names stay in
// use, so paths can still be built from them.
void SavingBase::InitializeSaver(GameSavingManager* SavingManager)
{
    _savingManager = SavingManager;
    IsDoneLoading = false;
    if (SavingManager != nullptr) {
        _loadType = SavingManager->LoadType;
        SetNamesLoaded(SavingManager->CharacterNameLoaded, SavingManager->WorldNameLoaded);
    }
}

std::optional<SaveDataPaths> SavingBase::GetSavePath(std::shared_ptr<DataLoadType> LoadType,
                                                     std::string_view FileNamePrefix,
                                                     std::string_view FileNameSuffix) const
{
    return SaveDataPathsGenerator::GetSavePath(_dataSavePath, std::move(LoadType), m_SaveDataType, _loadedCharacterName,
                                               _loadedWorldName, SessionID, FileNamePrefix, FileNameSuffix);
}

bool SavingBase::IsDataExisting() const
{
    // The hub's present load type wins over the one taken in InitializeSaver, which serves only
    // when there is no hub.
    const GameSavingManager* hub = _savingManager.Get();
    auto paths = GetSavePath(hub ? hub->LoadType : _loadType);
    return paths && FileManager::IsFileExisting(paths->GetDataPath());
}

void SavingBase::SetNamesLoaded(std::string_view CharNameLoaded, std::string_view WorldNameLoaded)
{
    _loadedCharacterName = std::string(CharNameLoaded);
    _loadedWorldName = std::string(WorldNameLoaded);
}

std::optional<SaveDataPaths> SavingBase::ReadPaths(std::string_view prefix, std::string_view suffix) const
{
    const GameSavingManager* hub = _savingManager.Get();
    return GetSavePath(hub ? hub->LoadType : _loadType, prefix, suffix);
}

bool SavingBase::WriteJson(const nlohmann::json& value, std::string_view prefix, std::string_view suffix)
{
    std::string error;
    // A fresh DataLoadType, not the hub's, so a load that reads from a backup does not steer where
    // the save is written.
    auto paths = GetSavePath(std::make_shared<DataLoadType>(), prefix, suffix);
    if (!paths) {
        ReportSaveFailure("no save path");
        return false;
    }
    if (auto held = _heldFiles.find(paths->DataPath); held != _heldFiles.end()) {
        const GameSavingManager* hub = _savingManager.Get();
        if (hub == nullptr || !hub->IsSavingForPlayer()) {
            // Defaults must not replace what the player made until the player saves.
            Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Save Data",
                                     "A damaged save file is kept as it is until the game is saved from the menu: " +
                                         paths->DataPath,
                                     {}, SaverName());
            // Counts as success: leaving the file alone is the intended result here, so no failure
            // is reported.
            return true;
        }
        // Keeping the file aside comes before the hold is dropped and the file overwritten. If it
        // fails, the hold stays and nothing is written, so a later save can try again.
        if (!FileManager::KeepFileAside(paths->DataPath, ".damaged", &error)) {
            ReportSaveFailure("the damaged file could not be kept aside: " + error);
            return false;
        }
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Save Data",
                                 "The damaged save file was kept as " + paths->DataPath + ".damaged", {}, SaverName());
        _heldFiles.erase(held);
    }
    if (!FileManager::SaveDataAtPath(*paths, Engine::Json::Dump(value, 2), &error)) {
        ReportSaveFailure(error);
        return false;
    }
    return true;
}

// The parameters are taken by value because the coroutine goes on after its caller has moved on,
// when references could dangle.
Engine::Routine SavingBase::ReadRoutine(std::string path, std::function<void(const std::string*)> apply,
                                        bool reportDone)
{
    if (!FileManager::IsFileExisting(path)) {
        // Without a file the callback runs at once instead of after NextFrame.
        if (apply) apply(nullptr);
        if (reportDone) IsDoneLoading = true;
        co_return;
    }
    const std::string text = FileManager::ReadFileAsString(path);
    co_await Engine::NextFrame();
    // A throwing callback must not skip the line that sets IsDoneLoading, or whoever waits for
    // that flag would wait for ever.
    try {
        if (apply) apply(&text);
    } catch (const std::exception& e) {
        ReportLoadFailure(e.what());
    }
    if (reportDone) IsDoneLoading = true;
}

// Unlike the overload above, this waits a frame even when there is no text. The pointer given to
// apply refers to a local of this routine, so apply must copy what it keeps.
Engine::Routine SavingBase::ReadRoutine(std::string prefix, std::string suffix, JsonTop top,
                                        std::function<void(const std::string*)> apply, bool reportDone)
{
    const std::optional<std::string> text = ReadUsable(prefix, suffix, top);
    co_await Engine::NextFrame();
    try {
        if (apply) apply(text ? &*text : nullptr);
    } catch (const std::exception& e) {
        ReportLoadFailure(e.what());
    }
    if (reportDone) IsDoneLoading = true;
}

namespace {

// Empty when the text can be read as a save file of that shape, else why not.
std::string WhyUnusable(const std::string& text, SavingBase::JsonTop top)
{
    nlohmann::json parsed;
    std::string error;
    // An empty result means usable, so a parse failure without a message needs a text of its own.
    if (!Engine::Json::Parse(text, parsed, &error)) return error.empty() ? "not JSON" : error;
    if (top == SavingBase::JsonTop::Object && !parsed.is_object()) return "not a JSON object";
    if (top == SavingBase::JsonTop::Array && !parsed.is_array()) return "not a JSON array";
    return {};
}

} // namespace

std::optional<std::string> SavingBase::ReadUsable(std::string_view prefix, std::string_view suffix, JsonTop top,
                                                  bool missingIsDamage)
{
    auto paths = ReadPaths(prefix, suffix);
    if (!paths) return std::nullopt;
    // This is the main file or a session's backup copy, as the load type says; paths->DataPath is
    // the main file either way.
    const std::string first = paths->GetDataPath();
    const bool exists = FileManager::IsFileExisting(first);
    std::string reason = "missing";
    if (exists) {
        std::string text = FileManager::ReadFileAsString(first);
        reason = WhyUnusable(text, top);
        if (reason.empty()) return text;
    }
    GameSavingManager* hub = _savingManager.Get();
    // Matters only for a missing file: a missing main file is damage only if the hub says the main
    // save finished, while a missing backup copy needs no such test.
    const bool readingMain = first == paths->DataPath;
    // A file never written (a new character, a storage never saved) is a fresh start, not damage.
    if (!exists && (!missingIsDamage || hub == nullptr || (readingMain && !hub->MainSaveFinished())))
        return std::nullopt;
    using Level = Global::Debugging::MessageLevel;
    Global::Debugging::Print(Level::Error, "Load Data", "The save file " + first + " cannot be read: " + reason, {},
                             SaverName());
    if (hub != nullptr) {
        // The first usable copy wins, so the hub's order of sessions decides which one is
        // restored.
        for (const std::string& session : hub->FallbackSessions()) {
            auto copy = SaveDataPathsGenerator::GetSavePath(_dataSavePath, std::make_shared<DataLoadType>(),
                                                            m_SaveDataType, _loadedCharacterName, _loadedWorldName,
                                                            session, prefix, suffix);
            if (!copy || copy->BackupDataPath.empty() || copy->BackupDataPath == first ||
                !FileManager::IsFileExisting(copy->BackupDataPath))
                continue;
            std::string text = FileManager::ReadFileAsString(copy->BackupDataPath);
            if (!WhyUnusable(text, top).empty()) continue;
            Global::Debugging::Print(Level::Warning, "Load Data",
                                     "Restored " + first + " from the save of session " + session, {}, SaverName());
            hub->NoteRestored(std::filesystem::path(first).filename().string(), session);
            // No hold is added here, so the next WriteJson may replace the damaged main file with
            // the restored data.
            return text;
        }
        hub->NoteRestored(std::filesystem::path(first).filename().string(), {});
    }
    Global::Debugging::Print(Level::Error, "Load Data",
                             "No backup holds a usable copy of " + first + "; it starts from defaults", {},
                             SaverName());
    // Holds are kept by main path, the key WriteJson looks up, even when the file read was a
    // backup copy. A missing main file has nothing to protect and is not held.
    if (FileManager::IsFileExisting(paths->DataPath)) _heldFiles.insert(paths->DataPath);
    return std::nullopt;
}

bool SavingBase::ParseJson(const std::string& text, nlohmann::json& out, std::string& error)
{
    return Engine::Json::Parse(text, out, &error);
}

void SavingBase::ReportSaveFailure(std::string_view message)
{
    // Kept as well as printed, so a caller that got false from WriteJson can read the reason; load
    // failures leave it alone.
    LastSaveError = std::string(message);
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Save Data",
                             "An error has occured while saving the data.\n" + LastSaveError, {}, SaverName());
}

void SavingBase::ReportLoadFailure(std::string_view message)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Load Data",
                             "An error has occured while loading the data.\n" + std::string(message), {}, SaverName());
}

// At most the first 4096 bytes of the text go into the report, which bounds its size for a large
// file.
void SavingBase::ReportCannotDeserialize(std::string_view recordName, const std::string& text, std::string_view reason)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot deserialize " + std::string(recordName),
                             "An error has occured while deserializing data" +
                                 (reason.empty() ? std::string() : "\n" + std::string(reason)),
                             "DataString: \n" + text.substr(0, 4096), SaverName());
}

// Can be null; callers must check, as the methods above do.
GameSavingManager* SavingBase::SavingManager() const { return _savingManager.Get(); }
