/*
 * These tests pin down how the done tags of a save decide what the next start loads and which
 * backup sessions are pruned. A save turns its tags to false, writes its records and turns the
 * tags to true, so a save cut short leaves a negative tag behind. SaveSuccessTagger writes and
 * judges the tags, and GameSavingManager uses that verdict to pick main files or a backup session
 * and to delete old sessions. The fixtures build tag files by hand or run that save sequence, then
 * compare what is left in the save folder.
 */
#include "SaveTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "save/GameSavingManager.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/SaveSuccessTagger.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Saving::SaveDataType;

namespace {

class DoneSavingTagTest : public SaveTesting::SaveFolderTest {
protected:
    // An empty optional leaves the file absent, while an empty string creates an empty file; the
    // tests rely on the difference. A failed ASSERT here only leaves this helper, so the calling
    // test carries on.
    static void Put(const std::string& relative, const std::optional<std::string>& text)
    {
        if (text) {
            ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(Save(relative), *text));
        }
    }
    static void MainTags(const std::optional<std::string>& character, const std::optional<std::string>& world)
    {
        Put("plyr/Alpha/IsSavingDoneTag.json", character);
        Put("wrld/Alpha/IsSavingDoneTag.json", world);
    }
    static void Session(const std::string& id, const std::optional<std::string>& character,
                        const std::optional<std::string>& world)
    {
        // create_directories returns false when the folder is already there, hence the second
        // check. The folder exists even when both tags are left out.
        ASSERT_TRUE(fs::create_directories(Save("Backups/Alpha/" + id)) || fs::exists(Save("Backups/Alpha/" + id)));
        Put("Backups/Alpha/" + id + "/plyr/Alpha/IsSavingDoneTag.json", character);
        Put("Backups/Alpha/" + id + "/wrld/Alpha/IsSavingDoneTag.json", world);
    }
    // A session counts as valid only with a positive tag in both its player and its world branch.
    static void ValidSession(const std::string& id) { Session(id, "true\n" + id, "true\n" + id); }

    // One save as the hub makes it: tags off, the files, tags on; `finished` false stops before the last step.
    static void SaveOnce(const std::string& id, const std::string& record, bool finished = true)
    {
        SaveSuccessTagger tagger("Alpha", "Alpha");
        ASSERT_TRUE(tagger.ToggleDoneSavingTag(false, id));
        // Only the player record is written. Because the session id is passed, the same text also
        // lands in that session's backup folder, which is what a later fallback reads.
        auto paths = SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(), SaveDataType::Player, "Alpha", "Alpha",
                                                         id, "", "");
        ASSERT_TRUE(paths);
        ASSERT_TRUE(FileManager::SaveDataAtPath(*paths, record));
        if (finished) {
            ASSERT_TRUE(SaveSuccessTagger("Alpha", "Alpha").ToggleDoneSavingTag(true, id));
        }
    }

    // The names are set after AddComponent has returned, so nothing the hub does while waking can
    // depend on them. Callers don't own the pointer; a test that wants a hub gone destroys its
    // game object.
    GameSavingManager* MakeHub()
    {
        auto* hub = Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
        hub->CharacterNameLoaded = "Alpha";
        hub->WorldNameLoaded = "Alpha";
        return hub;
    }
};

TEST_F(DoneSavingTagTest, ToggleDoneSavingTag_WritesBothTagsAndTheirBackupCopies)
{
    const std::string id = "20261226043000123";
    const std::vector<std::string> files = {
        "plyr/Alpha/IsSavingDoneTag.json", "wrld/Alpha/IsSavingDoneTag.json",
        "Backups/Alpha/" + id + "/plyr/Alpha/IsSavingDoneTag.json",
        "Backups/Alpha/" + id + "/wrld/Alpha/IsSavingDoneTag.json"};
    // Running false first and true second also shows that the second toggle replaces all four
    // files written by the first, main and backup alike.
    for (const bool toggle : {false, true}) {
        ASSERT_TRUE(SaveSuccessTagger("Alpha", "Alpha").ToggleDoneSavingTag(toggle, id));
        for (const auto& file : files)
            EXPECT_EQ(Read(Save(file)), std::string(toggle ? "true" : "false") + "\n" + id) << file;
    }
}

