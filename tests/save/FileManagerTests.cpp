/*
 * These tests cover how FileManager turns save names into paths, writes a main file with its
 * backup copy, reads them back and deletes folders. SaveDataPathsGenerator and GetSavePath produce
 * a SaveDataPaths pair, SaveDataAtPath writes both halves, and GetDataPath picks one of them by
 * the shared load type. Much of the rest guards the border of the save folder: dotted paths,
 * absolute paths and links that lead outside must be refused by reads, writes and deletes. Write
 * failures are injected by stage, so that the state left by an interrupted save can be examined.
 */
#include "SaveTestSupport.h"

#include "engine/platform/Json.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/VectorSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Saving::SaveDataType;

namespace {

class FileManagerTest : public SaveTesting::SaveFolderTest {
protected:
    // An empty session gives a pair without a backup. A failure is recorded with EXPECT because
    // ASSERT can't be used in a function that returns a value; the caller then gets an empty pair,
    // which SaveDataAtPath rejects.
    SaveDataPaths PlayerInfo(const std::string& session = "20261226043000123")
    {
        std::string error;
        auto paths = SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(),
                                                         SaveDataType::Player, "Alpha", "Alpha", session, "", "",
                                                         &error);
        EXPECT_TRUE(paths) << error;
        return paths.value_or(SaveDataPaths());
    }
};

TEST_F(FileManagerTest, SaveDataAtPath_WritesMainFileAndBackupCopy)
{
    const auto paths = PlayerInfo();
    EXPECT_TRUE(FileManager::SaveDataAtPath(paths, "{\n  \"a\": 1\n}"));
    EXPECT_EQ(Read(paths.DataPath), "{\n  \"a\": 1\n}");
    EXPECT_EQ(Read(paths.BackupDataPath), "{\n  \"a\": 1\n}");
    EXPECT_EQ(FileManager::ReadFileAsString(paths.DataPath), "{\n  \"a\": 1\n}");
}

// A record saved outside a session has no backup copy, and not even the Backups folder may appear.
TEST_F(FileManagerTest, SaveDataAtPath_WithoutSessionWritesTheMainFileAlone)
{
    const auto paths = PlayerInfo("");
    EXPECT_TRUE(FileManager::SaveDataAtPath(paths, "first record"));
    EXPECT_EQ(Read(paths.DataPath), "first record");
    EXPECT_FALSE(fs::exists(Save("Backups")));
}

// A default pair has no main path. The call has to fail with a logged error and leave no file
// under any fallback name.
TEST_F(FileManagerTest, SaveDataAtPath_WithoutAPathPairWritesNothingAndFails)
{
    std::string error;
    EXPECT_FALSE(FileManager::SaveDataAtPath(SaveDataPaths(), "x", &error));
    EXPECT_TRUE(ErrorLogged("SaveDataPaths reference is null"));
    EXPECT_TRUE(AllFiles().empty());
}

// Each stage of an atomic write can die; the previous save must stay readable either way.
class InterruptedWriteTest : public FileManagerTest, public testing::WithParamInterface<const char*> {};

TEST_P(InterruptedWriteTest, WriteCutShort_LeavesThePreviousFileReadableAndNoBackupCopy)
{
    const auto first = PlayerInfo("20261226040000000");
    ASSERT_TRUE(FileManager::SaveDataAtPath(first, "previous save"));
    // The two pairs differ only in the session, so they share one main path. The second save would
    // replace the file that the first one wrote.
    const auto second = PlayerInfo("20261226040300000");

    const std::string stage = GetParam();
    Engine::FileSystem::SetWriteFaultForTesting([&](std::string_view s) { return s == stage; });
    std::string error;
    // The new text is far longer than the old, so a partial write over the old file would be plain
    // to see when it is read back.
    EXPECT_FALSE(FileManager::SaveDataAtPath(second, std::string(100000, 'n'), &error));
    // The fault is lifted before the checks, so they look at the folder with normal file access
    // again.
    Engine::FileSystem::SetWriteFaultForTesting(nullptr);

    EXPECT_NE(error.find(stage), std::string::npos) << error;
    EXPECT_EQ(FileManager::ReadFileAsString(first.DataPath), "previous save");
    // The main file is written first, and its failure must stop the save before the backup copy is
    // made.
    EXPECT_FALSE(fs::exists(second.BackupDataPath));
    // A failed write also has to remove its own temporary file, whichever stage it reached.
    for (const auto& file : AllFiles())
        EXPECT_EQ(file.filename().string().find(".tmp"), std::string::npos) << file;
}

