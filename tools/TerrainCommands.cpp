/*
 * Builds mesh terrain from a heightfield or a flat area, and reworks terrain files already
 * written. Both commands run inside Guarded, which turns a BadInput from parsing or reading into a
 * message with the usage text and shuts the engine down at the end. Between those points the work
 * happens on components of a scratch object: settings go into a config, a converter builds the
 * tree, an editor adjusts it. Both commands end in WriteResult, which collects the finished tree
 * and writes the file, so a change made after that call would not be saved.
 */
#include "tools/TerrainCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/MeshTerrain.h"
#include "world/terrain_tool/MeshTerrainAsset.h"
#include "world/terrain_tool/MeshTerrainAutoEditor.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainConverter.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace Tools {

const char* const ConvertTerrainUsage =
    "usage: quorvale-tools convert-terrain (--heightmap FILE | --flat W,L) --out FILE [options]\n"
    "  --heightmap FILE   a square grey PNG (8 or 16 bits) or raw 32-bit little-endian float heights\n"
    "                     (.raw, .r32, .f32: metres as stored); the image's bottom row is z = 0\n"
    "  --flat W,L         a flat area of W x L metres instead\n"
    "  --size X,Z         the heightfield's size in metres (default: one metre per sample)\n"
    "  --height H         metres of the brightest grey (default 100; images only)\n"
    "  --patches N        patches per row and column (default 3)\n"
    "  --patch-quads A    wished quads per patch side, rounded up to a multiple of 9 (default 256)\n"
    "  --lods L           levels of detail per patch, 1 to 3 (default 3)\n"
    "  --name NAME        name of the terrain's root object (default NewTerrain)\n"
    "  --colors FILE      JSON with \"height\" and \"slope\" stops ({\"color\": [r,g,b,a], \"start\": v})\n"
    "                     and \"brightness\" {\"min\", \"max\"}\n"
    "  --no-lod-groups    leave the patches without level-of-detail groups\n"
    "  --no-recolor       keep the conversion's colours (no random brightness)\n"
    "  --no-stitch        leave the seams between patches as converted\n"
    "  --legacy           the older converter: one gradient over the height (sand, grass, rock)\n";

const char* const RetouchTerrainUsage =
    "usage: quorvale-tools retouch-terrain FILE [--out FILE] [--normals] [--recolor] [--stitch] [--colors FILE]\n"
    "  reads a terrain file back and reruns, in this order, normals, recolouring and stitching\n";

namespace {

// The defaults stand for whatever a colours file leaves out, since ReadColors starts from this
// object and replaces the keys it finds.
struct Colors {
    std::vector<MeshTerrainColor> height = MeshTerrainConfig::DefaultColorsByHeight();
    std::vector<MeshTerrainColor> slope = MeshTerrainConfig::DefaultColorsBySlope();
    MinMaxFloat brightness{-0.01f, 0.01f};
};

// An empty heightmap path and an empty flat both mean not given; ParseConvert lets through exactly
// one of the two.
struct ConvertOptions {
    std::filesystem::path heightmap;
    std::optional<std::pair<float, float>> flat;
    std::filesystem::path out;
    // When empty, Convert takes one metre per cell.
    std::optional<std::pair<float, float>> size;
    float height = 100.0f;
    int patches = 3;
    int patchQuads = 256;
    int lods = 3;
    std::string name = "NewTerrain";
    std::optional<std::filesystem::path> colors;
    bool lodGroups = true;
    bool recolor = true;
    bool stitch = true;
    bool legacy = false;
};

// Marks a mistake in the arguments or input files. Guarded catches this type and answers with the
// usage text and code 2, so failures that the usage text cannot help with return 1 instead of
// throwing it.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accepts the text only when stof used up the whole of it: for "12m" it reads 12 and stops after 2
// of 3 characters, which is refused. The finite test turns away "inf" and "nan", which stof would
// accept. The inner throw lands in the handler here, so each failure gives the same message.
float ParseFloat(const std::string& flag, const std::string& text)
{
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw BadInput(fmt::format("{} needs a number, not '{}'", flag, text));
    }
}