TEST_F(DoneSavingTagTest, ToggleDoneSavingTag_FirstFailedWriteStopsAndReachesTheCaller)
{
    int writes = 0;
    // The counter moves only on the rename stage and fails just the first one. Later writes would
    // succeed, so the empty folder checked below shows that the toggle stopped at the first
    // failure instead of going on to the next tag.
    Engine::FileSystem::SetWriteFaultForTesting([&](std::string_view s) { return s == "rename" && ++writes == 1; });
    std::string error;
    EXPECT_FALSE(SaveSuccessTagger("Alpha", "Alpha").ToggleDoneSavingTag(false, "1", &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_TRUE(AllFiles().empty());
}

TEST_F(DoneSavingTagTest, IsTagPositive_TrueUnlessBlankOrBeginningWithFalse)
{
    // The negative check is a plain prefix match, so \"falsetto\" is negative as well as
    // \"false\\n123\". Leading spaces are not skipped for it: \"  false\" is positive, although a
    // tag of nothing but white space is negative.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},          {"   ", false},      {"\n", false},  {"false", false},
        {"false\n123", false}, {"falsetto", false}, {"true", true}, {"true\n20261226043000123", true},
        {"  false", true},    {"garbage", true},
    };
    for (const auto& [tag, positive] : cases)
        EXPECT_EQ(SaveSuccessTagger::IsTagPositive(tag), positive) << testing::PrintToString(tag);
}

// An absent optional means the tag file does not exist, and an empty string means it exists with
// no text. The two lead to different results when both files are concerned, so keep them apart.
struct MainTagCase {
    const char* state;
    std::optional<std::string> character;
    std::optional<std::string> world;
    bool loadsMainFiles;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MainTagCase. Failures then show the state's name.
void PrintTo(const MainTagCase& c, std::ostream* os) { *os << c.state; }

class MainTagStateTest : public DoneSavingTagTest, public testing::WithParamInterface<MainTagCase> {};

TEST_P(MainTagStateTest, ReadDoneSaveTagAndGetBackup_ChoosesMainFilesOrNewestValidBackup)
{
    const auto& c = GetParam();
    ValidSession("20261226040000000");
    ValidSession("20261226040300000");
    // The newest session has a positive player tag but a negative world tag. The right fallback is
    // therefore the middle one, 20261226040300000, which differs both from the newest folder and
    // from the oldest valid one.
    Session("20261226040600000", "true\n20261226040600000", "false\n20261226040600000");
    MainTags(c.character, c.world);

    SaveSuccessTagger tagger("Alpha", "Alpha");
    ASSERT_TRUE(tagger.InitializeSavePaths(""));
    // Starting from a non-empty value shows that the method clears the out parameter when the main
    // files are chosen.
    std::string backup = "stale";
    EXPECT_EQ(tagger.ReadDoneSaveTagAndGetBackup(backup), c.loadsMainFiles);
    EXPECT_EQ(backup, c.loadsMainFiles ? "" : "20261226040300000");
}

// Two missing tags mean the files were never tagged and still load. One missing tag beside a
// positive one counts as damage and sends the load to a backup, just as an empty or negative tag
// does.
INSTANTIATE_TEST_SUITE_P(
    TagStates, MainTagStateTest,
    testing::Values(MainTagCase{"BothMissing", std::nullopt, std::nullopt, true},
                    MainTagCase{"BothPositive", "true\n1", "true\n1", true},
                    MainTagCase{"BareTrue", "true", "true", true},
                    MainTagCase{"CharacterNegative", "false\n1", "true\n1", false},
                    MainTagCase{"BothNegative", "false\n1", "false\n1", false},
                    MainTagCase{"WorldTagDeleted", "true\n1", std::nullopt, false},
                    MainTagCase{"CharacterTagEmpty", "", "true\n1", false}),
    [](const testing::TestParamInfo<MainTagCase>& info) { return std::string(info.param.state); });

// Each session fails in its own way: both tags negative, the world tag missing, the player tag
// empty. The empty string is the answer for no usable session, so it must not pass as a positive
// session id itself.
TEST_F(DoneSavingTagTest, GetBackupSessionToLoad_IsEmptyWhenNoSessionIsValid)
{
    Session("20261226040000000", "false\n20261226040000000", "false\n20261226040000000");
    Session("20261226040300000", "true\n20261226040300000", std::nullopt);
    Session("20261226040600000", "", "true\n20261226040600000");
    SaveSuccessTagger tagger("Alpha", "Alpha");
    EXPECT_EQ(tagger.GetBackupSessionToLoad(), "");
    EXPECT_FALSE(tagger.IsBackupSaveTagPositive(""));
}

TEST_F(DoneSavingTagTest, SaveKilledBeforeItsDoneTags_NextStartReadsThePreviousBackupSession)
{
    SaveOnce("20261226040000000", "older");
    // This second save has already replaced the main player file with \"newer\" and left its tags
    // at false, both in the main folders and in its own session. Neither may be loaded, which
    // leaves the older session.
    SaveOnce("20261226040300000", "newer", false);

    auto* hub = MakeHub();
    const auto chosen = hub->ChooseDataToLoad();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "20261226040000000");
    EXPECT_EQ(hub->LoadType->DataToLoad, DataLoadType::LoadType::BackupFile);

    // ChooseDataToLoad has switched the hub's shared LoadType to BackupFile, and these paths hold
    // that same object. GetDataPath therefore gives the backup copy with \"older\", not the main
    // file.
    auto paths = SaveDataPathsGenerator::GetSavePath("plyrnf", hub->LoadType, SaveDataType::Player, "Alpha", "Alpha",
                                                     *chosen, "", "");
    ASSERT_TRUE(paths);
    EXPECT_EQ(FileManager::ReadFileAsString(paths->GetDataPath()), "older");
}

TEST_F(DoneSavingTagTest, FinishedSaveOrMenuCreatedCharacter_LoadsTheMainFiles)
{
    // An empty session id writes the main file alone and no tags are toggled, which is the state
    // of a character that has not been saved in game yet.
    auto firstRecord = SaveDataPathsGenerator::GetSavePath("plyrnf", std::make_shared<DataLoadType>(), SaveDataType::Player, "Alpha", "Alpha",
                                                           "", "", "");
    ASSERT_TRUE(firstRecord);
    ASSERT_TRUE(FileManager::SaveDataAtPath(*firstRecord, "from the menu"));
    auto* hub = MakeHub();
    // An empty optional means that no backup session is needed and the main files are used.
    EXPECT_EQ(hub->ChooseDataToLoad(), std::nullopt);

    SaveOnce("20261226040000000", "in game");
    EXPECT_EQ(hub->ChooseDataToLoad(), std::nullopt);
    EXPECT_EQ(hub->LoadType->DataToLoad, DataLoadType::LoadType::SaveFile);
}

// A second hub does not take over while the first lives, and it does not inherit the place when
// the first is destroyed: Instance becomes empty until another hub is made. Each hub also has its
// own LoadType, so switching one to a backup leaves the other alone.
TEST_F(DoneSavingTagTest, Instance_IsTheFirstLiveHub)
{
    auto* first = MakeHub();
    auto* second = MakeHub();
    EXPECT_EQ(GameSavingManager::Instance.Get(), first);
    Engine::Destroy(first->gameObject());
    // The destroyed hub is looked for only after a frame has run.
    Frames(1);
    EXPECT_FALSE(GameSavingManager::Instance);
    auto* third = MakeHub();
    EXPECT_EQ(GameSavingManager::Instance.Get(), third);
    EXPECT_NE(third->LoadType, second->LoadType);
}

// Both lists hold session indexes. `kept` must be in ascending order, because it is compared
// element by element with the ids as GetAllBackupIDs returns them.
struct PruneCase {
    const char* name;
    int sessions;
    std::vector<int> invalid;  // 0 is the oldest
    std::vector<int> kept;
};

void PrintTo(const PruneCase& c, std::ostream* os) { *os << c.name; }

class PruneTest : public DoneSavingTagTest, public testing::WithParamInterface<PruneCase> {
protected:
    // The index moves the minute, so a higher index is a later session: Id(0) is 20261226041000000
    // and Id(11) is 20261226042100000. The fixed width makes text order the same as time order.
    static std::string Id(int i) { return SaveSessionClock::Format({2026, 12, 26, 4, 10 + i, 0, 0}); }
};

TEST_P(PruneTest, TriggerDeleteInvalidBackupData_KeepsTheNineNewestValidSessions)
{
    const auto& c = GetParam();
    for (int i = 0; i < c.sessions; ++i) {
        // The index picks the kind of damage by its remainder. With 2, 6 and 10 invalid, session 2
        // gets an empty player tag, session 6 two negative tags and session 10 no world tag.
        const bool invalid = std::find(c.invalid.begin(), c.invalid.end(), i) != c.invalid.end();
        // The ways a session goes bad: cut short, a tag lost, a tag emptied.
        if (!invalid)
            ValidSession(Id(i));
        else if (i % 3 == 0)
            Session(Id(i), "false\n" + Id(i), "false\n" + Id(i));
        else if (i % 3 == 1)
            Session(Id(i), "true\n" + Id(i), std::nullopt);
        else
            Session(Id(i), "", "true\n" + Id(i));
    }
    auto* hub = MakeHub();
    std::string error;
    EXPECT_TRUE(hub->TriggerDeleteInvalidBackupData(&error)) << error;

    std::vector<std::string> expected;
    for (const int i : c.kept)
        expected.push_back(Id(i));
    EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs("Alpha"), expected);
}

