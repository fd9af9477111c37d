/*
 * Turns path texts into checked full paths and reads, writes, lists and deletes through them.
 * Resolve, or GetSavePath for the paths it builds itself, refuses a path when its text or a link
 * on its way leads out of the save folder. Writes go through WriteOne, which hands them to the
 * open batch or, without one, straight to the disk. The batch is one object for the whole process,
 * so BeginSaveBatch changes what later SaveDataAtPath calls do until it is committed or dropped.
 */
#include "save/FileManager.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Text.h"
#include "save/SaveFolderName.h"
#include "save/SaveReport.h"

#include <fmt/core.h>

#include <memory>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The reason goes to one place, so a caller that passes `error` has to report it itself.
void Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    else
        Engine::Log::Error(message);
}

fs::path Normal(const fs::path& path)
{
    // lexically_normal keeps the trailing slash of "a/b/", which leaves an empty file name; taking
    // the parent gives "a/b", so both spellings compare equal. A bare root such as "/" is left
    // alone.
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

// Lexical, so that ".." cannot walk out.
bool IsLexicallyInside(const fs::path& base, const fs::path& path, bool allowBase)
{
    // From base "/d/SaveData" the path "/d/SaveData/x" gives "x", the base itself gives "." and
    // "/d/Other/x" gives "../Other/x". An empty result means that no relative path can be made, as
    // between an absolute and a relative one. The whole first element is compared, so a folder
    // named "..x" is still inside.
    const fs::path relative = Normal(path).lexically_relative(Normal(base));
    if (relative.empty())
        return false;
    if (relative == ".")
        return allowBase;
    return *relative.begin() != "..";
}

// Where the path really leads once every link in it (the last name too) is followed; the
// part that does not exist yet is taken as written. nullopt when that cannot be told.
std::optional<fs::path> RealPath(const fs::path& path)
{
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return std::nullopt;
    return Normal(real);
}

// Inside by its text and also where it really leads: a link inside the save folder (say from
// an unpacked save archive) must not carry a write or a delete out of it. The save folder
// itself, or the data folder, may be a link.
bool IsInside(const fs::path& base, const fs::path& path, bool allowBase)
{
    if (!IsLexicallyInside(base, path, allowBase))
        return false;
    const auto realBase = RealPath(base);
    const auto realPath = RealPath(path);
    return realBase && realPath && IsLexicallyInside(*realBase, *realPath, allowBase);
}

// System calls read a path up to its first NUL, so with one inside, the path checked and the path
// opened could differ.
bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// One folder or file name: no separators and nothing that means "here" or "up".
bool IsSingleName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos && !HasNul(name);
}

// Relative paths are taken inside the save folder; nullopt when the result is outside it.
std::optional<fs::path> Resolve(std::string_view path, bool allowSaveFolder)
{
    if (HasNul(path))
        return std::nullopt;
    // With the save folder at "/d/SaveData", "a/b.json" becomes "/d/SaveData/a/b.json", while
    // "../b.json" becomes "/d/b.json" and is refused. An absolute path is kept and must pass the
    // same test. The path returned still goes by its links; their targets serve just for the
    // check.
    const fs::path root = FileManager::SaveFolder();
    fs::path full = fs::path(path);
    if (full.is_relative())
        full = root / full;
    full = Normal(full);
    if (!IsInside(root, full, allowSaveFolder))
        return std::nullopt;
    return full;
}

std::string Outside(std::string_view path)
{
    return fmt::format("refused '{}': it lies outside the save folder", path);
}

bool MakeFolder(const fs::path& folder, std::string* error)
{
    std::string reason;
    if (Engine::FileSystem::CreateDirectories(folder, &reason))
        return true;
    Fail(error, reason);
    return false;
}

// Holds the open batch, or null when there is none. It is returned by reference so that the batch
// functions can put one in and take it out.
std::unique_ptr<Engine::SaveBatch>& OpenBatch()
{
    static std::unique_ptr<Engine::SaveBatch> batch;
    return batch;
}

int& LastBarriers()
{
    static int barriers = 0;
    return barriers;
}

