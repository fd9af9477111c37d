/*
 * Reads a map's JSON file into a MapFileData in two stages with different strictness. The terrain
 * numbers and the heightmap name come first, and a fault in them rejects the whole file with a
 * reason in the error string. The lists of shapes, places, roads, spawns, player points and
 * vegetation follow, where a bad entry costs only itself and a warning. The stages cannot be
 * swapped, because the bounds test on the entries uses the size the first stage has checked.
 */
#include "content/world/MapFile.h"

#include "core/common/Debugging.h"
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Content::World {

namespace {

using Global::Debugging;
using nlohmann::json;

// The static readers report bad JSON through their return value, and the instance exists only to
// put the file's name into warnings. A lookup in a value that is not an object finds nothing, so
// it counts as a missing key.
class Reader {
public:
    explicit Reader(std::filesystem::path file) : m_File(std::move(file)) {}

    void Skip(const std::string& entry, const std::string& why) const
    {
        Debugging::Print(Debugging::MessageLevel::Warning, "Map file",
                         m_File.filename().string() + ": " + entry + " is left out: " + why, {}, "WorldMaps");
    }

    // A missing key is a success that leaves out untouched, so the caller's default stands. Only a
    // value that is present but not a finite number fails. A caller that needs the key must test
    // for it another way.
    static bool Number(const json& j, const char* key, float& out)
    {
        const auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
        out = it->get<float>();
        return true;
    }
    // Takes exactly two numbers, x then z. Finiteness is tested after narrowing to float, so a
    // double too large for a float is refused too. On failure out may already be overwritten.
    static bool Point(const json& j, MapPoint& out)
    {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return std::isfinite(out.x) && std::isfinite(out.z);
    }
    // Unlike Number, a missing key fails here, which makes every point read through it required.
    static bool PointAt(const json& j, const char* key, MapPoint& out)
    {
        const auto it = j.find(key);
        return it != j.end() && Point(*it, out);
    }
    // A missing key and a value of another type both give an empty string, which callers treat as
    // absent.
    static std::string Text(const json& j, const char* key)
    {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // Returns a reference into root, or to one shared empty array, so root must outlive the
    // result. A list that is missing or no array reads as empty, without a warning.
    static const json& List(const json& root, const char* key)
    {
        static const json empty = json::array();
        const auto it = root.find(key);
        return it != root.end() && it->is_array() ? *it : empty;
    }

private:
    std::filesystem::path m_File;
};

// Names an entry by its zero-based place in the file, such as "Places[3] (Cabin)".
std::string Entry(const char* list, std::size_t i, const std::string& kind = {})
{
    std::string e = std::string(list) + "[" + std::to_string(i) + "]";
    if (!kind.empty()) e += " (" + kind + ")";
    return e;
}

} // namespace

// Each rejection happens before the first list is read, so a file that passes those checks gives a
// map even if all its lists end up empty. The heightmap is only named here, not opened.
std::optional<MapFileData> ReadMapFile(const std::filesystem::path& file, std::string& error)
{
    json root;
    if (!Engine::Json::ParseFile(file, root, &error, Engine::JsonLimits{4u * 1024u * 1024u, 16})) return std::nullopt;
    if (!root.is_object()) {
        error = "the file holds no object";
        return std::nullopt;
    }
    const Reader r(file);
    MapFileData map;
    map.file = file;
    map.heightmap = Reader::Text(root, "Heightmap");
    TerrainRecipe& t = map.terrain;
    // Number fills floats, so the whole-number settings are read as floats and converted once
    // their values are checked.
    float resolution = static_cast<float>(t.resolution), seed = 1.0f, patches = 2.0f;
    if (!Reader::Number(root, "Size", t.size) || !Reader::Number(root, "Resolution", resolution) ||
        !Reader::Number(root, "Seed", seed) || !Reader::Number(root, "Ground", t.ground) ||
        !Reader::Number(root, "Roughness", t.roughness) || !Reader::Number(root, "Patches", patches)) {
        error = "\"Size\", \"Resolution\", \"Seed\", \"Ground\", \"Roughness\" and \"Patches\" are numbers";
        return std::nullopt;
    }
    // The range is tested before the casts to int below, which then drop any fraction: a
    // resolution of 513.7 becomes 513.
    if (t.size < 64.0f || t.size > 8192.0f || resolution < 2.0f || resolution > 4097.0f || patches < 1.0f || patches > 16.0f) {
        error = "the size (64 to 8192 m), resolution (2 to 4097) or patch count (1 to 16) is out of range";
        return std::nullopt;
    }
    // Text gives an empty name for a missing key, so this also makes "Heightmap" required.
    // Separators are refused because HeightmapPath appends the name to the map file's folder.
    if (map.heightmap.empty() || map.heightmap.find('/') != std::string::npos || map.heightmap.find('\\') != std::string::npos) {
        error = "\"Heightmap\" names a file beside the map file";
        return std::nullopt;
    }
    t.resolution = static_cast<int>(resolution);
    // Negative seeds become 0, as a negative float has no defined conversion to an unsigned
    // integer from -1 down.
    t.seed = static_cast<std::uint32_t>(std::max(seed, 0.0f));
    map.patchesPerRow = static_cast<int>(patches);

    // The map spans 0 to its size on both axes, and points exactly on the edge count as inside.
    const auto inside = [&](const MapPoint& p) { return p.x >= 0.0f && p.z >= 0.0f && p.x <= t.size && p.z <= t.size; };

    const json& shapes = Reader::List(root, "Shapes");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const json& s = shapes[i];
        // An entry that is no object gets an empty kind and falls through to the unknown-kind
        // warning.
        const std::string kind = s.is_object() ? Reader::Text(s, "Kind") : std::string();
        const std::string entry = Entry("Shapes", i, kind);
        TerrainShape shape;
        MapPoint at;
        if (kind == "Hill") shape.kind = TerrainShape::Kind::Hill;
        else if (kind == "Pad") shape.kind = TerrainShape::Kind::Pad;
        else if (kind == "Lake") shape.kind = TerrainShape::Kind::Lake;
        else {
            r.Skip(entry, "no known kind (Hill, Pad, Lake)");
            continue;
        }
        // A lake's "Depth" goes into the same height field as a hill's or pad's "Height". A
        // missing number keeps the shape's default. The centre is not held to the map's bounds.
        if (!Reader::PointAt(s, "At", at) || !Reader::Number(s, "Radius", shape.radius) ||
            !Reader::Number(s, kind == "Lake" ? "Depth" : "Height", shape.height) || !Reader::Number(s, "Blend", shape.blend) ||
            shape.radius <= 0.0f || shape.blend <= 0.0f) {
            r.Skip(entry, "it needs \"At\" [x, z], a \"Radius\" above 0 and its " + std::string(kind == "Lake" ? "\"Depth\"" : "\"Height\""));
            continue;
        }
        shape.x = at.x;
        shape.z = at.z;
        t.shapes.push_back(shape);
    }

    const json& places = Reader::List(root, "Places");
    for (std::size_t i = 0; i < places.size(); ++i) {
        const json& p = places[i];
        MapPlace place;
        place.kind = p.is_object() ? Reader::Text(p, "Kind") : std::string();
        // The label travels with the place, so later building steps can name it in their own
        // warnings.
        place.entry = Entry("Places", i, place.kind);
        // Any non-empty kind passes here; BuildPlace reports those it doesn't know.
        if (place.kind.empty() || !Reader::PointAt(p, "At", place.at) || !Reader::Number(p, "Turn", place.turn)) {
            r.Skip(place.entry, "it needs a \"Kind\" and \"At\" [x, z]");
            continue;
        }
        if (!inside(place.at)) {
            r.Skip(place.entry, "it lies off the map");
            continue;
        }
        map.places.push_back(std::move(place));
    }

    const json& roads = Reader::List(root, "Roads");
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const json& j = roads[i];
        MapRoad road;
        road.entry = Entry("Roads", i);
        bool ok = j.is_object() && Reader::Number(j, "Width", road.width) && road.width > 0.0f;
        // The range is chosen once, before the loop, so clearing ok inside doesn't change what is
        // walked.
        for (const json& pt : ok ? Reader::List(j, "Points") : json::array()) {
            MapPoint p;
            // One bad point drops the whole road, so storing it as well does no harm.
            if (!Reader::Point(pt, p) || !inside(p)) ok = false;
            road.points.push_back(p);
        }
        if (!ok || road.points.size() < 2) {
            r.Skip(road.entry, "it needs two \"Points\" [x, z] or more on the map and a \"Width\" above 0");
            continue;
        }
        map.roads.push_back(std::move(road));
    }

    const json& spawns = Reader::List(root, "Spawns");
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const json& j = spawns[i];
        MapSpawn spawn;
        spawn.kind = j.is_object() ? Reader::Text(j, "Kind") : std::string();
        spawn.set = j.is_object() ? Reader::Text(j, "Set") : std::string();
        spawn.entry = Entry("Spawns", i, spawn.set.empty() ? spawn.kind : spawn.kind + " " + spawn.set);
        // Bounds are not tested here, since MapWorld::Spawn puts each point through CheckPoint,
        // which also looks for water.
        if (spawn.kind.empty() || !Reader::PointAt(j, "At", spawn.at) || !Reader::Number(j, "Turn", spawn.turn)) {
            r.Skip(spawn.entry, "it needs a \"Kind\" and \"At\" [x, z]");
            continue;
        }
        // The key's mere presence counts, so even an "Up" of 0 is refused on other kinds.
        if (j.contains("Up") && spawn.kind != "Loot") {
            r.Skip(spawn.entry, "only a loot point takes \"Up\"");
            continue;
        }
        if (!Reader::Number(j, "Up", spawn.up) || spawn.up < 0.0f || spawn.up > MaxSpawnUp) {
            r.Skip(spawn.entry, "\"Up\" is metres above the ground, 0 to " + std::to_string(static_cast<int>(MaxSpawnUp)));
            continue;
        }
        map.spawns.push_back(std::move(spawn));
    }

    const json& points = Reader::List(root, "PlayerPoints");
    for (std::size_t i = 0; i < points.size(); ++i) {
        MapPoint p;
        if (!Reader::Point(points[i], p)) {
            r.Skip(Entry("PlayerPoints", i), "it is no point [x, z]");
            continue;
        }
        map.playerPoints.push_back(p);
    }

    const json& areas = Reader::List(root, "Vegetation");
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const json& j = areas[i];
        MapArea area;
        area.kind = j.is_object() ? Reader::Text(j, "Kind") : std::string();
        area.entry = Entry("Vegetation", i, area.kind);
        float density = 10.0f;
        if ((area.kind != "Tree" && area.kind != "Grass") || !Reader::PointAt(j, "From", area.from) ||
            !Reader::PointAt(j, "To", area.to) || !Reader::Number(j, "Density", density) || density < 0.0f) {
            r.Skip(area.entry, "it needs a \"Kind\" (Tree, Grass), \"From\" and \"To\" [x, z] and a \"Density\"");
            continue;
        }
        // Two corners inside the square map put the whole rectangle inside. They are kept as
        // written, so from may be larger than to.
        if (!inside(area.from) || !inside(area.to)) {
            r.Skip(area.entry, "it reaches off the map");
            continue;
        }
        area.density = static_cast<int>(density);
        map.vegetation.push_back(std::move(area));
    }

    // Without this object the navigation size stays 0 and nothing is reported. Within it, "Size"
    // is needed in effect, as the default of 0 fails the test.
    if (const auto nav = root.find("Navigation"); nav != root.end() && nav->is_object()) {
        if (!Reader::PointAt(*nav, "At", map.navigationCentre) || !Reader::Number(*nav, "Size", map.navigationSize) ||
            map.navigationSize <= 0.0f)
            r.Skip("Navigation", "it needs \"At\" [x, z] and a \"Size\" above 0");
    }
    return map;
}

} // namespace Content::World
