#pragma once

#include "core/types/EnumText.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Global {

// The game's one log entry point. As shipped it discards every message, so nothing may
// depend on it; a run with --log FILE, or a test, installs a sink that receives them.
class Debugging {
public:
    Debugging() = delete;

    enum class MessageLevel : std::int32_t {
        Log = 0,
        Warning = 1,
        Error = 2,
    };

    struct Message {
        MessageLevel level = MessageLevel::Log;
        std::string title;
        std::string content;
        std::string verbosePrint;
        std::string caller;
    };

    using Sink = std::function<void(const Message&)>;

    // Callers pass a short title, the message with the error's text appended, the exception
    // or trace as verbosePrint and the reporting object's name as caller. Never throws.
    static void Print(MessageLevel messageLevel, std::string_view title, std::string_view content,
                      std::string_view verbosePrint = {}, std::string_view caller = {});

    // nullptr goes back to discarding.
    static void SetSink(Sink sink);
    static bool HasSink();

    // A sink that writes one line per message (and the verbose text on the lines after it)
    // to a fresh file, flushed per message so a crash keeps what came before. Empty, with
    // an engine error, when the file cannot be opened.
    static Sink FileSink(const std::filesystem::path& path);
    // A sink that writes each message to the engine's log file (Engine::Log::OpenFile), among
    // the engine's own lines, so one file holds everything a run logged.
    static Sink EngineLogFileSink();

    // "[Error] Title: content (caller)" followed by the verbose text on its own lines.
    static std::string FormatLine(const Message& message);
};

} // namespace Global

namespace Global::Types {

template <>
struct EnumTable<Debugging::MessageLevel> {
    using E = Debugging::MessageLevel;
    static constexpr std::array members{
        std::pair{E::Log, std::string_view("Log")},
        std::pair{E::Warning, std::string_view("Warning")},
        std::pair{E::Error, std::string_view("Error")},
    };
};

} // namespace Global::Types
