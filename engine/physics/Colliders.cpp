/*
 * Implements the box, sphere, capsule, mesh and terrain colliders: their setters, Bullet shapes,
 * bounds and triangle output. A setter that refuses its input logs it and leaves the old settings
 * in place; accepted input is stored and followed by ShapeChanged, which asks the world for a
 * rebuild if the collider is registered. CreateShape then builds a new shape from the stored
 * settings, or reports why it cannot and returns null. World bounds and triangles are computed
 * separately from the current transform, so a change to a scaling rule has to be made in all of
 * these places.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/Log.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Scaled radii and half sides below this count as zero, so float residue from a zero scale does
// not become a shape.
constexpr float kMinDimension = 1e-5f;

std::string Where(const Component* c) { return c->gameObject() ? c->gameObject()->name : std::string("?"); }

// Both tests are needed: infinity passes v > 0, while a negative number passes isfinite.
bool PositiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

// Strips the sign of a mirrored scale, so that sizes derived from it stay positive.
Vector3 Abs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Keeps triangles facing away from centre, the winding navigation baking expects.
void AddOutward(std::vector<Vector3>& verts, std::vector<int>& idx, const Vector3& a, Vector3 b, Vector3 c,
                const Vector3& centre)
{
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // The normal is compared with the direction from the centre to the triangle's centroid; a
    // negative dot product means it points inward, and swapping two corners reverses it. This only
    // works for shapes that are convex around centre.
    if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0.0f) std::swap(b, c);
    // Each triangle gets three vertices of its own, so the indices simply follow the current
    // vertex count.
    const int base = static_cast<int>(verts.size());
    verts.push_back(a);
    verts.push_back(b);
    verts.push_back(c);
    idx.push_back(base);
    idx.push_back(base + 1);
    idx.push_back(base + 2);
}

// Rings of a sphere (or, with halfLength, a capsule) around axis, in world space.
void AppendRoundShape(std::vector<Vector3>& verts, std::vector<int>& idx, const Vector3& centre,
                      const Quaternion& rotation, int axis, float radius, float halfLength)
{
    constexpr int kStacks = 8;
    constexpr int kSlices = 12;
    auto local = [&](int stack, int slice, float offset) {
        // Stack 0 is the pole on the positive side of the axis, stack 4 the equator and stack 8
        // the opposite pole.
        const float theta = Mathf::PI * static_cast<float>(stack) / kStacks;
        const float phi = 2.0f * Mathf::PI * static_cast<float>(slice) / kSlices;
        const float along = std::cos(theta) * radius + offset;
        const float r = std::sin(theta) * radius;
        Vector3 p;
        // The other two coordinates wrap around modulo 3: for axis 1 the circle lies in components
        // 2 and 0.
        p[axis] = along;
        p[(axis + 1) % 3] = r * std::cos(phi);
        p[(axis + 2) % 3] = r * std::sin(phi);
        return centre + rotation * p;
    };
    std::vector<std::vector<Vector3>> rings;
    for (int s = 0; s <= kStacks; ++s) {
        // The upper half, equator included, is moved up by halfLength and the lower half down by
        // it.
        const float offset = s < kStacks / 2 ? halfLength : (s > kStacks / 2 ? -halfLength : halfLength);
        std::vector<Vector3> ring;
        for (int k = 0; k < kSlices; ++k) ring.push_back(local(s, k, offset));
        rings.push_back(ring);
        // A capsule needs the equator twice, once at each end of its cylinder, and the band
        // between the two rings forms the side wall. That makes 10 rings instead of a sphere's 9.
        if (s == kStacks / 2 && halfLength > 0.0f) {
            std::vector<Vector3> lower;
            for (int k = 0; k < kSlices; ++k) lower.push_back(local(s, k, -halfLength));
            rings.push_back(lower);
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int k = 0; k < kSlices; ++k) {
            // The last slice wraps round to slice 0 and closes the ring.
            const int k1 = (k + 1) % kSlices;
            const Vector3& a = rings[r][static_cast<std::size_t>(k)];
            const Vector3& b = rings[r][static_cast<std::size_t>(k1)];
            const Vector3& c = rings[r + 1][static_cast<std::size_t>(k)];
            const Vector3& d = rings[r + 1][static_cast<std::size_t>(k1)];
            // At a pole the whole ring falls on one point, so one triangle of each quad there has
            // no area and is dropped. The limit applies to the squared cross product: 1e-12 stands
            // for an area of 5e-7.
            if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-12f) AddOutward(verts, idx, a, b, c, centre);
            if (Vector3::Cross(c - b, d - b).sqrMagnitude() > 1e-12f) AddOutward(verts, idx, b, c, d, centre);
        }
    }
}

// A triangle-mesh shape that owns its triangles.
struct OwnedTriangles {
    std::unique_ptr<btTriangleMesh> mesh;
};
// Base order matters here: OwnedTriangles comes first, so the mesh exists before Bullet's
// constructor reads it and is freed only after Bullet's destructor has run. Bullet itself keeps
// just a pointer to the mesh.
class OwningMeshShape final : private OwnedTriangles, public btBvhTriangleMeshShape {
public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : OwnedTriangles{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true)
    {
    }
};

struct OwnedHeights {
    std::vector<float> heights;
};
// Bullet's heightfield reads the samples through a pointer and makes no copy. The heights
// therefore sit in the first base, which is built before the shape and destroyed after it.
class OwningHeightfield final : private OwnedHeights, public btHeightfieldTerrainShape {
public:
    // The last two arguments make y the up axis and leave the quad diagonals unflipped.
    OwningHeightfield(int resolution, std::vector<float> h, float minHeight, float maxHeight)
        : OwnedHeights{std::move(h)},
          btHeightfieldTerrainShape(resolution, resolution, heights.data(), minHeight, maxHeight, 1, false)
    {
    }
};

} // namespace

// ---- BoxCollider ----

void BoxCollider::SetCenter(const Vector3& value)
{
    if (!detail::IsFinite(value)) {
        Log::Error("BoxCollider on '" + Where(this) + "': center must be finite");
        return;
    }
    m_Center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value)
{
    if (!PositiveFinite(value.x) || !PositiveFinite(value.y) || !PositiveFinite(value.z)) {
        Log::Error(fmt::format("BoxCollider on '{}': size ({}, {}, {}) refused; every side must be positive",
                               Where(this), value.x, value.y, value.z));
        return;
    }
    m_Size = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& lossyScale) const
{
    // Bullet takes half sides: a size of (2, 1, 1) under scale (-3, 1, 1) gives (3, 0.5, 0.5).
    const Vector3 half = Vector3::Scale(m_Size, Abs(lossyScale)) * 0.5f;
    if (half.x < kMinDimension || half.y < kMinDimension || half.z < kMinDimension) {
        ReportDegenerate("its scaled size is zero");
        return nullptr;
    }
    return std::make_unique<btBoxShape>(detail::ToBt(half));
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const
{
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i selects the x side, bit 1 the y side and bit 2 the z side, the numbering the
        // face table relies on.
        const Vector3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        c[i] = m.MultiplyPoint3x4(m_Center + Vector3::Scale(corner, m_Size));
    }
    const Vector3 centre = m.MultiplyPoint3x4(m_Center);
    // Each row walks around the edge of one face, so cutting it from its first to its third corner
    // gives two triangles covering the face. The direction of the walk is free, because AddOutward
    // sets the winding.
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        AddOutward(verts, idx, c[f[0]], c[f[1]], c[f[2]], centre);
        AddOutward(verts, idx, c[f[0]], c[f[2]], c[f[3]], centre);
    }
}

// ---- SphereCollider ----

void SphereCollider::SetCenter(const Vector3& value)
{
    if (!detail::IsFinite(value)) {
        Log::Error("SphereCollider on '" + Where(this) + "': center must be finite");
        return;
    }
    m_Center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value)
{
    if (!PositiveFinite(value)) {
        Log::Error(fmt::format("SphereCollider on '{}': radius {} refused; it must be positive", Where(this), value));
        return;
    }
    m_Radius = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& lossyScale) const
{
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale (1, 2,
    // 3) becomes 1.5.
    const float r = m_Radius * MaxComponent(Abs(lossyScale));
    if (r < kMinDimension) {
        ReportDegenerate("its scaled radius is zero");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

Bounds SphereCollider::WorldBounds() const
{
    // Uses the same radius rule as CreateShape. The default, which boxes the transformed local
    // bounds, would grow with rotation and follow uneven scale.
    const float r = m_Radius * MaxComponent(Abs(transform()->lossyScale()));
    return Bounds(transform()->TransformPoint(m_Center), Vector3::one() * (2.0f * r));
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const
{
    const float r = m_Radius * MaxComponent(Abs(transform()->lossyScale()));
    // With a half length of zero no second equator is added, and the choice of axis only decides
    // where the poles lie.
    AppendRoundShape(verts, idx, transform()->TransformPoint(m_Center), transform()->rotation(), 1, r, 0.0f);
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetCenter(const Vector3& value)
{
    if (!detail::IsFinite(value)) {
        Log::Error("CapsuleCollider on '" + Where(this) + "': center must be finite");
        return;
    }
    m_Center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value)
{
    if (!PositiveFinite(value)) {
        Log::Error(fmt::format("CapsuleCollider on '{}': radius {} refused; it must be positive", Where(this), value));
        return;
    }
    m_Radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value)
{
    // Zero, or any height below the diameter, is accepted because CapsuleDims clamps the cylinder
    // part to zero, which leaves a sphere.
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(fmt::format("CapsuleCollider on '{}': height {} refused; it must not be negative", Where(this), value));
        return;
    }
    m_Height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2) {
        Log::Error(fmt::format("CapsuleCollider on '{}': direction {} refused; it must be 0, 1 or 2", Where(this), axis));
        return;
    }
    m_Direction = axis;
    ShapeChanged();
}

namespace {

// The radius follows the larger scale across the axis and the height the scale along it. On the y
// axis, radius 0.5 and height 2 under scale (1, 3, 2) give r = 0.5 * 2 = 1 and a scaled height of
// 6, so halfCylinder = 3 - 1 = 2.
void CapsuleDims(int axis, float radius, float height, const Vector3& scale, float& r, float& halfCylinder)
{
    const Vector3 s = Abs(scale);
    r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float h = height * s[axis];
    halfCylinder = std::max(0.0f, h * 0.5f - r);
}

} // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& lossyScale) const
{
    float r = 0.0f;
    float half = 0.0f;
    CapsuleDims(m_Direction, m_Radius, m_Height, lossyScale, r, half);
    if (r < kMinDimension) {
        ReportDegenerate("its scaled radius is zero");
        return nullptr;
    }
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice the half cylinder.
    switch (m_Direction) {
    case XAxis: return std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    case ZAxis: return std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    default: return std::make_unique<btCapsuleShape>(r, 2.0f * half);
    }
}

Bounds CapsuleCollider::LocalBounds() const
{
    Vector3 size = Vector3::one() * (2.0f * m_Radius);
    // The length is raised to the diameter when the height is shorter, matching the clamp in
    // CapsuleDims.
    size[m_Direction] = std::max(m_Height, 2.0f * m_Radius);
    return Bounds(m_Center, size);
}

Bounds CapsuleCollider::WorldBounds() const
{
    float r = 0.0f;
    float half = 0.0f;
    CapsuleDims(m_Direction, m_Radius, m_Height, transform()->lossyScale(), r, half);
    Vector3 axis;
    axis[m_Direction] = 1.0f;
    const Vector3 centre = transform()->TransformPoint(m_Center);
    // The tip is the centre of one cap, not the end of the capsule. A box around each of the two
    // cap spheres, joined together, encloses the whole capsule at any rotation.
    const Vector3 tip = transform()->rotation() * axis * half;
    Bounds b(centre + tip, Vector3::one() * (2.0f * r));
    b.Encapsulate(Bounds(centre - tip, Vector3::one() * (2.0f * r)));
    return b;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const
{
    float r = 0.0f;
    float half = 0.0f;
    CapsuleDims(m_Direction, m_Radius, m_Height, transform()->lossyScale(), r, half);
    AppendRoundShape(verts, idx, transform()->TransformPoint(m_Center), transform()->rotation(), m_Direction, r, half);
}

// ---- MeshCollider ----

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    // All checks run before anything is stored, so a refused mesh leaves the previous one whole
    // and later code can index m_Vertices without range tests.
    if (triangles.size() % 3 != 0) {
        Log::Error("MeshCollider on '" + Where(this) + "': the triangle list is not a multiple of three; mesh refused");
        return;
    }
    for (const Vector3& v : vertices) {
        if (!detail::IsFinite(v)) {
            Log::Error("MeshCollider on '" + Where(this) + "': a vertex is not finite; mesh refused");
            return;
        }
    }
    for (int i : triangles) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Log::Error(fmt::format("MeshCollider on '{}': triangle index {} is outside the {} vertices; mesh refused",
                                   Where(this), i, vertices.size()));
            return;
        }
    }
    m_Vertices = std::move(vertices);
    m_Triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value)
{
    if (m_Convex == value) return;
    m_Convex = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& lossyScale) const
{
    // Vertices without triangles count as no mesh, since both branches below go through the index
    // list.
    if (m_Triangles.empty()) {
        ReportDegenerate("it has no mesh");
        return nullptr;
    }
    if (m_Convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Only vertices used by a triangle enter the hull. Passing false puts off the bounds
        // update, which is done once after the loop instead of for each point.
        for (int i : m_Triangles) {
            hull->addPoint(detail::ToBt(Vector3::Scale(m_Vertices[static_cast<std::size_t>(i)], lossyScale)), false);
        }
        hull->recalcLocalAabb();
        btVector3 min, max;
        hull->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 extent = max - min;
        if (extent.x() < kMinDimension || extent.y() < kMinDimension || extent.z() < kMinDimension) {
            ReportDegenerate("its convex hull is flat");
            return nullptr;
        }
        // The collision margin is a tenth of the thinnest measured extent, capped at 0.04: an
        // extent of 0.2 gives 0.02, and from 0.4 upward the cap applies.
        hull->setMargin(std::min(0.04f, 0.1f * extent[extent.minAxis()]));
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    int kept = 0;
    for (std::size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        // Scale is baked into the vertices with its sign kept, so a mirrored object gets a
        // mirrored mesh.
        const Vector3 a = Vector3::Scale(m_Vertices[static_cast<std::size_t>(m_Triangles[t])], lossyScale);
        const Vector3 b = Vector3::Scale(m_Vertices[static_cast<std::size_t>(m_Triangles[t + 1])], lossyScale);
        const Vector3 c = Vector3::Scale(m_Vertices[static_cast<std::size_t>(m_Triangles[t + 2])], lossyScale);
        // Slivers with almost no area have no usable normal and are left out; kept then tells
        // whether anything remains to build a shape from.
        if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-14f) continue;
        mesh->addTriangle(detail::ToBt(a), detail::ToBt(b), detail::ToBt(c));
        ++kept;
    }
    if (kept == 0) {
        ReportDegenerate("every triangle of its mesh is degenerate");
        return nullptr;
    }
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

Bounds MeshCollider::LocalBounds() const
{
    if (m_Vertices.empty()) return {};
    // Growing from the first vertex keeps the local origin out of the box when the mesh lies away
    // from it.
    Bounds b(m_Vertices.front(), Vector3::zero());
    for (const Vector3& v : m_Vertices) b.Encapsulate(v);
    return b;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const
{
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // The buffers may already hold other geometry, so the mesh's indices are shifted by the vertex
    // count found on entry.
    const int base = static_cast<int>(verts.size());
    for (const Vector3& v : m_Vertices) verts.push_back(m.MultiplyPoint3x4(v));
    for (int i : m_Triangles) idx.push_back(base + i);
}

// ---- TerrainCollider ----

void TerrainCollider::SetHeights(int resolution, std::vector<float> heights, const Vector3& size)
{
    // The casts come before the multiplication, so the square is computed in size_t and not in
    // int.
    if (resolution < 2 || heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        Log::Error(fmt::format("TerrainCollider on '{}': {} heights do not make a {}x{} grid (at least 2x2); refused",
                               Where(this), heights.size(), resolution, resolution));
        return;
    }
    if (!PositiveFinite(size.x) || !PositiveFinite(size.z) || !std::isfinite(size.y)) {
        Log::Error("TerrainCollider on '" + Where(this) + "': the size must be positive; refused");
        return;
    }
    // The grid has at least four samples by now, so both limits end up finite. Nothing is stored
    // until every height has passed.
    float lo = Mathf::Infinity;
    float hi = Mathf::NegativeInfinity;
    for (float h : heights) {
        if (!std::isfinite(h)) {
            Log::Error("TerrainCollider on '" + Where(this) + "': a height is not finite; refused");
            return;
        }
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    m_Resolution = resolution;
    m_Heights = std::move(heights);
    m_Size = size;
    m_MinHeight = lo;
    // Keeps a flat terrain from having zero thickness: heights that are all 5 give a range of 5 to
    // 5.001.
    m_MaxHeight = std::max(hi, lo + 1e-3f);
    ShapeChanged();
}

// The world scale is ignored, as the terrain's extent comes from m_Size alone.
std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vector3&) const
{
    if (m_Resolution < 2) {
        ReportDegenerate("it has no heights");
        return nullptr;
    }
    // The shape receives its own copy of the heights, so a later SetHeights cannot pull the
    // samples away from a shape still in use.
    auto shape = std::make_unique<OwningHeightfield>(m_Resolution, m_Heights, m_MinHeight, m_MaxHeight);
    const float cells = static_cast<float>(m_Resolution - 1);
    // Bullet spaces samples one unit apart, so x and z are scaled to the cell size: 5 samples over
    // 100 units make 4 cells of 25. Heights are used as they are.
    shape->setLocalScaling(btVector3(m_Size.x / cells, 1.0f, m_Size.z / cells));
    return shape;
}

void TerrainCollider::ShapePose(Vector3& position, Quaternion& rotation) const
{
    // Bullet centres a heightfield on the middle of its bounds, height range included, while this
    // terrain starts at its corner. A 100 by 100 terrain with heights from 0 to 10 is therefore
    // moved by (50, 5, 50).
    position = transform()->position() + Vector3(m_Size.x * 0.5f, (m_MinHeight + m_MaxHeight) * 0.5f, m_Size.z * 0.5f);
    // Terrain stays axis-aligned whatever the transform's rotation; WorldBounds, SampleHeight and
    // the triangle output likewise use only the position.
    rotation = Quaternion::identity();
}

Bounds TerrainCollider::LocalBounds() const
{
    Bounds b;
    b.SetMinMax(Vector3(0.0f, m_MinHeight, 0.0f), Vector3(m_Size.x, m_MaxHeight, m_Size.z));
    return b;
}

Bounds TerrainCollider::WorldBounds() const
{
    Bounds b = LocalBounds();
    b.center += transform()->position();
    return b;
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const
{
    if (m_Resolution < 2) return 0.0f;
    const Vector3 local = worldPosition - transform()->position();
    const float cells = static_cast<float>(m_Resolution - 1);
    // Clamping makes positions outside the terrain read the nearest edge.
    const float fx = Mathf::Clamp(local.x / m_Size.x * cells, 0.0f, cells);
    const float fz = Mathf::Clamp(local.z / m_Size.z * cells, 0.0f, cells);
    // Stopping at the second to last sample keeps x0 + 1 inside the grid. With 5 samples over 100
    // units, x = 30 gives fx = 1.2, so cell 1 and tx = 0.2; x = 100 gives fx = 4, so cell 3 and tx
    // = 1.
    const int x0 = std::min(static_cast<int>(fx), m_Resolution - 2);
    const int z0 = std::min(static_cast<int>(fz), m_Resolution - 2);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    // Samples are stored row by row along x, with z choosing the row.
    auto h = [&](int x, int z) { return m_Heights[static_cast<std::size_t>(z * m_Resolution + x)]; };
    const float a = Mathf::Lerp(h(x0, z0), h(x0 + 1, z0), tx);
    const float b = Mathf::Lerp(h(x0, z0 + 1), h(x0 + 1, z0 + 1), tx);
    // Blends along x on both rows, then along z between them. The result is relative to the
    // transform's y position, which is not added.
    return Mathf::Lerp(a, b, tz);
}

void TerrainCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const
{
    AppendWorldTriangles(verts, idx, WorldBounds());
}

void TerrainCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& idx, const Bounds& within) const
{
    if (m_Resolution < 2) return;
    const Vector3 origin = transform()->position();
    const float cells = static_cast<float>(m_Resolution - 1);
    const float stepX = m_Size.x / cells;
    const float stepZ = m_Size.z / cells;
    // Turns an interval into the first and last cell it touches: 30 to 60 with a step of 25 gives
    // cells 1 to 2.
    auto cellRange = [&](float lo, float hi, float step, int& first, int& last) {
        first = std::clamp(static_cast<int>(std::floor(lo / step)), 0, m_Resolution - 2);
        last = std::clamp(static_cast<int>(std::floor(hi / step)), 0, m_Resolution - 2);
    };
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    cellRange(within.min().x - origin.x, within.max().x - origin.x, stepX, x0, x1);
    cellRange(within.min().z - origin.z, within.max().z - origin.z, stepZ, z0, z1);
    // The clamp above turns a box wholly beside the terrain into a row of border cells, so such a
    // box has to be rejected here. Height is not compared.
    if (within.max().x < origin.x || within.max().z < origin.z || within.min().x > origin.x + m_Size.x
        || within.min().z > origin.z + m_Size.z) {
        return;
    }
    // A run of cells has one more column of vertices than it has cells: cells 1 to 2 need 3.
    const int columns = x1 - x0 + 2;
    const int base = static_cast<int>(verts.size());
    for (int z = z0; z <= z1 + 1; ++z) {
        for (int x = x0; x <= x1 + 1; ++x) {
            verts.push_back(origin + Vector3(stepX * static_cast<float>(x),
                                             m_Heights[static_cast<std::size_t>(z * m_Resolution + x)],
                                             stepZ * static_cast<float>(z)));
        }
    }
    for (int z = 0; z <= z1 - z0; ++z) {
        for (int x = 0; x <= x1 - x0; ++x) {
            // Neighbouring cells share vertices, and indices count from the clipped corner, not
            // from the full grid. Both triangles are wound so that their normals point up, with
            // the diagonal running from v10 to v01.
            const int v00 = base + z * columns + x;
            const int v10 = v00 + 1;
            const int v01 = v00 + columns;
            const int v11 = v01 + 1;
            idx.insert(idx.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
}

} // namespace Engine
