/*
 * Exercises the file layer on real temporary folders: atomic writes, batches, limited reads,
 * folder operations and the choice of the data folder. Write failures are forced through a hook
 * that is given the name of each stage and returns true to make it fail. The hook is shared by the
 * whole process, so each test that sets it must have it cleared before its captured locals go
 * away. Other tests fork child processes, to kill them in the middle of a write or to obtain the
 * id of a process that no longer runs. The temporary files left behind are then used to check what
 * a later write or sweep removes and what it must leave alone.
 */
#include "engine/platform/FileSystem.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {
namespace {

using Testing::LogCapture;
using Testing::TempFolder;

class AtomicWriteTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a fault cannot leak into the next test or
    // call a lambda whose captured locals are gone.
    void TearDown() override { FileSystem::SetWriteFaultForTesting(nullptr); }
    TempFolder m_folder;
};

class AtomicWriteFaultTest : public AtomicWriteTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each stage name in the list below; the parameter is both the stage to break and
// the word expected in the error.
TEST_P(AtomicWriteFaultTest, FailureAtStage_KeepsOldFileAndLeavesNoTemporaryFile)
{
    const auto target = m_folder / "save.json";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "old contents"));

    const std::string stage = GetParam();
    int calls = 0;
    // Fails only the chosen stage and lets the others pass. The counter shows that the hook was
    // asked at all; without it, a failure from some other cause could pass for the injected one.
    FileSystem::SetWriteFaultForTesting([&](std::string_view s) {
        ++calls;
        return s == stage;
    });
    std::string error;
    // The new text differs from the old in length and letters, so even a partial replacement would
    // show.
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(target, std::string(10000, 'n'), &error));
    EXPECT_GT(calls, 0);
    EXPECT_NE(error.find(stage), std::string::npos) << error;

    EXPECT_EQ(FileSystem::ReadAllText(target), "old contents");
    EXPECT_EQ(FileSystem::ListFiles(m_folder.Path()), std::vector<std::string>{"save.json"});
}

// The sync comes before the rename, so in the first two cases the target has not been touched yet,
// and in the third the swap itself fails.
INSTANTIATE_TEST_SUITE_P(Stages, AtomicWriteFaultTest, ::testing::Values("write", "sync", "rename"));

TEST_F(AtomicWriteTest, SaveBatch_CommitsEveryFileAtTwoBarriers)
{
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(m_folder / "a.json", "old a"));
    SaveBatch batch;
    ASSERT_TRUE(batch.Stage(m_folder / "a.json", "first a"));
    ASSERT_TRUE(batch.Stage(m_folder / "deep/b.json", "new b"));
    // Three Stage calls cover two paths, hence a count of 2, and the later text for a.json must
    // win.
    ASSERT_TRUE(batch.Stage(m_folder / "a.json", "new a")) << "a second stage replaces the first";
    EXPECT_EQ(batch.StagedCount(), 2u);
    EXPECT_EQ(FileSystem::ReadAllText(m_folder / "a.json"), "old a") << "nothing is replaced before the commit";
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(batch.Barriers(), 2);
    EXPECT_EQ(FileSystem::ReadAllText(m_folder / "a.json"), "new a");
    EXPECT_EQ(FileSystem::ReadAllText(m_folder / "deep/b.json"), "new b");
    // Listing both folders after the commit shows that only the final names remain.
    EXPECT_EQ(FileSystem::ListFiles(m_folder.Path()), std::vector<std::string>{"a.json"});
    EXPECT_EQ(FileSystem::ListFiles(m_folder / "deep"), std::vector<std::string>{"b.json"});
}