// Compares as long before narrowing, so a number too big for int is refused and not wrapped. Both
// limits are allowed values: with 1 to 64, 64 passes and 65 does not.
int ParseInt(const std::string& flag, const std::string& text, int lo, int hi)
{
    try {
        std::size_t used = 0;
        const long v = std::stol(text, &used);
        if (used != text.size() || v < lo || v > hi) throw std::out_of_range(text);
        return static_cast<int>(v);
    } catch (const std::exception&) {
        throw BadInput(fmt::format("{} needs a whole number from {} to {}, not '{}'", flag, lo, hi, text));
    }
}

// Splits at the first comma. "10,20,30" therefore leaves "20,30" for the second number, which
// ParseFloat refuses because of the rest after 20.
std::pair<float, float> ParsePositivePair(const std::string& flag, const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos) throw BadInput(fmt::format("{} needs two numbers as A,B, not '{}'", flag, text));
    const float a = ParseFloat(flag, text.substr(0, comma)), b = ParseFloat(flag, text.substr(comma + 1));
    if (a <= 0.0f || b <= 0.0f) throw BadInput(fmt::format("{} needs sizes above 0, not '{}'", flag, text));
    return {a, b};
}

// An entry that is not a number makes get throw the JSON library's own exception; ReadColors turns
// that into BadInput. Without a fourth entry the colour is opaque.
Engine::Color ParseColor(const nlohmann::json& j)
{
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw BadInput("a colour is [r, g, b] or [r, g, b, a]");
    Engine::Color c;
    c.r = j.at(0).get<float>();
    c.g = j.at(1).get<float>();
    c.b = j.at(2).get<float>();
    c.a = j.size() == 4 ? j.at(3).get<float>() : 1.0f;
    return c;
}

// Keeps the stops in the order of the file, without sorting them. The caller chooses the type,
// which marks each stop as belonging to the height or the slope ramp.
std::vector<MeshTerrainColor> ParseRamp(const nlohmann::json& j, MeshTerrainColor::ColorType type, const char* what)
{
    if (!j.is_array()) throw BadInput(fmt::format("\"{}\" is a list of stops", what));
    std::vector<MeshTerrainColor> ramp;
    for (const auto& stop : j) {
        if (!stop.is_object() || !stop.contains("color") || !stop.contains("start"))
            throw BadInput(fmt::format("a \"{}\" stop has \"color\" and \"start\"", what));
        MeshTerrainColor c;
        c.Color = ParseColor(stop.at("color"));
        c.StartAtValue = stop.at("start").get<float>();
        if (!std::isfinite(c.StartAtValue)) throw BadInput(fmt::format("a \"{}\" stop starts at no number", what));
        c.ColorFadeType = type;
        ramp.push_back(c);
    }
    return ramp;
}

// Reads at most 1 MiB. Whatever goes wrong inside, from bad JSON to a stop without a start, leaves
// as BadInput with the file's path in front.
Colors ReadColors(const std::filesystem::path& path)
{
    std::string why;
    const auto text = Engine::FileSystem::ReadAllText(path, 1024 * 1024, &why);
    if (!text) throw BadInput(fmt::format("{}: {}", path.string(), why.empty() ? "cannot be read" : why));
    Colors colors;
    try {
        const auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw BadInput("the colours file holds one object");
        if (j.contains("height")) colors.height = ParseRamp(j.at("height"), MeshTerrainColor::ColorType::ByHeight, "height");
        if (j.contains("slope")) colors.slope = ParseRamp(j.at("slope"), MeshTerrainColor::ColorType::BySlope, "slope");
        if (j.contains("brightness")) {
            const auto& b = j.at("brightness");
            // at throws when a key is absent, so a brightness entry needs both min and max.
            colors.brightness = MinMaxFloat(b.at("min").get<float>(), b.at("max").get<float>());
        }
    } catch (const BadInput& e) {
        throw BadInput(fmt::format("{}: {}", path.string(), e.what()));
    } catch (const std::exception& e) {
        throw BadInput(fmt::format("{}: {}", path.string(), e.what()));
    }
    return colors;
}

