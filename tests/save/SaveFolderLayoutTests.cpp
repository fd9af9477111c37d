/*
 * Checks where save files go: how a character's or world's name becomes a folder, how main and
 * backup paths are built on it, and what comes back when that fails. SaveFolderName::FromName
 * turns the name into a folder name, GetSavePath builds both paths and creates their folders, and
 * ToName or ReadName lead from the folder back to the name. The main rule is that each name gets a
 * folder of its own inside the save folder and can be read back unchanged. The expected paths are
 * spelled out in full, because a changed layout would no longer find saves already on disk.
 */
#include "SaveTestSupport.h"

#include "core/types/Paths.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/SaveFolderName.h"
#include "save/SaveSuccessTagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;
using Global::Paths;
using Saving::SaveDataType;

namespace {

// Fixed, so the expected backup paths are known beforehand. The table of paths below writes it as
// S.
constexpr char Session[] = "20261226043000123";

// The first four fields go into GetSavePath and the two paths are what should come out. Tests that
// check the result themselves leave the paths blank.
struct LayoutRow {
    SaveDataType kind;
    std::string base;
    // Prefix, base and suffix are joined without separators: the storage items with suffix 42 end
    // up in itms_strg42.json, and with -7 in itms_strg-7.json.
    std::string prefix;
    std::string suffix;
    std::string mainPath;    // relative to the save folder
    std::string backupPath;  // relative to the save folder
};

class SaveLayoutTest : public SaveTesting::SaveFolderTest {
protected:
    // For calls that should succeed: an empty result fails the test and shows the error text.
    // Tests of a failure call GetSavePath themselves to look at that text.
    static std::optional<SaveDataPaths> PathsFor(const LayoutRow& row, const std::string& character,
                                                 const std::string& world, const std::string& session = Session)
    {
        std::string error;
        auto paths = SaveDataPathsGenerator::GetSavePath(row.base, std::make_shared<DataLoadType>(), row.kind,
                                                         character, world, session, row.prefix, row.suffix, &error);
        EXPECT_TRUE(paths) << error;
        return paths;
    }
};

TEST_F(SaveLayoutTest, GetSavePath_LaysOutEveryFileOfANamedCharacterAndWorld)
{
    // A main path is the kind's folder, the name and the file. The backup path repeats all of that
    // below Backups, the name and the session, so one session's folder mirrors the save folder.
    const std::vector<LayoutRow> rows = {
        {SaveDataType::Player, Paths::SAVEPATH_PLAYER_INFO, "", "", "plyr/Alpha/plyrnf.json",
         "Backups/Alpha/S/plyr/Alpha/plyrnf.json"},
        {SaveDataType::Player, Paths::SAVEPATH_PLAYER_ITEMS, "", "", "plyr/Alpha/itms.json",
         "Backups/Alpha/S/plyr/Alpha/itms.json"},
        {SaveDataType::Player, Paths::SAVEPATH_PLAYER_ITEMSHOTKEY, "", "", "plyr/Alpha/itmshtky.json",
         "Backups/Alpha/S/plyr/Alpha/itmshtky.json"},
        {SaveDataType::Player, SaveSuccessTagger::IsSavingDoneTagName, "", "", "plyr/Alpha/IsSavingDoneTag.json",
         "Backups/Alpha/S/plyr/Alpha/IsSavingDoneTag.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_INFO, "", "", "wrld/Alpha/wrldnf.json",
         "Backups/Alpha/S/wrld/Alpha/wrldnf.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_BUILDINGS, "", "", "wrld/Alpha/wrldbldngs.json",
         "Backups/Alpha/S/wrld/Alpha/wrldbldngs.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_CARS, "", "", "wrld/Alpha/crs.json",
         "Backups/Alpha/S/wrld/Alpha/crs.json"},
        {SaveDataType::World, Paths::SAVEPATH_PLACED_ITEMS, "", "", "wrld/Alpha/plcditms.json",
         "Backups/Alpha/S/wrld/Alpha/plcditms.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_STORAGE, Paths::SAVEPATHPREFIX_WORLD_STORAGEIDS, "",
         "wrld/Alpha/idsstrg.json", "Backups/Alpha/S/wrld/Alpha/idsstrg.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_STORAGE, Paths::SAVEPATHPREFIX_WORLD_STORAGEITEMS, "42",
         "wrld/Alpha/itms_strg42.json", "Backups/Alpha/S/wrld/Alpha/itms_strg42.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_STORAGE, Paths::SAVEPATHPREFIX_WORLD_STORAGEITEMS, "-7",
         "wrld/Alpha/itms_strg-7.json", "Backups/Alpha/S/wrld/Alpha/itms_strg-7.json"},
        {SaveDataType::World, Paths::SAVEPATH_WORLD_CARSTORAGEITEMS, Paths::SAVEPATHPREFIX_WORLD_CARSTORAGEITEMS, "3",
         "wrld/Alpha/itms_crstrg3.json", "Backups/Alpha/S/wrld/Alpha/itms_crstrg3.json"},
        {SaveDataType::World, SaveSuccessTagger::IsSavingDoneTagName, "", "", "wrld/Alpha/IsSavingDoneTag.json",
         "Backups/Alpha/S/wrld/Alpha/IsSavingDoneTag.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mainPath);
        auto paths = PathsFor(row, "Alpha", "Alpha");
        ASSERT_TRUE(paths);
        std::string backup = row.backupPath;
        // Searching with both slashes keeps an S inside a name from being hit.
        // Backups/Alpha/S/plyr becomes Backups/Alpha, the session id, then plyr.
        backup.replace(backup.find("/S/"), 3, std::string("/") + Session + "/");
        EXPECT_EQ(paths->DataPath, Save(row.mainPath).string());
        EXPECT_EQ(paths->BackupDataPath, Save(backup).string());
        // GetSavePath creates the folders too, so a file can be written to either path straight
        // away.
        EXPECT_TRUE(fs::is_directory(fs::path(paths->DataPath).parent_path()));
        EXPECT_TRUE(fs::is_directory(fs::path(paths->BackupDataPath).parent_path()));
    }
    EXPECT_EQ(Save("").parent_path().parent_path(), fs::absolute(DataFolder()).lexically_normal());
}

TEST_F(SaveLayoutTest, GetSavePath_TakesTheNameOfItsKind)
{
    // The names differ here because with Alpha for both, as above, a mix-up of character and world
    // would go unnoticed. The backup follows the kind as well: a world file goes below
    // Backups/Land.
    const LayoutRow player{SaveDataType::Player, "plyrnf", "", "", "", ""};
    const LayoutRow world{SaveDataType::World, "wrldnf", "", "", "", ""};
    EXPECT_EQ(PathsFor(player, "Hero", "Land")->DataPath, Save("plyr/Hero/plyrnf.json").string());
    EXPECT_EQ(PathsFor(world, "Hero", "Land")->DataPath, Save("wrld/Land/wrldnf.json").string());
    EXPECT_EQ(PathsFor(world, "Hero", "Land")->BackupDataPath,
              Save(std::string("Backups/Land/") + Session + "/wrld/Land/wrldnf.json").string());
}

TEST_F(SaveLayoutTest, GetSavePath_BlankNameSavesIntoDefault)
{
    const LayoutRow row{SaveDataType::Player, "plyrnf", "", "", "", ""};
    // Spaces and tabs alone count as blank, so all three names share the folder named default.
    for (const std::string name : {"", " ", " \t  "}) {
        SCOPED_TRACE("[" + name + "]");
        auto paths = PathsFor(row, name, name);
        EXPECT_EQ(paths->DataPath, Save("plyr/default/plyrnf.json").string());
        EXPECT_EQ(paths->BackupDataPath,
                  Save(std::string("Backups/default/") + Session + "/plyr/default/plyrnf.json").string());
    }
    // The lookup of backups treats blank names the same way, so it searches where they were
    // written.
    EXPECT_EQ(FileManager::GetBackupSessionSavePath("  "), Save("Backups/default").string());
}

TEST_F(SaveLayoutTest, GetSavePath_WithoutSessionIdHasNoBackupPathAndMakesNoBackupsFolder)
{
    const LayoutRow row{SaveDataType::World, "crs", "", "", "", ""};
    // A blank session id means no backup: the path is empty and does not point at some shared
    // place, and no folder is made for it.
    for (const std::string session : {"", "   "}) {
        auto paths = PathsFor(row, "Alpha", "Alpha", session);
        EXPECT_EQ(paths->DataPath, Save("wrld/Alpha/crs.json").string());
        EXPECT_EQ(paths->BackupDataPath, "");
    }
    EXPECT_FALSE(fs::exists(Save("Backups")));
}

TEST_F(SaveLayoutTest, OrdinaryNames_KeepTheirOwnFolderName)
{
    // The name of 128 letters is at the limit for keeping its own text. A folder name of 129
    // letters is refused further down.
    for (const std::string& name : std::vector<std::string>{"Alpha", "John Smith", "x_y-z 9", "default", std::string(128, 'q')}) {
        EXPECT_EQ(SaveFolderName::FromName(name), name);
        EXPECT_EQ(SaveFolderName::ToName(name), name);
    }
}

// Each name must land in one folder of its own inside the save folder, and be readable back.
const std::vector<std::string>& HostileNames()
{
    // The names have to differ from each other, as the test counts folders against them. The one
    // with a null byte passes its length, since a plain literal would end at that byte. Those with
    // percent signs look as if they were already escaped, so they would clash with other names if
    // the percent sign itself were left alone.
    static const std::vector<std::string> names = {
        "../../x", "a/b", "/abs", ".", "..", "...", ".hidden", "a.b", std::string(300, 'n'),
        std::string(200, '/'), "line\nbreak", "tab\there", std::string("nul\0byte", 8), "\x01\x1f\x7f", "100%",
        "%41", "%%0000000000000000", "\xC3\xA9t\xC3\xA9", "back\\slash", "~", "name ", " name",
    };
    return names;
}

TEST_F(SaveLayoutTest, HostileNames_StayInsideTheSaveFolderAndMapBackToThemselves)
{
    const fs::path saveFolder = FileManager::SaveFolder();
    std::set<std::string> folders;
    for (const auto& name : HostileNames()) {
        SCOPED_TRACE(testing::PrintToString(name));
        const std::string folder = SaveFolderName::FromName(name);
        // insert tells whether the folder was new, so of two names that share one the second
        // fails.
        EXPECT_TRUE(folders.insert(folder).second) << "shared folder " << folder;
        EXPECT_LE(folder.size(), SaveFolderName::MaxFolderNameLength);
        EXPECT_EQ(folder.find('/'), std::string::npos);
        EXPECT_NE(folder, ".");
        EXPECT_NE(folder, "..");
        EXPECT_NE(folder.front(), '.');

        for (const auto kind : {SaveDataType::Player, SaveDataType::World}) {
            auto paths = PathsFor({kind, "plyrnf", "", "", "", ""}, name, name);
            ASSERT_TRUE(paths);
            // Files are really written, so the walk over AllFiles below sees where they landed on
            // disk.
            ASSERT_TRUE(FileManager::SaveDataAtPath(*paths, "data"));
            for (const auto& path : {paths->DataPath, paths->BackupDataPath}) {
                // This compares path text only. A path outside the save folder starts with two
                // dots, and one with no relation to it comes out empty.
                const auto relative = fs::path(path).lexically_relative(saveFolder);
                EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << path;
            }
            const fs::path mainFolder = fs::path(paths->DataPath).parent_path();
            EXPECT_EQ(mainFolder.filename().string(), folder);
            // ReadName is given the folder on disk and not only its name, because a hashed folder
            // name cannot be turned back and the real name is kept in a file inside.
            EXPECT_EQ(SaveFolderName::ReadName(mainFolder), name);
        }
        // Both kinds were backed up under one session, so its id is listed once.
        EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs(name), std::vector<std::string>{Session});
    }
    for (const auto& file : AllFiles()) {
        // weakly_canonical follows links and dots on the disk itself, so this finds a stray file
        // that the text comparison above would let pass.
        const auto relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(saveFolder));
        EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << file;
    }
    // As many folders as names means that none were merged and no extra one was made on the way.
    const auto characters = FileManager::GetAllSubDirs(Paths::SAVEPATHPARENT_PLAYER);
    EXPECT_EQ(characters.size(), HostileNames().size());
    std::vector<std::string> namesBack;
    for (const auto& folder : characters)
        namesBack.push_back(SaveFolderName::ReadName(saveFolder / "plyr" / folder).value_or("<unreadable>"));
    auto expected = HostileNames();
    std::sort(expected.begin(), expected.end());
    std::sort(namesBack.begin(), namesBack.end());
    EXPECT_EQ(namesBack, expected);
}

