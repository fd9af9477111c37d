/*
 * Stores a patch terrain as one binary file and builds it back into objects. On the way out
 * FromTree reads the root, patch and level objects into a Data, which Encode turns into bytes and
 * Write puts on disk; on the way in Read checks and decodes the bytes and Instantiate makes the
 * tree, with Load doing both. Encode and Decode must name the same fields in the same order, as
 * the format carries no tags. Errors travel as text through an optional string, with an empty
 * result beside it.
 */
#include "world/terrain_tool/MeshTerrainAsset.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

// Numbers and whole arrays are copied as they lie in memory, without swapping bytes. For the same
// reason a change to the layout of a stored element type changes the format, and calls for a new
// Version.
static_assert(std::endian::native == std::endian::little, "the terrain file is read and written little-endian");

namespace {

// Limits on what the reader accepts, so that a damaged count is refused before it is acted on.
constexpr std::uint32_t MaxNameLength = 1024;
constexpr std::uint32_t MaxPatches = 1u << 16;
// A terrain file is large (a default conversion holds about 50 MB) but bounded.
constexpr std::size_t MaxFileBytes = 1024u * 1024u * 1024u;

// Appends raw values to a growing byte buffer; the counterpart of Reader, call for call.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void U32(std::uint32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    // The length in bytes goes first, with no terminator: "abc" takes 4 + 3 = 7 bytes.
    void Text(const std::string& s)
    {
        U32(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    // Writes the elements without their count. Encode has to write the count beforehand, as
    // Reader::Array is told how many to expect.
    template <class T>
    void Array(const std::vector<T>& v)
    {
        Raw(v.data(), v.size() * sizeof(T));
    }
    void Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

// Reads values in order and remembers the first failure. After that each read does nothing and U32
// and F32 give 0, so Decode can read several fields in a row and test failed() once, before it
// relies on them.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : m_Bytes(b) {}

    bool failed() const { return !m_Error.empty(); }
    const std::string& error() const { return m_Error; }
    bool AtEnd() const { return m_Pos == m_Bytes.size(); }
    // The first reason is kept, since later ones would be mere consequences of it.
    void Fail(std::string why)
    {
        if (m_Error.empty()) m_Error = std::move(why);
    }

    std::uint32_t U32(const char* what)
    {
        std::uint32_t v = 0;
        Raw(&v, sizeof v, what);
        return v;
    }
    float F32(const char* what)
    {
        float v = 0;
        Raw(&v, sizeof v, what);
        return v;
    }
    std::string Text(const char* what)
    {
        const std::uint32_t n = U32(what);
        // Tested before the string is allocated, as the length comes straight from the file.
        if (n > MaxNameLength) {
            Fail(fmt::format("{} is {} bytes long", what, n));
            return {};
        }
        std::string s(n, '\0');
        Raw(s.data(), n, what);
        return s;
    }
    template <class T>
    void Array(std::vector<T>& v, std::size_t count, const char* what)
    {
        // Checked before allocating, so a damaged count cannot ask for gigabytes.
        if (failed() || count > (m_Bytes.size() - m_Pos) / sizeof(T)) {
            Fail(fmt::format("the file ends inside {}", what));
            return;
        }
        v.resize(count);
        Raw(v.data(), count * sizeof(T), what);
    }
    // Copies `size` bytes and moves on, or fails and leaves both `out` and the position as they
    // were.
    void Raw(void* out, std::size_t size, const char* what)
    {
        if (failed()) return;
        // Compared with what is left rather than as m_Pos + size, which could wrap around. m_Pos
        // never passes the end, so the subtraction can't go below zero.
        if (size > m_Bytes.size() - m_Pos) {
            Fail(fmt::format("the file ends inside {}", what));
            return;
        }
        // An empty vector may hand over a null pointer, which memcpy must not get even for 0
        // bytes.
        if (size) std::memcpy(out, m_Bytes.data() + m_Pos, size);
        m_Pos += size;
    }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Pos = 0;
    std::string m_Error;
};

// Stores the reason if the caller wants one.
bool Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

} // namespace

std::size_t MeshTerrainAsset::Data::VertexCount() const
{
    std::size_t n = 0;
    for (const auto& p : patches)
        for (const auto& l : p.levels) n += l.vertices.size();
    return n;
}

std::size_t MeshTerrainAsset::Data::TriangleCount() const
{
    std::size_t n = 0;
    for (const auto& p : patches)
        for (const auto& l : p.levels) n += l.indices.size() / 3;
    return n;
}

// Reads the tree by position: the root's children are patches, and their children are levels,
// finest first. Transforms aren't recorded, so the vertices must already be relative to the root.
// One level without a mesh fails the whole terrain.
std::optional<MeshTerrainAsset::Data> MeshTerrainAsset::FromTree(const Engine::GameObject* root, std::string* error)
{
    if (!root) {
        Fail(error, "no terrain root");
        return std::nullopt;
    }
    Data data;
    data.rootName = root->name;
    const Engine::Transform* rt = root->transform();
    if (rt->childCount() == 0) {
        Fail(error, fmt::format("'{}' has no patches", root->name));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < rt->childCount(); ++i) {
        const Engine::GameObject* patchObject = rt->GetChild(i)->gameObject();
        Patch patch;
        patch.name = patchObject->name;
        if (const auto* group = patchObject->GetComponent<Engine::LODGroup>()) {
            patch.hasLodGroup = true;
            const auto& lods = group->GetLODs();
            // A group can have more entries than lodHeights has room for; those past MaxLevels are
            // dropped.
            for (std::size_t l = 0; l < lods.size() && l < MaxLevels; ++l)
                patch.lodHeights[l] = lods[l].screenRelativeTransitionHeight;
        }
        const Engine::Transform* pt = patchObject->transform();
        // The same range Decode accepts for the header's level count.
        if (pt->childCount() == 0 || pt->childCount() > MaxLevels) {
            Fail(error, fmt::format("'{}' has {} levels of detail (1 to {} expected)", patch.name, pt->childCount(), MaxLevels));
            return std::nullopt;
        }
        for (std::size_t l = 0; l < pt->childCount(); ++l) {
            const Engine::GameObject* levelObject = pt->GetChild(l)->gameObject();
            const auto* filter = levelObject->GetComponent<Engine::MeshFilter>();
            if (!filter || !filter->sharedMesh()) {
                Fail(error, fmt::format("'{}/{}' has no mesh", patch.name, levelObject->name));
                return std::nullopt;
            }
            const Engine::Mesh& mesh = *filter->sharedMesh();
            Level level;
            level.name = levelObject->name;
            level.vertices = mesh.vertices;
            const std::size_t n = mesh.vertices.size();
            // Every list of a level holds one entry per vertex, so the reader can check it.
            level.normals = mesh.normals;
            // Resizing fills up a short list and cuts a long one: a mesh of 4 vertices without
            // normals gets 4 pointing up, and one with 6 keeps the first 4.
            level.normals.resize(n, Engine::Vector3::up());
            level.colors = mesh.colors;
            level.colors.resize(n, Engine::Color::white());
            level.uvs = mesh.uv;
            level.uvs.resize(n);
            level.indices = mesh.triangles();
            patch.levels.push_back(std::move(level));
        }
        data.patches.push_back(std::move(patch));
    }
    return data;
}

// Writes magic, version, the patch and level counts and the root name, then each patch with its
// levels. A level gives both of its counts before the five arrays, since the reader needs them to
// size each array.
std::vector<std::uint8_t> MeshTerrainAsset::Encode(const Data& data)
{
    Writer w;
    w.Raw(Magic, sizeof Magic);
    w.U32(Version);
    w.U32(static_cast<std::uint32_t>(data.patches.size()));
    // One count stands for the whole terrain, taken from the first patch. Decode refuses a patch
    // that differs, so the patches must have equally many levels.
    w.U32(data.patches.empty() ? 0u : static_cast<std::uint32_t>(data.patches.front().levels.size()));
    w.Text(data.rootName);
    for (const Patch& p : data.patches) {
        w.Text(p.name);
        w.U32(p.hasLodGroup ? 1u : 0u);
        // Each slot is written, with or without a group, which keeps this part of a patch the same
        // size for the reader.
        for (float h : p.lodHeights) w.F32(h);
        w.U32(static_cast<std::uint32_t>(p.levels.size()));
        for (const Level& l : p.levels) {
            w.Text(l.name);
            w.U32(static_cast<std::uint32_t>(l.vertices.size()));
            w.U32(static_cast<std::uint32_t>(l.indices.size()));
            w.Array(l.vertices);
            w.Array(l.normals);
            w.Array(l.colors);
            w.Array(l.uvs);
            w.Array(l.indices);
        }
    }
    return std::move(w.bytes);
}

// Accepts a file only as a whole: whatever goes wrong on the way, the caller gets no partial
// terrain. The magic and the version come first, because the meaning of the remaining bytes
// depends on them.
std::optional<MeshTerrainAsset::Data> MeshTerrainAsset::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    Reader r(bytes);
    char magic[sizeof Magic] = {};
    r.Raw(magic, sizeof magic, "the header");
    if (r.failed() || std::memcmp(magic, Magic, sizeof Magic) != 0) {
        Fail(error, "not a terrain file");
        return std::nullopt;
    }
    const std::uint32_t version = r.U32("the header");
    // The failure test keeps a file that ends here from being reported as version 0; it falls
    // through to the reader's own message.
    if (!r.failed() && version != Version) {
        Fail(error, fmt::format("terrain file version {} (this game reads version {})", version, Version));
        return std::nullopt;
    }
    const std::uint32_t patchCount = r.U32("the header");
    const std::uint32_t levelCount = r.U32("the header");
    Data data;
    data.rootName = r.Text("the terrain name");
    // Limits both counts before the loops use them. A terrain without patches or levels is refused
    // as well.
    if (!r.failed() && (patchCount == 0 || patchCount > MaxPatches || levelCount == 0 || levelCount > MaxLevels))
        r.Fail(fmt::format("{} patches of {} levels", patchCount, levelCount));
    for (std::uint32_t p = 0; p < patchCount && !r.failed(); ++p) {
        Patch patch;
        patch.name = r.Text("a patch name");
        patch.hasLodGroup = r.U32("a patch") != 0;
        for (float& h : patch.lodHeights) h = r.F32("a patch");
        const std::uint32_t levels = r.U32("a patch");
        if (!r.failed() && levels != levelCount)
            r.Fail(fmt::format("patch '{}' has {} levels where the header says {}", patch.name, levels, levelCount));
        for (std::uint32_t l = 0; l < levels && !r.failed(); ++l) {
            Level level;
            level.name = r.Text("a level name");
            const std::uint32_t vertexCount = r.U32("a level");
            const std::uint32_t indexCount = r.U32("a level");
            // A list of 7 indices would leave one over after two triangles. Once this has failed,
            // the Array calls below return without allocating.
            if (!r.failed() && indexCount % 3 != 0)
                r.Fail(fmt::format("'{}/{}' has {} indices, not whole triangles", patch.name, level.name, indexCount));
            r.Array(level.vertices, vertexCount, "the vertices");
            r.Array(level.normals, vertexCount, "the normals");
            r.Array(level.colors, vertexCount, "the colours");
            r.Array(level.uvs, vertexCount, "the texture coordinates");
            r.Array(level.indices, indexCount, "the indices");
            // Each index must name a vertex of its own level: with 4 vertices 3 is the last one
            // allowed. Whoever uses the mesh later can then look vertices up by index without
            // testing again.
            if (!r.failed()) {
                for (std::uint32_t index : level.indices) {
                    if (index >= vertexCount) {
                        r.Fail(fmt::format("'{}/{}' has an index past its {} vertices", patch.name, level.name, vertexCount));
                        break;
                    }
                }
            }
            patch.levels.push_back(std::move(level));
        }
        // After a failure this may add a half-read patch, which goes no further, as the test after
        // the loop discards the data.
        data.patches.push_back(std::move(patch));
    }
    // Bytes left over mean that the counts don't describe the file, so it is refused even though
    // each patch was read.
    if (!r.failed() && !r.AtEnd()) r.Fail("the file goes on past its last patch");
    if (r.failed()) {
        Fail(error, r.error());
        return std::nullopt;
    }
    return data;
}