INSTANTIATE_TEST_SUITE_P(WriteStages, InterruptedWriteTest, testing::Values("write", "sync", "rename"));

TEST_F(FileManagerTest, SaveDataAtPath_BackupWriteFailureReachesTheCaller)
{
    const auto paths = PlayerInfo();
    int writes = 0;
    // The first write stage belongs to the main file and the second to the backup copy, so this
    // fails the backup alone. The count depends on that order and on one write stage for each
    // file.
    Engine::FileSystem::SetWriteFaultForTesting([&](std::string_view s) { return s == "write" && ++writes == 2; });
    std::string error;
    EXPECT_FALSE(FileManager::SaveDataAtPath(paths, "new", &error));
    EXPECT_FALSE(error.empty());
    // There is no rollback: the main file already holds the new text when the backup fails. A
    // false result therefore doesn't mean that the old save is still in place.
    EXPECT_EQ(Read(paths.DataPath), "new");
    EXPECT_FALSE(fs::exists(paths.BackupDataPath));
}

TEST_F(FileManagerTest, PathsOutsideTheSaveFolder_AreRefused)
{
    const fs::path outside = DataFolder() / "outside.json";
    std::string error;

    SaveDataPaths escaping(outside.string(), "", nullptr);
    EXPECT_FALSE(FileManager::SaveDataAtPath(escaping, "x", &error));
    EXPECT_NE(error.find("outside the save folder"), std::string::npos) << error;

    // Here the main path is fine and only the backup climbs out through \"..\". One bad half is
    // enough to refuse the pair.
    SaveDataPaths sneakyBackup(Save("plyr/Alpha/plyrnf.json").string(), Save("../outside.json").string(), nullptr);
    EXPECT_FALSE(FileManager::SaveDataAtPath(sneakyBackup, "x", &error));
    EXPECT_FALSE(fs::exists(outside));

    // The file now really exists with text in it, so the empty results below come from the refusal
    // and not from a missing file.
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(outside, "secret"));
    EXPECT_EQ(FileManager::ReadFileAsString(outside.string()), "");
    // Relative paths are resolved from the save folder, so this names the same outside file. The
    // log line quotes the path as it was passed, not the resolved one.
    EXPECT_EQ(FileManager::ReadFileAsString("../outside.json"), "");
    EXPECT_TRUE(ErrorLogged("An error has occured while reading file at path [../outside.json]\n"));
    EXPECT_FALSE(FileManager::IsFileExisting(outside.string()));
}

TEST_F(FileManagerTest, GetSavePath_RefusesFoldersAndFileNamesThatLeaveTheirPlace)
{
    struct Case {
        std::string subFolder, backupSubFolder, session, fileName;
    };
    // Each row has one bad part: a sub folder that climbs, is absolute or is empty, a backup
    // folder or session that is more than one plain name, or a file name that is empty or contains
    // a separator.
    const std::vector<Case> cases = {
        {"../x", "x", "", "f"},          {"plyr/../../x", "x", "", "f"}, {"/tmp/x", "x", "", "f"},
        {"..", "x", "", "f"},            {"plyr/Alpha", "x", "", "../f"}, {"plyr/Alpha", "x", "", "a/b"},
        {"plyr/Alpha", "..", "1", "f"},  {"plyr/Alpha", "x", "..", "f"},  {"plyr/Alpha", "x", "../../..", "f"},
        {"plyr/Alpha", "a/b", "1", "f"}, {"", "x", "", "f"}, {"plyr/Alpha", "x", "", ""},
    };
    // The temp folder is shared with other programs: only a path that was not there can show a leak.
    const bool outsideExisted = fs::exists(DataFolder().parent_path() / "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subFolder + " | " + c.backupSubFolder + " | " + c.session + " | " + c.fileName);
        std::string error;
        // The refusal must come before any folder is created, since GetSavePath creates folders
        // for the paths it accepts.
        EXPECT_FALSE(FileManager::GetSavePath(std::make_shared<DataLoadType>(), c.subFolder, c.backupSubFolder,
                                              c.session, c.fileName, true, &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
    // Both \"../x\" and \"plyr/../../x\" resolve to this place beside the save folder, so a folder
    // made too early would show up here.
    EXPECT_FALSE(fs::exists(DataFolder() / "x"));
    if (!outsideExisted) {
        EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "x"));
    }
}

TEST_F(FileManagerTest, GetSavePath_WithoutFileTypeGivesTheFolders)
{
    // With the last argument false the file name is not used, and both paths name folders. The
    // session 123 sits between the name and the branch: Backups/Alpha/123/wrld/Alpha.
    auto paths = FileManager::GetSavePath(std::make_shared<DataLoadType>(), "wrld/Alpha", "Alpha", "123", "ignored",
                                          false);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->DataPath, Save("wrld/Alpha").string());
    EXPECT_EQ(paths->BackupDataPath, Save("Backups/Alpha/123/wrld/Alpha").string());
    // Asking for the path is enough to create the backup folder. Code that only wants to look
    // something up has to keep this side effect in mind.
    EXPECT_TRUE(fs::is_directory(paths->BackupDataPath));
}