TEST_F(AtomicWriteTest, SaveBatch_FailuresLeaveOldOrNewFilesAndNoTemporaryFile)
{
    // Each row breaks one call of one stage. Failing the first sync comes before any rename, so
    // every file stays old. Failing the second rename comes after f0 was swapped, so f0 is new and
    // the others old: each file is whole, but the batch as a group is not undone.
    const struct {
        const char* stage;
        int failAt; // which call of that stage fails
        std::vector<std::string> expected;
    } cases[] = {
        {"write", 2, {"old 0", "old 1", "old 2"}}, // staging fails: the batch is dropped
        {"sync", 1, {"old 0", "old 1", "old 2"}},
        {"rename", 2, {"new 0", "old 1", "old 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // Every round starts from the same old contents, whatever the round before left. These
        // writes come before the hook is set, so they do not count towards failAt.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(FileSystem::WriteAllTextAtomic(m_folder / ("f" + std::to_string(i)), "old " + std::to_string(i)));
        int calls = 0;
        // The counter sits behind the stage comparison, so only calls of the wanted stage raise
        // it. For "write" with failAt 2, the first file is staged and the second fails.
        FileSystem::SetWriteFaultForTesting([&](std::string_view s) { return s == c.stage && ++calls == c.failAt; });
        {
            // The inner scope ends the batch before the folder is checked, so the temporary files
            // of a batch that was never committed must be gone by then.
            SaveBatch batch;
            bool staged = true;
            // Stage stands before "&& staged", so it still runs for the remaining files after one
            // has failed.
            for (int i = 0; i < 3; ++i)
                staged = batch.Stage(m_folder / ("f" + std::to_string(i)), "new " + std::to_string(i)) && staged;
            std::string error;
            // In the "write" case staging has already failed, so there is no commit and the batch
            // is simply dropped.
            if (staged) {
                EXPECT_FALSE(batch.Commit(&error));
                EXPECT_NE(error.find(c.stage), std::string::npos) << error;
            }
        }
        // Cleared here because the lambda refers to this round's counter and the next round begins
        // with ordinary writes.
        FileSystem::SetWriteFaultForTesting(nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(FileSystem::ReadAllText(m_folder / ("f" + std::to_string(i))), c.expected[i]);
        EXPECT_EQ(FileSystem::ListFiles(m_folder.Path()), (std::vector<std::string>{"f0", "f1", "f2"}));
    }
}

TEST_F(AtomicWriteTest, FailedFirstWrite_CreatesNoTarget)
{
    FileSystem::SetWriteFaultForTesting([](std::string_view s) { return s == "write"; });
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "new.txt", "data", &error));
    EXPECT_FALSE(FileSystem::Exists(m_folder / "new.txt"));
    // There is no old file to keep, so the folder must be as empty as before, temporary file
    // included.
    EXPECT_TRUE(FileSystem::ListFiles(m_folder.Path()).empty());
}

TEST_F(AtomicWriteTest, FailureWithoutErrorPointer_IsLogged)
{
    LogCapture log;
    FileSystem::SetWriteFaultForTesting([](std::string_view s) { return s == "sync"; });
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "a.txt", "data"));
    // With no error pointer passed, the failure has to reach the log instead, and the line must
    // name the file.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a.txt"));
}

TEST_F(AtomicWriteTest, LeftoverTemporaryFile_NeverReplacesTarget)
{
    // What a crash between write and rename leaves behind.
    const auto target = m_folder / "prefs.json";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "good"));
    // Follows the naming of temporary files: a dot, the target's name, ".tmp-", a process id and a
    // number. Neither reading nor writing the target may be misled by it.
    std::ofstream(m_folder / ".prefs.json.tmp-1-0") << "torn";

    EXPECT_EQ(FileSystem::ReadAllText(target), "good");
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "newer"));
    EXPECT_EQ(FileSystem::ReadAllText(target), "newer");
}

TEST_F(AtomicWriteTest, Write_CreatesMissingParentFolders)
{
    const auto target = m_folder / "a/b/c/file.txt";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "deep"));
    EXPECT_EQ(FileSystem::ReadAllText(target), "deep");
}

TEST_F(AtomicWriteTest, Write_ReplacesExistingContentsWhole)
{
    const auto target = m_folder / "f.txt";
    // The long text goes first: overwriting in place would leave the tail of the 5000 characters
    // behind "short".
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, std::string(5000, 'x')));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "short"));
    EXPECT_EQ(FileSystem::ReadAllText(target), "short");
}

TEST_F(AtomicWriteTest, Bytes_RoundTripIncludingZeros)
{
    // Zeros at the start and in the middle would cut the data short if any part treated it as a C
    // string.
    const std::vector<std::uint8_t> bytes{0, 1, 255, 0, 42};
    ASSERT_TRUE(FileSystem::WriteAllBytesAtomic(m_folder / "b.bin", bytes));
    EXPECT_EQ(FileSystem::ReadAllBytes(m_folder / "b.bin"), bytes);
}

