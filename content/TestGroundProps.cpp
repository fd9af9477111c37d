#include "content/TestGroundProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "world/building/Interactable_Ladder.h"

#include <cmath>
#include <memory>
#include <string>

namespace Content {

namespace {

using namespace Engine;

constexpr float Ground = 12.5f;

std::shared_ptr<Material> Lit(const Color& c)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

// A drawn static box; `rotation` in degrees.
GameObject* Block(const std::string& name, const Vector3& center, const Vector3& size, const Color& color,
                  const std::string& tag = "Untagged", const Vector3& rotation = {})
{
    GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Cube, name);
    go->tag = tag;
    go->transform()->SetPosition(center);
    go->transform()->SetEulerAngles(rotation);
    go->transform()->SetLocalScale(size);
    // The primitive's own collider scales with it.
    if (go->GetComponent<BoxCollider>() == nullptr) go->AddComponent<BoxCollider>();
    if (auto* r = go->GetComponent<Renderer>()) r->SetSharedMaterial(Lit(color));
    return go;
}

} // namespace

void AddTestGroundProps()
{
    const Color stone{0.55f, 0.53f, 0.5f, 1.0f};
    // Straight ahead (+z) of the first respawn point (100, 100): the low wall, then the pool.
    Block("LowWall", {100.0f, Ground + 0.3f, 103.0f}, {3.0f, 0.6f, 0.2f}, stone);
    Block("HighWall", {94.0f, Ground + 0.7f, 103.0f}, {3.0f, 1.4f, 2.0f}, stone);
    Block("TallWall", {106.0f, Ground + 1.25f, 103.0f}, {3.0f, 2.5f, 0.4f}, stone);
    Block("Road", {90.0f, Ground + 0.01f, 100.0f}, {4.0f, 0.02f, 20.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, "Road");
    // Normal up component 0.8.
    const float tilt = std::acos(0.8f) * 57.29578f;
    Block("Slope", {108.0f, Ground - 0.4f, 92.0f}, {4.0f, 0.2f, 6.0f}, {0.45f, 0.4f, 0.3f, 1.0f}, "Terrain",
          {-tilt, 0.0f, 0.0f});

    // The pool beyond the ground's edge at z 112.5: floor 4 m below the water at 12 m.
    const Color tile{0.6f, 0.7f, 0.75f, 1.0f};
    Block("PoolFloor", {100.0f, 7.5f, 120.0f}, {12.0f, 1.0f, 15.0f}, tile, "Terrain");
    Block("PoolWallL", {93.5f, 10.0f, 120.0f}, {1.0f, 5.0f, 15.0f}, tile);
    Block("PoolWallR", {106.5f, 10.0f, 120.0f}, {1.0f, 5.0f, 15.0f}, tile);
    // Ramps: down into the water at the near end, up and out at the far end (20 degrees).
    Block("RampIn", {100.0f, 11.3f, 115.6f}, {12.0f, 0.3f, 6.5f}, tile, "Terrain", {20.0f, 0.0f, 0.0f});
    Block("RampOut", {100.0f, 11.3f, 124.4f}, {12.0f, 0.3f, 6.5f}, tile, "Terrain", {-20.0f, 0.0f, 0.0f});
    GameObject* water = Primitives::CreatePrimitive(PrimitiveType::Cube, "Water");
    water->tag = "Water";
    water->transform()->SetPosition({100.0f, 11.99f, 120.0f});
    water->transform()->SetLocalScale({12.0f, 0.02f, 15.0f});
    if (auto* c = water->GetComponent<BoxCollider>()) c->SetEnabled(false);
    if (auto* r = water->GetComponent<Renderer>()) r->SetSharedMaterial(Lit({0.15f, 0.35f, 0.6f, 0.7f}));

    // Beyond the pool: ground, and a ladder up a 4 m platform.
    Block("FarGround", {100.0f, Ground - 0.5f, 137.5f}, {25.0f, 1.0f, 20.0f}, {0.33f, 0.47f, 0.24f, 1.0f}, "Terrain");
    Block("Platform", {100.0f, Ground + 2.0f, 137.0f}, {6.0f, 4.0f, 4.0f}, stone, "Terrain");
    // The ladder's own position is its foot; its front faces the pool.
    GameObject* ladder = GameObject::Create("Ladder");
    ladder->transform()->SetPosition({100.0f, Ground, 134.8f});
    ladder->transform()->SetRotation(Quaternion::Euler({0.0f, 180.0f, 0.0f}));
    auto* rungs = ladder->AddComponent<BoxCollider>();
    rungs->SetCenter({0.0f, 2.0f, 0.0f});
    rungs->SetSize({0.8f, 4.0f, 0.2f});
    ladder->AddComponent<Interactable_Ladder>();
    GameObject* look = Block("LadderLook", {100.0f, Ground + 2.0f, 134.8f}, {0.8f, 4.0f, 0.2f}, {0.5f, 0.3f, 0.15f, 1.0f});
    if (auto* c = look->GetComponent<BoxCollider>()) c->SetEnabled(false);
    look->transform()->SetParent(ladder->transform(), true);
}

} // namespace Content
