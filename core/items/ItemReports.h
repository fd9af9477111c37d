#pragma once

#include <string_view>

// The item model's and the catalogue's reports, through the game's log entry point
// (Global::Debugging::Print).
namespace ItemReports {

void Error(std::string_view title, std::string_view content, std::string_view caller = {});
void Warning(std::string_view title, std::string_view content, std::string_view caller = {});
void Info(std::string_view title, std::string_view content, std::string_view caller = {});

} // namespace ItemReports
