/*
 * Writes files so that a target changes only by a rename, and reads, lists and deletes them with
 * failures turned into return values. Single writes and SaveBatch both start in OpenTempBeside,
 * which makes the folder, sweeps out leftovers and registers a temporary name as live; every way
 * out of a write must unregister that name. WriteAtomic syncs and renames one file at once, while
 * SaveBatch collects finished temporaries in Stage and flushes and renames them in Commit. The
 * live names, the data folder and the fault hook share one mutex, held just for short accesses.
 * Reads all go through ReadAll, which enforces the size limit.
 */
#include "engine/platform/FileSystem.h"

#include "engine/platform/Log.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Guards DataFolderState, WriteFault and LiveTemps. It is not recursive, so code holding it must
// not call FaultAt, ForgetLiveTemp, DataFolder or anything else that locks it. Being a local
// static, it is built on first use and so is ready even for callers that run during static
// initialization.
std::mutex& StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Empty until SetDataFolder or the first DataFolder call fills it. Access it only with StateMutex
// held.
std::optional<fs::path>& DataFolderState()
{
    static std::optional<fs::path> folder;
    return folder;
}

std::function<bool(std::string_view)>& WriteFault()
{
    static std::function<bool(std::string_view)> fault;
    return fault;
}

// Asks the test hook whether this stage should fail; with no hook set the answer is false.
bool FaultAt(std::string_view stage)
{
    // The hook is copied under the lock and called after it is released, so a hook may itself
    // write files or replace the hook without deadlocking.
    std::function<bool(std::string_view)> fault;
    {
        std::lock_guard lock(StateMutex());
        fault = WriteFault();
    }
    return fault && fault(stage);
}