TEST_F(AtomicWriteTest, WriteOverFolder_FailsAndKeepsFolder)
{
    FileSystem::CreateDirectories(m_folder / "dir");
    std::string error;
    // A file cannot be renamed over a folder, so the write must fail and report why.
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "dir", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FileSystem::DirectoryExists(m_folder / "dir"));
}

TEST(FileSystemRead, MissingFile_GivesNulloptWithReason)
{
    TempFolder folder;
    std::string error;
    // A missing file is an expected result, not an exception: no value comes back, and the error
    // carries both the reason and the file name.
    EXPECT_EQ(FileSystem::ReadAllText(folder / "none.txt", FileSystem::DefaultMaxReadBytes, &error), std::nullopt);
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
}

TEST(FileSystemRead, FileOverLimit_GivesNulloptWithSizes)
{
    TempFolder folder;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "big.txt", std::string(101, 'x')));
    std::string error;
    // The limit is inclusive: 101 bytes are refused at 100 but read at 101. The error gives both
    // the file's size and the limit.
    EXPECT_EQ(FileSystem::ReadAllText(folder / "big.txt", 100, &error), std::nullopt);
    EXPECT_NE(error.find("101"), std::string::npos) << error;
    EXPECT_NE(error.find("100"), std::string::npos) << error;
    EXPECT_EQ(FileSystem::ReadAllText(folder / "big.txt", 101), std::string(101, 'x'));
}

TEST(FileSystemRead, Folder_IsNotReadAsFile)
{
    TempFolder folder;
    std::string error;
    EXPECT_EQ(FileSystem::ReadAllText(folder.Path(), 100, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(FileSystemRead, EmptyFile_GivesEmptyText)
{
    TempFolder folder;
    std::ofstream(folder / "empty.txt").close();
    // An empty file gives an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(FileSystem::ReadAllText(folder / "empty.txt"), "");
}

TEST(FileSystemFolders, ListsAreNamesSortedAndSeparated)
{
    TempFolder folder;
    // Created out of order, so that the sorted result cannot come from the order of creation.
    for (const char* name : {"b.txt", "a.txt", "c.json"})
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / name, name));
    ASSERT_TRUE(FileSystem::CreateDirectories(folder / "zeta"));
    ASSERT_TRUE(FileSystem::CreateDirectories(folder / "alpha/inner"));

    EXPECT_EQ(FileSystem::ListFiles(folder.Path()), (std::vector<std::string>{"a.txt", "b.txt", "c.json"}));
    // Only direct children are listed, by name alone: "inner" lies one level deeper and does not
    // appear.
    EXPECT_EQ(FileSystem::ListDirectories(folder.Path()), (std::vector<std::string>{"alpha", "zeta"}));
    // A missing folder gives an empty list, so callers need not check for it first.
    EXPECT_TRUE(FileSystem::ListFiles(folder / "missing").empty());
}

TEST(FileSystemFolders, DeleteAndRename_ReportResultsWithoutThrowing)
{
    TempFolder folder;
    LogCapture log;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "d/one.txt", "1"));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "two.txt", "2"));

    // Each delete function accepts only its own kind: DeleteFile refuses a folder, and
    // DeleteDirectory refuses a file.
    EXPECT_FALSE(FileSystem::DeleteFile(folder / "d")); // a folder
    EXPECT_FALSE(FileSystem::DeleteDirectory(folder / "two.txt"));
    // The folder still holds one.txt, so it is deleted together with its contents.
    EXPECT_TRUE(FileSystem::DeleteDirectory(folder / "d"));
    EXPECT_FALSE(FileSystem::Exists(folder / "d"));
    // Success means that nothing is there afterwards, so deleting something already gone returns
    // true.
    EXPECT_TRUE(FileSystem::DeleteFile(folder / "d")); // already gone

    EXPECT_TRUE(FileSystem::Rename(folder / "two.txt", folder / "three.txt"));
    EXPECT_EQ(FileSystem::ReadAllText(folder / "three.txt"), "2");
    // A missing source makes the rename return false and log an error with its name.
    EXPECT_FALSE(FileSystem::Rename(folder / "nothing", folder / "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing"));
    EXPECT_TRUE(FileSystem::DeleteFile(folder / "three.txt"));
    EXPECT_FALSE(FileSystem::FileExists(folder / "three.txt"));
}

