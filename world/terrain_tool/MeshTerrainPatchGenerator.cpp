/*
 * Turns a row-by-row vertex grid into a render mesh and keeps its own copy of each vertex array
 * beside it. Vertices must be filled first, by GenerateVerticesData, by LoadVerticesData or from
 * outside. ProcessMeshTerrain then derives the triangles and texture coordinates, writes them to
 * the mesh, lets the mesh compute normals and colours each vertex from its height and slope. The
 * arrays here are what the other steps read, so normals are copied back from the mesh, and the
 * Override methods push changed arrays to it again.
 */
#include "world/terrain_tool/MeshTerrainPatchGenerator.h"

#include "core/common/Debugging.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

using Global::Debugging;

// The sort is stable, so entries with the same StartAtValue keep the order in which the caller
// listed them.
std::vector<MeshTerrainColor> SortedByStart(std::vector<MeshTerrainColor> colors)
{
    std::stable_sort(colors.begin(), colors.end(),
                     [](const MeshTerrainColor& a, const MeshTerrainColor& b) { return a.StartAtValue < b.StartAtValue; });
    return colors;
}

} // namespace

// TerrainMesh_ may be null, since GenerateTerrainMesh creates a mesh on demand. The colour lists
// are stored unsorted; CalculateVertexColors sorts them.
MeshTerrainPatchGenerator::MeshTerrainPatchGenerator(std::shared_ptr<Engine::Mesh> TerrainMesh_,
                                                     std::vector<MeshTerrainColor> ColorByHeight,
                                                     std::vector<MeshTerrainColor> ColorBySlope, float MinHeight,
                                                     float MaxHeight, int ResoX, int ResoZ)
    : TerrainMesh(std::move(TerrainMesh_)), ResolutionZ(ResoZ), ResolutionX(ResoX),
      _colorByHeight(std::move(ColorByHeight)), _colorBySlope(std::move(ColorBySlope)),
      _mainTerrainMaxHeight(MaxHeight), _mainTerrainMinHeight(MinHeight)
{
}

// Vertices must already hold ResoX * ResoZ entries, because the triangles index up to that product
// minus one without checking. The order matters: normals need the mesh with its triangles, and the
// slope colours need the normals.
void MeshTerrainPatchGenerator::ProcessMeshTerrain(int ResoX, int ResoZ)
{
    ResolutionX = ResoX;
    ResolutionZ = ResoZ;
    GenerateTrianglesData(ResoX, ResoZ);
    GenerateUvsData(ResoX, ResoZ);
    GenerateTerrainMesh();
    RecalculateTerrainNormals();
    CalculateVertexColors();
}

std::vector<std::uint32_t> MeshTerrainPatchGenerator::BuildTriangles(int resoX, int resoZ)
{
    std::vector<std::uint32_t> triangles;
    // A quad needs two vertices each way; the early return also keeps the size computation below
    // from going negative before its cast.
    if (resoX < 2 || resoZ < 2) return triangles;
    triangles.reserve(static_cast<std::size_t>(resoX - 1) * static_cast<std::size_t>(resoZ - 1) * 6);
    const auto w = static_cast<std::uint32_t>(resoX);
    for (int z = 0; z + 1 < resoZ; ++z) {
        for (int x = 0; x + 1 < resoX; ++x) {
            const auto a = static_cast<std::uint32_t>(z) * w + static_cast<std::uint32_t>(x);
            // Both triangles share the diagonal from a + 1 to a + w. In a 3 x 3 grid the quad at x
            // = 1, z = 1 has a = 4 and w = 3, giving 4, 7, 5 and 5, 7, 8.
            triangles.insert(triangles.end(), {a, a + w, a + 1, a + 1, a + w, a + w + 1});
        }
    }
    return triangles;
}