TEST_F(FileManagerTest, ReadFileAsString_MissingFileIsEmptyAndSilent)
{
    EXPECT_EQ(FileManager::ReadFileAsString(Save("plyr/Nobody/plyrnf.json").string()), "");
    EXPECT_EQ(FileManager::ReadFileAsString(""), "");
    // A missing file is an ordinary answer, as for a character without a save, and must not fill
    // the log. Because a file that can't be read also gives an empty string, the log is what tells
    // the two apart.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FileManagerTest, ReadFileAsString_DropsAByteOrderMark)
{
    // The three bytes are the UTF-8 byte order mark. They are dropped so that the text handed to a
    // JSON parser begins with the brace.
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(Save("plyr/Alpha/itms.json"), "\xEF\xBB\xBF{}"));
    EXPECT_EQ(FileManager::ReadFileAsString(Save("plyr/Alpha/itms.json").string()), "{}");
}

TEST_F(FileManagerTest, ReadFileAsString_UnreadableFileIsEmptyWithAReport)
{
    // A folder under the file's name exists but can't be read as a file. Unlike removed
    // permissions, this also fails for a user with full rights.
    ASSERT_TRUE(fs::create_directories(Save("plyr/Alpha/itms.json")));
    EXPECT_EQ(FileManager::ReadFileAsString(Save("plyr/Alpha/itms.json").string()), "");
    EXPECT_TRUE(ErrorLogged("An error has occured while reading file at path [" + Save("plyr/Alpha/itms.json").string() +
                            "]\n"));
}

TEST_F(FileManagerTest, IsFileExisting_OnlyForFiles)
{
    const auto paths = PlayerInfo();
    // Building the pair prepares the folders but not the file, so the file is reported only after
    // the save.
    EXPECT_FALSE(FileManager::IsFileExisting(paths.DataPath));
    ASSERT_TRUE(FileManager::SaveDataAtPath(paths, "x"));
    EXPECT_TRUE(FileManager::IsFileExisting(paths.DataPath));
    // A relative path is looked up from the save folder and finds the same file as the full path
    // above.
    EXPECT_TRUE(FileManager::IsFileExisting("plyr/Alpha/plyrnf.json"));
    EXPECT_FALSE(FileManager::IsFileExisting(Save("plyr/Alpha").string()));
    EXPECT_FALSE(FileManager::IsFileExisting(""));
}