TEST(FileSystemFolders, CreateDirectoriesOverFile_Fails)
{
    TempFolder folder;
    LogCapture log;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "file", "x"));
    // The path exists but is a file, so success here would mislead the caller. The next line tries
    // to go through that file to a subfolder.
    EXPECT_FALSE(FileSystem::CreateDirectories(folder / "file"));
    EXPECT_FALSE(FileSystem::CreateDirectories(folder / "file/sub"));
}

// Sets or clears environment variables for one test and puts them back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves what the process started with. An unset variable is kept as nullopt, since
        // restoring it as an empty string would not be the same as unsetting it.
        for (const char* name : {"QUORVALE_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // Sets the variable for the current process, or removes it when no value is given.
    static void Set(const char* name, const std::optional<std::filesystem::path>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempFolder m_folder;
    // Name and earlier value of each variable; no value means that it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(DataFolderTest, Resolution_PrefersFlagThenEnvThenXdgThenHome)
{
    const auto cli = m_folder / "cli";
    const auto env = m_folder / "env";
    const auto xdg = m_folder / "xdg";
    const auto home = m_folder / "home";
    struct Case {
        const char* name;
        std::optional<std::string> flag;
        bool setEnv, setXdg, setHome;
        std::filesystem::path expected;
    };
    // Each row takes away or blanks a stronger source, so the next one in line must win. A blank
    // flag counts as no flag. Flag and QUORVALE_DATA_DIR are used as they stand, while the XDG and
    // home folders get a subfolder for the application.
    const Case cases[] = {
        {"flag wins", cli.string(), true, true, true, cli},
        {"env next", std::nullopt, true, true, true, env},
        {"empty flag is skipped", std::string(), true, true, true, env},
        {"xdg next", std::nullopt, false, true, true, xdg / "quorvale"},
        {"home last", std::nullopt, false, false, true, home / ".local/share/quorvale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are written in every round, so neither the machine's own settings nor the
        // previous row can affect the result.
        Set("QUORVALE_DATA_DIR", c.setEnv ? std::optional(env) : std::nullopt);
        Set("XDG_DATA_HOME", c.setXdg ? std::optional(xdg) : std::nullopt);
        Set("HOME", c.setHome ? std::optional(home) : std::nullopt);
        const auto resolved = FileSystem::ResolveDataFolder(c.flag);
        EXPECT_EQ(resolved, c.expected);
        // None of these folders existed before, so resolving must also have created the one it
        // returns.
        EXPECT_TRUE(FileSystem::DirectoryExists(resolved));
    }
}

TEST_F(DataFolderTest, RelativeXdgDataHome_IsIgnored)
{
    Set("QUORVALE_DATA_DIR", std::nullopt);
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    Set("HOME", m_folder / "home");
    // The relative XDG path is passed over and the home folder is used, as if the variable were
    // unset.
    EXPECT_EQ(FileSystem::ResolveDataFolder(std::nullopt), m_folder / "home/.local/share/quorvale");
}

TEST_F(DataFolderTest, SetDataFolder_IsWhatDataFolderReturns)
{
    FileSystem::SetDataFolder(m_folder / "chosen");
    EXPECT_EQ(FileSystem::DataFolder(), m_folder / "chosen");
}


// Names in the folder that are temporary files of atomic writes.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder)
{
    // Reads the folder through std::filesystem instead of the class under test. The match is
    // loose: any name containing ".tmp-" counts.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// The id of a process that has ended and been reaped.
pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until its parent waits for it, an ended child remains a zombie and its id still counts as
    // existing. Only after waitpid does the id belong to no process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Builds a name in the form the atomic writes use: TempName("save.json", 4711, 7) gives
// ".save.json.tmp-4711-7".
std::string TempName(const std::string& file, long pid, int n = 0)
{
    return "." + file + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n);
}

TEST(AtomicWriteKilled, WritesKilledAtRandomMomentsLeaveWholeFilesAndNoTemporaryFileAfterTheNextWrite)
{
    TempFolder folder;
    LogCapture log; // the children's log lines stay in their own memory
    const auto target = folder / "save.json";
    // The two texts differ in letter and in length, 262144 and 163840 bytes, so a truncated or
    // mixed file equals neither.
    const std::string versions[2] = {std::string(256 * 1024, 'a'), std::string(160 * 1024, 'b')};
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, versions[0]));

    // The fixed seed repeats the same delays in each run, though the scheduler still decides where
    // in a write the kill lands.
    std::mt19937 random(20261226);
    int roundsWithLeftovers = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes until it is killed and never leaves this loop, so it cannot run on
            // into the rest of the test. Starting at 1 makes its first write differ from the
            // contents the parent stored.
            for (unsigned i = 1;; ++i)
                FileSystem::WriteAllTextAtomic(target, versions[i % 2]);
        }
        // Waits 500 to 15499 microseconds, so the kills are spread over different stages of the
        // writes.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone before the file is read, and that its id no
        // longer looks like a running writer.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto text = FileSystem::ReadAllText(target);
        // Ends the test when the read failed, because the following line dereferences the result.
        ASSERT_TRUE(text);
        EXPECT_TRUE(*text == versions[0] || *text == versions[1]) << "torn file of " << text->size() << " bytes";
        roundsWithLeftovers += TemporaryFiles(folder.Path()).empty() ? 0 : 1;
    }
    // Without leftovers the loop tested nothing.
    EXPECT_GT(roundsWithLeftovers, 0);

    // A single ordinary write into the folder must also clear what the killed children left there.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "after"));
    EXPECT_EQ(FileSystem::ListFiles(folder.Path()), std::vector<std::string>{"save.json"});
    EXPECT_EQ(FileSystem::ReadAllText(target), "after");
}

