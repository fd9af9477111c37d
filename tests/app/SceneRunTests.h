// Shared by the scripted scene runs: starts the real quorvale executable headless in the game
// scene with a script from tests/app/scripts, and reads back the log and the data folder it leaves.
#pragma once

#include "support/TestGround.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace SceneRun {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline fs::path ScriptPath(const std::string& name) { return fs::path(__FILE__).parent_path() / "scripts" / name; }

// The log's lines from "[Log] <title>: " on, in order, with the title and the caller cut off.
inline std::vector<std::string> Lines(const std::string& log, const std::string& title)
{
    std::vector<std::string> found;
    const std::string head = "[Log] " + title + ": ";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(head, 0) != 0) continue;
        std::string content = line.substr(head.size());
        if (const auto caller = content.rfind(" ("); caller != std::string::npos && content.back() == ')')
            content.resize(caller);
        found.push_back(content);
    }
    return found;
}

// True when every expected text starts one of the lines, in this order (others may lie between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    std::size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
        if (at == lines.size()) {
            std::string shown;
            for (const std::string& line : lines) shown += "\n  " + line;
            return ::testing::AssertionFailure() << "'" << want << "' missing or out of order in:" << shown;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

inline std::optional<nlohmann::json> ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) return std::nullopt;
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct RunResult {
    int exitCode = -1;   // -1 when killed or not started
    std::string log;
    std::string stderrText;
};

class SceneRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("quorvale-scene-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(Data());
        // This player answered the data-collection question on an earlier start; the scenes
        // play on the flat test ground.
        std::ofstream(Data() / "prefs.json")
            << R"({"AcceptDataCollection_GDPR": {"type": "int", "value": 1}, "WorldMapToLoad": {"type": "int", "value": )"
            << TestSupport::TestGroundMap() << "}}";
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(folder, ec);
    }

    fs::path Data() const { return folder / "data"; }
    fs::path Saved(const std::string& relative) const { return Data() / "SaveData" / relative; }

    // The game scene headless at 60 frames a second for `frames` frames, playing `script`.
    RunResult Play(const std::string& script, int frames, int seed, const std::string& name)
    {
        const fs::path log = folder / (name + ".log");
        const fs::path err = folder / (name + ".err");
        std::vector<std::string> args{QUORVALE_APP_PATH, "--headless", "--scene", "2", "--fixed-dt", "0.0166667",
                                      "--seed", std::to_string(seed), "--frames", std::to_string(frames),
                                      "--data-dir", Data().string(), "--script", ScriptPath(script).string(),
                                      "--log", log.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Sound goes to the null device, as on a machine without one.
        ::setenv("ALSOFT_DRIVERS", "null", 1);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        RunResult result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "quorvale did not end within 150 s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.log = ReadText(log);
        result.stderrText = ReadText(err);
        return result;
    }

    fs::path folder;
};

} // namespace SceneRun