bool WriteOne(const std::string& path, std::string_view data, std::string* error)
{
    const auto full = Resolve(path, false);
    if (!full) {
        Fail(error, Outside(path));
        return false;
    }
    std::string reason;
    // With a batch open, true means staged: the file is not in place yet and the commit can still
    // fail.
    if (auto& batch = OpenBatch()) {
        if (!batch->Stage(*full, data, &reason)) {
            Fail(error, reason);
            return false;
        }
        return true;
    }
    if (!Engine::FileSystem::WriteAllTextAtomic(*full, data, &reason)) {
        Fail(error, reason);
        return false;
    }
    return true;
}

} // namespace

fs::path FileManager::SaveFolder()
{
    std::error_code ec;
    fs::path data = fs::absolute(Engine::FileSystem::DataFolder(), ec);
    if (ec)
        data = Engine::FileSystem::DataFolder();
    return Normal(data / RootDirectory);
}

bool FileManager::SaveDataAtPath(const SaveDataPaths& saveDataPaths, std::string_view data, std::string* error)
{
    if (saveDataPaths.DataPath.empty()) {
        SaveReport::Error("Can't save data at the given path", "SaveDataPaths reference is null");
        Fail(error, "no path to save to");
        return false;
    }
    if (!WriteOne(saveDataPaths.DataPath, data, error))
        return false;
    if (saveDataPaths.BackupDataPath.empty())
        return true;
    // Outside a batch, a failure here returns false with the new main file already in place.
    return WriteOne(saveDataPaths.BackupDataPath, data, error);
}