// A failure goes to one place: the caller's string, or the log when error is null. A caller that
// passes a string has to show it itself, as nothing is logged then.
void Report(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    else
        Log::Error(message);
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// A variable set to an empty string counts as unset. The value is copied because a later change to
// the environment may overwrite the buffer getenv points to.
std::optional<std::string> EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

// Names of the temporary files of writes running in this process (a name is unique within
// the process, whichever spelling of its folder was used). A file named with this process's
// id that is not in here was left by an earlier process that had the same id.
std::set<std::string>& LiveTemps()
{
    static std::set<std::string> temps;
    return temps;
}

// Called once the temporary file has been renamed or unlinked, or could not be created. If a name
// stayed in the set, a file left under it would be spared by every sweep for the life of the
// process.
void ForgetLiveTemp(const fs::path& tempPath)
{
    std::lock_guard lock(StateMutex());
    LiveTemps().erase(tempPath.filename().string());
}

// Creates a new temporary file in the target's own folder, since rename cannot move a file across
// file systems. On success the caller owns the descriptor and the live entry for tempPath; on
// failure errno holds the reason and no entry remains.
int OpenExclusiveTemp(const fs::path& target, fs::path& tempPath)
{
    // Shared by all threads, so each attempt takes a number of its own and a name already on disk
    // is not tried again.
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Dot-prefixed and suffixed so a leftover from a crash never looks like the real file.
        tempPath = folder / fmt::format(".{}.tmp-{}-{}", target.filename().string(), static_cast<long>(::getpid()),
                                        counter.fetch_add(1));
        // Known as live before it exists, so a sweep in another thread never takes it for stale.
        {
            std::lock_guard lock(StateMutex());
            LiveTemps().insert(tempPath.filename().string());
        }
        // O_EXCL makes the call fail with EEXIST if the name is taken, even by a link, so an
        // existing file is never truncated or written through.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            return fd;
        // Saved because ForgetLiveTemp may change errno, which OpenTempBeside reads for its
        // message.
        const int code = errno;
        ForgetLiveTemp(tempPath);
        errno = code;
        // Only a taken name is worth another number; a missing permission or a full disk would
        // fail the same way each time.
        if (code != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in a name made by OpenExclusiveTemp (".<file>.tmp-<pid>-<n>"); nullopt for
// any other name.
std::optional<long> TempWriterPid(std::string_view name)
{
    // For ".save.json.tmp-4312-7" the marker is found at 10, the rest is "4312-7", the dash is at
    // 4 and the result is 4312.
    if (name.size() < 2 || name.front() != '.')
        return std::nullopt;
    // Searched from the end, because the target's own name may contain ".tmp-". A marker below 2
    // would leave no file name between it and the leading dot.
    const auto marker = name.rfind(".tmp-");
    if (marker == std::string_view::npos || marker < 2)
        return std::nullopt;
    const std::string_view rest = name.substr(marker + 5);
    const auto dash = rest.find('-');
    // Both numbers must be present: "-7" and "4312-" are refused.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size())
        return std::nullopt;
    const auto allDigits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pidText = rest.substr(0, dash);
    if (!allDigits(pidText) || !allDigits(rest.substr(dash + 1)))
        return std::nullopt;
    long pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    // The digit check does not bound the number, so overflow is caught here. Zero must not get
    // through, as kill would take it to mean the caller's own process group, and the INT_MAX bound
    // keeps the later cast to pid_t from changing the value.
    if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    return pid;
}

// True when no running writer can still own the file. For this process the live set decides; for
// others, signal 0 tests whether the process exists without sending anything. If the id now
// belongs to an unrelated process, the file is kept until a sweep after that process ends.
bool IsStaleTemp(const fs::path& path, long pid)
{
    if (pid == static_cast<long>(::getpid())) {
        std::lock_guard lock(StateMutex());
        return LiveTemps().count(path.filename().string()) == 0;
    }
    // Another process that is still running may be writing it; EPERM also means it runs.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes leftovers directly inside one folder and returns how many went. A folder that cannot be
// opened gives 0 with no message, and an error midway ends the sweep with the count so far.
int SweepFolder(const fs::path& folder)
{
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    const fs::directory_iterator end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto pid = TempWriterPid(name);
        if (!pid)
            continue;
        std::error_code typeError;
        // Never through a link, and never a folder someone named like this.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        if (!IsStaleTemp(it->path(), *pid))
            continue;
        // ENOENT means another sweep removed the file first, which is the wanted result, so it is
        // neither counted nor reported.
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Info(fmt::format("removed '{}', left by an interrupted write", it->path().string()));
        } else if (errno != ENOENT) {
            Log::Warning(fmt::format("cannot remove the leftover temporary file '{}': {}", it->path().string(),
                                     ErrnoText(errno)));
        }
    }
    return removed;
}

// Makes new entries in the folder durable, as far as possible: a failure to open is ignored and a
// failed sync is only logged, so callers carry on either way.
void SyncFolder(const fs::path& folder)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    if (::fsync(dirFd) != 0)
        Log::Warning(fmt::format("the folder '{}' could not be synced: {}", folder.string(), ErrnoText(errno)));
    ::close(dirFd);
}

// create_directories, but each new folder's parent is synced, so the folder survives a power
// cut as well as the files later written into it.
bool MakeDirectories(const fs::path& folder, std::error_code& ec)
{
    ec.clear();
    std::vector<fs::path> missing;
    // Collects the missing part from the deepest folder upwards. For "a/b/c" with only "a" present
    // it holds "a/b/c", then "a/b". The walk ends at an existing path, at an empty parent for a
    // relative path, or at the root, which is its own parent.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        std::error_code statusError;
        if (fs::exists(fs::status(p, statusError)))
            break;
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    // Goes through the list backwards so that each parent exists before its child: "a/b" is made
    // and "a" synced, then "a/b/c" is made and "a/b" synced.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // False without an error means the folder is already there, for instance because another
        // process made it meanwhile, so it needs no sync here.
        const bool made = fs::create_directory(*it, ec);
        if (ec)
            return false;
        if (made)
            SyncFolder(it->parent_path().empty() ? fs::path(".") : it->parent_path());
    }
    std::error_code checkError;
    return fs::is_directory(folder, checkError);
}