bool MeshTerrainAsset::Write(const std::filesystem::path& path, const Data& data, std::string* error)
{
    const std::vector<std::uint8_t> bytes = Encode(data);
    return Engine::FileSystem::WriteAllBytesAtomic(path, bytes, error);
}

std::optional<MeshTerrainAsset::Data> MeshTerrainAsset::Read(const std::filesystem::path& path, std::string* error)
{
    std::string why;
    const auto bytes = Engine::FileSystem::ReadAllBytes(path, MaxFileBytes, &why);
    if (!bytes) {
        // A reason is given even if the file system offers none.
        Fail(error, why.empty() ? "the file cannot be read" : why);
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

std::shared_ptr<Engine::Material> MeshTerrainAsset::CreateVertexColorMaterial()
{
    auto material = std::make_shared<Engine::Material>("Standard");
    material->name = "TerrainVertexColor";
    material->SetColor(Engine::Color::white());
    return material;
}

// Builds root, patches and levels in the shape FromTree reads. Data is taken by value because its
// arrays are moved into the meshes, which spares a second copy of a large terrain. The levels
// share one material.
Engine::GameObject* MeshTerrainAsset::Instantiate(Data data, const Engine::Vector3& position,
                                                  std::shared_ptr<Engine::Material> material)
{
    if (!material) material = CreateVertexColorMaterial();
    Engine::GameObject* root = Engine::GameObject::Create(data.rootName);
    root->transform()->SetPosition(position);
    for (Patch& p : data.patches) {
        Engine::GameObject* patch = Engine::GameObject::Create(p.name);
        patch->transform()->SetParent(root->transform(), false);
        std::vector<Engine::LOD> lods;
        for (std::size_t l = 0; l < p.levels.size(); ++l) {
            Level& level = p.levels[l];
            auto mesh = std::make_shared<Engine::Mesh>();
            mesh->name = p.name + "/" + level.name;
            // Indices start at 0, so 65535 vertices need at most index 65534 and fit in 16 bits;
            // from 65536 on the mesh uses 32.
            mesh->indexFormat = level.vertices.size() > 65535 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16;
            mesh->vertices = std::move(level.vertices);
            mesh->normals = std::move(level.normals);
            mesh->colors = std::move(level.colors);
            mesh->uv = std::move(level.uvs);
            mesh->SetTriangles(std::move(level.indices));
            // Bounds aren't in the file and have to be worked out from the vertices.
            mesh->RecalculateBounds();
            Engine::GameObject* levelObject = Engine::GameObject::Create(level.name);
            levelObject->transform()->SetParent(patch->transform(), false);
            levelObject->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
            auto* renderer = levelObject->AddComponent<Engine::MeshRenderer>();
            renderer->SetSharedMaterial(material);
            Engine::LOD lod;
            if (p.hasLodGroup) {
                lod.screenRelativeTransitionHeight = p.lodHeights[l];
                // A level with height 0 still gets an entry, though without a renderer, so that
                // entry l stays level l.
                if (p.lodHeights[l] > 0.0f) lod.renderers.emplace_back(renderer);
            } else if (l > 0) {
                // Without a group only the finest level shows; the others would draw over it.
                renderer->SetEnabled(false);
            }
            lods.push_back(std::move(lod));
        }
        if (p.hasLodGroup) {
            auto* group = patch->AddComponent<Engine::LODGroup>();
            group->SetLODs(std::move(lods));
            // Comes after the loop, when the levels' meshes and renderers are in place for the
            // group to measure.
            group->RecalculateBounds();
        }
    }
    return root;
}

// Reads and builds in one step; a failure is logged, and nothing is created in the scene.
Engine::GameObject* MeshTerrainAsset::Load(const std::filesystem::path& path, const Engine::Vector3& position,
                                           std::string* error)
{
    // A string of its own, so that the log gets the reason even when the caller passes no `error`.
    std::string why;
    const auto data = Read(path, &why);
    if (!data) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot load terrain",
                                 fmt::format("{}: {}", path.string(), why));
        if (error) *error = fmt::format("{}: {}", path.string(), why);
        return nullptr;
    }
    return Instantiate(std::move(*data), position);
}
