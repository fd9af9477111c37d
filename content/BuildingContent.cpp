#include "content/BuildingContent.h"

#include "content/HealthContent.h"
#include "content/InventoryContent.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerSetup.h"
#include "world/building/InteractListener.h"
#include "world/building/Interactable_Bed.h"
#include "world/building/Interactable_Hinge.h"
#include "world/building/Interactable_Ladder.h"
#include "world/building/Interactable_Slide.h"
#include "world/building/OpenCloseBuildingDescription.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace Content {

namespace {

using Engine::GameObject;
using Engine::Vector3;
using T = BuildingItem::BuildingType;

const Engine::Color Timber(0.6f, 0.45f, 0.28f);
const Engine::Color DarkTimber(0.45f, 0.32f, 0.2f);

const std::shared_ptr<Engine::Material>& PartMaterial(const Engine::Color& color)
{
    static std::map<std::string, std::shared_ptr<Engine::Material>> materials;
    const std::string key = std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
                            std::to_string(color.a);
    auto& slot = materials[key];
    if (!slot) {
        slot = std::make_shared<Engine::Material>();
        slot->name = "Part " + key;
        slot->SetColor(color);
    }
    return slot;
}

// A box mesh whose origin is not its centre, so a hinge turns about the leaf's edge.
std::shared_ptr<Engine::Mesh> OffsetBox(const Vector3& size, const Vector3& centre)
{
    auto mesh = Engine::Primitives::Box(size);
    for (Vector3& v : mesh->vertices) v = v + centre;
    mesh->RecalculateBounds();
    return mesh;
}

// One solid piece of a part: its look and its collider on the same object, as the preview keeps
// only such pieces visible.
GameObject* Piece(GameObject* root, const std::string& name, const Vector3& size, const Vector3& centre,
                  const Engine::Color& color, const Vector3& localPosition = {})
{
    GameObject* piece = GameObject::Create(name);
    piece->layer = PlayerBuilding::BuildableLayer;
    piece->transform()->SetParent(root->transform(), false);
    piece->transform()->SetLocalPosition(localPosition);
    piece->AddComponent<Engine::MeshFilter>()->SetSharedMesh(OffsetBox(size, centre));
    piece->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(PartMaterial(color));
    auto* box = piece->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    return piece;
}

// Wall pieces around an opening of width w from the floor up to height h, centred on the wall.
void WallWithOpening(GameObject* root, const std::string& prefix, float w, float bottom, float h)
{
    constexpr float wallLength = BuildingGrid;
    constexpr float wallHeight = 3.2f;
    constexpr float thickness = 0.2f;
    const float side = (wallLength - w) * 0.5f;
    Piece(root, prefix, {side, wallHeight, thickness}, {-(w + side) * 0.5f, wallHeight * 0.5f, 0.0f}, Timber);
    Piece(root, prefix, {side, wallHeight, thickness}, {(w + side) * 0.5f, wallHeight * 0.5f, 0.0f}, Timber);
    Piece(root, prefix, {w, wallHeight - h, thickness}, {0.0f, (h + wallHeight) * 0.5f, 0.0f}, Timber);
    if (bottom > 0.0f) Piece(root, prefix, {w, bottom, thickness}, {0.0f, bottom * 0.5f, 0.0f}, Timber);
}

void AddOpenables(GameObject* root, T type)
{
    if (type == T::Door) {
        // The leaf hangs on its left edge and swings inwards.
        GameObject* leaf = Piece(root, "Door", {1.2f, 2.2f, 0.08f}, {0.6f, 1.1f, 0.0f}, DarkTimber, {-0.6f, 0.0f, 0.0f});
        auto* hinge = leaf->AddComponent<Interactable_Hinge>();
        hinge->closeRot = {0.0f, 0.0f, 0.0f};
        hinge->openRot = {0.0f, 95.0f, 0.0f};
        hinge->AnimSpeed = 1.5f;
        leaf->AddComponent<InteractListener>(InteractListener::ListenerType::Hinge);
    } else if (type == T::Window) {
        GameObject* pane = Piece(root, "Window", {1.2f, 1.0f, 0.06f}, {0.0f, 0.5f, 0.0f}, Engine::Color(0.7f, 0.85f, 0.95f, 0.6f),
                                 {0.0f, 1.0f, 0.0f});
        auto* slide = pane->AddComponent<Interactable_Slide>();
        slide->closePos = {0.0f, 1.0f, 0.0f};
        slide->openPos = {0.0f, 1.9f, 0.0f};
        slide->AnimSpeed = 1.5f;
        pane->AddComponent<InteractListener>(InteractListener::ListenerType::Slide);
    } else if (type == T::GarageDoor) {
        GameObject* gate = Piece(root, "GarageDoor", {3.0f, 2.6f, 0.08f}, {0.0f, 1.3f, 0.0f}, DarkTimber);
        auto* slide = gate->AddComponent<Interactable_Slide>();
        slide->closePos = {0.0f, 0.0f, 0.0f};
        slide->openPos = {0.0f, 2.3f, 0.0f};
        gate->AddComponent<InteractListener>(InteractListener::ListenerType::Slide);
    }
}

constexpr float StairWidth = 1.2f, StairTread = 0.375f, StairRiser = 0.2f;
// A railing's panel beside the steps: about a metre high over them, thin enough to stand clear
// of a wall beside the flight.
constexpr float RailHeight = 1.1f, RailThickness = 0.06f;

// Railings on both sides of a flight or landing, so a body on it cannot step off its side.
void AddRails(GameObject* root, const Vector3& centre, float length, float height, float tilt)
{
    for (float side : {-1.0f, 1.0f}) {
        GameObject* rail = Piece(root, "StairsRailing", {RailThickness, height, length}, {0.0f, height * 0.5f, 0.0f}, DarkTimber,
                                 centre + Vector3(side * (StairWidth + RailThickness) * 0.5f, 0.0f, 0.0f));
        rail->transform()->SetLocalEulerAngles({tilt, 0.0f, 0.0f});
    }
}

// One straight flight of `steps` rising towards +z from zStart at height y0: steps to look at and
// stand on, and a ramp over their nosings so a body walks up smoothly instead of catching on each
// edge. The ramp runs from the floor in front of the first step to the top step's front edge.
void AddFlight(GameObject* root, const std::string& name, float zStart, float y0, int steps)
{
    for (int k = 0; k < steps; ++k) {
        const float top = y0 + StairRiser * static_cast<float>(k + 1);
        const float z = zStart + StairTread * (static_cast<float>(k) + 0.5f);
        Piece(root, name, {StairWidth, top, StairTread}, {0.0f, top * 0.5f, z}, k % 2 == 0 ? Timber : DarkTimber);
    }
    const float run = StairTread * static_cast<float>(steps), rise = StairRiser * static_cast<float>(steps);
    const float slope = std::atan2(rise, run);
    const float thickness = 0.1f;
    const Vector3 topCentre{0.0f, y0 + rise * 0.5f, zStart + run * 0.5f - StairTread};
    const Vector3 up{0.0f, std::cos(slope), -std::sin(slope)};
    GameObject* ramp = GameObject::Create("StairsRamp");
    ramp->layer = PlayerBuilding::BuildableLayer;
    ramp->transform()->SetParent(root->transform(), false);
    ramp->transform()->SetLocalPosition(topCentre - up * (thickness * 0.5f));
    ramp->transform()->SetLocalEulerAngles({-slope * Engine::Mathf::Rad2Deg, 0.0f, 0.0f});
    ramp->AddComponent<Engine::BoxCollider>()->SetSize({StairWidth, thickness, std::hypot(run, rise)});
    AddRails(root, topCentre, std::hypot(run, rise), RailHeight, -slope * Engine::Mathf::Rad2Deg);
}

// From the floor they stand on to the next floor, 3.2 m up, rising towards +z: one flight over
// 6 m, or two with a 1.2 m landing between them over 7.2 m.
void AddStairs(GameObject* root, const std::string& name, bool landing)
{
    if (!landing) {
        AddFlight(root, name, -3.0f, 0.0f, 16);
        return;
    }
    constexpr float flight = StairTread * 8.0f, rest = 1.2f;
    const float start = -(2.0f * flight + rest) * 0.5f;
    AddFlight(root, name, start, 0.0f, 8);
    Piece(root, name, {StairWidth, 1.6f, rest}, {0.0f, 0.8f, start + flight + rest * 0.5f}, Timber);
    AddRails(root, {0.0f, 1.6f, start + flight + rest * 0.5f}, rest, RailHeight * 0.9f, 0.0f);
    AddFlight(root, name, start + flight + rest, 1.6f, 8);
}

void AddPieces(GameObject* root, const std::string& name, T type)
{
    if (name == "Stairs_Wood" || name == "Stairs2_Wood") {
        AddStairs(root, name, name == "Stairs2_Wood");
        return;
    }
    if (name == "FenceLow_Wood") {
        // Low enough to vault, too high for an animal to step over; placed as a wall.
        Piece(root, "WallFence", {BuildingGrid, 0.8f, 0.1f}, {0.0f, 0.4f, 0.0f}, Timber);
        return;
    }
    switch (type) {
    case T::Foundation:
        // The top is 0.2 m above the pivot, where walls and pillars stand.
        Piece(root, "Floor", {BuildingGrid, 0.4f, BuildingGrid}, {0.0f, 0.0f, 0.0f}, Timber);
        break;
    case T::Pillar: Piece(root, "Pillar", {0.3f, 3.2f, 0.3f}, {0.0f, 1.6f, 0.0f}, DarkTimber); break;
    case T::Wall: Piece(root, "Wall", {BuildingGrid, 3.2f, 0.2f}, {0.0f, 1.6f, 0.0f}, Timber); break;
    case T::WallDoor: WallWithOpening(root, "WallDoor", 1.2f, 0.0f, 2.2f); break;
    case T::WallWindow: WallWithOpening(root, "WallWindow", 1.2f, 1.0f, 2.0f); break;
    case T::WallGarageDoor: WallWithOpening(root, "WallGarageDoor", 3.0f, 0.0f, 2.6f); break;
    case T::Roof: Piece(root, "Roof", {BuildingGrid, 0.2f, BuildingGrid}, {0.0f, 0.1f, 0.0f}, DarkTimber); break;
    case T::RoofHole: {
        // A slab with a 1.5 m hole on its forward side, where a ladder hangs.
        const float hole = 1.5f;
        const float rest = BuildingGrid - hole;
        Piece(root, "RoofHole", {BuildingGrid, 0.2f, rest}, {0.0f, 0.1f, -hole * 0.5f}, DarkTimber);
        Piece(root, "RoofHole", {rest, 0.2f, hole}, {-hole * 0.5f, 0.1f, (BuildingGrid - hole) * 0.5f}, DarkTimber);
        break;
    }
    case T::Door: case T::Window: case T::GarageDoor: AddOpenables(root, type); break;
    case T::Ladder: {
        GameObject* ladder = Piece(root, "Ladder", {0.6f, 3.2f, 0.1f}, {0.0f, 1.6f, 0.0f}, DarkTimber);
        ladder->AddComponent<Interactable_Ladder>();
        break;
    }
    case T::Bed: Piece(root, name, {1.0f, 0.5f, 2.0f}, {0.0f, 0.25f, 0.0f}, Engine::Color(0.5f, 0.55f, 0.7f)); break;
    case T::Fireplace: Piece(root, name, {1.2f, 1.2f, 0.6f}, {0.0f, 0.6f, 0.0f}, Engine::Color(0.5f, 0.5f, 0.5f)); break;
    case T::Placeable_OnWall:
        // Its forward axis points into the wall it hangs on.
        Piece(root, name, {1.0f, 0.3f, 0.3f}, {0.0f, 0.0f, -0.15f}, Timber);
        break;
    case T::Storage: Piece(root, name, {1.0f, 0.8f, 0.8f}, {0.0f, 0.4f, 0.0f}, DarkTimber); break;
    default: Piece(root, name, {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, Timber); break;
    }
}

// The part's overall box in its own space, a little inside its faces so touching neighbours
// are not inside a preview.
Engine::Bounds PartBounds(GameObject* root)
{
    bool any = false;
    Engine::Bounds bounds;
    for (auto* box : root->GetComponentsInChildren<Engine::BoxCollider>(true)) {
        const Vector3 offset = box->transform()->localPosition();
        Engine::Bounds piece(box->center() + offset, box->size());
        if (!any) bounds = piece; else bounds.Encapsulate(piece);
        any = true;
    }
    if (!any) return Engine::Bounds({0.0f, 0.5f, 0.0f}, Vector3::one());
    Vector3 size = bounds.size() - Vector3(0.1f, 0.1f, 0.1f);
    size = {std::max(size.x, 0.05f), std::max(size.y, 0.05f), std::max(size.z, 0.05f)};
    return Engine::Bounds(bounds.center, size);
}

std::shared_ptr<Engine::AudioClip> BuildClip()
{
    static std::shared_ptr<Engine::AudioClip> clip;
    if (!clip) {
        // A short knock: a decaying low tone.
        constexpr int rate = 22050;
        constexpr int length = rate / 6;
        clip = Engine::AudioClip::Create("Build", length, 1, rate);
        std::vector<float> samples(length);
        for (int i = 0; i < length; ++i) {
            const float t = static_cast<float>(i) / rate;
            samples[static_cast<std::size_t>(i)] = 0.6f * std::exp(-t * 30.0f) * std::sin(2.0f * Engine::Mathf::PI * 140.0f * t);
        }
        clip->SetData(samples, 0);
    }
    return clip;
}

std::shared_ptr<Engine::Material> Tint(const Engine::Color& color, const char* name)
{
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->SetColor(color);
    return material;
}

} // namespace

GameObject* BuildBuildingPart(const std::string& name, std::string tag, T type, BuildingDescription::BuildingState state,
                              int maxHealth)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::move(tag);
    root->layer = PlayerBuilding::BuildableLayer;
    const bool openable = type == T::Door || type == T::Window || type == T::GarageDoor;
    // Openables first: each one's saved state is found again by its place among the children.
    AddPieces(root, name, type);
    BuildingDescription* description = openable ? root->AddComponent<OpenCloseBuildingDescription>()
                                                : root->AddComponent<BuildingDescription>();
    description->buildingState = state;
    if (type == T::Bed && state != BuildingDescription::BuildingState::Preview) root->AddComponent<Interactable_Bed>();
    // A placed crafting table opens its screen when the player uses it.
    if (root->CompareTag("CraftingTable") && state != BuildingDescription::BuildingState::Preview)
        root->AddComponent<InteractListener>(InteractListener::ListenerType::CraftingTable);
    if (type == T::Storage && state == BuildingDescription::BuildingState::None) {
        root->AddComponent<StorageItemDatabase>();
        AddStorageScreen(root);
    }
    if (state == BuildingDescription::BuildingState::Preview) {
        // Ready to be a trigger: the box the whole part fills.
        const Engine::Bounds bounds = PartBounds(root);
        auto* box = root->AddComponent<Engine::BoxCollider>();
        box->SetSize(bounds.size());
        box->SetCenter(bounds.center);
        box->SetIsTrigger(true);
    } else {
        AddPartHealth(root, type == T::Storage, maxHealth);
    }
    return root;
}

void AddPlayerBuildingParts(GameObject* root, PlayerSetup* setup)
{
    auto* building = root->AddComponent<PlayerBuilding>();
    building->validMat = Tint({0.3f, 0.9f, 0.35f, 0.55f}, "Preview Valid");
    building->invalidMat = Tint({0.95f, 0.25f, 0.2f, 0.55f}, "Preview Invalid");
    building->buildClip = BuildClip();
    auto* placing = root->AddComponent<PlayerItemPlacing>();
    placing->validMat = building->validMat;
    placing->invalidMat = building->invalidMat;
    if (setup != nullptr) {
        setup->CharacterBuilding = building;
        setup->CharacterItemPlacing = placing;
    }
}

void AddBuildingNavigation()
{
    if (!Engine::NavMeshSurface::ActiveSurfaces().empty()) return;
    GameObject* holder = GameObject::Create("NavMeshSurface");
    auto* surface = holder->AddComponent<Engine::NavMeshSurface>();
    // The ground and what is built on it.
    surface->layerMask = (1u << 0) | (1u << PlayerBuilding::BuildableLayer);
}

} // namespace Content