TEST_F(SaveLayoutTest, FolderNames_ThisCodeNeverMakesReadAsNoName)
{
    // ToName accepts only what FromName would produce. %41 would decode to the letter A, but
    // letters are kept as they are, so no name leads to that folder; accepting it would give one
    // name two folders.
    for (const std::string& folder : std::vector<std::string>{"", ".", "..", "a.b", "%2e", "%2", "%", "%G1", "%41", "a%2Fb%", "%%zz",
                                     "Bob's", std::string(129, 'a')}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(SaveFolderName::ToName(folder), std::nullopt);
    }
}

TEST_F(SaveLayoutTest, HashedFolder_ThatBelongsToAnotherNameIsRefused)
{
    const std::string name(300, 'a');
    const LayoutRow row{SaveDataType::Player, "plyrnf", "", "", "", ""};
    auto paths = PathsFor(row, name, name);
    ASSERT_TRUE(paths);
    // A name of 300 letters is too long for a folder, so the folder is hashed and this file says
    // whose it is. Writing another owner into it imitates two names with the same hash, and
    // refusing the path keeps their saves from mixing.
    const fs::path nameFile = fs::path(paths->DataPath).parent_path() / SaveFolderName::NameFileName;
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(nameFile, "somebody else"));

    std::string error;
    EXPECT_FALSE(SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(), SaveDataType::Player, name, name, "", "", "",
                                                     &error));
    EXPECT_TRUE(error.starts_with("An error has occured while retrieving save path.\n")) << error;
    EXPECT_NE(error.find("another name"), std::string::npos) << error;
}

