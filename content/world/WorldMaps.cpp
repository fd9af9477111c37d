/*
 * Turns the maps of the menu's list into scenes, each built from its map file when the scene's
 * builder runs. RegisterWorldMaps stores one builder per map; BuildMapScene reads the file and
 * then its heightmap, and falls back to flat ground with a single player point when either fails.
 * Otherwise it lays terrain, lakes, roads, places, spawns and player points, with heights taken
 * from one MapWorld, and then prepares vegetation and the navigation mesh. MapStartup holds those
 * last two and finishes them when GameplayManager::SaveApplied is raised.
 */
#include "content/world/WorldMaps.h"

#include "content/HealthContent.h"
#include "content/Shapes.h"
#include "content/WorldContent.h"
#include "content/world/MapFile.h"
#include "content/world/MapPlaces.h"
#include "content/world/MapTerrain.h"
#include "core/common/Debugging.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/startup/GameplayManager.h"
#include "menus/world/MapList.h"
#include "world/scenery/VegetationAreaSpawner.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/scenery/WaterAnimation.h"
#include "world/spawn/PlayerSpawner.h"

#include <cmath>
#include <string>

namespace Content {

namespace {

using Global::Debugging;
using namespace Engine;

void Report(Debugging::MessageLevel level, const std::string& text)
{
    Debugging::Print(level, "World map", text, {}, "WorldMaps");
}

std::shared_ptr<Material> Flat(const Color& c, const char* name)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    m->name = name;
    return m;
}

// The area's extent is carried by two child objects named "Corner", not by fields of the spawner,
// so those children are part of the area's data.
void VegetationArea(const std::string& name, Transform* parent, Global::Types::SpawnerType::VegetationMainSpawnerType type,
                    int density, const Vector3& corner1, const Vector3& corner2)
{
    GameObject* area = GameObject::Create(name);
    area->transform()->SetParent(parent, false);
    for (const Vector3& corner : {corner1, corner2}) {
        GameObject* c = GameObject::Create("Corner");
        c->transform()->SetParent(area->transform(), false);
        c->transform()->SetPosition(corner);
    }
    auto* spawner = area->AddComponent<VegetationAreaSpawner>();
    spawner->MainSpawnerType = type;
    spawner->VegetationDensity = density;
    spawner->VegetationType = Global::Types::SpawnerType::VegetationSpawnerTagType::All;
}

void MainSpawner(const std::string& name, Transform* parent, Global::Types::SpawnerType::VegetationMainSpawnerType type,
                 const char* templatePath)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    GameObject::Create(name + "Spawned")->transform()->SetParent(go->transform(), false);
    auto* spawner = go->AddComponent<VegetationMainSpawner>();
    spawner->MainSpawnerType = type;
    spawner->TargetLayers = LayerMask::GetMask({"Default", "Terrain"});
    VegetationInfo info;
    info.VegetationType = Global::Types::SpawnerType::VegetationSpawnerTagType::All;
    // A template that fails to load leaves the prefab list empty, but the spawner and its one info
    // entry are still made.
    if (GameObject* prefab = Resources::Load<GameObject>(templatePath)) info.VegetationPrefabs.emplace_back(prefab);
    spawner->VegetationInfos.push_back(std::move(info));
}

