/*
 * Forwards save errors and warnings to Global::Debugging::Print, each at its own level, with title
 * and message passed on unchanged.
 */
#include "save/SaveReport.h"

#include "core/common/Debugging.h"

namespace SaveReport {

void Error(std::string_view title, std::string_view message)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, title, message);
}

void Warning(std::string_view title, std::string_view message)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, title, message);
}

} // namespace SaveReport
