#include "content/world/MapPlaces.h"

#include "content/Shapes.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/items/BuildingItem.h"
#include "core/types/ItemDropType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "world/building/BuildingDescription.h"
#include "world/building/InteractListener.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/AnimalSpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/spawn/MapAnimalPoint.h"
#include "world/vehicles/CarControlListener.h"
#include "world/vehicles/MapCarPoint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Content::World {

namespace {

using Global::Debugging;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using DropType = Global::Types::ItemDropType::DropType;

constexpr float Cell = 4.0f;
// A table part's top above the floor it stands on.
constexpr float TableHeight = 1.0f;

void Skip(const MapWorld& world, const std::string& entry, const std::string& why)
{
    Debugging::Print(Debugging::MessageLevel::Warning, "Map file",
                     world.map.file.filename().string() + ": " + entry + " is left out: " + why, {}, "WorldMaps");
}

std::optional<DropType> LootTable(const std::string& name)
{
    for (const auto& [value, member] : Global::Types::EnumTable<DropType>::members)
        if (member == name && value != DropType::None) return value;
    return std::nullopt;
}

// A place's frame: its origin on the 4 m grid, turned in quarter turns, so every part it lays
// lands where the player's parts snap.
struct Frame {
    Vector3 origin;
    int quarters = 0;

