/*
 * Generates the basic shapes as meshes and wraps them in ready-made objects. Each shape adds
 * vertices and triangles to a Builder, which settles the winding and hands the lists to a new
 * Mesh; Sphere and Capsule share one ring generator. CreatePrimitive takes its mesh from
 * SharedMesh and its material from DefaultMaterial, so objects of one type share both, and an edit
 * to either shows on all of them.
 */
#include "engine/render/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Primitives {

namespace {

// Collects parallel vertex lists and an index list for one mesh. Add keeps v, n and uv the same
// length, and its returned index is what Tri expects. Build moves the lists out, so it is the last
// call on a builder.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& tex)
    {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Winds the triangle so that it faces along the given outward direction.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward)
    {
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Triangles with practically no area have no usable facing and are dropped, such as those
        // whose corners meet at the top pole of a sphere.
        if (face.sqrMagnitude() < 1e-20f) return;
        // A negative dot product means the corners run the wrong way for this direction; swapping
        // b and c turns the face round. Callers can therefore list corners in either order.
        if (Vector3::Dot(face, outward) >= 0.0f) t.insert(t.end(), {a, b, c});
        else t.insert(t.end(), {a, c, b});
    }
    std::shared_ptr<Mesh> Build(const char* name)
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // Set before SetTriangles, which checks indices against the format. A Plane of 255 cells
        // has 256 x 256 = 65,536 vertices and so gets UInt32.
        mesh->indexFormat = v.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
        mesh->vertices = std::move(v);
        mesh->normals = std::move(n);
        mesh->uv = std::move(uv);
        mesh->colors.assign(mesh->vertices.size(), Color::white());
        // The vertices must already be in the mesh here, or every index would be refused as out of
        // bounds.
        mesh->SetTriangles(std::move(t));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Rings from the top pole to the bottom pole; yOffset lifts the upper half and lowers the other.
std::shared_ptr<Mesh> RoundMesh(const char* name, float radius, float yOffset, int lon, int lat)
{
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    // An even count puts a ring exactly on the equator, at lat / 2, where a capsule is split: 15
    // becomes 16.
    if (lat % 2) ++lat;
    Builder b;
    // The equator is emitted twice when the halves are apart.
    std::vector<std::pair<float, float>> rings;   // (angle from the top, y offset)
    for (int i = 0; i <= lat; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(lat);
        // Both copies have the same angle and so the same sideways normals; the strip between them
        // becomes the capsule's straight wall.
        if (i == lat / 2 && yOffset > 0.0f) {
            rings.emplace_back(theta, yOffset);
            rings.emplace_back(theta, -yOffset);
        } else {
            rings.emplace_back(theta, i < lat / 2 ? yOffset : -yOffset);
        }
    }
    const float totalHeight = 2.0f * (radius + yOffset);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const float theta = rings[r].first;
        // The last column repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the seam.
        for (int j = 0; j <= lon; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(lon);
            const Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const Vector3 p = dir * radius + Vector3(0.0f, rings[r].second, 0.0f);
            b.Add(p, dir, {static_cast<float>(j) / static_cast<float>(lon),
                           totalHeight > 0 ? (p.y + totalHeight * 0.5f) / totalHeight : 0.0f});
        }
    }
    const auto stride = static_cast<std::uint32_t>(lon + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(lon); ++j) {
            // Vertex a and its neighbour a + 1 lie on one ring, c and c + 1 directly below on the
            // next.
            const std::uint32_t a = r * stride + j, c = a + stride;
            // The shape is convex and centred on the origin, so the middle of a patch also serves
            // as its outward direction.
            const Vector3 out = (b.v[a] + b.v[a + 1] + b.v[c] + b.v[c + 1]) * 0.25f;
            b.Tri(a, c, a + 1, out);
            b.Tri(a + 1, c, c + 1, out);
        }
    }
    return b.Build(name);
}

} // namespace

