#pragma once

#include <string>
#include <string_view>
#include <vector>

// A new character's name becomes the name of its save folders, so names are checked by their
// folder form: a name whose folder a saved character or a leftover world already uses would
// take over that character's or world's files.
namespace CharacterNames {

enum class Refusal { None, Duplicate, Invalid };

// Without blanks at either end.
std::string Trim(std::string_view name);
// On the trimmed name: a duplicate is told first, then an empty name or "Null".
Refusal Check(std::string_view name, const std::vector<std::string>& savedCharacterFolders,
              const std::vector<std::string>& savedWorldFolders);

} // namespace CharacterNames
