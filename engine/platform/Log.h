#pragma once

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine's own log. Lines go to stderr as "[info] ...", "[warning] ...", "[error] ..."
// unless a sink is installed (tests capture through one). Safe to call from any thread.
//
// A log file, once opened, receives a copy of every line whatever the sink, and the lines
// other producers (the game's messages) hand to WriteToFile: the one file a player attaches
// to a bug report. It is flushed per line so a crash keeps what came before.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // nullptr restores stderr.
    static void SetSink(Sink sink);

    static const char* LevelName(LogLevel level);

    // Replaces (truncates) the file at path. False with the reason when it cannot be opened;
    // the file in force, if any, is then kept.
    static bool OpenFile(const std::filesystem::path& path, std::string& error);
    static void CloseFile();
    static bool HasFile();
    // One line (it may hold line breaks) to the log file only; nothing when none is open.
    static void WriteToFile(std::string_view line);

    template <class... Args>
    static void Infof(fmt::format_string<Args...> format, Args&&... args)
    {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static void Warningf(fmt::format_string<Args...> format, Args&&... args)
    {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static void Errorf(fmt::format_string<Args...> format, Args&&... args)
    {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }
};

} // namespace Engine
