#include "engine/platform/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Held by shared_ptr so a sink can be replaced while another thread is still calling the old one.
std::shared_ptr<Log::Sink>& CurrentSink()
{
    static std::shared_ptr<Log::Sink> sink;
    return sink;
}

} // namespace

const char* Log::LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "log";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    std::shared_ptr<Sink> sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        (*sink)(level, message);
        return;
    }
    // One write per line keeps lines from different threads whole.
    std::string line;
    line.reserve(message.size() + 12);
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::SetSink(Sink sink)
{
    auto next = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(next);
}

} // namespace Engine