// write may accept only part of the data, so the loop moves on by what was taken until nothing is
// left. A signal that interrupts the call before any byte is written just repeats it. On false,
// errno still holds the cause; size 0 succeeds without touching data.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the target's folder and opens a fresh temporary file beside the target; -1 with the
// reason when the path cannot take a file.
int OpenTempBeside(const fs::path& path, fs::path& tempPath, std::string* error)
{
    // Paths such as "saves/" have no file name and stop here, before any folder is made.
    if (path.empty() || !path.has_filename()) {
        Report(error, fmt::format("cannot write '{}': not a file path", path.string()));
        return -1;
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (!MakeDirectories(folder, ec)) {
        Report(error, fmt::format("cannot write '{}': cannot create folder '{}': {}", path.string(), folder.string(),
                                  ec ? ec.message() : "not a folder"));
        return -1;
    }
    // Checked early because rename cannot put a file over a folder, and the failure would
    // otherwise come only after all the data was written.
    if (fs::is_directory(path, ec)) {
        Report(error, fmt::format("cannot write '{}': a folder is in the way", path.string()));
        return -1;
    }
    // Writes killed midway leave their temporary files; the folder's next write clears them.
    SweepFolder(folder);
    const int fd = OpenExclusiveTemp(path, tempPath);
    if (fd < 0)
        Report(error, fmt::format("cannot write '{}': cannot create a temporary file: {}", path.string(),
                                  ErrnoText(errno)));
    return fd;
}

// The order is write, sync, close, rename, then folder sync. Renaming before the data is on disk
// could leave the target's name on an empty or partial file after a power cut.
bool WriteAtomic(const fs::path& path, const std::uint8_t* data, std::size_t size, std::string* error)
{
    fs::path tempPath;
    const int fd = OpenTempBeside(path, tempPath, error);
    if (fd < 0)
        return false;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();

    // Usable only while fd is open, since it closes it. The code comes in as a value, so the close
    // and unlink calls here cannot change the errno being reported.
    auto fail = [&](std::string_view stage, int code) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        ForgetLiveTemp(tempPath);
        Report(error, fmt::format("cannot write '{}': {} failed: {}", path.string(), stage, ErrnoText(code)));
        return false;
    };

    if (FaultAt("write")) {
        // Leave a torn temporary file behind the failure, as a full disk would.
        WriteFully(fd, data, size / 2);
        return fail("write", EIO);
    }
    if (!WriteFully(fd, data, size))
        return fail("write", errno);
    if (FaultAt("sync"))
        return fail("sync", EIO);
    if (::fsync(fd) != 0)
        return fail("sync", errno);
    // A delayed write error can surface at close. The descriptor must not be closed a second time,
    // as another thread may already have been given its number, so the cleanup is spelled out here
    // instead of calling fail.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        ForgetLiveTemp(tempPath);
        Report(error, fmt::format("cannot write '{}': close failed: {}", path.string(), ErrnoText(code)));
        return false;
    }
    // An injected fault skips the real rename, so the target keeps its old content as it would
    // after a true failure.
    int renameError = FaultAt("rename") ? EIO : 0;
    if (renameError == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0)
        renameError = errno;
    if (renameError != 0) {
        const int code = renameError;
        ::unlink(tempPath.c_str());
        ForgetLiveTemp(tempPath);
        Report(error, fmt::format("cannot write '{}': rename failed: {}", path.string(), ErrnoText(code)));
        return false;
    }

    // The temporary name no longer exists after the rename, so only its entry in the live set is
    // left to clear.
    ForgetLiveTemp(tempPath);

    // The new file is in place; without this the rename itself may not survive a power cut.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the target already holds the new data, so a folder that cannot be synced brings
    // at most a warning and the write still counts as done.
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0)
            Log::Warning(fmt::format("'{}' written but its folder could not be synced: {}", path.string(),
                                     ErrnoText(errno)));
        ::close(dirFd);
    }
    return true;
}

