#pragma once

#include <fmt/core.h>

#include <functional>
#include <string_view>
#include <utility>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine's own log. Lines go to stderr as "[info] ...", "[warning] ...", "[error] ..."
// unless a sink is installed (tests capture through one). Safe to call from any thread.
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