// Up to nine sessions nothing is deleted, not even invalid ones. Above nine, invalid sessions go
// first and then the oldest valid ones until nine remain. Ten with three invalid end at seven;
// twelve with the newest invalid lose 11 for its tags, then 0 and 1 as the oldest of eleven valid
// ones.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PruneTest,
    testing::Values(PruneCase{"NineWithTwoInvalidAreLeftAlone", 9, {1, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                    PruneCase{"TenValidLoseTheOldest", 10, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    PruneCase{"TenWithThreeInvalidLoseTheInvalid", 10, {0, 5, 9}, {1, 2, 3, 4, 6, 7, 8}},
                    PruneCase{"TwelveWithThreeInvalidKeepNineValid", 12, {2, 6, 10}, {0, 1, 3, 4, 5, 7, 8, 9, 11}},
                    PruneCase{"TwelveValidLoseTheThreeOldest", 12, {}, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
                    PruneCase{"TwelveWithNewestInvalid", 12, {11}, {2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const testing::TestParamInfo<PruneCase>& info) { return std::string(info.param.name); });

// Given ids bypass the limit of nine: one of only three sessions is deleted here. The other
// session with negative tags stays because its id was not passed.
TEST_F(DoneSavingTagTest, DeleteInvalidBackupData_WithGivenIdsLooksAtThoseAlone)
{
    ValidSession("20261226040000000");
    Session("20261226040300000", "false\n1", "false\n1");
    Session("20261226040600000", "false\n1", "false\n1");
    auto* hub = MakeHub();
    EXPECT_TRUE(hub->DeleteInvalidBackupData("Alpha", std::vector<std::string>{"20261226040300000"}));
    EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs("Alpha"),
              (std::vector<std::string>{"20261226040000000", "20261226040600000"}));
}

TEST_F(DoneSavingTagTest, DeleteBackupData_RefusesIdsThatAreNotOneSession)
{
    ValidSession("20261226040000000");
    auto* hub = MakeHub();
    // Joined to the folder of the name, these would mean that folder itself, something above it or
    // a nested path. Accepting one could delete far more than a single session.
    for (const std::string id : {"", " ", ".", "..", "../..", "a/b"}) {
        EXPECT_FALSE(hub->DeleteBackupData("Alpha", id)) << id;
    }
    EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs("Alpha"), std::vector<std::string>{"20261226040000000"});
    EXPECT_TRUE(fs::exists(Save("Backups/Alpha/20261226040000000/plyr/Alpha/IsSavingDoneTag.json")));
    // A proper id is still deleted, which shows that the refusals above were not a general
    // failure.
    EXPECT_TRUE(hub->DeleteBackupData("Alpha", "20261226040000000"));
    EXPECT_TRUE(SaveDataPathsGenerator::GetAllBackupIDs("Alpha").empty());
}

// Characters and worlds share the folder Backups/<name>: a world named like another character
// puts its branches beside that character's sessions.
class SharedNameTest : public DoneSavingTagTest {
protected:
    static std::string Id(int minute) { return SaveSessionClock::Format({2026, 12, 26, 5, minute, 0, 0}); }

    // One whole save of `character` in `world`, then the pruning that follows it.
    void SaveAndPrune(const std::string& character, const std::string& world, const std::string& id)
    {
        ASSERT_TRUE(SaveSuccessTagger(character, world).ToggleDoneSavingTag(false, id));
        // Both records are needed here, unlike in SaveOnce, because the world record goes under
        // Backups/<world>, and that is the folder another character may share.
        for (const auto kind : {SaveDataType::Player, SaveDataType::World}) {
            auto paths = SaveDataPathsGenerator::GetSavePath(kind == SaveDataType::Player ? "plyrnf" : "wrldnf",
                                                             std::make_shared<DataLoadType>(), kind, character, world,
                                                             id, "", "");
            ASSERT_TRUE(paths);
            ASSERT_TRUE(FileManager::SaveDataAtPath(*paths, character + " in " + world));
        }
        ASSERT_TRUE(SaveSuccessTagger(character, world).ToggleDoneSavingTag(true, id));
        auto* hub = Engine::GameObject::Create("SaveHub")->AddComponent<GameSavingManager>();
        hub->CharacterNameLoaded = character;
        hub->WorldNameLoaded = world;
        std::string error;
        EXPECT_TRUE(hub->TriggerDeleteInvalidBackupData(&error)) << error;
        // Each save prunes through a hub of its own, which is destroyed before the next one is
        // made.
        Engine::Destroy(hub->gameObject());
    }

    // The character's own session list is taken first and then filtered by the tags, so a folder
    // that holds only another character's world branch is not counted.
    static std::vector<std::string> ValidSessions(const std::string& character, const std::string& world)
    {
        std::vector<std::string> valid;
        for (const auto& id : SaveDataPathsGenerator::GetCharacterBackupIDs(character))
            if (SaveSuccessTagger(character, world).IsBackupSaveTagPositive(id))
                valid.push_back(id);
        return valid;
    }

    // Both ends are included: Ids(13, 21) gives nine ids.
    static std::vector<std::string> Ids(int first, int last)
    {
        std::vector<std::string> ids;
        for (int i = first; i <= last; ++i)
            ids.push_back(Id(i));
        return ids;
    }
};

TEST_F(SharedNameTest, PruningACharacterWhoseWorldIsNamedLikeAnother_KeepsTheOthersSessions)
{
    for (int i = 0; i < 5; ++i)
        SaveAndPrune("Bravo", "Bravo", Id(i));
    // Alpha plays in a world named Bravo: its world branches go to Backups/Bravo.
    for (int i = 10; i < 22; ++i)
        SaveAndPrune("Alpha", "Bravo", Id(i));

    // Backups/Bravo now holds five sessions of Bravo and world branches of Alpha, together more
    // than nine. Counting folders alone would have cost Bravo some of its five.
    EXPECT_EQ(ValidSessions("Bravo", "Bravo"), Ids(0, 4));
    EXPECT_EQ(ValidSessions("Alpha", "Bravo"), Ids(13, 21)) << "Alpha's own sessions are pruned to nine";
    EXPECT_EQ(SaveDataPathsGenerator::GetAllBackupIDs("Alpha"), Ids(13, 21));
    // The world branches of Alpha's pruned sessions went with them.
    for (int i = 10; i < 13; ++i)
        EXPECT_FALSE(fs::exists(Save("Backups/Bravo/" + Id(i)))) << Id(i);

    // Bravo's own pruning in turn leaves Alpha's world branches alone.
    for (int i = 30; i < 36; ++i)
        SaveAndPrune("Bravo", "Bravo", Id(i));
    // Bravo has made eleven sessions, 0 to 4 and 30 to 35. The two oldest go, which leaves 2 to 4
    // and the six new ones.
    std::vector<std::string> bravoKept = Ids(2, 4);
    for (const auto& id : Ids(30, 35))
        bravoKept.push_back(id);
    EXPECT_EQ(ValidSessions("Bravo", "Bravo"), bravoKept);
    EXPECT_EQ(ValidSessions("Alpha", "Bravo"), Ids(13, 21));
    EXPECT_EQ(Read(Save("Backups/Bravo/" + Id(21) + "/wrld/Bravo/wrldnf.json")), "Alpha in Bravo");
}

TEST_F(SharedNameTest, ABranchLeftEmptyInAnotherCharactersSession_DoesNotMakeThatSessionPrunable)
{
    // Charlie plays in a world named Alpha; an earlier check left an empty Alpha branch in
    // Charlie's session folder.
    SaveAndPrune("Charlie", "Alpha", Id(0));
    // The folder has to be planted after Charlie's save, and it stays without a tag. Read as a
    // session of Alpha it would be invalid and so the first to be pruned.
    ASSERT_TRUE(Engine::FileSystem::CreateDirectories(Save("Backups/Alpha/" + Id(0) + "/plyr/Alpha")));
    for (int i = 10; i < 20; ++i)
        SaveAndPrune("Alpha", "Alpha", Id(i));

    EXPECT_EQ(ValidSessions("Alpha", "Alpha"), Ids(11, 19));
    EXPECT_EQ(ValidSessions("Charlie", "Alpha"), Ids(0, 0));
    // Ten saves of Alpha trigger the pruning. It removes the empty branch but must leave Charlie's
    // world record in the same session folder.
    EXPECT_FALSE(fs::exists(Save("Backups/Alpha/" + Id(0) + "/plyr/Alpha")));
    EXPECT_EQ(Read(Save("Backups/Alpha/" + Id(0) + "/wrld/Alpha/wrldnf.json")), "Charlie in Alpha");
}

TEST_F(SharedNameTest, CheckingASession_CreatesNoFolders)
{
    SaveAndPrune("Charlie", "Alpha", Id(0));
    const auto before = AllFiles();
    // GetSavePath creates folders as a side effect. A check that left such a folder here would
    // plant an empty Alpha branch in Charlie's session, the state the previous test has to cope
    // with.
    EXPECT_FALSE(SaveSuccessTagger("Alpha", "Alpha").IsBackupSaveTagPositive(Id(0)));
    EXPECT_EQ(SaveSuccessTagger("Alpha", "Alpha").GetBackupSessionToLoad(), "");
    EXPECT_FALSE(fs::exists(Save("Backups/Alpha/" + Id(0) + "/plyr")));
    EXPECT_EQ(AllFiles(), before);
}

TEST_F(DoneSavingTagTest, SaveHubWaking_ClearsWhatKilledWritesLeftInTheSaveFolder)
{
    // The child exits at once, and its process id becomes part of the leftover's name. _exit ends
    // it without running exit handlers or flushing buffers copied from the test process.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    // Waiting reaps the child. Until then it would remain as a zombie and its id would still count
    // as an existing process.
    int status = 0;
    ::waitpid(ended, &status, 0);
    const std::string leftover = ".IsSavingDoneTag.json.tmp-" + std::to_string(ended) + "-3";
    ValidSession("20261226040000000");
    Put("wrld/Alpha/notes.txt", "the player's");
    // Planted last: a write into a folder clears it as well.
    Put("Backups/Alpha/20261226040000000/plyr/Alpha/" + leftover, "torn");
    Put("wrld/Alpha/" + leftover, "torn");
    // Confirms that the leftover is still there just before the hub is made, so its disappearance
    // can be put down to the hub waking.
    ASSERT_TRUE(fs::exists(Save("wrld/Alpha/" + leftover)));

    MakeHub();
    EXPECT_FALSE(fs::exists(Save("Backups/Alpha/20261226040000000/plyr/Alpha/" + leftover)));
    EXPECT_FALSE(fs::exists(Save("wrld/Alpha/" + leftover)));
    // The clean-up must take the leftovers only: an unrelated file and the finished tag beside
    // them keep their text.
    EXPECT_EQ(Read(Save("wrld/Alpha/notes.txt")), "the player's");
    EXPECT_EQ(Read(Save("Backups/Alpha/20261226040000000/plyr/Alpha/IsSavingDoneTag.json")),
              "true\n20261226040000000");
}

TEST(SaveSessionClockTest, SessionId_IsSeventeenDigitsOfTheLocalTime)
{
    // Every field is padded with zeros to a fixed width, so month 3 becomes 03 and millisecond 12
    // becomes 012. Without the padding, ids would not sort by time as text.
    EXPECT_EQ(SaveSessionClock::Format({2026, 3, 5, 7, 8, 9, 12}), "20260305070809012");
    SaveSessionClock::SetSourceForTesting([] { return LocalDateTime{2026, 12, 26, 23, 59, 59, 999}; });
    EXPECT_EQ(SaveSessionClock::NewSaveSessionID(), "20261226235959999");
    // A null source brings back the real clock. Its value can't be predicted, so only the length
    // and the digits are checked.
    SaveSessionClock::SetSourceForTesting(nullptr);
    const std::string now = SaveSessionClock::NewSaveSessionID();
    EXPECT_EQ(now.size(), 17u);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
}

} // namespace