    Vector3 At(float x, float z, float up = 0.0f) const
    {
        const Vector3 local = Quaternion::Euler(0.0f, Yaw(0.0f), 0.0f) * Vector3(x, 0.0f, z);
        return origin + local + Vector3(0.0f, up, 0.0f);
    }
    float Yaw(float local) const { return local + 90.0f * static_cast<float>(quarters); }
};

Frame MakeFrame(const MapWorld& world, const MapPlace& place)
{
    Frame f;
    const float x = std::round(place.at.x / Cell) * Cell, z = std::round(place.at.z / Cell) * Cell;
    f.quarters = ((static_cast<int>(std::lround(place.turn / 90.0f)) % 4) + 4) % 4;
    f.origin = {x, world.Ground(x, z), z};
    return f;
}

// Openings of a building's outer walls, by the cell and side they sit on.
enum class Side { Front, Back, Left, Right };
struct Opening {
    int i, j;
    Side side;
    bool door;
};

// The height from one floor's pivot to the next: a wall's 3.2 m on the floor's top face.
constexpr float Storey = 3.2f;

using Cells = std::vector<std::pair<int, int>>;

// One slab part per cell at the given height, leaving out the cells named (a stairwell).
void Slabs(const MapWorld& world, const Frame& f, int cellsX, int cellsZ, const char* name, float up, Transform* parent,
           const std::string& entry, const Cells& skip = {})
{
    for (int i = 0; i < cellsX; ++i)
        for (int j = 0; j < cellsZ; ++j) {
            if (std::find(skip.begin(), skip.end(), std::make_pair(i, j)) != skip.end()) continue;
            world.Part(name, f.At(static_cast<float>(i) * Cell, static_cast<float>(j) * Cell, up), f.Yaw(0.0f), parent, entry);
        }
}

// The outer walls of one storey standing at `base`, with their doors and windows.
void Walls(const MapWorld& world, const Frame& f, int cellsX, int cellsZ, const std::vector<Opening>& openings,
           Transform* parent, const std::string& entry, float base)
{
    auto wall = [&](int i, int j, Side side) {
        const float x = static_cast<float>(i) * Cell, z = static_cast<float>(j) * Cell;
        Vector3 at;
        float yaw = 0.0f;
        switch (side) {
        case Side::Front: at = f.At(x, z - Cell * 0.5f, base); yaw = 180.0f; break;
        case Side::Back: at = f.At(x, z + Cell * 0.5f, base); yaw = 0.0f; break;
        case Side::Left: at = f.At(x - Cell * 0.5f, z, base); yaw = 270.0f; break;
        case Side::Right: at = f.At(x + Cell * 0.5f, z, base); yaw = 90.0f; break;
        }
        const auto opening = std::find_if(openings.begin(), openings.end(),
                                          [&](const Opening& o) { return o.i == i && o.j == j && o.side == side; });
        if (opening == openings.end()) {
            world.Part("Wall_Wood", at, f.Yaw(yaw), parent, entry);
        } else if (opening->door) {
            world.Part("WallDoor_Wood", at, f.Yaw(yaw), parent, entry);
            world.Part("Door_Wood", at, f.Yaw(yaw), parent, entry);
        } else {
            world.Part("WallWindow_Wood", at, f.Yaw(yaw), parent, entry);
            world.Part("Window_Wood", at, f.Yaw(yaw), parent, entry);
        }
    };
    for (int i = 0; i < cellsX; ++i) {
        wall(i, 0, Side::Front);
        wall(i, cellsZ - 1, Side::Back);
    }
    for (int j = 0; j < cellsZ; ++j) {
        wall(0, j, Side::Left);
        wall(cellsX - 1, j, Side::Right);
    }
}

// Foundations, walls with their doors and windows, and a roof over cellsX x cellsZ cells; the
// ground height is the highest under the corners, so no floor is buried.
void Shell(const MapWorld& world, Frame& f, int cellsX, int cellsZ, const std::vector<Opening>& openings, Transform* parent,
           const std::string& entry, bool roof = true)
{
    float ground = f.origin.y;
    for (int i = 0; i <= cellsX; ++i)
        for (int j = 0; j <= cellsZ; ++j) {
            const Vector3 c = f.At(static_cast<float>(i) * Cell - Cell * 0.5f, static_cast<float>(j) * Cell - Cell * 0.5f);
            ground = std::max(ground, world.Ground(c.x, c.z));
        }
    f.origin.y = ground;
    Slabs(world, f, cellsX, cellsZ, "Floor_Wood", 0.0f, parent, entry);
    if (roof) Slabs(world, f, cellsX, cellsZ, "Roof_Wood", Storey, parent, entry);
    Walls(world, f, cellsX, cellsZ, openings, parent, entry, 0.2f);
}

GameObject* Holder(const MapWorld& world, const MapPlace& place)
{
    GameObject* go = GameObject::Create(place.kind);
    go->transform()->SetParent(world.placesRoot, false);
    return go;
}

// A table with a loot point on it, on the floor whose top is `up` above the place's origin.
GameObject* LootOnTable(const MapWorld& world, const Frame& f, float x, float z, const char* table, Transform* parent,
                        const std::string& entry, float up = 0.2f)
{
    world.Part("Table_Wood", f.At(x, z, up), f.Yaw(0.0f), parent, entry);
    const Vector3 at = f.At(x, z);
    // The point's height counts from the terrain under it.
    const float above = up > 0.2f ? at.y + up + 0.3f - world.Ground(at.x, at.z) : 0.0f;
    GameObject* point = world.Spawn({"Loot", table, {at.x, at.z}, 0.0f, entry + " " + table, above});
    // The item drops from the point: from inside the table's top it would fall through to the
    // floor and lie within the table, out of reach. Above it, it lands on the table.
    if (point != nullptr) point->transform()->SetPosition(f.At(x, z, up + TableHeight + 0.3f));
    return point;
}

void Furnish(const MapWorld& world, const Frame& f, float x, float z, Transform* parent, const std::string& entry,
             float up = 0.2f)
{
    world.Part("Chair_Wood", f.At(x + 1.2f, z, up), f.Yaw(270.0f), parent, entry);
    world.Part("Chair_Wood", f.At(x - 1.2f, z, up), f.Yaw(90.0f), parent, entry);
}

void Campfire(const MapWorld& world, const Vector3& at, Transform* parent, const std::string& entry)
{
    GameObject* fire = world.Part("Campfire", at, 0.0f, parent, entry);
    if (fire != nullptr) {
        auto* flames = fire->AddComponent<Engine::ParticleSystem>();
        flames->startColor = {1.0f, 0.5f, 0.1f, 0.9f};
        flames->startSpeed = 1.0f;
        flames->startSize = 0.3f;
        flames->startLifetime = 0.8f;
        flames->rateOverTime = 20.0f;
    }
    // A spit on two posts above it, clear of the campfire's metre-high body so a look at the
    // spit meets the spit and not the fire.
    constexpr float spit = 1.2f;
    GameObject* spot = GameObject::Create("CookingSpot");
    spot->transform()->SetParent(parent, false);
    spot->transform()->SetPosition(at);
    auto* aim = spot->AddComponent<Engine::BoxCollider>();
    aim->SetCenter({0.0f, spit, 0.0f});
    aim->SetSize({1.2f, 0.3f, 0.3f});
    auto* cooking = spot->AddComponent<Interactable_CampCooking>();
    spot->AddComponent<InteractListener>()->_listenerType = InteractListener::ListenerType::CampCooking;
    for (float x : {-0.6f, 0.6f})
        AddShape(spot, Engine::PrimitiveType::Cube, {0.08f, spit + 0.05f, 0.08f}, {0.4f, 0.27f, 0.15f, 1.0f},
                 {x, (spit + 0.05f) * 0.5f, 0.0f});
    AddShape(spot, Engine::PrimitiveType::Cylinder, {0.04f, 0.7f, 0.04f}, {0.3f, 0.3f, 0.3f, 1.0f}, {0.0f, spit, 0.0f});
    auto child = [spot](const char* name, const Vector3& p) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(spot->transform(), false);
        c->transform()->SetLocalPosition(p);
        return c->transform();
    };
    cooking->foodPosition = child("FoodPosition", {0.0f, spit, 0.0f});
    // The campfire's own piece stands at the part's pivot.
    cooking->firePosition = child("FirePosition", {0.0f, 0.5f, 0.0f});
    cooking->cameraPosition = child("CameraPosition", {0.7f, 0.8f, 0.0f});
}

