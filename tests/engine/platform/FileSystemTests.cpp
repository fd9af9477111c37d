#include "engine/platform/FileSystem.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace Engine {
namespace {

using Testing::LogCapture;
using Testing::TempFolder;

class AtomicWriteTest : public ::testing::Test {
protected:
    void TearDown() override { FileSystem::SetWriteFaultForTesting(nullptr); }
    TempFolder m_folder;
};

class AtomicWriteFaultTest : public AtomicWriteTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AtomicWriteFaultTest, FailureAtStage_KeepsOldFileAndLeavesNoTemporaryFile)
{
    const auto target = m_folder / "save.json";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "old contents"));

    const std::string stage = GetParam();
    int calls = 0;
    FileSystem::SetWriteFaultForTesting([&](std::string_view s) {
        ++calls;
        return s == stage;
    });
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(target, std::string(10000, 'n'), &error));
    EXPECT_GT(calls, 0);
    EXPECT_NE(error.find(stage), std::string::npos) << error;

    EXPECT_EQ(FileSystem::ReadAllText(target), "old contents");
    EXPECT_EQ(FileSystem::ListFiles(m_folder.Path()), std::vector<std::string>{"save.json"});
}

INSTANTIATE_TEST_SUITE_P(Stages, AtomicWriteFaultTest, ::testing::Values("write", "sync", "rename"));

TEST_F(AtomicWriteTest, FailedFirstWrite_CreatesNoTarget)
{
    FileSystem::SetWriteFaultForTesting([](std::string_view s) { return s == "write"; });
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "new.txt", "data", &error));
    EXPECT_FALSE(FileSystem::Exists(m_folder / "new.txt"));
    EXPECT_TRUE(FileSystem::ListFiles(m_folder.Path()).empty());
}

TEST_F(AtomicWriteTest, FailureWithoutErrorPointer_IsLogged)
{
    LogCapture log;
    FileSystem::SetWriteFaultForTesting([](std::string_view s) { return s == "sync"; });
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "a.txt", "data"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a.txt"));
}

TEST_F(AtomicWriteTest, LeftoverTemporaryFile_NeverReplacesTarget)
{
    // What a crash between write and rename leaves behind.
    const auto target = m_folder / "prefs.json";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "good"));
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
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, std::string(5000, 'x')));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(target, "short"));
    EXPECT_EQ(FileSystem::ReadAllText(target), "short");
}

TEST_F(AtomicWriteTest, Bytes_RoundTripIncludingZeros)
{
    const std::vector<std::uint8_t> bytes{0, 1, 255, 0, 42};
    ASSERT_TRUE(FileSystem::WriteAllBytesAtomic(m_folder / "b.bin", bytes));
    EXPECT_EQ(FileSystem::ReadAllBytes(m_folder / "b.bin"), bytes);
}

TEST_F(AtomicWriteTest, WriteOverFolder_FailsAndKeepsFolder)
{
    FileSystem::CreateDirectories(m_folder / "dir");
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(m_folder / "dir", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FileSystem::DirectoryExists(m_folder / "dir"));
}

TEST(FileSystemRead, MissingFile_GivesNulloptWithReason)
{
    TempFolder folder;
    std::string error;
    EXPECT_EQ(FileSystem::ReadAllText(folder / "none.txt", FileSystem::DefaultMaxReadBytes, &error), std::nullopt);
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
}

TEST(FileSystemRead, FileOverLimit_GivesNulloptWithSizes)
{
    TempFolder folder;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "big.txt", std::string(101, 'x')));
    std::string error;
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
    EXPECT_EQ(FileSystem::ReadAllText(folder / "empty.txt"), "");
}

TEST(FileSystemFolders, ListsAreNamesSortedAndSeparated)
{
    TempFolder folder;
    for (const char* name : {"b.txt", "a.txt", "c.json"})
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / name, name));
    ASSERT_TRUE(FileSystem::CreateDirectories(folder / "zeta"));
    ASSERT_TRUE(FileSystem::CreateDirectories(folder / "alpha/inner"));

    EXPECT_EQ(FileSystem::ListFiles(folder.Path()), (std::vector<std::string>{"a.txt", "b.txt", "c.json"}));
    EXPECT_EQ(FileSystem::ListDirectories(folder.Path()), (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_TRUE(FileSystem::ListFiles(folder / "missing").empty());
}

TEST(FileSystemFolders, DeleteAndRename_ReportResultsWithoutThrowing)
{
    TempFolder folder;
    LogCapture log;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "d/one.txt", "1"));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "two.txt", "2"));

    EXPECT_FALSE(FileSystem::DeleteFile(folder / "d")); // a folder
    EXPECT_FALSE(FileSystem::DeleteDirectory(folder / "two.txt"));
    EXPECT_TRUE(FileSystem::DeleteDirectory(folder / "d"));
    EXPECT_FALSE(FileSystem::Exists(folder / "d"));
    EXPECT_TRUE(FileSystem::DeleteFile(folder / "d")); // already gone

    EXPECT_TRUE(FileSystem::Rename(folder / "two.txt", folder / "three.txt"));
    EXPECT_EQ(FileSystem::ReadAllText(folder / "three.txt"), "2");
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
    EXPECT_FALSE(FileSystem::CreateDirectories(folder / "file"));
    EXPECT_FALSE(FileSystem::CreateDirectories(folder / "file/sub"));
}

// Sets or clears environment variables for one test and puts them back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    static void Set(const char* name, const std::optional<std::filesystem::path>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempFolder m_folder;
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
    const Case cases[] = {
        {"flag wins", cli.string(), true, true, true, cli},
        {"env next", std::nullopt, true, true, true, env},
        {"empty flag is skipped", std::string(), true, true, true, env},
        {"xdg next", std::nullopt, false, true, true, xdg / "quorvale"},
        {"home last", std::nullopt, false, false, true, home / ".local/share/quorvale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("QUORVALE_DATA_DIR", c.setEnv ? std::optional(env) : std::nullopt);
        Set("XDG_DATA_HOME", c.setXdg ? std::optional(xdg) : std::nullopt);
        Set("HOME", c.setHome ? std::optional(home) : std::nullopt);
        const auto resolved = FileSystem::ResolveDataFolder(c.flag);
        EXPECT_EQ(resolved, c.expected);
        EXPECT_TRUE(FileSystem::DirectoryExists(resolved));
    }
}

TEST_F(DataFolderTest, RelativeXdgDataHome_IsIgnored)
{
    Set("QUORVALE_DATA_DIR", std::nullopt);
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    Set("HOME", m_folder / "home");
    EXPECT_EQ(FileSystem::ResolveDataFolder(std::nullopt), m_folder / "home/.local/share/quorvale");
}

TEST_F(DataFolderTest, SetDataFolder_IsWhatDataFolderReturns)
{
    FileSystem::SetDataFolder(m_folder / "chosen");
    EXPECT_EQ(FileSystem::DataFolder(), m_folder / "chosen");
}

} // namespace
} // namespace Engine
