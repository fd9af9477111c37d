#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// File access for the engine and the game. Nothing here throws. Operations that take an
// `error` pointer put the reason there when given one and log it otherwise; the rest log
// their failures through Engine::Log.
class FileSystem {
public:
    static constexpr std::size_t DefaultMaxReadBytes = 64u * 1024u * 1024u;

    // The persistent data folder. Until SetDataFolder is called it is resolved from the
    // environment on first use (as ResolveDataFolder(std::nullopt)).
    static void SetDataFolder(const std::filesystem::path& folder);
    static std::filesystem::path DataFolder();

    // --data-dir value, else $QUORVALE_DATA_DIR, else $XDG_DATA_HOME/quorvale, else
    // $HOME/.local/share/quorvale. Empty values are skipped, as is a relative XDG_DATA_HOME
    // (the XDG rules say to ignore it). The folder is created.
    static std::filesystem::path ResolveDataFolder(const std::optional<std::string>& cliDataDir);

    // Writes to a temporary file beside the target, syncs it, renames it over the target and
    // syncs the folder, so a crash leaves either the old file or the new one. On failure the
    // old file is untouched and the temporary file is removed. Missing parent folders are made.
    // Temporary files that earlier writes killed midway left in the folder are removed first.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                   std::string* error = nullptr);
    static bool WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    std::string* error = nullptr);

    // nullopt when the file is missing, not a regular file, unreadable or larger than maxBytes.
    // A FIFO, device or socket is refused without being opened, so a read never blocks.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  std::size_t maxBytes = DefaultMaxReadBytes,
                                                  std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                                 std::size_t maxBytes = DefaultMaxReadBytes,
                                                                 std::string* error = nullptr);

    static bool Exists(const std::filesystem::path& path);
    static bool FileExists(const std::filesystem::path& path);
    static bool DirectoryExists(const std::filesystem::path& path);
    // True when the folder exists afterwards. Every folder made is synced into its parent.
    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);

    // Removes the temporary files that atomic writes killed midway left in the folder (and,
    // when recursive, in every folder below it, not through links): only files of the
    // engine's own naming whose writer is no longer running. Atomic writes do this for their
    // folder on their own. Returns how many were removed.
    static int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, bool recursive = false);

    // Names (not paths) of the regular files / folders directly inside dir, sorted.
    // A missing folder gives an empty list.
    static std::vector<std::string> ListFiles(const std::filesystem::path& dir);
    static std::vector<std::string> ListDirectories(const std::filesystem::path& dir);

    // True when the path is gone afterwards (deleting something already absent succeeds).
    // DeleteFile refuses folders and DeleteDirectory refuses files.
    static bool DeleteFile(const std::filesystem::path& path);
    static bool DeleteDirectory(const std::filesystem::path& path);
    // Replaces an existing file at `to`.
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Test hook for atomic writes: called with "write", "sync" and "rename" before each stage;
    // returning true makes that stage fail as if the disk failed or the process died there.
    // nullptr removes the hook.
    static void SetWriteFaultForTesting(std::function<bool(std::string_view stage)> fault);
};

// Many files written as one save: each is staged to a temporary file beside its target without
// its own sync; Commit flushes them all with one barrier, renames them over their targets, and
// flushes again, so the renames are durable when it returns. A crash leaves every target either
// old or new, as an atomic write does, at a few barriers instead of one per file. What is not
// committed is removed when the batch ends. The write fault hook sees "write", "sync" and
// "rename" as for atomic writes.
class SaveBatch {
public:
    SaveBatch() = default;
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    ~SaveBatch();

    // Missing parent folders are made. A second stage of one target replaces the first.
    bool Stage(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
    // False at the first failure; targets renamed before it hold their new text, the rest stay
    // old, and every temporary file left is removed.
    bool Commit(std::string* error = nullptr);
    std::size_t StagedCount() const { return m_staged.size(); }
    // Barriers (file-system flushes) the last Commit made.
    int Barriers() const { return m_barriers; }

private:
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
    };
    void Discard();
    std::vector<Staged> m_staged;
    int m_barriers = 0;
};

} // namespace Engine