void Cabin(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 2, 2, {{0, 0, Side::Front, true}, {1, 1, Side::Back, false}, {1, 0, Side::Right, false}}, root, place.entry);
    // The map's one bed: a new character wakes beside it.
    world.Part("Bed", f.At(0.6f, 3.4f, 0.2f), f.Yaw(0.0f), root, place.entry);
    // A new player's first find: the cabin's table always holds something.
    if (GameObject* point = LootOnTable(world, f, 4.4f, 0.0f, "Food_Random_1", root, place.entry))
        if (auto* loot = point->GetComponent<ItemSpawner>()) loot->spawnRate = 1.0f;
    Campfire(world, f.At(0.0f, -6.0f), root, place.entry);
    // A closed pen of two cells north-east of the cabin, clear of its door, the car and the yard
    // in front: its animals cannot run off, and a body vaults its low fence.
    const float penX = 20.0f, penZ = 16.0f;
    for (int i = 0; i < 2; ++i) {
        const float x = penX + Cell * static_cast<float>(i);
        for (const auto& [dz, yaw] : {std::pair{-0.5f, 180.0f}, std::pair{0.5f, 0.0f}}) {
            const Vector3 at = f.At(x, penZ + dz * Cell);
            world.Part("FenceLow_Wood", {at.x, world.Ground(at.x, at.z) - 0.05f, at.z}, f.Yaw(yaw), root, place.entry);
        }
    }
    for (const auto& [x, yaw] : {std::pair{penX - Cell * 0.5f, 270.0f}, std::pair{penX + Cell * 1.5f, 90.0f}}) {
        const Vector3 at = f.At(x, penZ);
        world.Part("FenceLow_Wood", {at.x, world.Ground(at.x, at.z) - 0.05f, at.z}, f.Yaw(yaw), root, place.entry);
    }
    // A farm set also rolls no animal: three points side by side, met one by one on entering.
    for (float x : {penX, penX + Cell * 0.5f, penX + Cell}) {
        const Vector3 at = f.At(x, penZ);
        world.Spawn({"Animal", "Farm", {at.x, at.z}, 0.0f, place.entry + " pen"});
    }
    // So the pen's own chicken stands in it on every visit, between the points.
    const Vector3 hen = f.At(penX + Cell * 0.25f, penZ + 1.0f);
    world.Spawn({"MapAnimal", "Chicken", {hen.x, hen.z}, f.Yaw(90.0f), place.entry + " pen"});
}

