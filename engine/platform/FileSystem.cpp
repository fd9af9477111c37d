#include "engine/platform/FileSystem.h"

#include "engine/platform/Log.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine {

namespace {

std::mutex& StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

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

bool FaultAt(std::string_view stage)
{
    std::function<bool(std::string_view)> fault;
    {
        std::lock_guard lock(StateMutex());
        fault = WriteFault();
    }
    return fault && fault(stage);
}

void Report(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    else
        Log::Error(message);
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

std::optional<std::string> EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

int OpenExclusiveTemp(const fs::path& target, fs::path& tempPath)
{
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Dot-prefixed and suffixed so a leftover from a crash never looks like the real file.
        tempPath = folder / fmt::format(".{}.tmp-{}-{}", target.filename().string(), static_cast<long>(::getpid()),
                                        counter.fetch_add(1));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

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

bool WriteAtomic(const fs::path& path, const std::uint8_t* data, std::size_t size, std::string* error)
{
    if (path.empty() || !path.has_filename()) {
        Report(error, fmt::format("cannot write '{}': not a file path", path.string()));
        return false;
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Report(error, fmt::format("cannot write '{}': cannot create folder '{}': {}", path.string(), folder.string(),
                                  ec ? ec.message() : "not a folder"));
        return false;
    }
    if (fs::is_directory(path, ec)) {
        Report(error, fmt::format("cannot write '{}': a folder is in the way", path.string()));
        return false;
    }

    fs::path tempPath;
    const int fd = OpenExclusiveTemp(path, tempPath);
    if (fd < 0) {
        Report(error, fmt::format("cannot write '{}': cannot create a temporary file: {}", path.string(),
                                  ErrnoText(errno)));
        return false;
    }

    auto fail = [&](std::string_view stage, int code) {
        ::close(fd);
        ::unlink(tempPath.c_str());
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
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        Report(error, fmt::format("cannot write '{}': close failed: {}", path.string(), ErrnoText(code)));
        return false;
    }
    int renameError = FaultAt("rename") ? EIO : 0;
    if (renameError == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0)
        renameError = errno;
    if (renameError != 0) {
        const int code = renameError;
        ::unlink(tempPath.c_str());
        Report(error, fmt::format("cannot write '{}': rename failed: {}", path.string(), ErrnoText(code)));
        return false;
    }

    // The new file is in place; without this the rename itself may not survive a power cut.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0)
            Log::Warning(fmt::format("'{}' written but its folder could not be synced: {}", path.string(),
                                     ErrnoText(errno)));
        ::close(dirFd);
    }
    return true;
}

template <class Buffer>
std::optional<Buffer> ReadAll(const fs::path& path, std::size_t maxBytes, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            Report(error, fmt::format("file not found: '{}'", path.string()));
        else
            Report(error, fmt::format("cannot open '{}': {}", path.string(), ErrnoText(code)));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Report(error, fmt::format("cannot read '{}': not a regular file", path.string()));
        return std::nullopt;
    }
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
    buffer.resize(filled);
    return buffer;
}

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
    fs::path resolved = ResolveDataFolder(std::nullopt);
    std::lock_guard lock(StateMutex());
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
        folder = fs::path(*xdg) / "quorvale";
    } else if (auto home = EnvValue("HOME")) {
        folder = fs::path(*home) / ".local" / "share" / "quorvale";
    } else {
        folder = fs::path("quorvale-data");
        Log::Warning(fmt::format("no data folder given and HOME is not set; using '{}'", folder.string()));
    }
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

bool FileSystem::CreateDirectories(const fs::path& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    if (fs::is_directory(path, checkError))
        return true;
    Log::Error(fmt::format("cannot create folder '{}': {}", path.string(), ec ? ec.message() : "a file is in the way"));
    return false;
}

std::vector<std::string> FileSystem::ListFiles(const fs::path& dir) { return ListEntries(dir, false); }

std::vector<std::string> FileSystem::ListDirectories(const fs::path& dir) { return ListEntries(dir, true); }

bool FileSystem::DeleteFile(const fs::path& path)
{
    std::error_code ec;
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

} // namespace Engine
