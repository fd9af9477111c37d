#include "core/items/ItemReports.h"

#include "engine/platform/Log.h"

#include <string>

namespace ItemReports {

namespace {

std::string Line(std::string_view title, std::string_view content, std::string_view caller)
{
    std::string line(title);
    if (!content.empty()) {
        line += ": ";
        line += content;
    }
    if (!caller.empty()) {
        line += " (";
        line += caller;
        line += ")";
    }
    return line;
}

} // namespace

void Error(std::string_view title, std::string_view content, std::string_view caller)
{
    Engine::Log::Error(Line(title, content, caller));
}

void Warning(std::string_view title, std::string_view content, std::string_view caller)
{
    Engine::Log::Warning(Line(title, content, caller));
}

void Info(std::string_view title, std::string_view content, std::string_view caller)
{
    Engine::Log::Info(Line(title, content, caller));
}

} // namespace ItemReports