// A railing on a floor's edge from one point to the other (the place's own metres), `up` above
// its origin: a panel a body cannot walk through, with a rail and posts to look at.
void Railing(const Frame& f, float x0, float z0, float x1, float z1, float up, Transform* parent)
{
    constexpr float height = 1.0f, thickness = 0.06f;
    const float length = std::hypot(x1 - x0, z1 - z0);
    GameObject* rail = GameObject::Create("Railing");
    rail->transform()->SetParent(parent, false);
    rail->transform()->SetPosition(f.At((x0 + x1) * 0.5f, (z0 + z1) * 0.5f, up));
    rail->transform()->SetEulerAngles({0.0f, f.Yaw(std::atan2(x1 - x0, z1 - z0) * Engine::Mathf::Rad2Deg), 0.0f});
    auto* box = rail->AddComponent<Engine::BoxCollider>();
    box->SetSize({thickness, height, length});
    box->SetCenter({0.0f, height * 0.5f, 0.0f});
    const Engine::Color timber(0.45f, 0.32f, 0.2f);
    AddShape(rail, Engine::PrimitiveType::Cube, {thickness * 1.5f, 0.08f, length}, timber, {0.0f, height - 0.04f, 0.0f});
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 1.0f)) + 1);
    for (int k = 0; k < posts; ++k) {
        const float along = -length * 0.5f + length * static_cast<float>(k) / static_cast<float>(posts - 1);
        AddShape(rail, Engine::PrimitiveType::Cube, {thickness, height, thickness}, timber, {0.0f, height * 0.5f, along});
    }
}

// Two storeys over 2 x 3 cells: kitchen and living room below, a room above reached by stairs
// along the right wall through an opening in the upper floor.
void House(MapWorld& world, const MapPlace& place, const char* kitchen)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 2, 3, {{0, 0, Side::Front, true}, {1, 0, Side::Front, false}, {0, 2, Side::Back, false}, {0, 1, Side::Left, false}},
          root, place.entry, false);
    Slabs(world, f, 2, 3, "Roof_Wood", Storey, root, place.entry, {{1, 1}});
    Walls(world, f, 2, 3,
          {{0, 0, Side::Front, false}, {1, 2, Side::Back, false}, {0, 2, Side::Left, false}, {1, 0, Side::Right, false}}, root,
          place.entry, Storey + 0.2f);
    Slabs(world, f, 2, 3, "Roof_Wood", 2.0f * Storey, root, place.entry);
    const float upper = Storey + 0.2f;
    // Its foot at the back of the house, its top on the upper floor's edge over the front room.
    world.Part("Stairs_Wood", f.At(5.2f, 5.0f, 0.2f), f.Yaw(180.0f), root, place.entry);
    // Round the stairwell (x 2..6, z 2..6) on the upper floor, bar the stairs' top at z 2, x 4.6..5.8.
    const float rim = 0.03f;
    Railing(f, 2.0f - rim, 2.0f, 2.0f - rim, 6.0f + rim * 2.0f, upper, root);
    Railing(f, 2.0f - rim, 6.0f + rim, 5.9f, 6.0f + rim, upper, root);
    Railing(f, 2.0f - rim * 2.0f, 2.0f - rim, 4.54f, 2.0f - rim, upper, root);

    LootOnTable(world, f, 0.0f, 6.0f, kitchen, root, place.entry);
    Furnish(world, f, 0.0f, 6.0f, root, place.entry);
    LootOnTable(world, f, 2.6f, 9.0f, "Medicine_Random_1", root, place.entry);
    LootOnTable(world, f, 4.4f, 0.4f, "Clothes_Random_1", root, place.entry);
    world.Part("Fireplace_Wood", f.At(-1.55f, 8.4f, 0.2f), f.Yaw(90.0f), root, place.entry);
    world.Part("WallShelf_Wood", f.At(3.6f, 9.9f, 1.8f), f.Yaw(0.0f), root, place.entry);
    // Upstairs.
    LootOnTable(world, f, 0.0f, 0.4f, "Clothes_Random_1", root, place.entry, upper);
    Furnish(world, f, 0.0f, 0.4f, root, place.entry, upper);
    LootOnTable(world, f, 0.0f, 8.6f, "Medicine_Random_1", root, place.entry, upper);
    world.Part("WallShelf_Wood", f.At(-1.9f, 6.0f, upper + 1.6f), f.Yaw(270.0f), root, place.entry);
    world.Part("WallShelf_Wood", f.At(-1.9f, 7.4f, upper + 1.6f), f.Yaw(270.0f), root, place.entry);
}

