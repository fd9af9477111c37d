#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Turns a character or world name into the name of its save folder and back, so that no
// name can change where files go. Names of ASCII letters, digits, spaces, '_' and '-' keep
// their own text; other names have every other byte written as %XX; a name whose folder
// name would still be too long gets "%%" and a hash, with the name kept in a file inside.
class SaveFolderName {
public:
    // Longest folder name made; well under the 255 bytes most file systems allow.
    static constexpr std::size_t MaxFolderNameLength = 128;
    // The file that keeps the name of a hashed folder.
    static constexpr char NameFileName[] = "FolderName.txt";
    static constexpr char DefaultName[] = "default";

    // The folder of a name; an empty or blank name gives "default".
    static std::string FromName(std::string_view name);
    // The name of a plain or %XX folder name; nullopt for a hashed one or one this class
    // never makes.
    static std::optional<std::string> ToName(std::string_view folderName);
    static bool IsHashed(std::string_view folderName);

    // The name kept by an existing folder, whatever its form; nullopt when it cannot be told.
    static std::optional<std::string> ReadName(const std::filesystem::path& folder);
    // For a hashed folder: writes its name file when missing, and fails when the file names
    // another name (two names with one hash). Other folders need nothing.
    static bool KeepName(const std::filesystem::path& folder, std::string_view name, std::string* error);
};