// Goes through the arguments once and checks how they fit together afterwards, so their order does
// not matter. A repeated option replaces the earlier value.
ConvertOptions ParseConvert(const std::vector<std::string>& args)
{
    ConvertOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it as an option next. The reference a
        // was bound before that and still names the option, which the messages need.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw BadInput(fmt::format("{} needs a value", a));
            return args[++i];
        };
        if (a == "--heightmap") o.heightmap = value();
        else if (a == "--flat") o.flat = ParsePositivePair(a, value());
        else if (a == "--out") o.out = value();
        else if (a == "--size") o.size = ParsePositivePair(a, value());
        else if (a == "--height") {
            o.height = ParseFloat(a, value());
            if (o.height <= 0.0f) throw BadInput("--height needs metres above 0");
        } else if (a == "--patches") o.patches = ParseInt(a, value(), 1, 64);
        else if (a == "--patch-quads") o.patchQuads = ParseInt(a, value(), 1, 4096);
        else if (a == "--lods") o.lods = ParseInt(a, value(), 1, 1000);
        else if (a == "--name") o.name = value();
        else if (a == "--colors") o.colors = value();
        else if (a == "--no-lod-groups") o.lodGroups = false;
        else if (a == "--no-recolor") o.recolor = false;
        else if (a == "--no-stitch") o.stitch = false;
        else if (a == "--legacy") o.legacy = true;
        else throw BadInput(fmt::format("unknown argument '{}'", a));
    }
    if (o.out.empty()) throw BadInput("--out FILE is needed");
    // Both sides are equal exactly when neither or both are given: with neither it is true ==
    // true, with both false == false. One of the two alone passes.
    if (o.heightmap.empty() == !o.flat) throw BadInput("give either --heightmap FILE or --flat W,L");
    if (o.flat && o.legacy) throw BadInput("the older converter converts heightfields only");
    if (o.name.empty()) throw BadInput("--name needs a name");
    return o;
}

bool IsRawFloats(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // tolower is undefined for negative values, which a plain char can hold, hence the cast. The
    // folding makes ".R32" count as raw floats too.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".raw" || ext == ".r32" || ext == ".f32";
}

// Sand at the bottom, grass above, rock at the top: the older converter's look.
Engine::Gradient LegacyGradient()
{
    Engine::Gradient g;
    // The first list holds colours with their position from 0 to 1, the second a single alpha stop
    // that makes the whole gradient opaque.
    g.SetKeys({{{0.76f, 0.69f, 0.5f, 1.0f}, 0.0f},
               {{0.33f, 0.49f, 0.27f, 1.0f}, 0.25f},
               {{0.36f, 0.3f, 0.22f, 1.0f}, 0.7f},
               {{0.45f, 0.45f, 0.45f, 1.0f}, 1.0f}},
              {{1.0f, 0.0f}});
    return g;
}

void PrintTable(std::FILE* out, const MeshTerrainAsset::Data& data, double seconds)
{
    std::fprintf(out, "%-18s %-14s %12s %12s\n", "patch", "level", "vertices", "triangles");
    std::size_t levels = 0;
    for (const auto& p : data.patches) {
        // Patches may differ in their number of levels; the summary shows the largest.
        levels = std::max(levels, p.levels.size());
        for (const auto& l : p.levels) {
            // Takes a level's vertices as a square grid and recovers its side: 289 vertices print
            // as 17 x 17. Rounding absorbs a tiny error in the root.
            const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(l.vertices.size()))));
            std::fprintf(out, "%-18s %-14s %12s %12zu\n", p.name.c_str(), l.name.c_str(),
                         fmt::format("{} x {}", side, side).c_str(), l.indices.size() / 3);
        }
    }
    std::fprintf(out, "%zu patches, %zu levels, %zu vertices, %zu triangles, %.3f s\n", data.patches.size(), levels,
                 data.VertexCount(), data.TriangleCount(), seconds);
}

