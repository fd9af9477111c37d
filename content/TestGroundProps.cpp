#include "content/TestGroundProps.h"
#include "content/WeaponContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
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

// A tilted slab whose top runs from `from` to `to` ((height, z) pairs) across the pool.
void Ramp(const std::string& name, const Vector2& from, const Vector2& to, const Color& color)
{
    constexpr float thickness = 0.3f;
    const float rise = to.x - from.x;
    const float run = to.y - from.y;
    const float length = std::sqrt(rise * rise + run * run);
    const float pitch = std::atan2(-rise, run);   // positive pitch tips the far end down
    const Vector3 up{0.0f, std::cos(pitch), std::sin(pitch)};
    const Vector3 middle{100.0f, (from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
    Block(name, middle - up * (thickness * 0.5f), {12.0f, thickness, length}, color, "Terrain",
          {pitch * 57.29578f, 0.0f, 0.0f});
}

// A ladder whose front faces the pool, `z` its rungs' plane. Its position stands 0.4 m above the
// ground so that the climb ends with the feet near the platform's top and the throw-off carries
// the player onto it; the rungs that start the climb reach 2 m up, below the player at the top.
void AddLadder(float x, float z)
{
    GameObject* ladder = GameObject::Create("Ladder");
    ladder->transform()->SetPosition({x, Ground + 0.4f, z});
    ladder->transform()->SetRotation(Quaternion::Euler({0.0f, 180.0f, 0.0f}));
    auto* rungs = ladder->AddComponent<BoxCollider>();
    rungs->SetCenter({0.0f, 0.6f, 0.0f});
    rungs->SetSize({0.8f, 2.0f, 0.2f});
    ladder->AddComponent<Interactable_Ladder>();
    const Color wood{0.5f, 0.3f, 0.15f, 1.0f};
    for (const float side : {-0.35f, 0.35f}) {
        GameObject* rail = Block("LadderRail", {x + side, Ground + 2.0f, z}, {0.06f, 4.0f, 0.06f}, wood);
        if (auto* c = rail->GetComponent<BoxCollider>()) c->SetEnabled(false);
        rail->transform()->SetParent(ladder->transform(), true);
    }
    for (int i = 0; i < 13; ++i) {
        GameObject* rung = Block("LadderRung", {x, Ground + 0.3f * static_cast<float>(i + 1), z}, {0.7f, 0.04f, 0.04f}, wood);
        if (auto* c = rung->GetComponent<BoxCollider>()) c->SetEnabled(false);
        rung->transform()->SetParent(ladder->transform(), true);
    }
}

} // namespace

void AddTestGroundProps()
{
    // Two lanes lead straight ahead (+z) from respawn points: x 104 from (104, 96) over a low wall,
    // x 96 from (96, 104) without one. Both go down a ramp into the pool, up and out, to a ladder
    // up the platform and off its back.
    const Color stone{0.55f, 0.53f, 0.5f, 1.0f};
    Block("LowWall", {104.0f, Ground + 0.3f, 99.5f}, {3.0f, 0.6f, 0.2f}, stone);
    Block("HighWall", {94.0f, Ground + 0.7f, 103.0f}, {3.0f, 1.4f, 2.0f}, stone);
    Block("TallWall", {109.5f, Ground + 1.25f, 103.0f}, {3.0f, 2.5f, 0.4f}, stone);
    Block("Road", {90.0f, Ground + 0.01f, 100.0f}, {4.0f, 0.02f, 20.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, "Road");
    // Normal up component 0.8.
    const float tilt = std::acos(0.8f) * 57.29578f;
    Block("Slope", {108.0f, Ground - 0.4f, 92.0f}, {4.0f, 0.2f, 6.0f}, {0.45f, 0.4f, 0.3f, 1.0f}, "Terrain",
          {-tilt, 0.0f, 0.0f});

    // The pool beyond the ground's edge at z 112.5: floor 4 m below the water at 12 m, 20 m long.
    const Color tile{0.6f, 0.7f, 0.75f, 1.0f};
    Block("PoolFloor", {100.0f, 7.5f, 122.5f}, {12.0f, 1.0f, 20.0f}, tile, "Terrain");
    Block("PoolWallL", {93.5f, 10.0f, 122.5f}, {1.0f, 5.0f, 20.0f}, tile);
    Block("PoolWallR", {106.5f, 10.0f, 122.5f}, {1.0f, 5.0f, 20.0f}, tile);
    // Gentle enough going in that a walker floats up at the surface rather than plunging under;
    // deep water between the ramps to dive in.
    Ramp("RampIn", {Ground, 112.5f}, {Ground - 1.8f, 119.5f}, tile);
    Ramp("RampOut", {Ground - 1.9f, 128.0f}, {Ground, 132.5f}, tile);
    GameObject* water = Primitives::CreatePrimitive(PrimitiveType::Cube, "Water");
    water->tag = "Water";
    water->transform()->SetPosition({100.0f, 11.99f, 122.5f});
    water->transform()->SetLocalScale({12.0f, 0.02f, 20.0f});
    if (auto* c = water->GetComponent<BoxCollider>()) c->SetEnabled(false);
    if (auto* r = water->GetComponent<Renderer>()) r->SetSharedMaterial(Lit({0.15f, 0.35f, 0.6f, 0.7f}));

    // Beyond the pool: ground, a 4 m platform with a ladder on each lane, and a fence at the far edge.
    Block("FarGround", {100.0f, Ground - 0.5f, 142.5f}, {25.0f, 1.0f, 20.0f}, {0.33f, 0.47f, 0.24f, 1.0f}, "Terrain");
    Block("Platform", {100.0f, Ground + 2.0f, 142.0f}, {14.0f, 4.0f, 4.0f}, stone, "Terrain");
    Block("FarFence", {100.0f, Ground + 1.5f, 152.3f}, {25.0f, 3.0f, 0.4f}, stone);
    for (const float x : {96.0f, 104.0f}) AddLadder(x, 139.6f);
    AddWeaponProps(Ground);
}

} // namespace Content
