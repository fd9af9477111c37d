#include "content/WorldContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "content/HealthContent.h"
#include "core/types/ItemDropType.h"
#include "core/types/SpawnerType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "world/ambient/AmbientManager.h"
#include "world/scenery/Billboard.h"
#include "world/scenery/VegetationAreaSpawner.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/scenery/WaterAnimation.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/AnimalSpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/time/DayTimeManager.h"
#include "world/time/SkyConfig.h"
#include "world/time/TemperatureManager.h"
#include "world/time/WeatherManager.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace Content {

namespace {

using namespace Engine;

// A quiet loop made of a few sines and filtered noise, so each ambience sounds different
// without shipping sound files.
std::shared_ptr<AudioClip> SynthLoop(const std::string& name, float baseHz, float noise, float wobbleHz)
{
    constexpr int rate = 22050;
    constexpr int length = rate * 4;
    auto clip = AudioClip::Create(name, length, 1, rate);
    if (!clip) return clip;
    std::vector<float> data(static_cast<std::size_t>(length));
    std::uint32_t seed = 0x9e3779b9u ^ static_cast<std::uint32_t>(baseHz * 1000.0f);
    float low = 0.0f;
    for (int i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / rate;
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        low += (white - low) * 0.08f;
        const float tone = std::sin(2.0f * std::numbers::pi_v<float> * baseHz * t) *
                           (0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * wobbleHz * t));
        data[static_cast<std::size_t>(i)] = 0.12f * tone * (1.0f - noise) + 0.25f * low * noise;
    }
    clip->SetData(data, 0);
    return clip;
}

// A trigger volume only the player's spawn checker meets.
GameObject* SpawnVolume(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(at);
    go->layer = LayerMask::NameToLayer("SpawnArea");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

// An area of one kind of vegetation between two corners on the ground.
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

VegetationMainSpawner* MainSpawner(const std::string& name, Global::Types::SpawnerType::VegetationMainSpawnerType type,
                                   const char* templatePath)
{
    GameObject* go = GameObject::Create(name);
    // What it makes hangs under its first child, which the grass switch shows or hides.
    GameObject::Create(name + "Spawned")->transform()->SetParent(go->transform(), false);
    auto* spawner = go->AddComponent<VegetationMainSpawner>();
    spawner->MainSpawnerType = type;
    spawner->TargetLayers = LayerMask::GetMask({"Default", "Terrain"});
    VegetationInfo info;
    info.VegetationType = Global::Types::SpawnerType::VegetationSpawnerTagType::All;
    if (GameObject* prefab = Resources::Load<GameObject>(templatePath)) info.VegetationPrefabs.emplace_back(prefab);
    spawner->VegetationInfos.push_back(std::move(info));
    return spawner;
}

GameObject* BuildGrass()
{
    GameObject* root = GameObject::Create("Grass");
    root->tag = "Grass";
    GameObject* blade = Primitives::CreatePrimitive(PrimitiveType::Quad, "Blades");
    blade->transform()->SetParent(root->transform(), false);
    blade->transform()->SetLocalPosition({0.0f, 0.25f, 0.0f});
    blade->transform()->SetLocalScale({0.6f, 0.5f, 1.0f});
    static const std::shared_ptr<Material> green = [] {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor({0.36f, 0.58f, 0.22f, 1.0f});
        m->name = "Grass";
        return m;
    }();
    blade->GetComponent<Renderer>()->SetSharedMaterial(green);
    blade->AddComponent<Billboard>()->yAxisOnly = true;
    return root;
}

} // namespace

void RegisterWorldContent()
{
    Resources::RegisterTemplate(GrassTemplatePath, [] { return BuildGrass(); });
}

