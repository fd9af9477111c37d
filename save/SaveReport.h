#pragma once

#include <string_view>

// Where the save code reports failures: a level, a title and a message.
// Goes to the engine log until the game's logging facade is in place.
namespace SaveReport {

void Error(std::string_view title, std::string_view message);
void Warning(std::string_view title, std::string_view message);

} // namespace SaveReport