// The common end of both commands. Failures here return 1 instead of throwing BadInput, so the
// usage text is not printed for them. The caller passes its own start time, which makes the
// printed seconds cover the conversion and the write.
int WriteResult(const Engine::GameObject* root, const std::filesystem::path& out, std::FILE* stdOut, std::FILE* err,
                std::chrono::steady_clock::time_point started)
{
    std::string why;
    // Collected from the object tree as it is now, so the caller's recolouring and stitching have
    // to be done before.
    const auto data = MeshTerrainAsset::FromTree(root, &why);
    if (!data) {
        std::fprintf(err, "quorvale-tools: the converted terrain is incomplete: %s\n", why.c_str());
        return 1;
    }
    if (!MeshTerrainAsset::Write(out, *data, &why)) {
        std::fprintf(err, "quorvale-tools: cannot write %s: %s\n", out.string().c_str(), why.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintTable(stdOut, *data, seconds);
    std::fprintf(stdOut, "wrote %s\n", out.string().c_str());
    return 0;
}

// Reads the input files before creating objects, then follows the older or the newer path to a
// root object. Settings are put on the components before the conversion runs, because it reads
// them from there.
int Convert(const ConvertOptions& o, std::FILE* out, std::FILE* err)
{
    const auto started = std::chrono::steady_clock::now();
    const Colors colors = o.colors ? ReadColors(*o.colors) : Colors{};
    std::optional<Heightfield> field;
    if (!o.flat) {
        std::string why;
        field = ReadHeightfield(o.heightmap, o.height, why);
        if (!field) throw BadInput(fmt::format("{}: {}", o.heightmap.string(), why));
    }
    // A row of n samples spans n - 1 cells, so 513 samples give a default side of 512 metres.
    const float cells = field ? static_cast<float>(field->resolution - 1) : 0.0f;
    // A flat area brings its own size; --size counts for heightfields.
    const std::pair<float, float> size = o.flat ? *o.flat : o.size.value_or(std::pair{cells, cells});

    Engine::GameObject* holder = Engine::GameObject::Create("TerrainConverter");
    // Kept inactive: the heightfield is only sampled, never put into a physics world.
    holder->SetActive(false);
    if (field) {
        auto* collider = holder->AddComponent<Engine::TerrainCollider>();
        collider->SetHeights(field->resolution, field->heights, {size.first, o.height, size.second});
        // SetHeights reports nothing back, so a refusal is noticed by the collider's resolution
        // differing from the one asked for.
        if (collider->resolution() != field->resolution) throw BadInput("the heightfield was refused");
    }
    auto material = MeshTerrainAsset::CreateVertexColorMaterial();
    Engine::GameObject* root = nullptr;
    // Of the switches for the later steps, this path looks at the one for level-of-detail groups;
    // it uses its fixed gradient instead of the colours read above.
    if (o.legacy) {
        auto* terrain = holder->AddComponent<Brindlecap::MeshTerrain>();
        terrain->terrainName = o.name;
        terrain->preferredNumberOfRowAndColumnPatches = o.patches;
        terrain->LODLevelCount = o.lods;
        terrain->terrainColor = LegacyGradient();
        terrain->terrainMaterial = material;
        terrain->SetVerticesPerPatch(o.patchQuads, o.patchQuads);
        // Derives the resolutions from the wishes set before it, so it comes after the settings
        // and before the conversion.
        terrain->AutoSetResolutions();
        if (!terrain->ConvertTerrainToMesh()) return 1;
        if (o.lodGroups) terrain->SetLODs();
        root = terrain->terrainGameObject.Get();
    } else {
        auto* config = holder->AddComponent<MeshTerrainConfig>();
        auto* converter = holder->AddComponent<MeshTerrainConverter>();
        auto* editor = holder->AddComponent<MeshTerrainAutoEditor>();
        config->TerrainName = o.name;
        config->PreferredNumberOfRowAndColumnPatches = o.patches;
        config->PreferredPatchResolutionWidthLength = o.patchQuads;
        config->LODLevelCount = o.lods;
        config->TerrainColorsByHeight = colors.height;
        config->TerrainColorsBySlope = colors.slope;
        config->RandomBrightness = colors.brightness;
        config->TerrainMaterial = material;
        if (o.flat) {
            // The config keeps whole metres, so 99.6 becomes 100.
            config->Width = static_cast<int>(std::lround(o.flat->first));
            config->Length = static_cast<int>(std::lround(o.flat->second));
        }
        config->AutoSetResolutions();
        const bool ok = o.flat ? converter->GenerateFlatTerrain() : converter->ConvertTerrainToMesh();
        if (!ok) return 1;
        // The later steps work on the tree the converter made, so they must follow its success.
        // Recolouring comes before stitching, the same order as in Retouch.
        if (o.lodGroups) editor->SetLODs();
        if (o.recolor) editor->SetVertexColor();
        if (o.stitch) editor->RecalculateSeamlessTerrains();
        root = config->MeshTerrainRoot.Get();
    }
    return WriteResult(root, o.out, out, err, started);
}

// Loads a terrain file into a tree, lets the editor rework it in place and writes it out. The
// conversion itself is not repeated, so the heightmap is not needed.
int Retouch(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    const auto started = std::chrono::steady_clock::now();
    std::filesystem::path file, target;
    std::optional<std::filesystem::path> colorsFile;
    bool normals = false, recolor = false, stitch = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // emplace puts an empty path into colorsFile and returns a reference to it, so both sides
        // of the choice are paths that can be assigned.
        if (a == "--out" || a == "--colors") {
            if (i + 1 >= args.size()) throw BadInput(fmt::format("{} needs a value", a));
            (a == "--out" ? target : colorsFile.emplace()) = args[++i];
        } else if (a == "--normals") normals = true;
        else if (a == "--recolor") recolor = true;
        else if (a == "--stitch") stitch = true;
        else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
        else throw BadInput(fmt::format("unknown argument '{}'", a));
    }
    if (file.empty()) throw BadInput("the terrain FILE is needed");
    if (!normals && !recolor && !stitch) throw BadInput("nothing to do: give --normals, --recolor or --stitch");
    // Without --out the input is replaced. That works because the file is read in full before
    // WriteResult touches the target.
    if (target.empty()) target = file;
    const Colors colors = colorsFile ? ReadColors(*colorsFile) : Colors{};
    std::string why;
    const auto data = MeshTerrainAsset::Read(file, &why);
    if (!data) throw BadInput(fmt::format("{}: {}", file.string(), why));

    Engine::GameObject* root = MeshTerrainAsset::Instantiate(*data, Engine::Vector3::zero());
    Engine::GameObject* holder = Engine::GameObject::Create("TerrainConverter");
    auto* config = holder->AddComponent<MeshTerrainConfig>();
    auto* editor = holder->AddComponent<MeshTerrainAutoEditor>();
    config->TerrainColorsByHeight = colors.height;
    config->TerrainColorsBySlope = colors.slope;
    config->RandomBrightness = colors.brightness;
    // The root must be set before InitializeReference, which looks for the terrain's parts under
    // it; false means the tree does not have them.
    config->MeshTerrainRoot = root;
    if (!config->InitializeReference()) {
        std::fprintf(err, "quorvale-tools: %s is not a converted terrain\n", file.string().c_str());
        return 1;
    }
    // The order is fixed here and does not follow the order of the switches on the command line.
    if (normals) editor->RecalculateNormals();
    if (recolor) editor->SetVertexColor();
    if (stitch) editor->RecalculateSeamlessTerrains();
    return WriteResult(root, target, out, err, started);
}

// Runs a command's body and shuts the engine down after it, whether it returned or threw BadInput.
// The objects the body created end with that, so it must have written its results and may hand
// back nothing but the code.
template <class Body>
int Guarded(const char* usage, std::FILE* err, Body body)
{
    int code = 2;
    try {
        code = body();
    } catch (const BadInput& e) {
        std::fprintf(err, "quorvale-tools: %s\n%s", e.what(), usage);
        code = 2;
    }
    Engine::Runtime::Shutdown();
    return code;
}

} // namespace

