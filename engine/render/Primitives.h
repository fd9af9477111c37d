#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace Engine {

class GameObject;
class Material;
class Mesh;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Meshes built in code, centred on the origin, with normals, uv and white vertex colours.
// Front faces wind clockwise as seen from outside.
namespace Primitives {
std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// Height is end to end, along y; a height below twice the radius gives a sphere.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Flat on the xz plane facing up, size x size, split into cells per side.
std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
// Facing -z (towards a camera looking along +z), 1 x 1 on the xy plane.
std::shared_ptr<Mesh> Quad();

// Shared mesh of a primitive type, built once.
std::shared_ptr<Mesh> SharedMesh(PrimitiveType type);
// The white lit material new primitives get.
const std::shared_ptr<Material>& DefaultMaterial();

// An object with a MeshFilter and a MeshRenderer (no collider: physics adds those).
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {});
} // namespace Primitives

} // namespace Engine
