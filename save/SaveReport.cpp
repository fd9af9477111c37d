#include "save/SaveReport.h"

#include "engine/platform/Log.h"

#include <fmt/core.h>

namespace SaveReport {

void Error(std::string_view title, std::string_view message)
{
    Engine::Log::Error(fmt::format("{}: {}", title, message));
}

void Warning(std::string_view title, std::string_view message)
{
    Engine::Log::Warning(fmt::format("{}: {}", title, message));
}

} // namespace SaveReport
