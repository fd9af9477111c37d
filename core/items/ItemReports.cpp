/*
 * Forwards item reports to the game's log at three severities, passing title, content and caller
 * through unchanged.
 */
#include "core/items/ItemReports.h"

#include "core/common/Debugging.h"

namespace ItemReports {

using Global::Debugging;

void Error(std::string_view title, std::string_view content, std::string_view caller)
{
    // Print's fourth argument is left empty here and in the two functions below.
    Debugging::Print(Debugging::MessageLevel::Error, title, content, {}, caller);
}

void Warning(std::string_view title, std::string_view content, std::string_view caller)
{
    Debugging::Print(Debugging::MessageLevel::Warning, title, content, {}, caller);
}

void Info(std::string_view title, std::string_view content, std::string_view caller)
{
    Debugging::Print(Debugging::MessageLevel::Log, title, content, {}, caller);
}

} // namespace ItemReports
