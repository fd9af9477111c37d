#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class IndexFormat { UInt16, UInt32 };

// Triangle mesh shared by pointer between filters. Indices are 32-bit in memory; indexFormat
// only says how many vertices the mesh may address (65,535 with UInt16).
class Mesh : public ScriptableObject {
    QV_ASSET(Mesh)
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    IndexFormat indexFormat = IndexFormat::UInt16;

    const std::vector<std::uint32_t>& triangles() const { return m_Triangles; }
    // Refuses (with a log line) a list whose length is not a multiple of three, indices past
    // the vertices, or indices past 65,535 under UInt16; the old triangles stay.
    bool SetTriangles(std::vector<std::uint32_t> triangles);
    std::size_t vertexCount() const { return vertices.size(); }

    const Bounds& bounds() const { return m_Bounds; }
    void SetBounds(const Bounds& b)
    {
        m_Bounds = b;
        ++s_BoundsEpoch;
    }
    void RecalculateBounds();
    // Smooth normals from the triangles, each face weighted by its area (the unnormalised
    // cross product), so large faces dominate the shared vertices.
    void RecalculateNormals();
    void Clear();
    // Call after editing the vertex lists in place so the GPU copy is refreshed.
    void MarkModified() { ++m_Version; }

    std::uint64_t id() const { return m_Id; }
    std::uint64_t version() const { return m_Version; }
    // Grows whenever any mesh's box changes, so a cache of many world boxes can tell with one
    // read that none of their meshes changed shape.
    static std::uint64_t BoundsEpoch() { return s_BoundsEpoch; }

private:
    std::vector<std::uint32_t> m_Triangles;
    Bounds m_Bounds;
    std::uint64_t m_Id;
    std::uint64_t m_Version = 1;
    static inline std::uint64_t s_BoundsEpoch = 1;
};

} // namespace Engine
