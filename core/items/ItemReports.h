#pragma once

#include <string_view>

// The item model's and the catalogue's failure reports, in one place so they reach the game's
// log entry point the same way everywhere.
namespace ItemReports {

void Error(std::string_view title, std::string_view content, std::string_view caller = {});
void Warning(std::string_view title, std::string_view content, std::string_view caller = {});
void Info(std::string_view title, std::string_view content, std::string_view caller = {});

} // namespace ItemReports