void Diner(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 3, 2, {{1, 0, Side::Front, true}, {0, 0, Side::Front, false}, {2, 0, Side::Front, false}}, root,
          place.entry);
    LootOnTable(world, f, 0.0f, 4.4f, "Food_Burger_1", root, place.entry);
    LootOnTable(world, f, 8.0f, 4.4f, "Food_Pizza_1", root, place.entry);
    LootOnTable(world, f, 4.0f, 5.0f, "Melee_Kitchen_1", root, place.entry);
    Furnish(world, f, 0.0f, 0.6f, root, place.entry);
    Furnish(world, f, 8.0f, 0.6f, root, place.entry);
}

void Police(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 3, 2, {{1, 0, Side::Front, true}, {0, 1, Side::Left, false}, {2, 1, Side::Right, false}}, root, place.entry);
    LootOnTable(world, f, 0.0f, 4.4f, "Gun_Small_1", root, place.entry);
    LootOnTable(world, f, 8.0f, 4.4f, "Medicine_Random_2", root, place.entry);
    const Vector3 car = f.At(4.0f, -8.0f);
    world.Spawn({"Car", "policeCar", {car.x, car.z}, f.Yaw(90.0f), place.entry + " car"});
}

void GasStation(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 2, 2, {{0, 0, Side::Front, true}, {1, 0, Side::Front, false}}, root, place.entry);
    LootOnTable(world, f, 2.0f, 4.4f, "Food_Random_1", root, place.entry);
    LootOnTable(world, f, 0.0f, 1.0f, "Tool_Common_1", root, place.entry);
    // The pump a car fuels at, in front of the shop.
    GameObject* pump = GameObject::Create("FuelPump");
    pump->tag = "FuelTank";
    pump->transform()->SetParent(root, false);
    const Vector3 at = f.At(2.0f, -4.5f);
    pump->transform()->SetPosition({at.x, world.Ground(at.x, at.z) + 0.8f, at.z});
    pump->transform()->SetEulerAngles({0.0f, f.Yaw(0.0f), 0.0f});
    pump->AddComponent<Engine::BoxCollider>()->SetSize({0.8f, 1.6f, 0.6f});
    AddShape(pump, Engine::PrimitiveType::Cube, {0.8f, 1.6f, 0.6f}, {0.8f, 0.15f, 0.1f, 1.0f});
}

