/*
 * Reads, writes and checks the JSON tables behind the catalogue databases. A load passes one
 * Problems object through ReadTable, ForEachRow and, for template fields, ReadTemplate; a bad row
 * or path is recorded there and reading goes on, so one pass can gather several faults. They reach
 * the log only when the caller runs Report.
 */
#include "core/data/CatalogueTables.h"

#include "core/data/ItemDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

namespace CatalogueTables {

std::filesystem::path GameDataFolder() { return std::filesystem::path(QUORVALE_GAME_DATA_DIR); }

TemplateRef LoadTemplate(std::string_view path)
{
    if (path.empty() || !Engine::Resources::Exists(path)) return {};
    return Engine::Resources::Load<Engine::GameObject>(path);
}

void Problems::Add(std::string_view entry, std::string_view problem)
{
    m_Lines.push_back(m_File + ": " + std::string(entry) + ": " + std::string(problem));
}

void Problems::Report(std::string_view title) const
{
    // The lines stay in the list, so a second call would log them again.
    for (const auto& line : m_Lines) {
        Engine::Log::Error(line);
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, title, line);
    }
}

bool ReadTable(const std::filesystem::path& file, nlohmann::json& document, Problems& problems)
{
    std::string error;
    Engine::JsonLimits limits;
    // 4 * 1024 * 1024 is 4,194,304 bytes; a table over either limit is refused as a whole, before
    // a row is read.
    limits.maxBytes = 4u * 1024u * 1024u;
    limits.maxDepth = 16;
    if (!Engine::Json::ParseFile(file, document, &error, limits)) {
        problems.Add("file", "cannot be read: " + error);
        return false;
    }
    if (!document.is_object()) {
        problems.Add("file", "expected an object at the top");
        return false;
    }
    return true;
}

std::string TableText(const nlohmann::json& document) { return Engine::Json::Dump(document, 4) + "\n"; }

void ForEachRow(const nlohmann::json& document, const char* listName, Problems& problems,
                const std::function<void(const std::string& label, const nlohmann::json& row)>& read)
{
    if (!document.contains(listName) || !document[listName].is_array()) {
        problems.Add(listName, "expected a list");
        return;
    }
    const auto& rows = document[listName];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string label = std::string(listName) + "[" + std::to_string(i) + "]";
        if (!rows[i].is_object()) {
            problems.Add(label, "expected an object");
            // A skipped row still uses up its index, so labels match positions in the file: after
            // a bad Plants[1] the next row is Plants[2].
            continue;
        }
        read(label, rows[i]);
    }
}

bool WriteTable(const std::filesystem::path& file, const nlohmann::json& document)
{
    return Engine::FileSystem::WriteAllTextAtomic(file, TableText(document));
}

TemplateRef ReadTemplate(const nlohmann::json& entry, const char* key, std::string& pathOut, Problems& problems,
                         std::string_view entryLabel)
{
    // Cleared first, so that a null, absent or wrongly typed entry leaves an empty path and not
    // the caller's old text.
    pathOut.clear();
    if (!entry.contains(key) || entry[key].is_null()) return {};
    if (!entry[key].is_string()) {
        problems.Add(entryLabel, std::string("\"") + key + "\" must be a resource path or null");
        return {};
    }
    pathOut = entry[key].get<std::string>();
    TemplateRef found = LoadTemplate(pathOut);
    // The path stays in pathOut even when no template is found; only the returned reference is
    // empty.
    if (!found) problems.Add(entryLabel, "no template is registered under \"" + pathOut + "\"");
    return found;
}

ItemDatabase* FindItemDatabase(const Engine::Component& owner)
{
    if (auto* own = owner.GetComponent<ItemDatabase>()) return own;
    return ItemDatabase::Instance.Get();
}

void Print(Global::Debugging::MessageLevel level, std::string_view title, std::string_view content,
           std::string_view caller)
{
    Global::Debugging::Print(level, title, content, {}, caller);
}

} // namespace CatalogueTables