TEST_F(FileManagerTest, DeleteFolder_DeletesOnlyInsideTheSaveFolder)
{
    ASSERT_TRUE(FileManager::SaveDataAtPath(PlayerInfo(), "x"));
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(DataFolder() / "keep" / "prefs.json", "{}"));

    // The list mixes blank text, paths that mean the save folder itself, paths that climb out of
    // it and absolute ones. Deleting the save folder itself is refused too, so a blank name can't
    // wipe all saves.
    for (const std::string& folder : std::vector<std::string>{"", "  ", ".", "..", "plyr/../..", "../keep", (DataFolder() / "keep").string(),
                                     FileManager::SaveFolder().string(), "/"}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(FileManager::DeleteFolder(folder));
    }
    EXPECT_TRUE(fs::exists(DataFolder() / "keep" / "prefs.json"));
    EXPECT_TRUE(fs::exists(Save("plyr/Alpha/plyrnf.json")));

    // A relative and a full path are both accepted as long as they lie inside. Only the named
    // folder goes; its parent Backups stays.
    EXPECT_TRUE(FileManager::DeleteFolder("plyr/Alpha"));
    EXPECT_FALSE(fs::exists(Save("plyr/Alpha")));
    EXPECT_TRUE(FileManager::DeleteFolder(Save("Backups/Alpha").string()));
    EXPECT_FALSE(fs::exists(Save("Backups/Alpha")));
    EXPECT_TRUE(fs::exists(Save("Backups")));
}

// A folder that is already gone counts as deleted, so callers can repeat a deletion without an
// error, and nothing is created or logged on the way.
TEST_F(FileManagerTest, DeleteFolder_MissingFolderDoesNothing)
{
    EXPECT_TRUE(FileManager::DeleteFolder("wrld/Nobody"));
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_TRUE(logLines.empty());
}

// Links inside the save folder, as an unpacked save archive may bring them.
class SaveFolderLinkTest : public FileManagerTest {
protected:
    void SetUp() override
    {
        FileManagerTest::SetUp();
        ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(m_outside / "victim.json", "not the game's"));
        // The outside folder contains one named like a session, so a path through a linked
        // Backups/<name> would reach something real that could be deleted.
        ASSERT_TRUE(Engine::FileSystem::CreateDirectories(m_outside / "20261226040000000"));
        ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(m_outside / "20261226040000000/keep.json", "keep"));
    }
    // Besides the contents, the full list of names is compared, which also catches files added
    // outside. It is sorted because directory iteration has no fixed order.
    void ExpectOutsideUntouched()
    {
        EXPECT_EQ(Read(m_outside / "victim.json"), "not the game's");
        EXPECT_EQ(Read(m_outside / "20261226040000000/keep.json"), "keep");
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_outside.Path()))
            names.push_back(fs::relative(entry.path(), m_outside.Path()).string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"20261226040000000", "20261226040000000/keep.json", "victim.json"}));
    }
    Engine::Testing::TempFolder m_outside;
};

TEST_F(SaveFolderLinkTest, WritesThroughALinkOutOfTheSaveFolder_AreRefused)
{
    struct Case {
        const char* link; // a folder of the save folder, made a link to the outside folder
        const char* session;
    };
    // The first two rows put the link on the main path and need no session. The last two put it on
    // the backup path, which exists only when a session is given.
    const Case cases[] = {
        {"plyr/Alpha", ""},                       // the character's folder
        {"plyr", ""},                             // a folder above it
        {"Backups/Alpha", "20261226040000000"},   // the backup tree of the name
        {"Backups", "20261226040000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Every case starts from an empty save folder. remove_all deletes the link of the previous
        // case itself and does not enter its target, so the outside folder survives.
        fs::remove_all(FileManager::SaveFolder());
        // Only the parent is created, because the link needs its own name to be free.
        ASSERT_TRUE(Engine::FileSystem::CreateDirectories(Save(c.link).parent_path()));
        fs::create_directory_symlink(m_outside.Path(), Save(c.link));
        std::string error;
        EXPECT_FALSE(SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(),
                                                         SaveDataType::Player, "Alpha", "Alpha", c.session, "", "",
                                                         &error));
        EXPECT_NE(error.find("outside the save folder"), std::string::npos) << error;
        // A pair built by hand goes the same way.
        const SaveDataPaths direct(Save("plyr/Alpha/plyrnf.json").string(),
                                   Save("Backups/Alpha/20261226040000000/plyr/Alpha/plyrnf.json").string(), nullptr);
        EXPECT_FALSE(FileManager::SaveDataAtPath(direct, "x", &error));
        EXPECT_NE(error.find("outside the save folder"), std::string::npos) << error;
        ExpectOutsideUntouched();
    }
}

