/*
 * Turns a terrain recipe into a square grid of heights, stores that grid as a 16-bit grey PNG and
 * reads it back, and builds the scene's terrain object from it. Grids are row by row with z as the
 * row and x as the column; the PNG holds the rows in reverse, so encoder and decoder must flip
 * alike. BuildTerrain gives the collider its heights first, because a previously converted mesh is
 * checked against that collider before it is used. When the check fails, the patch meshes are
 * converted again from the same heights. A flat box terrain is also offered, which needs no
 * heights.
 */
#include "content/world/MapTerrain.h"

#include "content/WorldContent.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "world/terrain_tool/MeshTerrainAsset.h"
#include "world/terrain_tool/MeshTerrainAutoEditor.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// stb_image_write's deflate, exported by libstb; it writes 8-bit PNGs only, so the 16-bit
// heightmap is framed here.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace Content::World {

namespace {

// Only integer hashing and plain arithmetic: the same heights on every machine, so the
// checked-in heightmap can be compared with a fresh one.
float Lattice(std::uint32_t seed, int ix, int iz)
{
    // Negative cell indices are fine here: the casts and products wrap modulo 2^32, which unsigned
    // arithmetic defines. Changing any constant or shift moves every generated height.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(ix) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(iz) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and never
    // reaches 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells and pad edges join without
// a crease; 0.25 gives 0.156 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Blends the four lattice values around the point, first along x and then along z, and stretches
// the result from 0..1 to -1..1. The cell size must not be zero.
float ValueNoise(std::uint32_t seed, float x, float z, float cell)
{
    const float fx = x / cell, fz = z / cell;
    // Floor rather than a plain cast, which would round toward zero: -0.5 belongs to cell -1 with
    // fraction 0.5, not to cell 0 with a negative fraction.
    const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    const float tx = Smooth(fx - static_cast<float>(ix)), tz = Smooth(fz - static_cast<float>(iz));
    const float a = Lattice(seed, ix, iz), b = Lattice(seed, ix + 1, iz);
    const float c = Lattice(seed, ix, iz + 1), d = Lattice(seed, ix + 1, iz + 1);
    const float lo = a + (b - a) * tx, hi = c + (d - c) * tx;
    return (lo + (hi - lo) * tz) * 2.0f - 1.0f;
}

float Distance(const TerrainShape& s, float x, float z)
{
    const float dx = x - s.x, dz = z - s.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The basin: the bottom in the middle, the surface plus a dry rim at the radius, rising on.
float LakeProfile(const TerrainShape& s, float d)
{
    const float rim = LowestDryGround + 0.4f;
    // Both branches give the rim height at the radius, so the bank has no step. Outside, the limit
    // climbs 0.35 per metre: 10 m past the radius it is 3.5 above the rim.
    if (d >= s.radius) return rim + (d - s.radius) * 0.35f;
    const float t = d / s.radius;
    const float bottom = LakeSurface - s.height;
    // The square keeps the middle shallowly curved: at half the radius the bed has risen only a
    // quarter of the way from bottom to rim.
    return bottom + (rim - bottom) * t * t;
}

// Most significant byte first, as PNG wants its integers: 13 becomes 0, 0, 0, 13.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bitwise CRC-32 without the closing inversion, which Chunk applies.
std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu)
{
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Appends one PNG chunk: length, type, body, checksum. The length counts the body alone, while the
// checksum covers the type and the body, hence the joined copy.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& body)
{
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

} // namespace

// The order of the steps decides who wins: noise, then hills added up, then pads levelling what is
// there, then the dry-ground floor, and lakes last. Pads apply in recipe order, so where two
// overlap the later one has the final say.
float GenerateHeight(const TerrainRecipe& recipe, float x, float z)
{
    // The second, finer layer takes another seed so that it does not repeat the first; together
    // they stay within 1.4 times the roughness of the ground height.
    float h = recipe.ground + recipe.roughness * (ValueNoise(recipe.seed, x, z, 96.0f) + 0.4f * ValueNoise(recipe.seed + 7u, x, z, 32.0f));
    for (const TerrainShape& s : recipe.shapes) {
        if (s.kind != TerrainShape::Kind::Hill) continue;
        const float t = Distance(s, x, z) / s.radius;
        // Falls smoothly from the full height at the centre to zero at the radius; halfway out, (1
        // - 0.25) squared leaves 0.5625 of it.
        if (t < 1.0f) h += s.height * (1.0f - t * t) * (1.0f - t * t);
    }
    for (const TerrainShape& s : recipe.shapes) {
        if (s.kind != TerrainShape::Kind::Pad) continue;
        const float d = Distance(s, x, z);
        if (d >= s.radius + s.blend) continue;
        // Full weight inside the radius, fading across the blend ring: with radius 20 and blend
        // 10, a point at 25 gets weight 0.5. A blend of zero never reaches the division, since
        // such points are either inside or already skipped.
        const float w = d <= s.radius ? 1.0f : Smooth(1.0f - (d - s.radius) / s.blend);
        h += (s.height - h) * w;
    }
    // Must come before the lakes, so that hollows in the noise or low pads stay dry and only a
    // lake can cut below this floor.
    h = std::max(h, LowestDryGround + 0.4f);
    for (const TerrainShape& s : recipe.shapes)
        if (s.kind == TerrainShape::Kind::Lake) h = std::min(h, LakeProfile(s, Distance(s, x, z)));
    // Keeps the height within what the heightmap can store.
    return std::clamp(h, 0.0f, HeightmapRange);
}

std::vector<float> GenerateHeights(const TerrainRecipe& recipe)
{
    const int n = std::max(recipe.resolution, 2);
    // n samples span n - 1 steps, so the last one lies on the far edge: a size of 1024 with 513
    // samples gives a step of 2. The minimum of 2 above prevents a division by zero.
    const float step = recipe.size / static_cast<float>(n - 1);
    std::vector<float> heights(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            heights[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) + static_cast<std::size_t>(ix)] =
                GenerateHeight(recipe, static_cast<float>(ix) * step, static_cast<float>(iz) * step);
    return heights;
}

bool InLake(const TerrainRecipe& recipe, float x, float z)
{
    for (const TerrainShape& s : recipe.shapes)
        if (s.kind == TerrainShape::Kind::Lake && Distance(s, x, z) < s.radius) return true;
    // A point exactly on the radius counts as outside, matching the rim in LakeProfile.
    return false;
}

// Returns an empty vector when the grid is not square with the given resolution, is under 2 x 2,
// or cannot be compressed.
std::vector<std::uint8_t> EncodeHeightmap(const std::vector<float>& heights, int resolution)
{
    const auto n = static_cast<std::size_t>(resolution);
    if (resolution < 2 || heights.size() != n * n) return {};
    // Each row: filter byte 0, then big-endian 16-bit samples; the top row is the far edge.
    std::vector<std::uint8_t> raw;
    raw.reserve(n * (1 + 2 * n));
    for (std::size_t row = 0; row < n; ++row) {
        raw.push_back(0);
        // With n = 3, image rows 0, 1 and 2 hold z = 2, 1 and 0.
        const std::size_t z = n - 1 - row;
        for (std::size_t x = 0; x < n; ++x) {
            const float v = std::clamp(heights[z * n + x] / HeightmapRange, 0.0f, 1.0f);
            // Rounds to the nearest of 65536 levels, so a decoded height can differ from the
            // original by up to half a level.
            const auto q = static_cast<std::uint16_t>(std::lround(v * 65535.0f));
            raw.push_back(static_cast<std::uint8_t>(q >> 8));
            raw.push_back(static_cast<std::uint8_t>(q & 0xFF));
        }
    }
    int packedLength = 0;
    unsigned char* packed = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &packedLength, 8);
    if (packed == nullptr) return {};
    // Copied so that the C buffer can be freed at once.
    std::vector<std::uint8_t> idat(packed, packed + packedLength);
    std::free(packed);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(resolution));
    PutU32(header, static_cast<std::uint32_t>(resolution));
    header.insert(header.end(), {16, 0, 0, 0, 0}); // 16-bit grey, deflate, no filter set, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", {});
    return png;
}

// The inverse of EncodeHeightmap: the same row flip, and grey fractions scaled back by
// HeightmapRange. The resolution is written only on success.
std::optional<std::vector<float>> DecodeHeightmap(const std::vector<std::uint8_t>& png, int& resolution, std::string& error)
{
    Engine::ImageConversion::GreyImage image;
    if (!Engine::ImageConversion::DecodeGrey(png, image, &error)) return std::nullopt;
    if (image.width != image.height || image.width < 2) {
        error = "the heightmap is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                "; it must be square, 2 x 2 at least";
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>(image.width);
    std::vector<float> heights(n * n);
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t x = 0; x < n; ++x) heights[(n - 1 - row) * n + x] = image.values[row * n + x] * HeightmapRange;
    resolution = image.width;
    return heights;
}

std::optional<std::vector<float>> ReadHeightmap(const std::filesystem::path& file, int& resolution, std::string& error)
{
    // Files are read up to a limit of 64 MiB.
    const auto bytes = Engine::FileSystem::ReadAllBytes(file, 64u * 1024u * 1024u, &error);
    if (!bytes) {
        if (error.empty()) error = "cannot be read";
        return std::nullopt;
    }
    return DecodeHeightmap(*bytes, resolution, error);
}

namespace {

// The converted file, when it was made from these heights: its patch count and a spread of its
// finest vertices must agree with the heightfield.
std::optional<MeshTerrainAsset::Data> ConvertedTerrain(const std::filesystem::path& file, const Engine::TerrainCollider& heights,
                                                       int patchesPerRow)
{
    // No path or no file is a normal case and passes without a warning; only a file that exists
    // but does not fit is reported.
    if (file.empty() || !Engine::FileSystem::Exists(file)) return std::nullopt;
    std::string why;
    auto data = MeshTerrainAsset::Read(file, &why);
    bool usable = data && data->patches.size() == static_cast<std::size_t>(patchesPerRow * patchesPerRow);
    for (std::size_t p = 0; usable && p < data->patches.size(); ++p) {
        const auto& levels = data->patches[p].levels;
        usable = !levels.empty() && !levels.front().vertices.empty();
        // Checks every 97th vertex of each patch, so 300 vertices are tested at 0, 97, 194 and
        // 291. One that is 5 cm or more off the heightfield rejects the whole file and ends both
        // loops.
        for (std::size_t v = 0; usable && v < levels.front().vertices.size(); v += 97) {
            const Engine::Vector3& at = levels.front().vertices[v];
            usable = std::fabs(heights.SampleHeight(at) - at.y) < 0.05f;
        }
    }
    if (!usable)
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "World map",
                                 file.filename().string() + (data ? " is older than its heightmap" : " cannot be read: " + why) +
                                     "; the terrain is converted at load",
                                 {}, "WorldMaps");
    return usable ? std::move(data) : std::nullopt;
}

} // namespace