std::string FileManager::ReadFileAsString(const std::string& path)
{
    if (path.empty())
        return {};
    auto report = [&](std::string_view reason) {
        SaveReport::Error("Read File",
                          fmt::format("An error has occured while reading file at path [{}]\n{}", path, reason));
    };
    const auto full = Resolve(path, false);
    if (!full) {
        report(Outside(path));
        return {};
    }
    if (!Engine::FileSystem::Exists(*full))
        return {};
    std::string reason;
    auto text = Engine::FileSystem::ReadAllText(*full, Engine::FileSystem::DefaultMaxReadBytes, &reason);
    if (!text) {
        report(reason);
        return {};
    }
    if (text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return std::move(*text);
}

std::optional<SaveDataPaths> FileManager::GetSavePath(std::shared_ptr<DataLoadType> loadType,
                                                      std::string_view subFolder, std::string_view backupSubFolder,
                                                      std::string_view saveSessionID, std::string_view fileName,
                                                      bool fileTypeProvided, std::string* error)
{
    const fs::path root = SaveFolder();
    // The empty name needs its own test, since with the suffix it would be ".json" and pass as a
    // single name.
    if (fileTypeProvided && (fileName.empty() || !IsSingleName(std::string(fileName) + ".json"))) {
        Fail(error, fmt::format("refused the file name '{}'", fileName));
        return std::nullopt;
    }
    // Joining an absolute path to the root would drop the root, so it is refused before the join.
    if (fs::path(std::string(subFolder)).is_absolute() || HasNul(subFolder)) {
        Fail(error, Outside(subFolder));
        return std::nullopt;
    }
    const fs::path mainFolder = Normal(root / std::string(subFolder));
    if (!IsInside(root, mainFolder, false)) {
        Fail(error, Outside(mainFolder.string()));
        return std::nullopt;
    }
    // The call creates folders even for a caller that wants to read, so it is no mere lookup:
    // testing for a file this way leaves empty folders behind.
    if (!MakeFolder(mainFolder, error))
        return std::nullopt;

    std::string mainPath = mainFolder.string();
    std::string backupPath;
    if (fileTypeProvided)
        mainPath = (mainFolder / (std::string(fileName) + ".json")).string();

    if (!Engine::Text::Trim(saveSessionID).empty()) {
        // Each must be a single folder name; a '/' or ".." in either could make one session's path
        // land in another's folder.
        if (!IsSingleName(backupSubFolder) || !IsSingleName(saveSessionID)) {
            Fail(error, fmt::format("refused the backup folder '{}' / '{}'", backupSubFolder, saveSessionID));
            return std::nullopt;
        }
        const fs::path backups = root / BackupsSubDirectory;
        const fs::path backupFolder =
            Normal(backups / std::string(backupSubFolder) / std::string(saveSessionID) / std::string(subFolder));
        // By its text the folder must stay under Backups, so that steps up in subFolder cannot
        // carry it back among the main files; by its links it must stay in the save folder.
        if (!IsLexicallyInside(backups, backupFolder, false) || !IsInside(root, backupFolder, false)) {
            Fail(error, Outside(backupFolder.string()));
            return std::nullopt;
        }
        if (!MakeFolder(backupFolder, error))
            return std::nullopt;
        backupPath = fileTypeProvided ? (backupFolder / (std::string(fileName) + ".json")).string()
                                      : backupFolder.string();
    }
    return SaveDataPaths(std::move(mainPath), std::move(backupPath), std::move(loadType));
}

std::string FileManager::GetBackupSessionSavePath(std::string_view name)
{
    return (SaveFolder() / BackupsSubDirectory / SaveFolderName::FromName(name)).string();
}

std::vector<std::string> FileManager::GetAllSubDirs(const std::string& parentDirectory)
{
    const auto full = Resolve(parentDirectory, true);
    if (!full) {
        SaveReport::Error("Get Sub Folders", Outside(parentDirectory));
        return {};
    }
    if (!Engine::FileSystem::DirectoryExists(*full)) {
        std::string reason;
        if (!Engine::FileSystem::CreateDirectories(*full, &reason))
            SaveReport::Error("Get Sub Folders", reason);
        return {};
    }
    return Engine::FileSystem::ListDirectories(*full);
}

bool FileManager::IsFileExisting(const std::string& dir)
{
    if (dir.empty())
        return false;
    const auto full = Resolve(dir, false);
    if (!full) {
        SaveReport::Warning("File Check", Outside(dir));
        return false;
    }
    return Engine::FileSystem::FileExists(*full);
}

bool FileManager::DeleteFolder(const std::string& folder)
{
    // Blank text is turned away before Resolve, which would take spaces as the name of a folder.
    const auto full = Engine::Text::Trim(folder).empty() ? std::nullopt : Resolve(folder, false);
    if (!full) {
        SaveReport::Error("Delete Folder", Outside(folder));
        return false;
    }
    if (!Engine::FileSystem::DirectoryExists(*full)) {
        if (!Engine::FileSystem::Exists(*full))
            return true;
        SaveReport::Error("Delete Folder", fmt::format("'{}' is not a folder", full->string()));
        return false;
    }
    return Engine::FileSystem::DeleteDirectory(*full);
}

bool FileManager::DeleteFolderIfEmpty(const std::string& folder)
{
    const auto full = Engine::Text::Trim(folder).empty() ? std::nullopt : Resolve(folder, false);
    if (!full)
        return false;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to an empty folder fails the test. An
    // error while looking counts as not empty.
    if (!fs::is_directory(fs::symlink_status(*full, ec)) || !fs::is_empty(*full, ec) || ec)
        return false;
    // remove does not empty folders, so if a file turns up after the test, this fails and the file
    // stays.
    return fs::remove(*full, ec) && !ec;
}

bool FileManager::KeepFileAside(const std::string& path, std::string_view suffix, std::string* error)
{
    const auto full = Resolve(path, false);
    const auto aside = Resolve(path + std::string(suffix), false);
    if (!full || !aside) {
        Fail(error, Outside(path));
        return false;
    }
    std::error_code ec;
    // A link or a folder of that name is not moved and counts as nothing to move.
    if (!fs::is_regular_file(fs::symlink_status(*full, ec))) return true;
    fs::rename(*full, *aside, ec);
    if (ec) {
        Fail(error, ec.message());
        return false;
    }
    return true;
}

// Beginning while a batch is open drops that batch together with what it had staged.
void FileManager::BeginSaveBatch() { OpenBatch() = std::make_unique<Engine::SaveBatch>(); }

bool FileManager::CommitSaveBatch(std::string* error)
{
    // Taken out of the holder first, so the batch is closed whether or not the commit works, and
    // later writes go straight to disk. Without an open batch there is nothing to do, which counts
    // as success.
    auto batch = std::move(OpenBatch());
    if (!batch) return true;
    std::string reason;
    const bool ok = batch->Commit(&reason);
    LastBarriers() = batch->Barriers();
    if (!ok) Fail(error, reason);
    return ok;
}

void FileManager::EndSaveBatch() { OpenBatch().reset(); }

bool FileManager::IsSaveBatchOpen() { return static_cast<bool>(OpenBatch()); }

int FileManager::LastBatchBarriers() { return LastBarriers(); }

