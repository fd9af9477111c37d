#include "engine/platform/Log.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Log, SinkReceivesLevelAndMessage_ThenStderrIsRestored)
{
    {
        Testing::LogCapture capture;
        Log::Info("hello");
        Log::Warningf("{} zombies at {:.1f} m", 3, 12.25);
        Log::Error("bad");
        ASSERT_EQ(capture.Lines().size(), 3u);
        EXPECT_EQ(capture.Lines()[0], (std::pair<LogLevel, std::string>{LogLevel::Info, "hello"}));
        EXPECT_EQ(capture.Lines()[1], (std::pair<LogLevel, std::string>{LogLevel::Warning, "3 zombies at 12.2 m"}));
        EXPECT_EQ(capture.Lines()[2], (std::pair<LogLevel, std::string>{LogLevel::Error, "bad"}));
    }
    ::testing::internal::CaptureStderr();
    Log::Info("to stderr");
    Log::Warning("careful");
    Log::Errorf("code {}", 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] to stderr\n[warning] careful\n[error] code 7\n");
}

} // namespace
} // namespace Engine
