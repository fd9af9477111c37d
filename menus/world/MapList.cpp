/*
 * Turns the JSON map list into entries whose position is the map index that world records and
 * scenes use. AllMaps loads the file once through Read, and Maps copies the offered entries out of
 * it. Read keeps the offered entries in front, so an index below Count names the same map in both
 * lists. The index checks go through IsMap, which accepts hidden maps as well. An unusable file or
 * index is reported and answered with a substitute entry or map 0.
 */
#include "menus/world/MapList.h"

#include "core/common/Debugging.h"
#include "core/data/CatalogueTables.h"
#include "core/types/Common.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>

using Global::Debugging;

namespace {

void Report(Debugging::MessageLevel level, std::string_view title, const std::string& text)
{
    Debugging::Print(level, title, text, {}, "MapList");
}

} // namespace

// A missing or wrongly typed field keeps its default, so the entry still holds its index. An
// element that is not an object gets no entry, and the maps after it move down by one.
std::vector<MapEntry> MapList::Read(const std::filesystem::path& file)
{
    std::vector<MapEntry> maps;
    std::string error;
    auto text = Engine::FileSystem::ReadAllText(file, 1 << 20, &error);
    nlohmann::json root;
    if (text && Engine::Json::Parse(*text, root, &error) && root.is_object() && root.contains("Maps") &&
        root["Maps"].is_array()) {
        bool hiddenSeen = false;
        for (const auto& m : root["Maps"]) {
            if (!m.is_object()) continue;
            MapEntry entry;
            if (auto it = m.find("Name"); it != m.end() && it->is_string()) entry.Name = it->get<std::string>();
            if (auto it = m.find("File"); it != m.end() && it->is_string()) entry.File = it->get<std::string>();
            if (auto it = m.find("Offered"); it != m.end() && it->is_boolean()) entry.Offered = it->get<bool>();
            // Grey stays unless Picture has exactly three elements; a non-number among them
            // becomes 0.5, so [1, null, 0] gives 1, 0.5, 0.
            entry.Picture = {0.5f, 0.5f, 0.5f, 1.0f};
            if (auto it = m.find("Picture"); it != m.end() && it->is_array() && it->size() == 3) {
                float c[3]{};
                for (std::size_t i = 0; i < 3; ++i) c[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.5f;
                entry.Picture = {c[0], c[1], c[2], 1.0f};
            }
            // The menus offer a prefix of the list, so an offered map after a hidden one stays hidden.
            if (entry.Offered && hiddenSeen) {
                Report(Debugging::MessageLevel::Warning, "Map list",
                       file.string() + ": \"" + entry.Name + "\" follows a map the menus do not offer; it is not offered");
                entry.Offered = false;
            }
            // Once set this stays set: offered, hidden, offered is stored as offered, hidden,
            // hidden.
            hiddenSeen = hiddenSeen || !entry.Offered;
            maps.push_back(std::move(entry));
        }
    } else {
        Report(Debugging::MessageLevel::Error, "Map list",
               file.string() + " cannot be read: " + (error.empty() ? "no \"Maps\" list" : error));
    }
    // Callers rely on a list that is never empty and starts with an offered map, since 0 is the
    // fallback index. When the first map is hidden, the others were hidden too, so the inserted
    // entry is the only offered one and the rest move up by one.
    if (maps.empty() || !maps.front().Offered) maps.insert(maps.begin(), {"Map 0", {0.5f, 0.5f, 0.5f, 1.0f}, "", true});
    return maps;
}

const std::vector<MapEntry>& MapList::AllMaps()
{
    // Built on the first call and kept until the program ends, so a later change to the file is
    // not seen.
    static const std::vector<MapEntry> maps = Read(CatalogueTables::GameDataFolder() / "maps.json");
    return maps;
}

const std::vector<MapEntry>& MapList::Maps()
{
    static const std::vector<MapEntry> offered = [] {
        std::vector<MapEntry> maps;
        for (const MapEntry& m : AllMaps())
            if (m.Offered) maps.push_back(m);
        return maps;
    }();
    return offered;
}

int MapList::TestGroundIndex()
{
    const auto& all = AllMaps();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!all[i].Offered) return static_cast<int>(i);
    return -1;
}

int MapList::Usable(int mapIndex)
{
    if (IsMap(mapIndex)) return mapIndex;
    Report(Debugging::MessageLevel::Warning, "World place",
           "The map index " + std::to_string(mapIndex) + " names no map; map 0 is used");
    return 0;
}

// The whole text has to be the number: "1a" stops before the end, "+1" and " 1" do not parse, and
// "-1" parses but is refused by IsMap.
int MapList::ReadWorldPlace(std::string_view worldPlace)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(worldPlace.data(), worldPlace.data() + worldPlace.size(), value);
    if (ec == std::errc() && ptr == worldPlace.data() + worldPlace.size() && !worldPlace.empty() && IsMap(value))
        return value;
    Report(Debugging::MessageLevel::Warning, "World place",
           "The world's map \"" + std::string(worldPlace) + "\" is no known map; map 0 is used");
    return 0;
}

// The index is not checked here, so a doubtful one should go through Usable first.
int MapList::SceneOf(int mapIndex) { return Global::Constants::Common::GameWorldsSceneIndex + 1 + mapIndex; }

std::filesystem::path MapList::MapsFolder() { return CatalogueTables::GameDataFolder() / "maps"; }
