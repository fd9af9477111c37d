/*
 * Lists the subfolders of the character and world save folders, creating the folder first so that
 * a fresh install gives an empty list rather than none.
 */
#include "save/FileManager.h"
#include "save/GameSavingManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::optional<std::vector<std::string>> ListFolder(const char* parent)
{
    const std::filesystem::path folder = FileManager::SaveFolder() / parent;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    std::vector<std::string> names;
    // A failed step ends the loop with ec set, and the check after it then gives nullopt instead
    // of a partial list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) names.push_back(it->path().filename().string());
    if (ec) return std::nullopt;
    return names;
}

} // namespace

std::optional<std::vector<std::string>> GameSavingManager::GetAllCharacters() { return ListFolder("plyr"); }

std::optional<std::vector<std::string>> GameSavingManager::GetAllWorlds() { return ListFolder("wrld"); }