// Shared body of ReadAllText and ReadAllBytes; Buffer needs resize, size and data over byte-sized
// elements. The size found at opening is only a first guess, and the loop reads until end of file,
// so a file that grows or shrinks meanwhile is still handled.
template <class Buffer>
std::optional<Buffer> ReadAll(const fs::path& path, std::size_t maxBytes, std::string* error)
{
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist and the message
    // is the same as for ENOENT.
    auto notFound = [&](int code) {
        if (code == ENOENT || code == ENOTDIR)
            Report(error, fmt::format("file not found: '{}'", path.string()));
        else
            Report(error, fmt::format("cannot open '{}': {}", path.string(), ErrnoText(code)));
    };
    auto notRegular = [&] { Report(error, fmt::format("cannot read '{}': not a regular file", path.string())); };
    // Opening a FIFO waits for a writer and opening a device can act on it, so anything else
    // than a regular file is refused before it is opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        notFound(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        notRegular();
        return std::nullopt;
    }
    // Non-blocking and checked again once open, in case the file was swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        notFound(errno);
        return std::nullopt;
    }
    // fstat looks at the file actually opened, whatever the path names by now. Its size is also
    // the one used below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        notRegular();
        return std::nullopt;
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Refuses a file known to be too large before any memory is set aside for it.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        Report(error, fmt::format("cannot read '{}': it is {} bytes, more than the limit of {} bytes", path.string(),
                                  static_cast<std::uint64_t>(info.st_size), maxBytes));
        return std::nullopt;
    }

    Buffer buffer;
    buffer.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // Read one byte past the expected end to notice a file that grew beyond the limit meanwhile.
    for (;;) {
        // A full buffer does not prove the end of the file. With a limit of 10 and a 10-byte file,
        // the buffer grows to min(11, 4096) = 11 and another read follows: 0 bytes means the file
        // fits, while 1 byte fills all 11, which ends the loop and is refused below.
        if (filled == buffer.size()) {
            if (buffer.size() > maxBytes)
                break;
            buffer.resize(std::min(maxBytes + 1, std::max<std::size_t>(buffer.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            Report(error, fmt::format("cannot read '{}': {}", path.string(), ErrnoText(code)));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (filled > maxBytes) {
        Report(error, fmt::format("cannot read '{}': it is more than the limit of {} bytes", path.string(), maxBytes));
        return std::nullopt;
    }
    // Cuts off the spare room added by growth, or the tail a shrinking file never filled.
    buffer.resize(filled);
    return buffer;
}

// Type checks follow links, so a link to a folder is listed as a folder and a link to a file as a
// file. An entry whose type cannot be read appears in neither list. If the listing breaks off
// midway, the names found so far are returned after a warning.
std::vector<std::string> ListEntries(const fs::path& dir, bool wantDirectories)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return names;
    fs::directory_iterator it(dir, ec);
    const fs::directory_iterator end;
    while (!ec && it != end) {
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        const bool isFile = it->is_regular_file(typeError);
        if (wantDirectories ? isDirectory : isFile)
            names.push_back(it->path().filename().string());
        it.increment(ec);
    }
    if (ec)
        Log::Warning(fmt::format("cannot list '{}': {}", dir.string(), ec.message()));
    // Directory order is unspecified, so sorting gives callers the same order each time.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void FileSystem::SetDataFolder(const fs::path& folder)
{
    std::lock_guard lock(StateMutex());
    DataFolderState() = folder;
}

fs::path FileSystem::DataFolder()
{
    {
        std::lock_guard lock(StateMutex());
        if (DataFolderState())
            return *DataFolderState();
    }
    // Resolved without the lock, since this reads the environment and may create folders. Two
    // threads can both get here on first use.
    fs::path resolved = ResolveDataFolder(std::nullopt);
    std::lock_guard lock(StateMutex());
    // Checked again because SetDataFolder or another thread may have stored a folder meanwhile;
    // that one wins, and all callers get the same answer.
    if (!DataFolderState())
        DataFolderState() = resolved;
    return *DataFolderState();
}

fs::path FileSystem::ResolveDataFolder(const std::optional<std::string>& cliDataDir)
{
    fs::path folder;
    if (cliDataDir && !cliDataDir->empty()) {
        folder = *cliDataDir;
    } else if (auto env = EnvValue("QUORVALE_DATA_DIR")) {
        folder = *env;
    } else if (auto xdg = EnvValue("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        // A relative value fails the condition and falls through to HOME. An accepted "/data"
        // gives "/data/quorvale".
        folder = fs::path(*xdg) / "quorvale";
    } else if (auto home = EnvValue("HOME")) {
        folder = fs::path(*home) / ".local" / "share" / "quorvale";
    } else {
        // A last resort that depends on the directory the process was started in.
        folder = fs::path("quorvale-data");
        Log::Warning(fmt::format("no data folder given and HOME is not set; using '{}'", folder.string()));
    }
    // The path is returned even when it could not be made, so a caller learns of the trouble from
    // the log or from its first write.
    if (!CreateDirectories(folder))
        Log::Error(fmt::format("the data folder '{}' could not be created", folder.string()));
    return folder;
}

bool FileSystem::WriteAllTextAtomic(const fs::path& path, std::string_view text, std::string* error)
{
    return WriteAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), error);
}

bool FileSystem::WriteAllBytesAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error)
{
    return WriteAtomic(path, bytes.data(), bytes.size(), error);
}

std::optional<std::string> FileSystem::ReadAllText(const fs::path& path, std::size_t maxBytes, std::string* error)
{
    return ReadAll<std::string>(path, maxBytes, error);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(const fs::path& path, std::size_t maxBytes,
                                                                  std::string* error)
{
    return ReadAll<std::vector<std::uint8_t>>(path, maxBytes, error);
}

bool FileSystem::Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::FileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileSystem::DirectoryExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::CreateDirectories(const fs::path& path, std::string* error)
{
    std::error_code ec;
    if (MakeDirectories(path, ec))
        return true;
    Report(error,
           fmt::format("cannot create folder '{}': {}", path.string(), ec ? ec.message() : "a file is in the way"));
    return false;
}

int FileSystem::RemoveStaleTemporaryFiles(const fs::path& folder, bool recursive)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return 0;
    // The recursive iterator yields only what lies below the folder, so the folder itself is swept
    // first.
    int removed = SweepFolder(folder);
    if (!recursive)
        return removed;
    // Links are not followed: a linked folder is swept where it really lies, if at all.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    const fs::recursive_directory_iterator end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // is_directory follows links, hence the second test; without it a linked folder would be
        // swept through its link.
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            removed += SweepFolder(it->path());
    }
    return removed;
}

std::vector<std::string> FileSystem::ListFiles(const fs::path& dir) { return ListEntries(dir, false); }

std::vector<std::string> FileSystem::ListDirectories(const fs::path& dir) { return ListEntries(dir, true); }

bool FileSystem::DeleteFile(const fs::path& path)
{
    std::error_code ec;
    // Looks at a link itself rather than at what it points to: a link to a folder is not taken for
    // a folder here, and removing it leaves its target alone.
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status)) {
        Log::Error(fmt::format("cannot delete file '{}': it is a folder", path.string()));
        return false;
    }
    fs::remove(path, ec);
    if (ec) {
        Log::Error(fmt::format("cannot delete file '{}': {}", path.string(), ec.message()));
        return false;
    }
    return true;
}

