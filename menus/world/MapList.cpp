#include "menus/world/MapList.h"

#include "core/common/Debugging.h"
#include "core/data/CatalogueTables.h"
#include "core/types/Common.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>

using Global::Debugging;

std::vector<MapEntry> MapList::Read(const std::filesystem::path& file)
{
    std::vector<MapEntry> maps;
    std::string error;
    auto text = Engine::FileSystem::ReadAllText(file, 1 << 20, &error);
    nlohmann::json root;
    if (text && Engine::Json::Parse(*text, root, &error) && root.is_object() && root.contains("Maps") &&
        root["Maps"].is_array()) {
        for (const auto& m : root["Maps"]) {
            if (!m.is_object()) continue;
            MapEntry entry;
            if (auto it = m.find("Name"); it != m.end() && it->is_string()) entry.Name = it->get<std::string>();
            entry.Picture = {0.5f, 0.5f, 0.5f, 1.0f};
            if (auto it = m.find("Picture"); it != m.end() && it->is_array() && it->size() == 3) {
                float c[3]{};
                for (std::size_t i = 0; i < 3; ++i) c[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.5f;
                entry.Picture = {c[0], c[1], c[2], 1.0f};
            }
            maps.push_back(std::move(entry));
        }
    } else {
        Debugging::Print(Debugging::MessageLevel::Error, "Map list",
                         file.string() + " cannot be read: " + (error.empty() ? "no \"Maps\" list" : error), {},
                         "MapList");
    }
    if (maps.empty()) maps.push_back({"Map 0", {0.5f, 0.5f, 0.5f, 1.0f}});
    return maps;
}

const std::vector<MapEntry>& MapList::Maps()
{
    static const std::vector<MapEntry> maps = Read(CatalogueTables::GameDataFolder() / "maps.json");
    return maps;
}

int MapList::ReadWorldPlace(std::string_view worldPlace)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(worldPlace.data(), worldPlace.data() + worldPlace.size(), value);
    if (ec == std::errc() && ptr == worldPlace.data() + worldPlace.size() && !worldPlace.empty() && value >= 0 &&
        value < Count())
        return value;
    Debugging::Print(Debugging::MessageLevel::Warning, "World place",
                     "The world's map \"" + std::string(worldPlace) + "\" is no known map; map 0 is used", {},
                     "MapList");
    return 0;
}

int MapList::SceneOf(int mapIndex) { return Global::Constants::Common::GameWorldsSceneIndex + 1 + mapIndex; }