Engine::GameObject* BuildTerrain(const std::vector<float>& heights, int resolution, float size, int patchesPerRow,
                                 const std::filesystem::path& converted)
{
    Engine::GameObject* terrain = Engine::GameObject::Create("Terrain");
    terrain->tag = "Terrain";
    terrain->layer = 10;
    // Heights first: a heightfield enabled without them stays out of the physics world.
    terrain->SetActive(false);
    auto* collider = terrain->AddComponent<Engine::TerrainCollider>();
    collider->SetHeights(resolution, heights, {size, HeightmapRange, size});
    terrain->SetActive(true);
    // The collider must have its heights by now, since the check samples them. If no object comes
    // out of the file, control falls through to the conversion below.
    if (auto data = ConvertedTerrain(converted, *collider, patchesPerRow)) {
        Engine::GameObject* patches = MeshTerrainAsset::Instantiate(std::move(*data), Engine::Vector3::zero());
        if (patches != nullptr) {
            patches->transform()->SetParent(terrain->transform(), false);
            return terrain;
        }
    }

    // The patch meshes come from the same heightfield through the terrain converter.
    Engine::GameObject* holder = Engine::GameObject::Create("TerrainConverter");
    // Stays inactive throughout: it only feeds the converter, and the terrain object above already
    // carries the collider that remains.
    holder->SetActive(false);
    auto* source = holder->AddComponent<Engine::TerrainCollider>();
    source->SetHeights(resolution, heights, {size, HeightmapRange, size});
    auto* config = holder->AddComponent<MeshTerrainConfig>();
    auto* converter = holder->AddComponent<MeshTerrainConverter>();
    auto* editor = holder->AddComponent<MeshTerrainAutoEditor>();
    config->TerrainName = "TerrainPatches";
    config->PreferredNumberOfRowAndColumnPatches = patchesPerRow;
    // About one vertex per heightfield sample.
    config->PreferredPatchResolutionWidthLength = std::max(9, (resolution - 1) / std::max(patchesPerRow, 1));
    config->LODLevelCount = 3;
    config->TerrainMaterial = MeshTerrainAsset::CreateVertexColorMaterial();
    config->AutoSetResolutions();
    // If the conversion fails, the terrain is still returned with its collider but without patch
    // meshes.
    if (converter->ConvertTerrainToMesh(source)) {
        editor->SetLODs();
        editor->SetVertexColor();
        editor->RecalculateSeamlessTerrains();
        if (Engine::GameObject* patches = config->MeshTerrainRoot.Get()) patches->transform()->SetParent(terrain->transform(), false);
    }
    Engine::Destroy(holder);
    return terrain;
}

Engine::GameObject* BuildFlatTerrain(float size, float height)
{
    Engine::GameObject* terrain = Engine::GameObject::Create("Terrain");
    terrain->tag = "Terrain";
    terrain->layer = 10;
    // The object sits at the middle of the square, so the ground spans 0 to size on x and z, like
    // the heightfield grid.
    terrain->transform()->SetPosition({size * 0.5f, height, size * 0.5f});
    auto* box = terrain->AddComponent<Engine::BoxCollider>();
    box->SetSize({size, 1.0f, size});
    // Lowers the 1 m thick box by half, putting its top exactly at the given height: for height 5
    // it reaches from 4 to 5. The visible cube below uses the same offset and size, so what is
    // seen and what is stood on agree.
    box->SetCenter({0.0f, -0.5f, 0.0f});
    Engine::GameObject* surface = Engine::Primitives::CreatePrimitive(Engine::PrimitiveType::Cube, "Surface");
    surface->transform()->SetParent(terrain->transform(), false);
    surface->transform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
    surface->transform()->SetLocalScale({size, 1.0f, size});
    surface->GetComponent<Engine::Renderer>()->SetSharedMaterial(GroundMaterial());
    return terrain;
}

} // namespace Content::World