TEST_F(SaveFolderLinkTest, AFileLinkedOutOfTheSaveFolder_IsNeitherWrittenNorRead)
{
    const auto paths = PlayerInfo("");
    // PlayerInfo has to come first, since it creates the folder in which the link is placed. Here
    // the folders are all real and only the last step of the path leads out.
    fs::create_symlink(m_outside / "victim.json", paths.DataPath);
    std::string error;
    EXPECT_FALSE(FileManager::SaveDataAtPath(paths, "overwritten", &error));
    EXPECT_NE(error.find("outside the save folder"), std::string::npos) << error;
    // The target exists and has text, so an empty result shows that the read was refused.
    EXPECT_EQ(FileManager::ReadFileAsString(paths.DataPath), "");
    EXPECT_FALSE(FileManager::IsFileExisting(paths.DataPath));
    ExpectOutsideUntouched();
}

TEST_F(SaveFolderLinkTest, DeletingNeverFollowsALinkOutOfTheSaveFolder)
{
    // This save also creates Backups/Alpha, where the first link is placed.
    ASSERT_TRUE(FileManager::SaveDataAtPath(PlayerInfo(), "x"));
    // A session folder that leads out, a name folder that leads out, and a link inside a
    // folder that is deleted.
    fs::create_directory_symlink(m_outside.Path(), Save("Backups/Alpha/20261226050000000"));
    ASSERT_TRUE(Engine::FileSystem::CreateDirectories(Save("Backups")));
    fs::create_directory_symlink(m_outside.Path(), Save("Backups/Bravo"));
    fs::create_directory_symlink(m_outside.Path(), Save("plyr/Alpha/archive"));
    fs::create_symlink(m_outside / "victim.json", Save("plyr/Alpha/victim.json"));

    // The refused calls cover a link as the folder to delete, a session reached through a linked
    // parent, the linked parent by its full path, and the variant that deletes only empty folders.
    EXPECT_FALSE(FileManager::DeleteFolder("Backups/Alpha/20261226050000000"));
    EXPECT_FALSE(FileManager::DeleteFolder("Backups/Bravo/20261226040000000"));
    EXPECT_FALSE(FileManager::DeleteFolder(Save("Backups/Bravo").string()));
    EXPECT_FALSE(FileManager::DeleteFolderIfEmpty("Backups/Bravo/20261226040000000"));
    EXPECT_TRUE(ErrorLogged("outside the save folder"));
    ExpectOutsideUntouched();

    // Links inside a folder are no reason to refuse its deletion. They are removed as links, and
    // what they point to must stay, which the last check confirms.
    EXPECT_TRUE(FileManager::DeleteFolder("plyr/Alpha"));
    // symlink_status looks at the entry itself. A plain exists would follow a link and could
    // report a leftover dangling one as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Save("plyr/Alpha"))));
    ExpectOutsideUntouched();
}

TEST_F(FileManagerTest, ALinkedSaveFolderOrALinkWithinIt_KeepsWorking)
{
    Engine::Testing::TempFolder elsewhere;
    ASSERT_TRUE(Engine::FileSystem::CreateDirectories(elsewhere / "SaveData"));
    // The link must be made before the first path is built, while the name SaveData is still free.
    // With the save folder itself a link, the border check has to compare resolved locations on
    // both sides, or every path here would count as outside.
    fs::create_directory_symlink(elsewhere / "SaveData", DataFolder() / "SaveData");
    const auto paths = PlayerInfo();
    ASSERT_TRUE(FileManager::SaveDataAtPath(paths, "through the link"));
    EXPECT_EQ(Read(elsewhere / "SaveData/plyr/Alpha/plyrnf.json"), "through the link");
    EXPECT_EQ(FileManager::ReadFileAsString(paths.BackupDataPath), "through the link");

    // A link that stays inside the save folder is no escape.
    fs::create_directory_symlink(Save("plyr/Alpha"), Save("plyr/Alias"));
    EXPECT_EQ(FileManager::ReadFileAsString("plyr/Alias/plyrnf.json"), "through the link");
    // Deleting through the linked root acts on the real folder behind it, since that folder is the
    // save folder.
    EXPECT_TRUE(FileManager::DeleteFolder("Backups/Alpha"));
    EXPECT_FALSE(fs::exists(elsewhere / "SaveData/Backups/Alpha"));
}