// A strip of road pieces over the ground: buildable (layer 10, named "Terrain...") and tagged
// "Road", so no tree or seed takes it.
void Road(World::MapWorld& world, const World::MapRoad& road, Transform* parent)
{
    const Color asphalt{0.2f, 0.2f, 0.22f, 1.0f};
    // Each segment joins a point to the one before it, so a road of fewer than two points lays
    // nothing.
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        const World::MapPoint a = road.points[i - 1], b = road.points[i];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length < 0.5f) continue;
        // Rounded up so that no piece spans more than 8 m of the segment: 20 m gives 3 pieces of
        // about 6.67 m. Shorter pieces follow uneven ground more closely.
        const int pieces = static_cast<int>(std::ceil(length / 8.0f));
        // The arguments are x first, then z, so yaw 0 runs along +z and a segment along +x gives
        // 90 degrees.
        const float yaw = std::atan2(dx, dz) * Mathf::Rad2Deg;
        for (int p = 0; p < pieces; ++p) {
            const float t0 = static_cast<float>(p) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(p + 1) / static_cast<float>(pieces);
            const Vector3 from{a.x + dx * t0, 0.0f, a.z + dz * t0}, to{a.x + dx * t1, 0.0f, a.z + dz * t1};
            // Neighbouring pieces sample the same point where they meet, so their heights agree at
            // the joint.
            const float h0 = world.Ground(from.x, from.z), h1 = world.Ground(to.x, to.z);
            const float run = length / static_cast<float>(pieces);
            // A climb needs a negative turn about x: rising 1 m over a run of 8 m gives about -7.1
            // degrees.
            const float pitch = -std::atan2(h1 - h0, run) * Mathf::Rad2Deg;
            GameObject* piece = GameObject::Create("TerrainRoad");
            piece->tag = "Road";
            piece->layer = 10;
            piece->transform()->SetParent(parent, false);
            // The top a few centimetres above the ground at both ends.
            piece->transform()->SetPosition({(from.x + to.x) * 0.5f, (h0 + h1) * 0.5f - 0.1f, (from.z + to.z) * 0.5f});
            piece->transform()->SetEulerAngles({pitch, yaw, 0.0f});
            // Measured along the slope, plus 0.15 m at each end so that neighbours overlap and
            // leave no gap where the pitch changes. A rise of 1 m over 8 m gives 8.06 + 0.3 = 8.36
            // m.
            const float len = std::sqrt(run * run + (h1 - h0) * (h1 - h0)) + 0.3f;
            auto* box = piece->AddComponent<BoxCollider>();
            // Half the 0.3 m thickness above a centre 0.1 m below the ground puts the top 0.05 m
            // over it. The collider and the visible shape must keep the same size.
            box->SetSize({road.width, 0.3f, len});
            AddShape(piece, PrimitiveType::Cube, {road.width, 0.3f, len}, asphalt);
        }
    }
}

void Lakes(const World::MapWorld& world, Transform* parent)
{
    // Static, so all lakes share these two materials, also across later map builds; changing one
    // recolours every lake or beach that uses it.
    static const auto water = Flat({0.15f, 0.35f, 0.6f, 0.7f}, "Water");
    static const auto sand = Flat({0.76f, 0.69f, 0.5f, 1.0f}, "Beach");
    int n = 0;
    for (const World::TerrainShape& shape : world.Lakes()) {
        GameObject* lake = Primitives::CreatePrimitive(PrimitiveType::Cube, "Water" + (n == 0 ? std::string() : std::to_string(n)));
        ++n;
        lake->tag = "Water";
        lake->transform()->SetParent(parent, false);
        // The slab is 0.02 m thick, so a centre 0.01 m down puts its top face exactly at
        // LakeSurface.
        lake->transform()->SetPosition({shape.x, World::LakeSurface - 0.01f, shape.z});
        // The slab is a square as wide as the lake's diameter. Its corners reach past the radius
        // and stay hidden where the land is higher than the surface.
        lake->transform()->SetLocalScale({shape.radius * 2.0f, 0.02f, shape.radius * 2.0f});
        // With its box switched off the water is no solid floor, so the lake bed below can be
        // reached.
        if (auto* c = lake->GetComponent<BoxCollider>()) c->SetEnabled(false);
        if (auto* r = lake->GetComponent<Renderer>()) r->SetSharedMaterial(water);
        lake->AddComponent<WaterAnimation>();
        // The beach: a sandy strip on the shore's dry rim.
        GameObject* beach = Primitives::CreatePrimitive(PrimitiveType::Cube, "Beach");
        beach->transform()->SetParent(parent, false);
        // The strip is 6 m deep, so a centre 3 m outside the radius makes its inner edge touch the
        // shore. A lake at z = 100 with radius 20 gives 77, a strip from 74 to 80.
        const float shoreZ = shape.z - shape.radius - 3.0f;
        // The cube is 1 m high, so this sinks it until its top is 0.02 m above the ground sampled
        // at its centre.
        beach->transform()->SetPosition({shape.x, world.Ground(shape.x, shoreZ) - 0.48f, shoreZ});
        beach->transform()->SetLocalScale({shape.radius, 1.0f, 6.0f});
        if (auto* c = beach->GetComponent<BoxCollider>()) c->SetEnabled(false);
        if (auto* r = beach->GetComponent<Renderer>()) r->SetSharedMaterial(sand);
    }
}

