/*
 * Sends each message through one path: Write formats a tagged line, copies it to the log file if
 * one is open, then hands the untagged message to the installed sink or, with none, prints the
 * line to stderr. The sink and the file have separate mutexes, and no code here holds both at
 * once. Both live in function-local statics built on first use, so logging also works during
 * static initialization of other source files.
 */
#include "engine/platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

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

struct FileState {
    std::mutex mutex;
    std::FILE* file = nullptr;
};

FileState& LogFile()
{
    static FileState state;
    return state;
}

// The caller holds the file's mutex.
void WriteLocked(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

std::string Formatted(LogLevel level, std::string_view message)
{
    std::string line;
    // The 12 spare bytes cover the longest tag: "[warning] " takes 10, and the line break that
    // Write may add makes 11.
    line.reserve(message.size() + 12);
    line += '[';
    line += Log::LevelName(level);
    line += "] ";
    line += message;
    return line;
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
        // The lock covers just this pointer copy, so a sink may call SetSink without deadlocking,
        // and the copy keeps the sink alive until the call returns.
        sink = CurrentSink();
    }
    std::string line = Formatted(level, message);
    WriteToFile(line);
    if (sink) {
        (*sink)(level, message);
        return;
    }
    // One write per line keeps lines from different threads whole.
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool Log::OpenFile(const std::filesystem::path& path, std::string& error)
{
    // "e": the file is not handed to child processes.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) {
        // errno is read straight after the failed fopen, before another library call can overwrite
        // it.
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    FileState& state = LogFile();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = file;
    return true;
}

void Log::CloseFile()
{
    FileState& state = LogFile();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

bool Log::HasFile()
{
    FileState& state = LogFile();
    std::lock_guard lock(state.mutex);
    return state.file != nullptr;
}

void Log::WriteToFile(std::string_view line)
{
    FileState& state = LogFile();
    std::lock_guard lock(state.mutex);
    if (state.file) WriteLocked(state.file, line);
}

void Log::SetSink(Sink sink)
{
    // An empty function becomes a null pointer here, because Write tests only the pointer and
    // calling an empty std::function would throw.
    auto next = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(next);
}

} // namespace Engine
