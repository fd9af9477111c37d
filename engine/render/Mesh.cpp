/*
 * Keeps a mesh's triangles, bounds and normals, and marks changes so that readers can notice them.
 * Vertices are filled in first, because SetTriangles checks each index against them;
 * RecalculateBounds and RecalculateNormals then work from the stored lists. Changes to geometry
 * raise the mesh's own version, while changes to any box raise one epoch shared by all meshes.
 */
#include "engine/render/Mesh.h"

#include "engine/platform/Log.h"

#include <atomic>

namespace Engine {

namespace {
// The atomic counter starts at 1 and gives each caller a different number, even across threads.
std::uint64_t NextId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : m_Id(NextId()) {}

// A copy is a separate mesh: it takes a new id, and its version starts again at 1.
Mesh::Mesh(const Mesh& other)
    : ScriptableObject(other), vertices(other.vertices), normals(other.normals), uv(other.uv),
      colors(other.colors), indexFormat(other.indexFormat), m_Triangles(other.m_Triangles),
      m_Bounds(other.m_Bounds), m_Id(NextId())
{
}

// The target keeps its own id, so the raised version is what tells a reader that the contents were
// replaced.
Mesh& Mesh::operator=(const Mesh& other)
{
    if (this == &other) return *this;
    ScriptableObject::operator=(other);
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    indexFormat = other.indexFormat;
    m_Triangles = other.m_Triangles;
    m_Bounds = other.m_Bounds;
    ++s_BoundsEpoch;
    ++m_Version;
    return *this;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles)
{
    if (triangles.size() % 3 != 0) {
        Log::Errorf("Mesh '{}': {} indices is not a whole number of triangles", name, triangles.size());
        return false;
    }
    const std::uint32_t limit = indexFormat == IndexFormat::UInt16 ? 65535u : UINT32_MAX;
    for (std::uint32_t i : triangles) {
        if (i >= vertices.size() || i > limit) {
            Log::Errorf("Mesh '{}': index {} is out of bounds ({} vertices{})", name, i, vertices.size(),
                        indexFormat == IndexFormat::UInt16 ? ", 16-bit indices" : "");
            return false;
        }
    }
    // Reached only once the whole list has passed, so a refused list leaves the mesh untouched.
    m_Triangles = std::move(triangles);
    ++m_Version;
    return true;
}

void Mesh::RecalculateBounds()
{
    ++s_BoundsEpoch;
    if (vertices.empty()) {
        m_Bounds = Bounds();
        return;
    }
    Vector3 lo = vertices[0];
    Vector3 hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_Bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3::zero());
    // Writing t + 2 on the left avoids size() - 2, which would wrap round for an empty list. The
    // indices must still fit the vertex list.
    for (std::size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        const std::uint32_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        // Clockwise triangles face the viewer in these left-handed axes.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n.Normalize();
    ++m_Version;
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    m_Triangles.clear();
    m_Bounds = Bounds();
    ++s_BoundsEpoch;
    ++m_Version;
}

} // namespace Engine