TEST_F(SaveLayoutTest, GetSavePath_FailureFromTheFileSystemReachesTheCaller)
{
    // A file sitting where the folder should go makes creating it fail without any change of
    // permissions.
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(Save("plyr"), "a file where the folder goes"));
    std::string error;
    EXPECT_FALSE(SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(), SaveDataType::Player,
                                                     "Alpha", "Alpha", Session, "", "", &error));
    EXPECT_TRUE(error.starts_with("An error has occured while retrieving save path.\n")) << error;
}

TEST_F(SaveLayoutTest, GetAllBackupIDs_ListsOldestFirst)
{
    // Created out of order, since a directory listing promises none. All ids have the same number
    // of digits, so sorting them as text also sorts them as numbers: 20261226101459999 comes
    // before 20261226101500000.
    for (const std::string id : {"20261226101500000", "20250101000000000", "20261226101459999"})
        ASSERT_TRUE(fs::create_directories(Save("Backups/Alpha/" + id)));
    EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs("Alpha"),
              (std::vector<std::string>{"20250101000000000", "20261226101459999", "20261226101500000"}));
    EXPECT_EQ(SaveDataPathsGenerator::GetBackupFolder("Alpha", "20250101000000000"),
              Save("Backups/Alpha/20250101000000000").string());
}

TEST_F(SaveLayoutTest, GetAllSubDirs_OfAMissingFolderCreatesItAndIsEmpty)
{
    // Having no saves yet is an ordinary state, so listing makes the folder, returns nothing and
    // logs no error.
    EXPECT_TRUE(FileManager::GetAllSubDirs("plyr").empty());
    EXPECT_TRUE(fs::is_directory(Save("plyr")));
    EXPECT_TRUE(SaveDataPathsGenerator::GetAllBackupIDs("Nobody").empty());
    EXPECT_FALSE(ErrorLogged(""));
}

} // namespace