// Each face has four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade as round.
std::shared_ptr<Mesh> Box(const Vector3& size)
{
    Builder b;
    const Vector3 h = size * 0.5f;
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(), Vector3::up(),
                                         Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 w = Vector3::Cross(n, u);
        // For the right face of a unit box, c is (0.5, 0, 0), du is half a unit along y and dw
        // half a unit along z; the corners are c plus or minus both.
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
        const std::uint32_t i0 = b.Add(c - du - dw, n, {0, 0});
        const std::uint32_t i1 = b.Add(c + du - dw, n, {1, 0});
        const std::uint32_t i2 = b.Add(c + du + dw, n, {1, 1});
        const std::uint32_t i3 = b.Add(c - du + dw, n, {0, 1});
        b.Tri(i0, i1, i2, n);
        b.Tri(i0, i2, i3, n);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Sphere(float radius, int lon, int lat) { return RoundMesh("Sphere", radius, 0.0f, lon, lat); }

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments)
{
    // Half the length of the straight wall: radius 0.5 and height 2 give 1 - 0.5 = 0.5. Height 0.6
    // would give -0.2, which is clamped to 0 and leaves a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    return RoundMesh("Capsule", radius, half, segments, segments / 2 + 2);
}

// Builds the wall first, then two caps with their own rim vertices, since the wall's normals point
// sideways and the caps' up or down.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 dir(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        b.Add(dir * radius + Vector3(0, h, 0), dir, {u, 1});
        b.Add(dir * radius + Vector3(0, -h, 0), dir, {u, 0});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        // Vertices were added in top and bottom pairs, so column j has its top at 2j and its
        // bottom at 2j + 1; a + 2 and a + 3 are the next column.
        const std::uint32_t a = j * 2;
        const Vector3 out = (b.v[a] + b.v[a + 2]) * 0.5f;
        // Both averaged points are on the top rim, so their height is removed to leave a purely
        // sideways direction.
        b.Tri(a, a + 1, a + 2, Vector3(out.x, 0, out.z));
        b.Tri(a + 2, a + 1, a + 3, Vector3(out.x, 0, out.z));
    }
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n(0, side, 0);
        const std::uint32_t centre = b.Add({0, h * side, 0}, n, {0.5f, 0.5f});
        // The rim follows the centre vertex directly, which makes first + j the rim point at step
        // j.
        const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            b.Add({std::cos(phi) * radius, h * side, std::sin(phi) * radius}, n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        // A fan around the centre. The same corner order serves both caps because Tri flips it to
        // suit n.
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) b.Tri(centre, first + j, first + j + 1, n);
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Plane(float size, int cells)
{
    cells = std::max(cells, 1);
    Builder b;
    // Each row has one more vertex than cells: 10 cells give 11 x 11 = 121 vertices and 200
    // triangles.
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(cells);
            const float fz = static_cast<float>(z) / static_cast<float>(cells);
            b.Add({(fx - 0.5f) * size, 0.0f, (fz - 0.5f) * size}, Vector3::up(), {fx, fz});
        }
    }
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // The near corner of the cell; adding stride moves one row along z, adding 1 moves one
            // column along x.
            const std::uint32_t a = z * stride + x;
            b.Tri(a, a + stride, a + 1, Vector3::up());
            b.Tri(a + 1, a + stride, a + stride + 1, Vector3::up());
        }
    }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad()
{
    Builder b;
    const Vector3 n = Vector3::back();
    const std::uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Tri(i0, i1, i2, n);
    b.Tri(i0, i2, i3, n);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> SharedMesh(PrimitiveType type)
{
    // Indexed by the enum's value, so a new PrimitiveType needs a larger array, a case below and
    // an entry in kNames. The cache holds a reference, which keeps built meshes alive after their
    // last object is gone.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) {
        switch (type) {
        case PrimitiveType::Sphere: slot = Sphere(); break;
        case PrimitiveType::Capsule: slot = Capsule(); break;
        case PrimitiveType::Cylinder: slot = Cylinder(0.5f, 2.0f); break;
        case PrimitiveType::Cube: slot = Box(); break;
        case PrimitiveType::Plane: slot = Plane(); break;
        case PrimitiveType::Quad: slot = Quad(); break;
        }
    }
    return slot;
}

const std::shared_ptr<Material>& DefaultMaterial()
{
    // The lambda runs once, on the first call; later calls return the same material.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Standard");
        m->name = "Default-Material";
        return m;
    }();
    return material;
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name)
{
    // Must stay in the order of PrimitiveType, whose value is the index.
    static const char* kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    if (name.empty()) name = kNames[static_cast<int>(type)];
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<MeshFilter>()->SetSharedMesh(SharedMesh(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    return go;
}

} // namespace Engine::Primitives