// The result has one entry per vertex whatever the resolution says: indices past vertexCount are
// skipped, and vertices past resoX * resoZ keep the default value.
std::vector<Engine::Vector2> MeshTerrainPatchGenerator::BuildUvs(std::size_t vertexCount, int resoX, int resoZ)
{
    std::vector<Engine::Vector2> uvs(vertexCount);
    if (resoX < 1 || resoZ < 1) return uvs;
    for (int i = 0; i < resoX; ++i) {
        for (int j = 0; j < resoZ; ++j) {
            // The two loops only count k through 0 to resoX * resoZ - 1; the grid row is recovered
            // below as k / resoX. With resoX = 4, k = 5 lies in row 1 and gets u = 1, v = 0.
            const std::size_t k = static_cast<std::size_t>(i) * static_cast<std::size_t>(resoZ) + static_cast<std::size_t>(j);
            if (k >= uvs.size()) continue;
            const float u = k % 2 == 0 ? 0.0f : 1.0f;
            const float v = (k / static_cast<std::size_t>(resoX)) % 2 == 0 ? 1.0f : 0.0f;
            uvs[k] = {u, v};
        }
    }
    return uvs;
}

void MeshTerrainPatchGenerator::GenerateTrianglesData(int resoX, int resoZ) { Triangles = BuildTriangles(resoX, resoZ); }

void MeshTerrainPatchGenerator::GenerateUvsData(int resoX, int resoZ) { Uvs = BuildUvs(Vertices.size(), resoX, resoZ); }

// An existing mesh is refilled instead of replaced, so whoever shares the pointer sees the new
// geometry. Normals and colours are not assigned here and have to follow.
void MeshTerrainPatchGenerator::GenerateTerrainMesh()
{
    if (!TerrainMesh) TerrainMesh = std::make_shared<Engine::Mesh>();
    Engine::Mesh& mesh = *TerrainMesh;
    mesh.Clear();
    // 16-bit indices serve up to 65535 vertices: a 255 x 255 grid (65025) still fits, while 256 x
    // 256 (65536) switches to 32 bits.
    mesh.indexFormat = Vertices.size() > 65535 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16;
    mesh.vertices = Vertices;
    mesh.SetTriangles(Triangles);
    mesh.uv = Uvs;
    mesh.RecalculateBounds();
    mesh.MarkModified();
}

// Replaces Normals as well, so border normals averaged by the stitcher are lost and stitching has
// to be repeated afterwards.
void MeshTerrainPatchGenerator::RecalculateTerrainNormals()
{
    if (!TerrainMesh) return;
    TerrainMesh->RecalculateNormals();
    Normals = TerrainMesh->normals;
}

void MeshTerrainPatchGenerator::CalculateVertexColors()
{
    _colorByHeight = SortedByStart(std::move(_colorByHeight));
    _colorBySlope = SortedByStart(std::move(_colorBySlope));
    // Without vertices the present VertexColors are kept and still written to the mesh.
    if (!Vertices.empty()) {
        if (_colorByHeight.empty())
            Debugging::Print(Debugging::MessageLevel::Warning, "Terrain colours",
                             "The height colour list is empty; the terrain is coloured white.");
        VertexColors.assign(Vertices.size(), Engine::Color::white());
        for (std::size_t i = 0; i < Vertices.size(); ++i) {
            // A level without normals (not computed yet) is coloured as if it were flat.
            const Engine::Vector3 normal = i < Normals.size() ? Normals[i] : Engine::Vector3::up();
            VertexColors[i] = GetVertexColor(Vertices[i], normal);
        }
    }
    OverrideVertexColors();
}

// The height colour is the base that the slope list is then applied to, so the slope has the last
// word before brightness.
Engine::Color MeshTerrainPatchGenerator::GetVertexColor(const Engine::Vector3& Vertex, const Engine::Vector3& Normal)
{
    constexpr float Pi = 3.1415927f;
    // Slope in degrees from the upward part of a unit normal: y = 1 gives 0 (flat), y = 0.5 gives
    // 90 - 30 = 60, y = 0 gives 90. The clamp matters because rounding can push y just past 1,
    // where asin yields NaN.
    const float slope = 90.0f - std::asin(std::clamp(Normal.y, -1.0f, 1.0f)) * 180.0f / Pi;
    Engine::Color c = MeshTerrainColor::SampleColor(_colorByHeight, Vertex.y);
    c = MeshTerrainColor::SampleColor(c, _colorBySlope, slope);
    if (_randomBrightness) {
        // One value is added to red, green and blue alike, leaving alpha as it was; the sums are
        // not clamped here.
        const float r = _randomBrightness->RandomBetweenRange();
        c.r += r;
        c.g += r;
        c.b += r;
    }
    return c;
}

