/*
 * Checks where log lines end up: in an installed sink, on stderr when there is none, and in an
 * optional file that gets a copy either way. The tests switch between these targets by letting a
 * LogCapture go out of scope, then compare the exact text, including the level prefix that stderr
 * and the file carry but the sink does not.
 */
#include "engine/platform/Log.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

TEST(Log, SinkReceivesLevelAndMessage_ThenStderrIsRestored)
{
    {
        // Has to be gone before the stderr check below, because lines go to the sink instead of
        // stderr while it exists.
        Testing::LogCapture capture;
        Log::Info("hello");
        Log::Warningf("{} zombies at {:.1f} m", 3, 12.25);
        Log::Error("bad");
        ASSERT_EQ(capture.Lines().size(), 3u);
        EXPECT_EQ(capture.Lines()[0], (std::pair<LogLevel, std::string>{LogLevel::Info, "hello"}));
        // 12.25 is exact in binary and lies halfway between two results, so formatting to one
        // decimal rounds to the even digit and gives 12.2.
        EXPECT_EQ(capture.Lines()[1], (std::pair<LogLevel, std::string>{LogLevel::Warning, "3 zombies at 12.2 m"}));
        EXPECT_EQ(capture.Lines()[2], (std::pair<LogLevel, std::string>{LogLevel::Error, "bad"}));
    }
    ::testing::internal::CaptureStderr();
    Log::Info("to stderr");
    Log::Warning("careful");
    Log::Errorf("code {}", 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] to stderr\n[warning] careful\n[error] code 7\n");
}

// Reads the whole file through its own stream; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, File_CopiesEveryLineWhateverTheSinkAndKeepsItsFileWhenANewOneFails)
{
    Testing::TempFolder folder;
    std::string why;
    ASSERT_TRUE(Log::OpenFile(folder / "run.log", why)) << why;
    {
        Testing::LogCapture capture;
        Log::Info("captured and filed");
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    ::testing::internal::CaptureStderr();
    Log::Warning("to stderr and filed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] to stderr and filed\n");
    // Text passed here gets no level prefix, only a line end, so its own "[Error]" stays as
    // written.
    Log::WriteToFile("[Error] made elsewhere\nwith a second line");

    // Each line is on disk as soon as it is logged, while the file is still open.
    EXPECT_EQ(Contents(folder / "run.log"),
              "[info] captured and filed\n[warning] to stderr and filed\n[Error] made elsewhere\nwith a second line\n");

    // OpenFile does not create the missing folder. The failure must leave run.log open, which the
    // next logged error proves.
    EXPECT_FALSE(Log::OpenFile(folder / "missing" / "other.log", why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_TRUE(Log::HasFile());
    Testing::LogCapture quiet;
    Log::Error("still filed");
    Log::CloseFile();
    Log::Error("not filed");
    EXPECT_FALSE(Log::HasFile());
    const std::string text = Contents(folder / "run.log");
    // Ending on this line shows both that the failed open lost nothing and that nothing was added
    // after CloseFile.
    EXPECT_TRUE(text.ends_with("with a second line\n[error] still filed\n")) << text;
}

} // namespace
} // namespace Engine
