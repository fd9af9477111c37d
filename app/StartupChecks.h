#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace App {

// Why the data folder cannot hold saves (a plain file stands in the way, it cannot be made,
// a new file cannot be written there), in words for the player; nullopt when it can. Makes
// the folder when it is missing and leaves nothing else behind.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder);

// False for SDL video drivers that draw into memory and never show a window on a screen.
bool DriverShowsWindows(std::string_view driver);
// Whether a SDL_VIDEODRIVER value (one name or a comma-separated list) names the driver.
bool DriverWasChosen(std::string_view driver, std::string_view choice);

// The SDL video driver in use ("" before video starts) and the user's choice of drivers
// (SDL_VIDEODRIVER, "" when none was made).
std::string CurrentVideoDriver();
std::string ChosenVideoDrivers();

} // namespace App