TEST_F(FileManagerTest, ReadFileAsString_AFifoIsRefusedWithoutBlocking)
{
    ASSERT_TRUE(Engine::FileSystem::CreateDirectories(Save("plyr/Alpha")));
    const std::string fifo = Save("plyr/Alpha/itms.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and none exists here. The read runs
    // on its own thread so that the test can put a time limit on it.
    auto read = std::async(std::launch::async, [&] { return FileManager::ReadFileAsString(fifo); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the stuck read go before failing.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        if (fd >= 0)
            ::close(fd);
        FAIL() << "the read blocked";
    }
    EXPECT_EQ(read.get(), "");
    // The file type has to be checked without a blocking open, and the refusal is logged, unlike a
    // missing file.
    EXPECT_TRUE(ErrorLogged("not a regular file"));
}

TEST_F(FileManagerTest, SavedRecordWithANonFiniteNumber_IsWrittenAsZeroAndStaysTheSameOnTheNextSave)
{
    const auto paths = PlayerInfo();
    // JSON has no form for NaN or infinity, and the JSON library would write them as null. One
    // finite value sits between them to show that it is kept.
    VectorSerializer position(std::numeric_limits<float>::quiet_NaN(), 2.5f,
                              -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(FileManager::SaveDataAtPath(paths, Engine::Json::Dump(position.ToJson())));
    // The replacement is not silent: a log line names the field x.
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("'x'") != std::string::npos; }));

    const std::string first = FileManager::ReadFileAsString(paths.DataPath);
    EXPECT_EQ(first.find("null"), std::string::npos) << first;
    nlohmann::json parsed;
    ASSERT_TRUE(Engine::Json::Parse(first, parsed, nullptr));
    // Starting from nines shows that the zeros come from the file and are not default values.
    VectorSerializer loaded(9, 9, 9);
    ASSERT_TRUE(loaded.FromJson(parsed));
    EXPECT_EQ(loaded.Deserialize(), Engine::Vector3(0, 2.5f, 0));
    // Writing the loaded record again gives the same text, so the correction happens once and
    // later saves don't drift.
    EXPECT_EQ(Engine::Json::Dump(loaded.ToJson()), first);
}

TEST(SaveDataPathsTest, GetDataPath_FollowsTheSharedLoadType)
{
    auto loadType = std::make_shared<DataLoadType>(DataLoadType::LoadType::SaveFile);
    const SaveDataPaths paths("main.json", "backup.json", loadType);
    EXPECT_EQ(paths.GetDataPath(), "main.json");
    // The pair keeps the shared object and not a copy of its value. A change made after the pair
    // was built therefore redirects it, which is how one hub can switch all pairs built with its
    // load type.
    loadType->DataToLoad = DataLoadType::LoadType::BackupFile;
    EXPECT_EQ(paths.GetDataPath(), "backup.json");
}

TEST(SaveDataPathsTest, MissingOrUnknownLoadType_IsReportedWithSafeResults)
{
    TestSupport::GameMessageCapture log;
    // The text may be in the title or the content of a message, so both are searched, and only
    // messages of level Error count.
    auto reported = [&log](std::string_view text) {
        for (const auto& m : log.messages)
            if (m.level == Global::Debugging::MessageLevel::Error
                && (m.title.find(text) != std::string::npos || m.content.find(text) != std::string::npos))
                return true;
        return false;
    };
    const SaveDataPaths withoutType("main.json", "backup.json", nullptr);
    // The report is already there before GetDataPath is called, so it comes from the constructor.
    // That also puts a usable load type in place of the null one, with the main file as its
    // choice.
    EXPECT_TRUE(reported("LoadType is null"));
    ASSERT_TRUE(withoutType.LoadType);
    EXPECT_EQ(withoutType.GetDataPath(), "main.json");

    const SaveDataPaths unknown("main.json", "backup.json",
                                std::make_shared<DataLoadType>(static_cast<DataLoadType::LoadType>(7)));
    // An unhandled value yields an empty path rather than a guess between the two files.
    // ReadFileAsString turns an empty path into an empty string, so such a load finds no data.
    EXPECT_EQ(unknown.GetDataPath(), "");
    EXPECT_TRUE(reported("Load Type [7] not handled"));
}

} // namespace