// Only stores the settings; the mesh keeps its colours until CalculateVertexColors runs. From here
// on brightness variation is active, as the optional stays empty before the first call.
void MeshTerrainPatchGenerator::SetVertexColorLibrary(std::vector<MeshTerrainColor> ColorByHeight,
                                                      std::vector<MeshTerrainColor> ColorBySlope,
                                                      const MinMaxFloat& RandomBrightness)
{
    _colorByHeight = std::move(ColorByHeight);
    _colorBySlope = std::move(ColorBySlope);
    _randomBrightness = RandomBrightness;
}

void MeshTerrainPatchGenerator::OverrideVertexColors()
{
    if (!TerrainMesh) return;
    TerrainMesh->colors = VertexColors;
    TerrainMesh->MarkModified();
}

void MeshTerrainPatchGenerator::OverrideNormals()
{
    if (!TerrainMesh) return;
    TerrainMesh->normals = Normals;
    TerrainMesh->MarkModified();
}

// Triangles and Uvs are not read back, so rebuild them, as ProcessMeshTerrain does, before calling
// GenerateTerrainMesh on a loaded patch.
void MeshTerrainPatchGenerator::LoadVerticesData()
{
    if (!TerrainMesh) return;
    Vertices = TerrainMesh->vertices;
    Normals = TerrainMesh->normals;
    VertexColors = TerrainMesh->colors;
    CalculateResolution();
}

void MeshTerrainPatchGenerator::CalculateResolution()
{
    const std::size_t count = TerrainMesh ? TerrainMesh->vertexCount() : 0;
    // Assumes a square patch: 121 vertices give 11 x 11. A 4 x 9 patch would come out as 6 x 6, so
    // give such a patch its real sides through SetResolution afterwards. No mesh gives 0.
    ResolutionX = ResolutionZ = Engine::Mathf::RoundToInt(std::sqrt(static_cast<float>(count)));
}

void MeshTerrainPatchGenerator::SetResolution(int ResoX, int ResoZ)
{
    ResolutionX = ResoX;
    ResolutionZ = ResoZ;
}

void MeshTerrainPatchGenerator::SetMinMaxHeight(float MinHeight, float MaxHeight)
{
    _mainTerrainMinHeight = MinHeight;
    _mainTerrainMaxHeight = MaxHeight;
}

// Fills Vertices only; ProcessMeshTerrain has to follow for the mesh to change. A negative
// resolution counts as 0 and leaves the grid empty.
void MeshTerrainPatchGenerator::GenerateVerticesData(float width, float length, int ResoX, int ResoZ)
{
    Debugging::Print(Debugging::MessageLevel::Log, "",
                     fmt::format("[MeshTerrain.GenerateVerticesData (Log)]   Resolution X: {}  Resolution Z: {}  "
                                 "Width: {}  Length: {}",
                                 ResoX, ResoZ, width, length));
    ResolutionZ = ResoZ;
    ResolutionX = ResoX;
    Vertices.assign(static_cast<std::size_t>(std::max(ResoX, 0)) * static_cast<std::size_t>(std::max(ResoZ, 0)),
                    Engine::Vector3());
    for (int i = 0; i < ResoZ; ++i) {
        for (int j = 0; j < ResoX; ++j) {
            Vertices[static_cast<std::size_t>(i) * static_cast<std::size_t>(ResoX) + static_cast<std::size_t>(j)] = {
                width / static_cast<float>(ResoX) * static_cast<float>(j), 0.0f,
                length / static_cast<float>(ResoZ) * static_cast<float>(i)};
        }
    }
}