// Reports through error and an empty result rather than by throwing; Convert adds the path and
// makes it a BadInput. Heights come back row by row in metres, and heightMetres scales images
// alone, since raw floats are taken as they are.
std::optional<Heightfield> ReadHeightfield(const std::filesystem::path& path, float heightMetres, std::string& error)
{
    std::string why;
    // A 16-bit 8k x 8k map is 128 MB raw; anything larger is not a heightfield for this game.
    const auto bytes = Engine::FileSystem::ReadAllBytes(path, 512u * 1024u * 1024u, &why);
    if (!bytes) {
        error = why.empty() ? "cannot be read" : why;
        return std::nullopt;
    }
    Heightfield field;
    int width = 0, height = 0;
    if (IsRawFloats(path)) {
        const std::size_t count = bytes->size() / sizeof(float);
        // Rounds the root and squares it again to test for a square: 1050625 floats give 1025 and
        // fit, while 1000 give 32, and 32 * 32 = 1024 does not match.
        width = height = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
        if (bytes->size() % sizeof(float) != 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(width) != count) {
            error = fmt::format("{} bytes are not a square grid of 32-bit floats", bytes->size());
            return std::nullopt;
        }
        field.heights.resize(count);
        // Rows are copied as stored, without the flip an image gets below. The test avoids calling
        // memcpy with the null pointers an empty vector may have.
        if (count) std::memcpy(field.heights.data(), bytes->data(), count * sizeof(float));
    } else {
        Engine::ImageConversion::GreyImage image;
        if (!Engine::ImageConversion::DecodeGrey(*bytes, image, &why)) {
            error = why;
            return std::nullopt;
        }
        width = image.width;
        height = image.height;
        if (width != height) {
            error = fmt::format("the heightmap is {} x {}; it must be square", width, height);
            return std::nullopt;
        }
        // Image rows run top down; the grid's rows run along +z from the bottom row.
        field.heights.resize(image.values.size());
        // In an image of height 3, row 0 lands in grid row 2 and row 2 in grid row 0; row 1 stays
        // in the middle.
        const auto w = static_cast<std::size_t>(width);
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
            for (std::size_t x = 0; x < w; ++x)
                field.heights[(static_cast<std::size_t>(height) - 1 - y) * w + x] = image.values[y * w + x] * heightMetres;
    }
    // Also catches an empty raw file, which passes the square test with a side of 0. A single
    // sample would leave no cell, and Convert would get a default size of 0.
    if (width < 2) {
        error = fmt::format("the heightmap is {} x {}; at least 2 x 2 samples are needed", width, height);
        return std::nullopt;
    }
    // Raw files can hold NaN or infinity as ordinary bit patterns, and one of them would spread
    // into the mesh built from it.
    for (float h : field.heights) {
        if (!std::isfinite(h)) {
            error = "a height is not a finite number";
            return std::nullopt;
        }
    }
    field.resolution = width;
    return field;
}

int ConvertTerrain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    // Parsing happens inside the lambda, so that a BadInput from ParseConvert is caught by Guarded
    // as well.
    return Guarded(ConvertTerrainUsage, err, [&] { return Convert(ParseConvert(args), out, err); });
}

int RetouchTerrain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    return Guarded(RetouchTerrainUsage, err, [&] { return Retouch(args, out, err); });
}

} // namespace Tools
