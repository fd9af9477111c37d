/*
 * Maps names to folder names and back by spelling alone, touching the file system only for hashed
 * folders. FromName escapes first and falls back to a hash when the result is too long; ToName
 * reverses the escaping and confirms it by running FromName again. ReadName and KeepName branch on
 * IsHashed: a hash cannot be reversed, so the name is kept in a file inside the folder.
 */
#include "save/SaveFolderName.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Text.h"

#include <fmt/core.h>

#include <cstdint>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr std::size_t MaxNameFileBytes = 64 * 1024;

bool IsPlainChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(std::string_view text) { return Engine::Text::Trim(text).empty(); }

// Works on bytes, so a UTF-8 letter becomes several escapes: "a/é" gives "a%2F%C3%A9". '%' itself
// becomes "%25", which keeps the result reversible and free of "%%".
std::string Escape(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (const char ch : name) {
        // Unsigned, because a negative char would make c >> 4 a negative index into HexDigits.
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlainChar(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(HexDigits[c >> 4]);
            out.push_back(HexDigits[c & 0xF]);
        }
    }
    return out;
}

std::string Hashed(std::string_view name)
{
    // FNV-1a; stable across runs and builds, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : name) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ull;
    }
    // fmt leaves '%' alone, so both signs are written; with 16 zero-padded digits that makes the
    // 18 characters IsHashed expects.
    return fmt::format("%%{:016X}", hash);
}

} // namespace

std::string SaveFolderName::FromName(std::string_view name)
{
    if (IsBlank(name))
        return DefaultName;
    std::string escaped = Escape(name);
    // The limit applies to the escaped text: 42 escaped bytes make 126 characters and fit, 43 make
    // 129 and are hashed.
    if (escaped.size() > MaxFolderNameLength)
        return Hashed(name);
    return escaped;
}

bool SaveFolderName::IsHashed(std::string_view folderName)
{
    if (folderName.size() != 18 || folderName.substr(0, 2) != "%%")
        return false;
    for (const char c : folderName.substr(2))
        if (HexValue(c) < 0)
            return false;
    return true;
}

// Decodes, then spells the name again to compare: "%41" decodes to "A", whose folder is "A", so
// "%41" gives nullopt. Lower-case hex digits already fail in HexValue.
std::optional<std::string> SaveFolderName::ToName(std::string_view folderName)
{
    if (folderName.empty() || folderName.size() > MaxFolderNameLength)
        return std::nullopt;
    std::string name;
    name.reserve(folderName.size());
    for (std::size_t i = 0; i < folderName.size(); ++i) {
        const char c = folderName[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "a%2", i is 1 and i + 2 equals the size 3,
            // so it is refused.
            if (i + 2 >= folderName.size())
                return std::nullopt;
            const int high = HexValue(folderName[i + 1]);
            const int low = HexValue(folderName[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            name.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (IsPlainChar(static_cast<unsigned char>(c))) {
            name.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // Only the one spelling FromName makes counts, so a folder maps to at most one name.
    if (FromName(name) != folderName)
        return std::nullopt;
    return name;
}

std::optional<std::string> SaveFolderName::ReadName(const std::filesystem::path& folder)
{
    const std::string folderName = folder.filename().string();
    if (!IsHashed(folderName))
        return ToName(folderName);
    auto text = Engine::FileSystem::ReadAllText(folder / NameFileName, MaxNameFileBytes, nullptr);
    // The kept text counts only if it hashes back to this very folder.
    if (!text || FromName(*text) != folderName)
        return std::nullopt;
    return text;
}

bool SaveFolderName::KeepName(const std::filesystem::path& folder, std::string_view name, std::string* error)
{
    const std::string folderName = folder.filename().string();
    if (!IsHashed(folderName))
        return true;
    const auto nameFile = folder / NameFileName;
    std::string readError;
    if (Engine::FileSystem::FileExists(nameFile)) {
        auto kept = Engine::FileSystem::ReadAllText(nameFile, MaxNameFileBytes, &readError);
        if (kept && *kept == name)
            return true;
        // A readable file with a different name means two names share the hash; overwriting it
        // would hand one name's folder to the other.
        if (kept) {
            const std::string message =
                fmt::format("the save folder '{}' already belongs to another name", folder.string());
            if (error)
                *error = message;
            else
                Engine::Log::Error(message);
            return false;
        }
        // An unreadable name file is replaced below.
    }
    return Engine::FileSystem::WriteAllTextAtomic(nameFile, name, error);
}
