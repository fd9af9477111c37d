#include "core/common/Debugging.h"

#include "engine/platform/Log.h"

#include <cstdio>
#include <memory>

namespace Global {

namespace {

Debugging::Sink& CurrentSink()
{
    static Debugging::Sink sink;
    return sink;
}

// A sink that reports through Print would otherwise recurse without end.
bool g_InPrint = false;

} // namespace

void Debugging::Print(MessageLevel messageLevel, std::string_view title, std::string_view content,
                      std::string_view verbosePrint, std::string_view caller)
{
    Sink& sink = CurrentSink();
    if (!sink || g_InPrint) return;
    g_InPrint = true;
    try {
        const Message message{messageLevel, std::string(title), std::string(content), std::string(verbosePrint),
                              std::string(caller)};
        // A copy, so a sink that replaces itself is not destroyed while it runs.
        const Sink current = sink;
        current(message);
    } catch (...) {
        // Logging must never take the game down.
    }
    g_InPrint = false;
}

void Debugging::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

bool Debugging::HasSink() { return static_cast<bool>(CurrentSink()); }

std::string Debugging::FormatLine(const Message& message)
{
    // Appended piece by piece: "literal" + string trips a false -Wrestrict in optimised GCC 12 builds.
    std::string line = "[";
    line += Types::EnumText(message.level);
    line += "] ";
    line += message.title;
    if (!message.content.empty()) {
        if (!message.title.empty()) line += ": ";
        line += message.content;
    }
    if (!message.caller.empty()) {
        line += " (";
        line += message.caller;
        line += ')';
    }
    if (!message.verbosePrint.empty()) {
        line += '\n';
        line += message.verbosePrint;
    }
    return line;
}

Debugging::Sink Debugging::FileSink(const std::filesystem::path& path)
{
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "w"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (!file) {
        Engine::Log::Error("Cannot open the log file '" + path.string() + "'; game messages are discarded.");
        return {};
    }
    return [file](const Message& message) {
        const std::string line = FormatLine(message) + "\n";
        std::fwrite(line.data(), 1, line.size(), file.get());
        std::fflush(file.get());
    };
}

Debugging::Sink Debugging::EngineLogFileSink()
{
    return [](const Message& message) { Engine::Log::WriteToFile(FormatLine(message)); };
}

} // namespace Global