bool FileSystem::DeleteDirectory(const fs::path& path)
{
    std::error_code ec;
    // A link to a folder counts as a link here and is refused, so remove_all is not started on it.
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status))
        return true;
    if (!fs::is_directory(status)) {
        Log::Error(fmt::format("cannot delete folder '{}': it is not a folder", path.string()));
        return false;
    }
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error(fmt::format("cannot delete folder '{}': {}", path.string(), ec.message()));
        return false;
    }
    return true;
}

// Nothing is synced here, unlike in WriteAtomic. The two paths must be on one file system, or the
// rename fails and is logged.
bool FileSystem::Rename(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error(fmt::format("cannot rename '{}' to '{}': {}", from.string(), to.string(), ec.message()));
        return false;
    }
    return true;
}

void FileSystem::SetWriteFaultForTesting(std::function<bool(std::string_view stage)> fault)
{
    std::lock_guard lock(StateMutex());
    WriteFault() = std::move(fault);
}

namespace {

// Flushes the file system holding the path: every file written there is durable afterwards.
bool FlushFileSystem(const fs::path& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Report(error, fmt::format("cannot flush '{}': {}", path.string(), ErrnoText(errno)));
        return false;
    }
    const int result = ::syncfs(fd);
    // Saved before close, which may change errno.
    const int code = errno;
    ::close(fd);
    if (result != 0) {
        Report(error, fmt::format("cannot flush '{}': {}", path.string(), ErrnoText(code)));
        return false;
    }
    return true;
}

} // namespace