void Farm(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    // The barn with a wide door, the farmhouse's table and the fields beside them.
    Shell(world, f, 3, 3, {{1, 0, Side::Front, true}, {2, 2, Side::Back, false}}, root, place.entry);
    LootOnTable(world, f, 0.0f, 8.0f, "Gun_Small_1", root, place.entry);
    LootOnTable(world, f, 8.0f, 8.0f, "Food_Farm_1", root, place.entry);
    LootOnTable(world, f, 8.0f, 0.6f, "Tool_Common_2", root, place.entry);
    for (int k = 0; k < 3; ++k) {
        GameObject* field = GameObject::Create("FarmPlot");
        field->tag = "Terrain";
        field->layer = 10;
        field->transform()->SetParent(root, false);
        const Vector3 at = f.At(20.0f, static_cast<float>(k) * 8.0f);
        field->transform()->SetPosition({at.x, world.Ground(at.x, at.z) + 0.02f, at.z});
        field->transform()->SetEulerAngles({0.0f, f.Yaw(0.0f), 0.0f});
        field->AddComponent<Engine::BoxCollider>()->SetSize({6.0f, 0.04f, 5.0f});
        AddShape(field, Engine::PrimitiveType::Cube, {6.0f, 0.04f, 5.0f}, {0.35f, 0.24f, 0.14f, 1.0f});
    }
    const Vector3 pen = f.At(20.0f, 26.0f), car = f.At(-10.0f, 2.0f);
    world.Spawn({"Animal", "Farm", {pen.x, pen.z}, 0.0f, place.entry + " animals"});
    world.Spawn({"Animal", "Farm", {pen.x + 6.0f, pen.z}, 0.0f, place.entry + " animals"});
    world.Spawn({"Car", "farmCar", {car.x, car.z}, f.Yaw(0.0f), place.entry + " car"});
    world.Spawn({"Zombie", "", {pen.x - 8.0f, pen.z - 4.0f}, 0.0f, place.entry + " zombies"});
}

void Checkpoint(MapWorld& world, const MapPlace& place)
{
    Frame f = MakeFrame(world, place);
    Transform* root = Holder(world, place)->transform();
    Shell(world, f, 2, 1, {{0, 0, Side::Front, true}, {1, 0, Side::Back, false}}, root, place.entry);
    LootOnTable(world, f, 4.0f, 0.6f, "Gun_Small_1", root, place.entry);
    LootOnTable(world, f, 0.0f, 1.0f, "Melee_Military_1", root, place.entry);
    // Barricades across the road beside the hut.
    for (int k = 0; k < 3; ++k)
        world.Part("Barricade_Wood", f.At(-20.0f + 4.0f * static_cast<float>(k), 6.0f), f.Yaw(0.0f), root, place.entry);
    const Vector3 car = f.At(16.0f, 6.0f), a = f.At(12.0f, -12.0f), b = f.At(22.0f, -2.0f);
    world.Spawn({"Car", "militaryCar", {car.x, car.z}, f.Yaw(0.0f), place.entry + " car"});
    world.Spawn({"Zombie", "", {a.x, a.z}, 0.0f, place.entry + " zombies"});
    world.Spawn({"Zombie", "", {b.x, b.z}, 0.0f, place.entry + " zombies"});
}

void Village(MapWorld& world, const MapPlace& place)
{
    // Three houses round a green, a car at the side.
    const float dx[] = {-14.0f, 2.0f, 18.0f};
    for (int k = 0; k < 3; ++k) {
        MapPlace house = place;
        house.kind = "House";
        house.at = {place.at.x + dx[k], place.at.z + (k == 1 ? 12.0f : 0.0f)};
        house.entry = place.entry + " house " + std::to_string(k);
        House(world, house, k == 1 ? "Food_Frozen_1" : "Food_Random_1");
    }
    world.Spawn({"Car", "villageCar", {place.at.x, place.at.z - 14.0f}, 90.0f, place.entry + " car"});
    world.Spawn({"Zombie", "", {place.at.x + 4.0f, place.at.z - 6.0f}, 0.0f, place.entry + " zombies"});
}

} // namespace

MapWorld::MapWorld(const MapFileData& data, const std::vector<float>& heights, int resolution)
    : map(data), m_Heights(heights), m_Resolution(resolution)
{
}

float MapWorld::Ground(float x, float z) const
{
    const int n = m_Resolution;
    if (n < 2 || m_Heights.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) return 20.0f;
    const float step = map.terrain.size / static_cast<float>(n - 1);
    const float fx = std::clamp(x / step, 0.0f, static_cast<float>(n - 1));
    const float fz = std::clamp(z / step, 0.0f, static_cast<float>(n - 1));
    const int ix = std::min(static_cast<int>(fx), n - 2), iz = std::min(static_cast<int>(fz), n - 2);
    const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    auto h = [&](int i, int j) { return m_Heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)]; };
    const float lo = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
    const float hi = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
    return lo + (hi - lo) * tz;
}