// Gives the scene the least a player needs: ground, and one spawn point in the middle, 1 m above
// it.
void FlatFallback(float size, const std::string& why)
{
    Report(Debugging::MessageLevel::Error, why + "; the map is flat ground at 20 m");
    World::BuildFlatTerrain(size, 20.0f);
    GameObject* spawner = GameObject::Create("PlayerSpawner");
    spawner->transform()->SetPosition({size * 0.5f, 21.0f, size * 0.5f});
    GameObject* point = GameObject::Create("PlayerPoint0");
    point->transform()->SetParent(spawner->transform(), false);
    spawner->AddComponent<PlayerSpawner>();
}

} // namespace

namespace World {

void BuildMapScene(const std::filesystem::path& file)
{
    // Made before the file is read, so the flat fallback is lit by it too.
    GameObject* lamp = GameObject::Create("Fill Light");
    auto* light = lamp->AddComponent<Light>();
    light->intensity = 0.4f;
    lamp->transform()->SetEulerAngles({60.0f, 150.0f, 0.0f});

    std::string why;
    const auto map = ReadMapFile(file, why);
    if (!map) {
        // The map's own size is unknown here, so 512 m stands in; once the file has been read, a
        // bad heightmap keeps the size it states.
        FlatFallback(512.0f, file.filename().string() + " cannot be used: " + why);
        return;
    }
    int resolution = 0;
    const auto heights = ReadHeightmap(map->HeightmapPath(), resolution, why);
    if (!heights) {
        FlatFallback(map->terrain.size, map->HeightmapPath().filename().string() + " cannot be read: " + why);
        return;
    }

    GameObject* root = GameObject::Create("Map");
    auto* startup = root->AddComponent<MapStartup>();
#ifdef QUORVALE_MAPS_BUILD_DIR
    // Only the extension differs from the map's file name: "north.map" would look for
    // "north.qvterrain". Without the build folder the path stays empty and BuildTerrain converts
    // the meshes itself.
    const std::filesystem::path converted = std::filesystem::path(QUORVALE_MAPS_BUILD_DIR) / (file.stem().string() + ".qvterrain");
#else
    const std::filesystem::path converted;
#endif
    GameObject* terrain = BuildTerrain(*heights, resolution, map->terrain.size, map->patchesPerRow, converted);
    MapWorld world(*map, *heights, resolution);
    Lakes(world, root->transform());

    GameObject* roads = GameObject::Create("Roads");
    for (const MapRoad& road : map->roads) Road(world, road, roads->transform());

    GameObject* places = GameObject::Create("Places");
    // Both roots are set before world is handed to BuildPlace or asked to Spawn.
    world.placesRoot = places->transform();
    GameObject* points = GameObject::Create("SpawnPoints");
    world.spawnRoot = points->transform();
    for (const MapPlace& place : map->places) BuildPlace(world, place);
    for (const MapSpawn& spawn : map->spawns) world.Spawn(spawn);

    GameObject* spawner = GameObject::Create("PlayerSpawner");
    int n = 0;
    for (const MapPoint& p : map->playerPoints) {
        if (!world.CheckPoint(p, "PlayerPoints[" + std::to_string(n) + "]")) continue;
        // The number advances only for accepted points, so the names have no gaps: if the second
        // of three is refused, the markers are PlayerPoint0 and PlayerPoint1.
        GameObject* marker = GameObject::Create("PlayerPoint" + std::to_string(n++));
        marker->transform()->SetParent(spawner->transform(), false);
        marker->transform()->SetPosition({p.x, world.Ground(p.x, p.z) + 1.0f, p.z});
    }
    // Added after the loop, when the markers are already children of this object.
    spawner->AddComponent<PlayerSpawner>();

    // Off until the save has loaded: the rays that place trees and grass must meet rebuilt parts.
    using MainType = Global::Types::SpawnerType::VegetationMainSpawnerType;
    GameObject* vegetation = GameObject::Create("Vegetation");
    // Switched off while still empty, so the areas and spawners below are added under an inactive
    // parent.
    vegetation->SetActive(false);
    int area = 0;
    for (const MapArea& a : map->vegetation) {
        // Any kind other than "Tree" counts as grass.
        const MainType type = a.kind == "Tree" ? MainType::Tree : MainType::Grass;
        // One counter serves both kinds, so a tree area followed by a grass area gives TreeArea0
        // and GrassArea1.
        VegetationArea(a.kind + "Area" + std::to_string(area++), vegetation->transform(), type, a.density,
                       {a.from.x, 0.0f, a.from.z}, {a.to.x, 0.0f, a.to.z});
    }
    MainSpawner("TreeSpawner", vegetation->transform(), MainType::Tree, TreeTemplatePath);
    MainSpawner("GrassSpawner", vegetation->transform(), MainType::Grass, GrassTemplatePath);
    startup->Vegetation = vegetation;

    // A size of zero or less means no navigation mesh; startup->Navigation then stays empty, which
    // SaveApplied allows for.
    if (map->navigationSize > 0.0f) {
        GameObject* holder = GameObject::Create("NavMeshSurface");
        auto* surface = holder->AddComponent<NavMeshSurface>();
        // Layer 0 and layer 10, the one the terrain and the road pieces use.
        surface->layerMask = (1u << 0) | (1u << 10);
        // The creatures' size; coarser voxels than a small ground's: the square is half a kilometre wide.
        surface->agentRadius = 0.3f;
        surface->agentHeight = 1.8f;
        surface->voxelSize = 0.4f;
        surface->useBakeVolume = true;
        // A size of 500 centred on 256 covers 6 to 506 on that axis. The height runs from 0 to 128
        // m, twice the heightmap's range, which leaves room for what stands on the highest ground.
        const float half = map->navigationSize * 0.5f;
        const Vector3 c{map->navigationCentre.x, 0.0f, map->navigationCentre.z};
        surface->bakeVolume.SetMinMax(c - Vector3(half, 0.0f, half), c + Vector3(half, HeightmapRange * 2.0f, half));
        // Baked while the loading screen stands.
        surface->BuildNavMesh();
        startup->Navigation = surface;
    }
    (void)terrain;
}

void MapStartup::Awake()
{
    // Passing this as the owner lets OnDestroy remove the listener; without that the lambda would
    // keep a dangling pointer.
    GameplayManager::SaveApplied.AddListener([this] { SaveApplied(); }, this);
}

void MapStartup::OnDestroy() { GameplayManager::SaveApplied.RemoveListeners(this); }

void MapStartup::SaveApplied()
{
    if (m_Done) return;
    // Set before the work, so a call made from within it returns at once.
    m_Done = true;
    // Vegetation comes first, so the mesh update runs with those objects active.
    if (GameObject* vegetation = Vegetation.Get()) vegetation->SetActive(true);
    if (NavMeshSurface* surface = Navigation.Get()) surface->UpdateNavMesh();
}

} // namespace World

void RegisterWorldMaps(std::function<void()> testGround)
{
    for (int map = 0; map < MapList::AllCount(); ++map) {
        const MapEntry& entry = MapList::AllMaps()[static_cast<std::size_t>(map)];
        if (entry.File.empty()) {
            SceneManager::RegisterScene(MapList::SceneOf(map), "Map" + std::to_string(map), testGround);
            continue;
        }
        const std::filesystem::path file = MapList::MapsFolder() / entry.File;
        // The path is captured by value because the builder runs after this loop has ended. The
        // file is not opened until then, so a bad one shows up on loading the scene, not here.
        SceneManager::RegisterScene(MapList::SceneOf(map), "Map" + std::to_string(map), [file] { World::BuildMapScene(file); });
    }
}

} // namespace Content
