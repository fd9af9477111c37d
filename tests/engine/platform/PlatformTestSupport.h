/*
 * Provides scoped helpers for the platform tests: one owns a temporary folder and the other
 * redirects the log into memory. Both do their setup in the constructor and undo it in the
 * destructor, so a test that returns early through an ASSERT still cleans up.
 */
#pragma once

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Engine::Testing {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // Shared by all folders of this process. Together with the process id it keeps names apart
        // when tests run in parallel processes.
        static std::atomic<int> counter{0};
        // Null when no test is running, hence the fallback name.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        // Parameterised tests have slashes in their names, which would otherwise create nested
        // folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() /
                 ("quorvale-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        // Process ids are reused, so an earlier run that was cut short may have left a folder of
        // the same name.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Captures Engine::Log for the lifetime of the object.
class LogCapture {
public:
    LogCapture()
    {
        // The sink keeps a pointer to this object, so it must stay at one address, and copying is
        // disabled. Each message is copied into a string because the view may not outlive the
        // call.
        Log::SetSink([this](LogLevel level, std::string_view message) { m_lines.emplace_back(level, message); });
    }
    // Returns to the default output and not to a sink set earlier, so captures should not be
    // nested.
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const
    {
        int n = 0;
        for (const auto& line : m_lines)
            n += line.first == level ? 1 : 0;
        return n;
    }
    bool Contains(LogLevel level, std::string_view part) const
    {
        for (const auto& line : m_lines)
            if (line.first == level && line.second.find(part) != std::string::npos)
                return true;
        return false;
    }
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_lines; }

private:
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

} // namespace Engine::Testing
