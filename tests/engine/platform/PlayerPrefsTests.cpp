/*
 * Checks that stored preferences survive a restart, keep their type and are written only when
 * something changed. The store is global, so the fixture points it at a temporary folder and
 * resets it around each test; a restart is played by resetting and loading again. Injected write
 * faults cover failed saves, and hand-written files cover damaged content, which must be set aside
 * as a copy while the readable part stays usable.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/FileSystem.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {
namespace {

using Testing::LogCapture;
using Testing::TempFolder;

// Gives each test an empty data folder and a store without values from the test before.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first access to the store, because prefs.json is looked up in this
        // folder.
        FileSystem::SetDataFolder(m_folder.Path());
        PlayerPrefs::ResetForTesting();
    }
    void TearDown() override
    {
        PlayerPrefs::ResetForTesting();
        // A fault callback may refer to a local variable of the finished test, as the write
        // counter below does, so it must not stay installed.
        FileSystem::SetWriteFaultForTesting(nullptr);
    }
    // What the next run of the game would see.
    static void Restart()
    {
        // Forgets the values in memory so that Load has to take them from prefs.json. Changes must
        // be saved or flushed before this call.
        PlayerPrefs::ResetForTesting();
        PlayerPrefs::Load();
    }
    void WritePrefsFile(std::string_view text) { ASSERT_TRUE(FileSystem::WriteAllTextAtomic(m_folder / "prefs.json", text)); }
    // Matches by prefix because the rest of the name differs between copies. The results are bare
    // file names, so callers join them with the folder.
    std::vector<std::string> CorruptCopies() const
    {
        std::vector<std::string> copies;
        for (const auto& name : FileSystem::ListFiles(m_folder.Path()))
            if (name.starts_with("prefs.json.corrupt-"))
                copies.push_back(name);
        return copies;
    }

    // As a member it exists before SetUp runs and is removed only after TearDown.
    TempFolder m_folder;
};

TEST_F(PlayerPrefsTest, SavedValues_SurviveARestartExactly)
{
    const float tenth = 0.1f;
    // 25165824, which lies above 2^24, where neighbouring floats are two apart.
    const float awkward = 16777216.0f * 1.5f;
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Mixes characters that JSON must escape, such as quotes, a backslash, a newline and a tab,
    // with UTF-8 of two, three and four bytes.
    const std::string quoted = "he said \"hi\"\\ \n\ttab — Ünïcödé 🧟";

    PlayerPrefs::Load();
    PlayerPrefs::SetInt("int", -123456789);
    PlayerPrefs::SetInt("intMax", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("intMin", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("tenth", tenth);
    PlayerPrefs::SetFloat("awkward", awkward);
    PlayerPrefs::SetFloat("tiny", tiny);
    PlayerPrefs::SetFloat("max", std::numeric_limits<float>::max());
    PlayerPrefs::SetFloat("negZero", -0.0f);
    // Infinity is kept here, unlike in Json::Write, which stores it as zero.
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("quoted", quoted);
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -123456789);
    EXPECT_EQ(PlayerPrefs::GetInt("intMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("intMin"), std::numeric_limits<int>::min());
    for (const auto& [key, expected] : {std::pair{"tenth", tenth}, {"awkward", awkward}, {"tiny", tiny},
                                        {"max", std::numeric_limits<float>::max()}, {"negZero", -0.0f},
                                        {"inf", std::numeric_limits<float>::infinity()}}) {
        // The default differs from all the expected values, so a lost key cannot pass as a match.
        const float got = PlayerPrefs::GetFloat(key, 99.0f);
        // Compares the bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof(float)), 0) << key << ": " << got;
    }
    EXPECT_EQ(PlayerPrefs::GetString("quoted"), quoted);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // An empty string is a stored value, so the default must not replace it.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST_F(PlayerPrefsTest, FloatsAreWrittenInShortestForm)
{
    PlayerPrefs::SetFloat("volume", 0.1f);
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto text = FileSystem::ReadAllText(m_folder / "prefs.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("0.1"), std::string::npos) << *text;
    // This is 0.1f with nine digits. Searching for it also catches the longer widened form, which
    // starts the same way.
    EXPECT_EQ(text->find("0.100000001"), std::string::npos) << *text;
}

TEST_F(PlayerPrefsTest, NaN_RoundTrips)
{
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    // NaN is not equal to itself, so the check uses isnan. The default of 1.0 would expose a
    // missing key.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
}

TEST_F(PlayerPrefsTest, PlainGet_ReturnsDefaultWithoutStoringIt)
{
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "x"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    // Had a plain read stored its default, this flush would have created the file.
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(FileSystem::Exists(m_folder / "prefs.json"));
}

TEST_F(PlayerPrefsTest, GetOrCreate_StoresDefaultOnFirstReadOnly)
{
    EXPECT_EQ(PlayerPrefs::GetOrCreateInt("level", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetOrCreateFloat("sensitivity", 1.25f), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetOrCreateString("name", "Survivor"), "Survivor");
    // A different default shows that the value stored by the first call wins.
    EXPECT_EQ(PlayerPrefs::GetOrCreateInt("level", 9), 3);
    EXPECT_EQ(PlayerPrefs::GetOrCreateString("name", "Other"), "Survivor");

    // Storing a default has to count as a change, or this flush would write nothing and the
    // restart would lose it.
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("sensitivity"), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Survivor");
}

TEST_F(PlayerPrefsTest, TypesAreKept_ReadingAsAnotherTypeGivesDefault)
{
    PlayerPrefs::SetInt("count", 5);
    PlayerPrefs::SetFloat("ratio", 0.5f);
    PlayerPrefs::SetString("label", "12");
    // Nothing is converted between types, not even an int to a float or the text "12" to a number.
    EXPECT_EQ(PlayerPrefs::GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("count", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("label", -1), -1);
    // GetOrCreate does not overwrite a key of another type.
    EXPECT_EQ(PlayerPrefs::GetOrCreateFloat("count", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 5);
    // Set replaces the type.
    PlayerPrefs::SetFloat("count", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("count"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll_AreSaved)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The save just before left nothing pending, so the flush writes only if the deletion itself
    // counts as a change.
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, FlushIfDirty_WritesOnlyAfterAChange)
{
    PlayerPrefs::Load();
    // Loading is not a change, so a store without a file does not create one.
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(FileSystem::Exists(m_folder / "prefs.json"));

    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);

    int writes = 0;
    // The callback receives the name of each write stage. Returning false lets the write go on, so
    // here it only counts attempts.
    FileSystem::SetWriteFaultForTesting([&](std::string_view stage) {
        writes += stage == "write" ? 1 : 0;
        return false;
    });
    PlayerPrefs::SetInt("x", 1); // same value: nothing changed
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(writes, 0);
}

TEST_F(PlayerPrefsTest, FailedSave_IsReportedOnceAndRetriedAfterNextChange)
{
    LogCapture log;
    PlayerPrefs::SetInt("x", 1);
    // Returning true makes the rename stage fail, so prefs.json never appears.
    FileSystem::SetWriteFaultForTesting([](std::string_view stage) { return stage == "rename"; });
    // The first flush fails and reports it. The other two must stay silent, or a caller that
    // flushes regularly would fill the log with the same error.
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(FileSystem::Exists(m_folder / "prefs.json"));

    FileSystem::SetWriteFaultForTesting(nullptr);
    // A new change triggers the next attempt, which must also carry x from the failed save.
    PlayerPrefs::SetInt("y", 2);
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("y"), 2);
}

TEST_F(PlayerPrefsTest, AccessBeforeLoad_LoadsFirstAndNeverSavesOverTheFile)
{
    PlayerPrefs::SetInt("kept", 42);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTesting();

    // Without loading first, the save below would write only "added" and wipe "kept" from the
    // file.
    PlayerPrefs::SetInt("added", 1); // no Load call
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("added"), 1);
}

TEST_F(PlayerPrefsTest, CorruptFile_IsReportedSetAsideAndDefaultsUsed)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Covers text cut off before its closing braces, valid JSON that is not an object, and 100
    // levels of nesting, past the default limit of 64. The junk string needs its explicit length
    // of 11 because it starts with a zero byte, where a plain C string would end.
    const Case cases[] = {
        {"syntax error", "{\"volume\": {\"type\": \"float\", \"value\": 0.5"},
        {"not an object", "[1, 2, 3]"},
        {"binary junk", std::string("\x00\xff\xfe garbage", 11)},
        {"too deep", std::string(100, '[') + std::string(100, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies of earlier cases, so the single copy expected below belongs to this
        // one.
        for (const auto& copy : CorruptCopies())
            FileSystem::DeleteFile(m_folder / copy);
        WritePrefsFile(c.text);

        LogCapture log;
        Restart();
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
        EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
        // The damaged file is moved away rather than left in place, so a later save cannot
        // overwrite the only copy.
        EXPECT_FALSE(FileSystem::Exists(m_folder / "prefs.json"));
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy must match the bad input byte for byte, including the zero byte.
        EXPECT_EQ(FileSystem::ReadAllText(m_folder / copies[0]), c.text);
        PlayerPrefs::ResetForTesting();
    }
}

TEST_F(PlayerPrefsTest, BadEntries_AreDroppedAndReportedWhileGoodOnesStay)
{
    // Two good entries surround four bad ones: text under type int, 4294967296, which is 2^32 and
    // too large for an int, a type the store does not know, and a bare number without the type and
    // value object.
    const std::string text = R"({
        "good": {"type": "int", "value": 4},
        "wrongType": {"type": "int", "value": "four"},
        "tooBig": {"type": "int", "value": 4294967296},
        "unknown": {"type": "vector", "value": [1, 2]},
        "flat": 5,
        "name": {"type": "string", "value": "Ann"}
    })";
    WritePrefsFile(text);
    LogCapture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    for (const char* key : {"wrongType", "tooBig", "unknown", "flat"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // Each dropped entry needs an error that names its key, so the user can tell what was
        // lost.
        EXPECT_TRUE(log.Contains(LogLevel::Error, key)) << key;
    }
    // The original is kept for inspection and the good entries are written back.
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the whole file, so the dropped entries can still be found there.
    EXPECT_EQ(FileSystem::ReadAllText(m_folder / copies[0]), text);
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
}

TEST_F(PlayerPrefsTest, SecondCorruptionSameSecond_KeepsBothCopies)
{
    LogCapture log;
    WritePrefsFile("{broken");
    Restart();
    // The two restarts follow each other at once, so a copy name based on the second alone would
    // repeat, and the second copy would replace the first.
    WritePrefsFile("{broken again");
    Restart();
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

} // namespace
} // namespace Engine
