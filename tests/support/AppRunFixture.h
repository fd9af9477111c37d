#pragma once

// Runs the real quorvale executable as a user would, in a folder of its own per test.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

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

namespace TestSupport {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;   // -1 when killed or not started
    std::string stdoutText;
    std::string stderrText;
};

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment of this process with some variables changed (a value) or removed (nullopt).
inline std::vector<std::string> Environment(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value) env.push_back(name + "=" + *value);
    }
    return env;
}

class AppRunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("quorvale-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "-" +
                  std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Mesa's software GL leaves a few bytes behind when SDL unloads it, which the leak checker
    // of a sanitizer build would turn into a failing exit code; the other checks stay on.
    static std::string NoLeakCheck()
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        return std::string(options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
    }

    // A windowed run renders with the offscreen driver, chosen as a user would choose it.
    static std::map<std::string, std::optional<std::string>> Windowed()
    {
        return {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}, {"ASAN_OPTIONS", NoLeakCheck()}};
    }

    static std::map<std::string, std::optional<std::string>> Headless() { return {{"ALSOFT_DRIVERS", "null"}}; }

    RunResult Run(const std::vector<std::string>& args,
                  const std::map<std::string, std::optional<std::string>>& env = Headless())
    {
        static int runs = 0;
        const fs::path out = folder / ("run-" + std::to_string(++runs) + ".out");
        const fs::path err = folder / ("run-" + std::to_string(runs) + ".err");
        std::vector<std::string> argStore{QUORVALE_APP_PATH};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore = Environment(env);
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        RunResult result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        // A run that should refuse but starts the game instead would never end on its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "quorvale did not end within 60 s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.stdoutText = ReadText(out);
        result.stderrText = ReadText(err);
        return result;
    }

    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

inline std::optional<Image> LoadPng(const fs::path& path)
{
    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) return std::nullopt;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
    stbi_image_free(pixels);
    return image;
}

} // namespace TestSupport