SaveBatch::~SaveBatch() { Discard(); }

// Drops what is staged but not yet renamed; targets are not touched. The list is emptied at the
// end, so the destructor finds nothing to do after a commit or an earlier discard.
void SaveBatch::Discard()
{
    for (const Staged& staged : m_staged) {
        ::unlink(staged.temp.c_str());
        ForgetLiveTemp(staged.temp);
    }
    m_staged.clear();
}

// Temporaries staged earlier stay registered as live, so the sweep made for each new file in the
// same folder spares them.
bool SaveBatch::Stage(const fs::path& path, std::string_view text, std::string* error)
{
    fs::path tempPath;
    const int fd = OpenTempBeside(path, tempPath, error);
    if (fd < 0) return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    int code = 0;
    if (FaultAt("write")) {
        WriteFully(fd, data, text.size() / 2);
        code = EIO;
    } else if (!WriteFully(fd, data, text.size())) {
        code = errno;
    }
    // The first error is the one reported; close runs in any case so that the descriptor is not
    // leaked.
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(tempPath.c_str());
        ForgetLiveTemp(tempPath);
        Report(error, fmt::format("cannot write '{}': write failed: {}", path.string(), ErrnoText(code)));
        return false;
    }
    // The earlier version is dropped only now that the new one is complete, so a failed second
    // Stage keeps the first. Paths are compared as spelled: "a/x" and "a/./x" remain two entries,
    // and the later one is renamed last.
    for (auto it = m_staged.begin(); it != m_staged.end(); ++it) {
        if (it->target == path) {
            ::unlink(it->temp.c_str());
            ForgetLiveTemp(it->temp);
            m_staged.erase(it);
            break;
        }
    }
    m_staged.push_back({tempPath, path});
    return true;
}

bool SaveBatch::Commit(std::string* error)
{
    m_barriers = 0;
    if (m_staged.empty()) return true;
    // The new texts are durable before any target is replaced.
    if (FaultAt("sync")) {
        Report(error, "cannot flush the save: sync failed: " + ErrnoText(EIO));
        Discard();
        return false;
    }
    // A failure here comes before any rename, so all targets are still old and the whole batch is
    // dropped.
    if (!FlushFileSystem(m_staged.front().target.parent_path(), error)) {
        Discard();
        return false;
    }
    ++m_barriers;
    std::set<fs::path> folders;
    // Each entry leaves the list once renamed, so Discard only ever removes temporaries still
    // waiting. With three files and a failure on the second, the first target is new, the other
    // two stay old and their temporaries are deleted.
    while (!m_staged.empty()) {
        // Copied, because the entry is erased from the list while its paths are still in use.
        const Staged staged = m_staged.front();
        int renameError = FaultAt("rename") ? EIO : 0;
        if (renameError == 0 && ::rename(staged.temp.c_str(), staged.target.c_str()) != 0) renameError = errno;
        if (renameError != 0) {
            Report(error, fmt::format("cannot write '{}': rename failed: {}", staged.target.string(),
                                      ErrnoText(renameError)));
            Discard();
            return false;
        }
        ForgetLiveTemp(staged.temp);
        folders.insert(staged.target.parent_path());
        m_staged.erase(m_staged.begin());
    }
    // The renames themselves survive a power cut once their folders are flushed.
    if (!folders.empty() && !FlushFileSystem(*folders.begin(), error)) return false;
    // Reached only after both flushes, so a full commit counts 2 and an empty batch 0. If the
    // second flush fails, Commit returns false although every target has already been replaced.
    ++m_barriers;
    return true;
}

} // namespace Engine
