#pragma once

#include "core/common/Debugging.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ItemDatabase;

namespace Engine {
class Component;
}

// Shared plumbing of the catalogue components: their stored tables under data/, template
// look-ups by resource path, and the problems found while reading a table.
namespace CatalogueTables {

using TemplateRef = Engine::Ref<Engine::GameObject>;

// The folder of the game's own tables.
std::filesystem::path GameDataFolder();

// The template registered under `path`, or none (silently: a missing template is data, not a
// fault, for the tables' own constructors).
TemplateRef LoadTemplate(std::string_view path);

// Collects what is wrong with one table file; each problem names the file and the entry.
class Problems {
public:
    explicit Problems(std::string file) : m_File(std::move(file)) {}
    void Add(std::string_view entry, std::string_view problem);
    const std::vector<std::string>& Lines() const { return m_Lines; }
    const std::string& File() const { return m_File; }
    // Each line goes to the engine log and through the game's log entry point, under `title`.
    void Report(std::string_view title) const;

private:
    std::string m_File;
    std::vector<std::string> m_Lines;
};

// Bounded, never throws; false with a problem recorded when the file cannot be read as an
// object.
bool ReadTable(const std::filesystem::path& file, nlohmann::json& document, Problems& problems);
// Calls read(label, row) for every object in the list `listName` of `document`; a missing
// list and rows that are not objects are recorded as problems. Labels read "List[3]".
void ForEachRow(const nlohmann::json& document, const char* listName, Problems& problems,
                const std::function<void(const std::string& label, const nlohmann::json& row)>& read);

// Indented text ending in a newline, written atomically.
bool WriteTable(const std::filesystem::path& file, const nlohmann::json& document);
std::string TableText(const nlohmann::json& document);

// The template at `path` for a stored entry; a path that names no template is a problem.
// Null or absent gives none.
TemplateRef ReadTemplate(const nlohmann::json& entry, const char* key, std::string& pathOut,
                         Problems& problems, std::string_view entryLabel);

// The item catalogue a database on `owner`'s object works with: the one on the same object,
// else the published one.
ItemDatabase* FindItemDatabase(const Engine::Component& owner);

// Calls `resolve` on `table` each time `arrived` is raised while the table lives, until the table
// calls StopWaiting. Tables whose file names entries of another catalogue use it to load once that
// catalogue is there, whichever component of a scene wakes first.
template <class Table>
void WaitFor(Engine::Event<>& arrived, Table& table, void (Table::*resolve)())
{
    arrived.RemoveListeners(&table);
    arrived.AddListener(
        [self = Engine::Ref<Table>(&table), resolve] {
            if (Table* live = self.Get()) (live->*resolve)();
        },
        &table);
}

inline void StopWaiting(Engine::Event<>& arrived, const void* table) { arrived.RemoveListeners(table); }

void Print(Global::Debugging::MessageLevel level, std::string_view title, std::string_view content,
           std::string_view caller = {});

} // namespace CatalogueTables