std::vector<TerrainShape> MapWorld::Lakes() const
{
    std::vector<TerrainShape> lakes;
    for (const TerrainShape& s : map.terrain.shapes)
        if (s.kind == TerrainShape::Kind::Lake) lakes.push_back(s);
    return lakes;
}

bool MapWorld::CheckPoint(const MapPoint& p, const std::string& entry) const
{
    const float size = map.terrain.size;
    if (p.x < 0.0f || p.z < 0.0f || p.x > size || p.z > size) {
        Skip(*this, entry, "it lies off the map");
        return false;
    }
    if (InLake(map.terrain, p.x, p.z) || Ground(p.x, p.z) < LowestDryGround) {
        Skip(*this, entry, "it lies in the water");
        return false;
    }
    // The player's spawn reads such points as no position at all.
    if (p.x <= 10.0f || p.z <= 10.0f || std::sqrt(p.x * p.x + p.z * p.z) < 50.0f) {
        Skip(*this, entry, "the spawn sees no position there (x or z at 10 m or less, or within 50 m of the origin)");
        return false;
    }
    return true;
}

GameObject* MapWorld::Part(const std::string& name, const Vector3& position, float yaw, Transform* parent,
                           const std::string& entry) const
{
    const GameObject* prefab = Engine::Resources::Load<GameObject>("ItemBuildingPrefab/" + name);
    if (prefab == nullptr) {
        Skip(*this, entry + " part " + name, "no building-part template has that name");
        return nullptr;
    }
    GameObject* part = Engine::Instantiate(prefab, position, Quaternion::Euler(0.0f, yaw, 0.0f));
    if (parent != nullptr) part->transform()->SetParent(parent, true);
    if (auto* description = part->GetComponent<BuildingDescription>()) {
        // Part of the map: the player's parts snap to it, and it is never saved.
        description->buildingState = BuildingDescription::BuildingState::Generated;
        if (const ItemDatabase* items = ItemDatabase::Instance.Get())
            description->Initialize(std::dynamic_pointer_cast<BuildingItem>(items->GetItem(name)));
    }
    return part;
}

GameObject* MapWorld::OwnPoint(const MapSpawn& spawn, const std::string& name, float lift) const
{
    if (!CheckPoint(spawn.at, spawn.entry)) return nullptr;
    GameObject* go = GameObject::Create(name + std::to_string(m_Points++));
    go->transform()->SetParent(spawnRoot, false);
    go->transform()->SetPosition({spawn.at.x, Ground(spawn.at.x, spawn.at.z) + lift, spawn.at.z});
    go->transform()->SetEulerAngles({0.0f, spawn.turn, 0.0f});
    return go;
}