TEST(AtomicWriteKilled, OnlyTheEnginesOwnStaleTemporaryFilesAreRemoved)
{
    TempFolder folder;
    LogCapture log;
    const pid_t ended = EndedProcessId();
    const long self = static_cast<long>(::getpid());
    // One file to create and whether the next atomic write into the folder is expected to remove
    // it.
    struct Entry {
        std::string name;
        bool removed;
    };
    // A file goes only when its whole name fits the pattern and no running writer owns it. The
    // entry with this process's id goes because no write in progress uses that number. The
    // parent's id belongs to a live process, so that file stays. In the last patterns the id or
    // number is missing or malformed, which makes them someone else's files.
    const std::vector<Entry> entries = {
        {TempName("save.json", ended), true},         // its writer was killed
        {TempName("other.json", ended, 7), true},     // any file of the folder
        {TempName("save.json", self, 999999), true},  // an earlier run that had this process's id
        {TempName("save.json", static_cast<long>(::getppid())), false}, // a writer still running
        {"save.json.tmp-" + std::to_string(ended) + "-0", false},     // not dot-prefixed
        {".tmp-" + std::to_string(ended) + "-0", false},              // no file name
        {".notes.tmp", false},
        {".notes.tmp-abc-1", false},
        {".notes.tmp-" + std::to_string(ended) + "-", false},
        {".notes.tmp-" + std::to_string(ended) + "-1x", false},
        {"notes.txt", false},
    };
    for (const auto& e : entries)
        std::ofstream(folder / e.name) << "player data";
    // Named like a leftover but a folder, or a link: not the engine's files.
    const std::string folderName = TempName("dir", ended);
    // The link points to notes.txt, so the checks below cover both the link and the file behind
    // it.
    const std::string linkName = TempName("link", ended);
    std::filesystem::create_directory(folder / folderName);
    std::filesystem::create_symlink(folder / "notes.txt", folder / linkName);

    // Writing save.json triggers the removal for the whole folder, which is why the leftover of
    // other.json is expected to go as well.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "save.json", "new"));
    for (const auto& e : entries)
        EXPECT_EQ(FileSystem::Exists(folder / e.name), !e.removed) << e.name;
    EXPECT_TRUE(FileSystem::DirectoryExists(folder / folderName));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / linkName));
    EXPECT_EQ(FileSystem::ReadAllText(folder / "notes.txt"), "player data");
    // Removals leave a trace in the log, at Info level and with the file's name.
    EXPECT_TRUE(log.Contains(LogLevel::Info, TempName("save.json", ended)));
}

