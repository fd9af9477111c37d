/*
 * Checks a typed name for a new character by trimming it, turning it into its folder form and
 * searching the folders of saved characters and worlds for that form.
 */
#include "menus/character/CharacterNames.h"

#include "save/SaveFolderName.h"

#include <algorithm>

namespace CharacterNames {

std::string Trim(std::string_view name)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

Refusal Check(std::string_view name, const std::vector<std::string>& savedCharacterFolders,
              const std::vector<std::string>& savedWorldFolders)
{
    const std::string trimmed = Trim(name);
    const std::string folder = SaveFolderName::FromName(trimmed);
    auto taken = [&folder](const std::vector<std::string>& folders) {
        return std::find(folders.begin(), folders.end(), folder) != folders.end();
    };
    // The empty test keeps the folder form of an empty name out of the search, so a name of blanks
    // alone falls through to Invalid.
    if (!trimmed.empty() && (taken(savedCharacterFolders) || taken(savedWorldFolders))) return Refusal::Duplicate;
    // The comparison is exact: "Null" is refused, while "null" passes.
    if (trimmed.empty() || trimmed == "Null") return Refusal::Invalid;
    return Refusal::None;
}

} // namespace CharacterNames