GameObject* MapWorld::Spawn(const MapSpawn& spawn) const
{
    std::function<void(GameObject*)> add;
    if (spawn.kind == "Zombie") {
        add = [](GameObject* go) { go->AddComponent<AISpawner>(); };
    } else if (spawn.kind == "Loot") {
        const auto table = LootTable(spawn.set);
        if (!table) {
            Skip(*this, spawn.entry, "\"" + spawn.set + "\" is no loot table");
            return nullptr;
        }
        add = [type = *table](GameObject* go) { go->AddComponent<ItemSpawner>()->spawnType = type; };
    } else if (spawn.kind == "Animal") {
        if (spawn.set != "Forest" && spawn.set != "Farm") {
            Skip(*this, spawn.entry, "\"" + spawn.set + "\" is no animal set (Forest, Farm)");
            return nullptr;
        }
        const auto type = spawn.set == "Forest" ? AnimalSpawner::SpawnType::Forest : AnimalSpawner::SpawnType::Farm;
        add = [type](GameObject* go) { go->AddComponent<AnimalSpawner>()->spawnType = type; };
    } else if (spawn.kind == "Car") {
        static const std::map<std::string, CarSpawner::SpawnType> sets = {{"villageCar", CarSpawner::SpawnType::villageCar},
                                                                           {"policeCar", CarSpawner::SpawnType::policeCar},
                                                                           {"farmCar", CarSpawner::SpawnType::farmCar},
                                                                           {"militaryCar", CarSpawner::SpawnType::militaryCar}};
        const auto it = sets.find(spawn.set);
        if (it == sets.end()) {
            Skip(*this, spawn.entry, "\"" + spawn.set + "\" is no car set");
            return nullptr;
        }
        add = [type = it->second](GameObject* go) { go->AddComponent<CarSpawner>()->spawnType = type; };
    } else if (spawn.kind == "MapCar") {
        // The map's own car, there in every new world: a set's car comes only by chance.
        const std::string path = "CarPrefab/" + spawn.set;
        if (!Engine::Resources::Exists(path)) {
            Skip(*this, spawn.entry, "\"" + spawn.set + "\" is no car");
            return nullptr;
        }
        GameObject* go = OwnPoint(spawn, "CarPoint", 0.5f);
        if (go != nullptr) go->AddComponent<MapCarPoint>()->CarTemplate = path;
        return go;
    } else if (spawn.kind == "MapAnimal") {
        // The map's own animal, there on every visit: an animal point's roll may give none.
        const std::string path = "AnimalsPrefab/" + spawn.set;
        if (spawn.set.empty() || !Engine::Resources::Exists(path)) {
            Skip(*this, spawn.entry, "\"" + spawn.set + "\" is no animal");
            return nullptr;
        }
        GameObject* go = OwnPoint(spawn, "MapAnimalPoint", 0.0f);
        if (go != nullptr) go->AddComponent<MapAnimalPoint>()->AnimalTemplate = path;
        return go;
    } else if (spawn.kind == "Part") {
        if (!CheckPoint(spawn.at, spawn.entry)) return nullptr;
        return Part(spawn.set, {spawn.at.x, Ground(spawn.at.x, spawn.at.z), spawn.at.z}, spawn.turn, placesRoot, spawn.entry);
    } else {
        Skip(*this, spawn.entry, "\"" + spawn.kind + "\" is no kind of spawn (Zombie, Loot, Animal, MapAnimal, Car, MapCar, Part)");
        return nullptr;
    }
    if (!CheckPoint(spawn.at, spawn.entry)) return nullptr;
    // A trigger volume only the player's spawn checker meets.
    GameObject* go = GameObject::Create(spawn.kind + "Point" + std::to_string(m_Points++));
    go->transform()->SetParent(spawnRoot, false);
    go->transform()->SetPosition({spawn.at.x, Ground(spawn.at.x, spawn.at.z) + spawn.up + 1.0f, spawn.at.z});
    go->transform()->SetEulerAngles({0.0f, spawn.turn, 0.0f});
    go->layer = Engine::LayerMask::NameToLayer("SpawnArea");
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(spawn.kind == "Zombie" ? Vector3(8.0f, 3.0f, 8.0f) : Vector3(3.5f, 3.0f, 3.5f));
    box->SetIsTrigger(true);
    add(go);
    return go;
}

void BuildPlace(MapWorld& world, const MapPlace& place)
{
    if (place.kind == "Cabin") Cabin(world, place);
    else if (place.kind == "House") House(world, place, "Food_Random_1");
    else if (place.kind == "Diner") Diner(world, place);
    else if (place.kind == "Police") Police(world, place);
    else if (place.kind == "GasStation") GasStation(world, place);
    else if (place.kind == "Farm") Farm(world, place);
    else if (place.kind == "Checkpoint") Checkpoint(world, place);
    else if (place.kind == "Village") Village(world, place);
    else Skip(world, place.entry, "\"" + place.kind + "\" is no kind of place");
}

} // namespace Content::World
