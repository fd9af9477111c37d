/*
 * Checks the way a game message takes from Debugging::Print to the one sink installed for the
 * process, and how it reads as text there. The tests install a capturing object, a lambda, a file
 * sink or the engine's log file as that sink, print, and then look at what arrived. Because the
 * sink is shared state, the fixture removes it after each test.
 */
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "core/common/Debugging.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using Global::Debugging;
using Level = Global::Debugging::MessageLevel;

namespace {

class DebuggingTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override
    {
        // The sink goes first, since a file sink holds its file open inside the folder removed
        // next. The error_code form of remove_all reports trouble without throwing out of the
        // teardown.
        Debugging::SetSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        EngineFixture::TearDown();
    }

    // The process id keeps test programs running side by side out of each other's files. Tests
    // within one process share the path.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorvale-debugging-" + std::to_string(::getpid()));
};

TEST_F(DebuggingTest, Print_WithoutSinkDiscards)
{
    ASSERT_FALSE(Debugging::HasSink());
    Debugging::Print(Level::Error, "Cannot remove item", "An error has occured", "trace", "Inventory");
    // With no sink the message is dropped; it does not fall back to the engine's log.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DebuggingTest, Print_HandsEveryFieldToTheSink)
{
    TestSupport::GameMessageCapture capture;
    Debugging::Print(Level::Warning, "Cannot spawn car", "No prefab", "at Spawn()", "CarSpawner");
    ASSERT_EQ(capture.messages.size(), 1u);
    const auto& m = capture.messages[0];
    EXPECT_EQ(m.level, Level::Warning);
    EXPECT_EQ(m.title, "Cannot spawn car");
    EXPECT_EQ(m.content, "No prefab");
    EXPECT_EQ(m.verbosePrint, "at Spawn()");
    EXPECT_EQ(m.caller, "CarSpawner");
}

TEST_F(DebuggingTest, Print_SurvivesSinksThatThrowOrPrintAgain)
{
    int calls = 0;
    Debugging::SetSink([&calls](const Debugging::Message&) {
        ++calls;
        // This print comes from inside the sink and must be dropped, or the sink would call itself
        // without end.
        Debugging::Print(Level::Log, "nested", "");
        throw std::runtime_error("sink failed");
    });
    EXPECT_NO_THROW(Debugging::Print(Level::Error, "outer", ""));
    EXPECT_NO_THROW(Debugging::Print(Level::Error, "outer again", ""));
    // One call for each outer print. The second shows that the guard against nesting is lifted
    // again even though the sink threw.
    EXPECT_EQ(calls, 2);
}

TEST_F(DebuggingTest, FormatLine_ShowsLevelTitleContentCallerAndVerboseText)
{
    struct Case {
        Debugging::Message message;
        const char* expected;
    };
    // Empty parts take their marks with them: no colon without both title and content, no brackets
    // without a caller, no second line without verbose text.
    const Case cases[] = {
        {{Level::Error, "Cannot remove item", "An error", "trace line", "Inventory"},
         "[Error] Cannot remove item: An error (Inventory)\ntrace line"},
        {{Level::Log, "Saved", "", "", ""}, "[Log] Saved"},
        {{Level::Warning, "", "Only content", "", ""}, "[Warning] Only content"},
    };
    for (const auto& c : cases) EXPECT_EQ(Debugging::FormatLine(c.message), c.expected);
}

TEST_F(DebuggingTest, FileSink_WritesEachMessageAsItArrives)
{
    std::filesystem::create_directories(folder);
    const auto path = folder / "game.log";
    Debugging::SetSink(Debugging::FileSink(path));
    Debugging::Print(Level::Warning, "First", "one");
    Debugging::Print(Level::Error, "Second", "two", "", "Caller");

    // Read while the sink still holds the file open: lines must already be on disk.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Warning] First: one\n[Error] Second: two (Caller)\n");
}

TEST_F(DebuggingTest, FileSink_UnopenableFileIsReportedAndDiscards)
{
    // The parent folder does not exist and is not created, so opening fails. The caller gets an
    // empty sink and the reason goes to the engine's log.
    const auto sink = Debugging::FileSink(folder / "missing-folder" / "game.log");
    EXPECT_FALSE(sink);
    EXPECT_TRUE(LogContains("Cannot open the log file"));
}

TEST_F(DebuggingTest, EngineLogFileSink_PutsGameMessagesAmongTheEngineLines)
{
    std::filesystem::create_directories(folder);
    const auto path = folder / "run.log";
    std::string why;
    ASSERT_TRUE(Engine::Log::OpenFile(path, why)) << why;
    // This sink writes to the file the engine's log has open, so both kinds of line share one file
    // and keep the order in which they were written.
    Debugging::SetSink(Debugging::EngineLogFileSink());
    Engine::Log::Warning("Texture missing");
    Debugging::Print(Level::Error, "Cannot save", "disk full", "at Save()", "SaveManager");
    Debugging::Print(Level::Log, "Saved", "");
    Engine::Log::Info("Scene loaded");
    // Closed before reading, so that lines still held in a buffer reach the disk.
    Engine::Log::CloseFile();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[warning] Texture missing\n"
                          "[Error] Cannot save: disk full (SaveManager)\nat Save()\n"
                          "[Log] Saved\n"
                          "[info] Scene loaded\n");
}

} // namespace