void AddTestGroundWorld()
{
    using Global::Types::ItemDropType;
    using MainType = Global::Types::SpawnerType::VegetationMainSpawnerType;
    // A zombie and a loot point up the middle lane north of the centre respawn point, their
    // contents beside the path; the others off the lanes the walks take and clear of the road the
    // map car drives up, its crash wall and the camp props along the south edge.
    GameObject* points = GameObject::Create("SpawnPoints");
    Transform* root = points->transform();
    const Vector3 volume{3.5f, 3.0f, 3.0f};
    SpawnVolume("LootPoint0", root, {101.5f, 13.5f, 103.5f}, volume)->AddComponent<ItemSpawner>()->spawnType =
        ItemDropType::DropType::Material_Wood_1;
    SpawnVolume("ZombiePoint0", root, {101.5f, 13.5f, 108.0f}, volume)->AddComponent<AISpawner>();
    // This one's volume is the strip just south of the tall wall: a body stepping into it wakes a
    // zombie beyond the wall, out of its sight, and stepping out hides it again.
    GameObject* beyondWall = SpawnVolume("ZombiePoint1", root, {110.5f, 13.5f, 108.0f}, {3.5f, 3.0f, 1.2f});
    beyondWall->GetComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, -5.9f});
    beyondWall->AddComponent<AISpawner>();
    SpawnVolume("LootPoint1", root, {106.0f, 13.5f, 107.0f}, volume)->AddComponent<ItemSpawner>()->spawnType =
        ItemDropType::DropType::Food_Random_1;
    SpawnVolume("AnimalPoint", root, {94.5f, 13.5f, 107.0f}, volume)->AddComponent<AnimalSpawner>()->spawnType =
        AnimalSpawner::SpawnType::Farm;
    SpawnVolume("CarPoint", root, {110.5f, 13.5f, 98.0f}, volume)->AddComponent<CarSpawner>()->spawnType =
        CarSpawner::SpawnType::villageCar;

    // Trees along the west edge and beyond the pool's east side; grass over the whole ground.
    GameObject* areas = GameObject::Create("VegetationAreas");
    VegetationArea("TreeArea", areas->transform(), MainType::Tree, 6, {87.8f, 0.0f, 93.0f}, {88.6f, 0.0f, 107.0f});
    VegetationArea("TreeAreaFar", areas->transform(), MainType::Tree, 6, {109.0f, 0.0f, 134.0f}, {112.0f, 0.0f, 151.0f});
    VegetationArea("GrassArea", areas->transform(), MainType::Grass, 120, {88.0f, 0.0f, 88.0f}, {112.0f, 0.0f, 112.0f});
    MainSpawner("TreeSpawner", MainType::Tree, TreeTemplatePath);
    MainSpawner("GrassSpawner", MainType::Grass, GrassTemplatePath);

    if (GameObject* water = GameObject::Find("Water")) water->AddComponent<WaterAnimation>();
}

const std::shared_ptr<Material>& GroundMaterial()
{
    static const std::shared_ptr<Material> ground = [] {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor({0.33f, 0.47f, 0.24f, 1.0f});
        m->name = "Ground";
        return m;
    }();
    return ground;
}

void AddWorldServices(GameObject* sun)
{
    if (auto* clock = sun->GetComponent<DayTimeManager>()) clock->SkyConfigs = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile());
    auto* weather = GameObject::Create("WeatherManager")->AddComponent<WeatherManager>();
    weather->TerrainMat = GroundMaterial();
    // The lit shader knows no multiplier: the tint is drawn as the main colour, 0.5 being neutral.
    weather->OnWeatherChange.AddListener([](WeatherManager* sender, const WeatherEventArgs&) {
        Color tint;
        if (sender != nullptr && sender->TerrainMat && sender->TerrainMat->TryGetColor("_Color_Multiplier", tint))
            sender->TerrainMat->SetColor("_MainColor", {tint.r * 2.0f, tint.g * 2.0f, tint.b * 2.0f, 1.0f});
    });
    GameObject::Create("TemperatureManager")->AddComponent<TemperatureManager>();

    GameObject* sound = GameObject::Create("AmbientManager");
    auto* source = sound->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(0.35f);
    auto* ambient = sound->AddComponent<AmbientManager>();
    ambient->DayAmbient = SynthLoop("Ambient_Day", 660.0f, 0.15f, 0.7f);
    ambient->NightAmbient = SynthLoop("Ambient_Night", 2900.0f, 0.1f, 3.0f);
    ambient->RainingAmbient = SynthLoop("Ambient_Rain", 80.0f, 0.95f, 0.1f);
    ambient->SnowAmbient = SynthLoop("Ambient_Snow", 140.0f, 0.6f, 0.05f);
    ambient->SetAmbient();

    GameObject::Create("BillboardsManager")->AddComponent<BillboardsManager>();
}

} // namespace Content