// Holds one write open on a second thread while this thread writes and sweeps the same folder. The
// process id in the temporary file's name is this process's own, so the id alone cannot tell a
// live file from a stale one.
TEST(AtomicWriteKilled, ALiveWriteOfThisProcessKeepsItsTemporaryFile)
{
    TempFolder folder;
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false;
    bool release = false;
    const auto writer = std::this_thread::get_id();
    FileSystem::SetWriteFaultForTesting([&](std::string_view stage) {
        // Calls from the test's own thread pass straight through. Otherwise the fast write below
        // would also wait for a release that only this thread can give.
        if (stage != "write" || std::this_thread::get_id() == writer)
            return false;
        std::unique_lock lock(mutex);
        paused = true;
        changed.notify_all();
        // Stops the slow write in its "write" stage, while its temporary file exists but has not
        // been renamed.
        changed.wait(lock, [&] { return release; });
        return false;
    });
    auto slow = std::async(std::launch::async,
                           [&] { return FileSystem::WriteAllTextAtomic(folder / "slow.json", "slow contents"); });
    {
        std::unique_lock lock(mutex);
        // The wait has a limit, so a hook that is never reached fails the test after 10 s instead
        // of blocking it here.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return paused; }));
    }
    const auto live = TemporaryFiles(folder.Path());
    ASSERT_EQ(live.size(), 1u);

    // An ordinary write clears stale files as it goes, and the next line asks for a sweep
    // directly. Neither may touch the file still being written.
    EXPECT_TRUE(FileSystem::WriteAllTextAtomic(folder / "fast.json", "fast"));
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(folder.Path(), true), 0);
    EXPECT_EQ(TemporaryFiles(folder.Path()), live);
    {
        // The flag is set under the mutex, so the change cannot fall between the waiting thread's
        // test of it and its going to sleep, where the notification would be lost.
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_TRUE(slow.get());
    // Cleared only after the slow write has finished, because until then that thread may still be
    // inside the hook.
    FileSystem::SetWriteFaultForTesting(nullptr);
    EXPECT_EQ(FileSystem::ReadAllText(folder / "slow.json"), "slow contents");
    EXPECT_TRUE(TemporaryFiles(folder.Path()).empty());
}

// Places one stale file at the top, one three levels down and one in a separate folder that is
// reachable only through a link.
TEST(AtomicWriteKilled, SweepOfATreeReachesEveryFolderButNotThroughLinks)
{
    TempFolder folder;
    TempFolder elsewhere;
    LogCapture log;
    const pid_t ended = EndedProcessId();
    const auto deep = folder / "a/b/c";
    std::filesystem::create_directories(deep);
    std::ofstream(folder / TempName("x.json", ended)) << "torn";
    std::ofstream(deep / TempName("y.json", ended)) << "torn";
    std::ofstream(elsewhere / TempName("z.json", ended)) << "not ours to clear";
    std::filesystem::create_directory_symlink(elsewhere.Path(), folder / "a/linked");

    // Without recursion only the top file goes. The recursive sweep then finds the deep one, so
    // each call returns 1.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(folder.Path(), false), 1);
    EXPECT_FALSE(TemporaryFiles(deep).empty());
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(folder.Path(), true), 1);
    EXPECT_TRUE(TemporaryFiles(deep).empty());
    // The linked folder keeps its file, since following links would let a sweep delete outside the
    // tree it was given.
    EXPECT_EQ(TemporaryFiles(elsewhere.Path()).size(), 1u);
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(folder / "missing", true), 0);
}

TEST(FileSystemRead, SpecialFiles_AreRefusedWithoutBlocking)
{
    TempFolder folder;
    const auto fifo = folder / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each path could trap a plain read: opening a pipe waits for a writer, and /dev/zero never
    // ends. /dev/null would pass for an empty file.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero"), std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        // The read runs on its own thread, so that blocking shows up as a timeout here. The path
        // is captured by value, which keeps the task independent of the loop variable.
        auto read = std::async(std::launch::async, [path] {
            std::string error;
            const bool refused = !FileSystem::ReadAllText(path, FileSystem::DefaultMaxReadBytes, &error);
            return std::make_pair(refused, error);
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the stuck read go before failing.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << "the read blocked";
            read.wait();
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const auto [refused, error] = read.get();
        EXPECT_TRUE(refused);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

TEST(FileSystemFolders, CreateDirectories_GivesTheReasonWhenAsked)
{
    TempFolder folder;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "file", "x"));
    std::string error;
    EXPECT_FALSE(FileSystem::CreateDirectories(folder / "file/sub", &error));
    // The error names the path that was asked for, so the caller can tell which folder could not
    // be made.
    EXPECT_NE(error.find("file/sub"), std::string::npos) << error;
    // Three missing levels are created in one call.
    EXPECT_TRUE(FileSystem::CreateDirectories(folder / "new/deeper/still", &error));
    EXPECT_TRUE(FileSystem::DirectoryExists(folder / "new/deeper/still"));
}

} // namespace
} // namespace Engine
