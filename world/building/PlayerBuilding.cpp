/*
 * Runs build mode, from the ghost preview to the finished part. StartBuilding makes the preview
 * and starts the Building coroutine, which in each frame casts the aim ray, picks a target, checks
 * the rules for the type and snaps the preview. The result is kept in canBuild and shown by the
 * preview's material. BuildNow reads that flag, tests the spot once more against the physics world
 * and lets BuildGranted create the part and take one unit from the inventory. A delayed rebuild of
 * the navigation mesh follows.
 */
#include "world/building/PlayerBuilding.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/Health_Destroyable.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "core/types/EnumText.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/BuildingDescription.h"
#include "world/building/SetUpBuilding.h"

#include <algorithm>
#include <cmath>
#include <string>

using Global::Debugging;
using Level = Global::Debugging::MessageLevel;
using Engine::Vector3;
using T = BuildingItem::BuildingType;

namespace {

// substr shortens its length to fit, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsWallKind(T kind) { return kind == T::Wall || kind == T::WallDoor || kind == T::WallWindow || kind == T::WallGarageDoor; }

bool IsRoofKind(T kind) { return kind == T::Roof || kind == T::RoofHole; }

bool OneOf(T kind, std::initializer_list<T> set) { return std::find(set.begin(), set.end(), kind) != set.end(); }

// The first of forward, back, right and left within `tolerance` of `dir`; none when no axis is.
bool ChooseAxis(const Vector3& dir, const Vector3& F, const Vector3& R, float tolerance, Vector3& axis)
{
    // For unit vectors a tolerance of 0.85 reaches about 50 degrees to either side of an axis, and
    // 1.0 reaches 60. Neighbouring ranges therefore overlap near the diagonals, where the earlier
    // candidate wins.
    for (const Vector3& candidate : {F, -F, R, -R}) {
        if ((dir - candidate).magnitude() < tolerance) {
            axis = candidate;
            return true;
        }
    }
    return false;
}

std::string TypeName(T type)
{
    const std::string_view name = Global::Types::EnumMemberName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

} // namespace

void PlayerBuilding::Start()
{
    // ShowPreview compares this with an object's layer by equality, so it holds a single layer and
    // not a set of bits.
    _buildableMask = BuildableLayer;
    playerItems = PlayerItemsDatabase::Instance;
    _audioSource = GetComponent<Engine::AudioSource>();
}

// A missing link anywhere in the chain gives null, and ShowPreview then leaves the preview as it
// is for that frame.
Engine::Transform* PlayerBuilding::AimTransform() const
{
    const auto* setup = GetComponent<PlayerSetup>();
    const PlayerCamera* camera = setup != nullptr ? setup->CharacterCam.Get() : nullptr;
    return camera != nullptr ? camera->camModeTrfm.Get() : nullptr;
}

Vector3 PlayerBuilding::PlayerPosition() const { return transform()->position(); }

void PlayerBuilding::FacePoint(const Vector3& point)
{
    Engine::Transform* preview = currPreviewTrfm.Get();
    if (preview == nullptr) return;
    // Taking the preview's own height limits the turn to the vertical axis. A point straight above
    // or below leaves no direction to look in, so the rotation is kept.
    const Vector3 flat(point.x, preview->position().y, point.z);
    if ((flat - preview->position()).sqrMagnitude() > 1e-10f) preview->LookAt(flat);
}

// Works as a toggle: a call while building just leaves the mode and does not look at BuildingInfo.
// Otherwise the record, its prefab and its preview must all exist before anything is created.
void PlayerBuilding::StartBuilding(std::shared_ptr<BuildingItem> BuildingInfo)
{
    if (isBuilding) {
        StopBuilding();
        return;
    }
    const Engine::GameObject* previewTemplate = BuildingInfo ? BuildingInfo->buildingPreview.Get() : nullptr;
    if (!BuildingInfo || !BuildingInfo->buildingPrefab || previewTemplate == nullptr) {
        StopBuilding();
        Debugging::Print(Level::Error, "Can't build",
                         "Item PREFAB or PREVIEW doesn't exist. [" + (BuildingInfo ? BuildingInfo->itemName : std::string()) + "]",
                         {}, gameObject()->name);
        return;
    }
    Engine::GameObject* preview = Engine::Instantiate(previewTemplate);
    if (preview == nullptr) {
        Debugging::Print(Level::Error, "Can't build", "The preview of [" + BuildingInfo->itemName + "] could not be made.",
                         {}, gameObject()->name);
        return;
    }
    currPreviewTrfm = preview->transform();
    preview->layer = PreviewLayer;
    for (std::size_t i = 0; i < preview->transform()->childCount(); ++i)
        preview->transform()->GetChild(i)->gameObject()->layer = PreviewLayer;
    _currBuildingInfo = BuildingInfo;

    // The mesh case has its own branch because it needs SetConvex as well. Whichever branch runs,
    // the root ends up with a trigger.
    if (auto* mesh = preview->GetComponent<Engine::MeshCollider>()) {
        mesh->SetConvex(true);
        mesh->SetIsTrigger(true);
    } else if (auto* collider = preview->GetComponent<Engine::Collider>()) {
        collider->SetIsTrigger(true);
    } else {
        auto* box = preview->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        if (OneOf(BuildingInfo->buildingType, {T::Window, T::Door, T::GarageDoor})) {
            // With its centre at 1.4 and a height of 2.6, the box reaches from 0.1 to 2.7 above
            // the root.
            box->SetSize({2.64f, 2.6f, 0.65f});
            box->SetCenter({0.0f, 1.4f, 0.0f});
        }
    }

    buildingRenderers.clear();
    if (auto* renderer = preview->GetComponent<Engine::MeshRenderer>()) buildingRenderers.emplace_back(renderer);
    // Only pieces with both a body and a look stay visible; their colliders rest, so only the
    // root's trigger meets the world.
    auto visit = [this](auto&& self, Engine::Transform* node) -> void {
        for (std::size_t i = 0; i < node->childCount(); ++i) {
            Engine::Transform* child = node->GetChild(i);
            Engine::GameObject* go = child->gameObject();
            if (!go->activeInHierarchy()) continue;
            auto* renderer = go->GetComponent<Engine::MeshRenderer>();
            if (renderer != nullptr) buildingRenderers.emplace_back(renderer);
            auto* collider = go->GetComponent<Engine::Collider>();
            if (collider != nullptr) collider->SetEnabled(false);
            // A group node may itself have neither collider nor renderer, and hiding it would hide
            // the detail levels below it. Pieces directly under a group are spared for the same
            // reason.
            const bool inLod = go->GetComponent<Engine::LODGroup>() != nullptr ||
                               (child->parent() && child->parent()->gameObject()->GetComponent<Engine::LODGroup>() != nullptr);
            if ((collider == nullptr || renderer == nullptr) && !inLod) {
                // The skipped branch is not searched further, since its children vanish with it.
                go->SetActive(false);
                continue;
            }
            self(self, child);
        }
    };
    visit(visit, preview->transform());

    // CheckAttackmentRequired reads the overlaps from this tracker's collider list.
    auto* tracker = preview->AddComponent<SetUpBuilding>();
    currSetupBuilding = tracker;
    tracker->SetUp(this);
    if (auto* health = preview->GetComponent<Health_Destroyable>()) Engine::Destroy(health);

    isBuilding = true;
    // DisableBuild returns at once when canBuild is already false. It has to be true here for the
    // new preview to be painted with the invalid material.
    canBuild = true;
    previewColliding = false;
    DisableBuild();
    if (_buildingEnum) StopCoroutine(_buildingEnum);
    _buildingEnum = StartCoroutine(Building());
}

// Can be called when nothing is being built, since the coroutine and the preview are tested first.
// _currBuildingInfo and canBuild keep their values, so a missing preview is what tells BuildNow
// that there is nothing to place.
void PlayerBuilding::StopBuilding()
{
    try {
        if (_buildingEnum) StopCoroutine(_buildingEnum);
        _buildingEnum.Reset();
        if (Engine::Transform* preview = currPreviewTrfm.Get()) Engine::Destroy(preview->gameObject());
        currPreviewTrfm = nullptr;
        currSetupBuilding = nullptr;
    } catch (const std::exception& error) {
        Debugging::Print(Level::Warning, "Stop Building Error",
                         std::string("An error has occured while stopping build.\n\n") + error.what(), {},
                         gameObject()->name);
    }
    // Leaving the mode must hold even when the clean-up failed, or the attack would keep building.
    isBuilding = false;
}

Engine::Routine PlayerBuilding::Building()
{
    co_await Engine::WaitForEndOfFrame();
    // Tested once per frame, so clearing isBuilding ends the loop even if stopping the coroutine
    // failed.
    while (isBuilding) {
        ShowPreview();
        co_await Engine::WaitForEndOfFrame();
    }
}

// When the ray misses, _hit is empty but the target and _currentPos stay from the last hit.
// SnapPreview then returns without moving anything, and the other branch puts the preview back at
// that last point.
void PlayerBuilding::ShowPreview()
{
    Engine::Transform* view = AimTransform();
    Engine::Transform* preview = currPreviewTrfm.Get();
    if (view == nullptr || preview == nullptr) return;
    _ray = Engine::Ray(view->position(), view->forward());
    _hit = {};
    if (Engine::Physics::Raycast(_ray, _hit, AimDistance, Global::Constants::Common::BuildingPlacingMask.value,
                                 Engine::QueryTriggerInteraction::Ignore)) {
        _currentPos = _hit.point;
        Engine::GameObject* hitObject = _hit.gameObject.Get();
        // Comparing roots catches any piece of the player's own hierarchy, which must not become
        // the target.
        const bool isPlayer = hitObject != nullptr && hitObject->transform()->root() == transform()->root();
        if (hitObject != nullptr && hitObject->transform() != currBuildingTarget.Get() && !isPlayer) {
            Engine::Transform* parent = hitObject->transform()->parent();
            // The hit object is asked first, then its direct parent, so a hit on a child mesh
            // counts as a hit on the whole part. A collider two levels below the description
            // becomes a target without info, which the rules treat as kind None.
            if (auto* own = hitObject->GetComponent<BuildingDescription>()) {
                currBuildingTarget = hitObject->transform();
                currBuildingTargetInfo = own;
            } else if (auto* above = parent ? parent->gameObject()->GetComponent<BuildingDescription>() : nullptr) {
                currBuildingTarget = parent;
                currBuildingTargetInfo = above;
            } else {
                currBuildingTarget = hitObject->transform();
                currBuildingTargetInfo = nullptr;
            }
        }
        const Engine::Transform* target = currBuildingTarget.Get();
        // Uses the layer of the chosen target, which may be the parent, and not that of the child
        // the ray met.
        layerIsBuildable = target != nullptr && target->gameObject()->layer == _buildableMask;
    }
    if (CheckRequirements()) {
        isSnapping = true;
        SnapPreview();
    } else {
        preview->SetPosition(_currentPos);
        FacePoint(PlayerPosition());
        DisableBuild();
        isSnapping = false;
    }
}

void PlayerBuilding::ShowHint(std::string_view hint)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Building Requirements:", hint, ToolTipManager::UiClickType::Info);
}

// Judges the target by the type being placed and the kind of part aimed at. A target without a
// description has kind None and can pass just the rules that accept terrain or look at the slope
// alone. A missing target fails without a hint.
bool PlayerBuilding::CheckRequirements()
{
    const Engine::Transform* target = currBuildingTarget.Get();
    if (target == nullptr || !_currBuildingInfo) return false;
    hitNormalY = _hit.normal.y;
    const bool buildable = layerIsBuildable;
    const bool terrain = StartsWith(target->gameObject()->name, "Terrain");
    const BuildingDescription* info = currBuildingTargetInfo.Get();
    const T kind = info != nullptr && info->itemDescription ? info->itemDescription->buildingType : T::None;
    // For a unit normal this is the cosine of the surface's tilt: 1 on level ground, 0 on a
    // vertical wall and negative on an underside. So 0.707 allows a tilt of up to 45 degrees,
    // 0.432 asks for about 64 degrees or steeper, and 0.174 for about 80 or steeper.
    const float n = hitNormalY;
    const auto row = [this](bool pass, std::string_view hint) {
        if (!pass) ShowHint(hint);
        return pass;
    };
    switch (_currBuildingInfo->buildingType) {
    case T::Foundation:
        return row(buildable && (terrain || kind == T::Foundation || IsWallKind(kind)), "<b>Build on:</b> Ground");
    case T::Pillar:
        return row(buildable && OneOf(kind, {T::Foundation, T::Roof, T::RoofHole}),
                   "<b>Build on:</b> Foundation / Roof / Roof Hole");
    case T::Wall: case T::WallDoor: case T::WallWindow: case T::WallGarageDoor:
        return row(buildable && (kind == T::Foundation || IsRoofKind(kind) || IsWallKind(kind)), "<b>Build on:</b> Floors");
    case T::Roof: case T::RoofHole:
        return row(buildable && (IsWallKind(kind) || IsRoofKind(kind)),
                   "<b>Build on:</b> Wall / Wall Door / Wall Window / Wall Garage Door / Roof / Roof Hole");
    case T::Window: return row(kind == T::WallWindow, "<b>Build on:</b> Wall Window");
    case T::Door: return row(buildable && kind == T::WallDoor, "<b>Build on:</b> Wall Door");
    case T::GarageDoor: return row(kind == T::WallGarageDoor, "<b>Build on:</b> Wall Garage Door");
    case T::Placeable: case T::Storage: return row(n >= 0.707f, "<b>Build on:</b> Flat Surface");
    case T::Placeable_OnWall:
        return row(n >= 0.0f && n <= 0.432f, "<b>Build on:</b> Walls / Anywhere that is Vertical");
    case T::Ladder:
        return row(n >= 0.0f && n <= 0.174f && OneOf(kind, {T::Wall, T::RoofHole, T::WallDoor, T::WallWindow}),
                   "<b>Build on:</b> Wall / Wall Window / Wall Door / Roof Hole");
    case T::Fireplace: return row(kind == T::Wall || kind == T::RoofHole, "<b>Build on:</b> Wall / Roof Hole");
    case T::Bed:
        if (!buildable) return false;
        // Asked for whenever the target is buildable, so the player learns where beds go.
        ShowHint("<b>Build on:</b> Ground / Foundation / Roof");
        return terrain || kind == T::Roof || kind == T::Foundation;
    default:
        Debugging::Print(Level::Error, "Building Requirement preview building type not handled.",
                         "Building type " + TypeName(_currBuildingInfo->buildingType) + " not handled.", {},
                         gameObject()->name);
        return false;
    }
}

void PlayerBuilding::DisableBuild()
{
    // Called again on each frame the spot stays unsuitable; the guard repaints the renderers only
    // when the state changes.
    if (!canBuild) return;
    canBuild = false;
    for (const auto& ref : buildingRenderers)
        if (Engine::Renderer* renderer = ref.Get(); renderer && invalidMat) renderer->SetSharedMaterial(invalidMat);
}

void PlayerBuilding::EnableBuild()
{
    if (previewColliding) DisableBuild();
    if (canBuild) return;
    canBuild = true;
    for (const auto& ref : buildingRenderers)
        if (Engine::Renderer* renderer = ref.Get(); renderer && validMat) renderer->SetSharedMaterial(validMat);
}

// One decimal place gives a scale of 10, so 1.26 becomes 12.6, rounds to 13 and returns as 1.3.
Vector3 PlayerBuilding::GridSnap(const Vector3& value, int decimalPlaces)
{
    const float scale = std::pow(10.0f, static_cast<float>(decimalPlaces));
    const auto snap = [scale](float v) { return static_cast<float>(Engine::Mathf::RoundToInt(v * scale)) / scale; };
    return {snap(value.x), snap(value.y), snap(value.z)};
}

// Places the preview relative to the target, by rules that depend on both kinds. Branches that end
// in break go on to the occupancy test, while those that return have already called their own
// check or enabled building. It relies on CheckRequirements having accepted the pair in the same
// frame.
void PlayerBuilding::SnapPreview()
{
    Engine::Transform* preview = currPreviewTrfm.Get();
    const Engine::Transform* target = currBuildingTarget.Get();
    if (!_hit.gameObject || preview == nullptr || target == nullptr || !_currBuildingInfo) return;

    const Vector3 H = _hit.point;
    const Vector3 N = _hit.normal;
    const Vector3 P = target->position();
    const Vector3 F = target->forward();
    const Vector3 R = target->right();
    const Engine::Collider* hitCollider = _hit.collider.Get();
    const Vector3 Q = hitCollider != nullptr ? hitCollider->transform()->position() : _hit.gameObject->transform()->position();
    // Points from the collider's origin to the hit, which tells the side of the target being aimed
    // at. When the two coincide there is no direction to normalise, so zero is used and the
    // snapping rules take their fallback.
    const Vector3 D3 = (H - Q).magnitude() <= 0.00001f ? Vector3::zero() : (H - Q).normalized();
    // Not brought back to unit length. (0, 0.8, 0.6) becomes (0, 0, 0.6), still within 0.4 of a
    // forward of (0, 0, 1), but a nearly vertical direction shrinks so far that no axis matches.
    const Vector3 Dh(D3.x, 0.0f, D3.z);
    const BuildingDescription* info = currBuildingTargetInfo.Get();
    const T kind = info != nullptr && info->itemDescription ? info->itemDescription->buildingType : T::None;
    const T type = _currBuildingInfo->buildingType;
    const Vector3 playerPos = PlayerPosition();

    if (IsRoofKind(type)) {
        if (IsWallKind(kind)) {
            // Picks the side of the wall that was hit. The 2 units are half the 4-unit step
            // between roofs, which puts the wall under the roof's edge: for a wall at the origin
            // facing +z and hit in front, the roof goes to (0, 3, 2).
            const float k = (Dh - F).magnitude() < (Dh + F).magnitude() ? 2.0f : -2.0f;
            _snapDir = {F.x * k, 3.0f, F.z * k};
            preview->SetPosition(P + _snapDir);
        } else if (IsRoofKind(kind)) {
            Vector3 axis;
            // Moves one whole step to the neighbouring slot on the side aimed at, or to the left
            // one when no axis is near enough.
            _snapDir = (ChooseAxis(Dh, F, R, 0.85f, axis) ? axis : -R) * 4.0f;
            _snapDir.y = 0.0f;
            preview->SetPosition(P + _snapDir);
        }
        FacePoint(P);
        ApplyDuplicateTest();
        return;
    }
    if (type == T::Ladder) {
        if (OneOf(kind, {T::Wall, T::WallDoor, T::WallWindow})) {
            // Sets the ladder 0.1 off the face that was hit. Its x and z follow the hit point, but
            // its height comes from the wall, so aiming higher does not lift it.
            const float k = (Dh - F).magnitude() < (Dh + F).magnitude() ? 0.1f : -0.1f;
            _snapDir = {F.x * k, 0.0f, F.z * k};
            preview->SetRotation(Engine::Quaternion::LookRotation(_snapDir));
            preview->SetPosition({H.x + _snapDir.x, P.y + 0.1f, H.z + _snapDir.z});
        } else {
            // The ladder rule in CheckRequirements leaves just RoofHole for this branch. The
            // ladder hangs 2.9 below the hole's origin, 0.75 towards the side aimed at, and is
            // turned to face the hole.
            Vector3 axis;
            if (!ChooseAxis(D3, F, R, 1.0f, axis)) axis = D3;
            _snapDir = {axis.x * 0.75f, -2.9f, axis.z * 0.75f};
            preview->SetPosition(P + _snapDir);
            FacePoint(P);
        }
        // Has to return before ApplyDuplicateTest, which would refuse every ladder.
        EnableBuild();
        return;
    }
    // Rounded for nothing but the record; the exact hit point places the part.
    _currentPos = GridSnap(H, 1);
    switch (type) {
    case T::Foundation:
        if (StartsWith(target->gameObject()->name, "Terrain")) {
            preview->SetPosition(H);
            FacePoint(playerPos);
        } else if (IsWallKind(kind)) {
            // Chooses the side of the wall that was hit, and the new floor's centre goes 2 units
            // out from the wall on that side.
            const float k = (D3 - F).magnitude() < (D3 + F).magnitude() ? 2.0f : -2.0f;
            _snapDir = F * k;
            // Cancels the 0.2 by which a wall is raised above its floor. A floor at height 1
            // carries a wall at 1.2, and the new floor comes back to 1, level with the first.
            _snapDir.y = -0.2f;
            preview->SetPosition(P + _snapDir);
            preview->SetRotation(target->rotation());
        } else if (kind == T::Foundation) {
            Vector3 axis;
            _snapDir = (ChooseAxis(D3, F, R, 0.85f, axis) ? axis : -R) * 4.0f;
            _snapDir.y = 0.0f;
            preview->SetPosition(P + _snapDir);
            // Taking over the target's rotation keeps the axes of a row of floors aligned, so that
            // further steps of 4 stay on the same grid.
            preview->SetRotation(target->rotation());
        }
        break;
    case T::Pillar: {
        Vector3 corner = D3;
        // Turns the target's forward axis to each of its four diagonals and takes the first one
        // within 60 degrees of the aim. If the aim is too steep for all of them, the raw direction
        // stays in use.
        for (const float angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
            const Vector3 candidate = Engine::Quaternion::AngleAxis(angle, Vector3::up()) * F;
            if ((candidate - D3).magnitude() < 1.0f) {
                corner = candidate;
                break;
            }
        }
        // 2.8284 is twice the square root of 2, the distance from the centre of a 4 by 4 floor to
        // its corner. With forward along +z, the 45-degree diagonal (0.7071, 0, 0.7071) gives the
        // offset (2, 0.2, 2).
        _snapDir = {corner.x * 2.8284f, 0.2f, corner.z * 2.8284f};
        preview->SetPosition(P + _snapDir);
        preview->SetEulerAngles(target->eulerAngles());
        break;
    }
    case T::Wall: case T::WallDoor: case T::WallWindow: case T::WallGarageDoor:
        if (IsWallKind(kind)) {
            // Equals the 3 units from a wall up to a roof plus the 0.2 from a roof to the wall on
            // it, so walls stacked directly match those with a roof between them. The next line
            // keeps the heading and drops any tilt.
            preview->SetPosition(P + Vector3(0.0f, 3.2f, 0.0f));
            preview->SetEulerAngles({0.0f, target->eulerAngles().y, 0.0f});
        } else if (kind == T::Foundation || IsRoofKind(kind)) {
            Vector3 axis;
            if (!ChooseAxis(D3, F, R, 1.0f, axis)) axis = D3;
            // 2 units along an axis is the middle of an edge of a 4-unit floor. When no axis is
            // close, the raw direction is used and the wall may stand off the edge.
            _snapDir = {axis.x * 2.0f, 0.2f, axis.z * 2.0f};
            preview->SetPosition(P + _snapDir);
            FacePoint(P);
        }
        break;
    case T::Window: case T::Door: case T::GarageDoor: {
        const Vector3 V = playerPos - P;
        // Turns the piece towards the side the player stands on. For a wall at the origin facing
        // +z and a player at z -3 the distances are 4 and 2, so the piece faces -z.
        const Vector3 c = (V - F).magnitude() < (V + F).magnitude() ? F : -F;
        preview->SetPosition(P);
        preview->LookAt(P + c);
        break;
    }
    case T::Placeable: case T::Storage: case T::Bed:
        preview->SetPosition(H);
        if ((playerPos - H).sqrMagnitude() > 1e-10f) preview->LookAt(playerPos);
        // The look-at may tilt the part towards the player, so its up axis is read afterwards and
        // turned onto the surface normal. The correction is multiplied from the left because both
        // vectors are in world space.
        preview->SetRotation(Engine::Quaternion::FromToRotation(preview->up(), N) * preview->rotation());
        EnableBuild();
        return;
    case T::Placeable_OnWall:
        // Keeps the part 0.05 clear of the surface. Its forward axis then points into the wall,
        // and a zero normal leaves the rotation alone.
        preview->SetPosition(H + N * 0.05f);
        if (N.sqrMagnitude() > 1e-10f) preview->LookAt(preview->position() - N);
        EnableBuild();
        return;
    case T::Fireplace:
        if (kind == T::Wall) {
            const Vector3 c = (Dh - F).magnitude() < (Dh + F).magnitude() ? F : -F;
            preview->SetRotation(Engine::Quaternion::LookRotation(c));
            // Stands one unit out from the hit point on the side that was hit, at the wall's own
            // height: a wall at 1.2 hit at 2.5 gives a fireplace at 1.2.
            preview->SetPosition({H.x + c.x, P.y, H.z + c.z});
        }
        EnableBuild();
        return;
    default:
        Debugging::Print(Level::Error, "Snap preview building type not handled.",
                         "Building type " + TypeName(type) + " not handled.", {}, gameObject()->name);
        break;
    }
    ApplyDuplicateTest();
}

void PlayerBuilding::ApplyDuplicateTest()
{
    // A true result means the slot is free, so building is allowed.
    if (CheckAttackmentRequired())
        EnableBuild();
    else
        DisableBuild();
}

bool PlayerBuilding::UsesDuplicateTest(BuildingType type)
{
    return OneOf(type, {T::Foundation, T::Pillar, T::Roof, T::RoofHole, T::Window, T::Door, T::GarageDoor}) ||
           IsWallKind(type);
}

// Decides by the name of each collider's object and its distance to the given point. The names of
// the part templates must therefore keep the prefixes tested here, or parts could be stacked in
// one spot.
bool PlayerBuilding::IsSlotTaken(BuildingType previewed, const std::vector<Engine::Collider*>& colliders,
                                 const Vector3& at)
{
    // Types without a rule count as taken. SnapPreview enables those on its own and IsTakenNow
    // returns before reaching this, so a new type needs either a rule here or the same treatment
    // there.
    if (!UsesDuplicateTest(previewed)) return true;
    for (const Engine::Collider* collider : colliders) {
        if (collider == nullptr) continue;
        const Engine::Transform* object = collider->transform();
        const std::string& name = object->gameObject()->name;
        const auto near = [&](float range) { return Vector3::Distance(object->position(), at) < range; };
        // For windows and doors the named collider is looked for on a child, whose own origin need
        // not be that of the part, so the parent's position is compared. A collider without a
        // parent never matches.
        const auto nearParent = [&](float range) {
            const Engine::Transform* parent = object->parent();
            return parent != nullptr && Vector3::Distance(parent->position(), at) <= range;
        };
        bool taken = false;
        switch (previewed) {
        case T::Foundation: taken = StartsWith(name, "Floor") && near(0.1f); break;
        case T::Pillar: taken = StartsWith(name, "Pillar") && near(0.1f); break;
        case T::Wall: case T::WallDoor: case T::WallWindow: case T::WallGarageDoor:
            // The wall kinds are not told apart, so a plain wall also blocks a door wall at the
            // same place.
            taken = !StartsWith(name, "Pillar") && StartsWith(name, "Wall") && near(0.1f);
            break;
        case T::Roof: case T::RoofHole:
            // Looks for the word anywhere in the name, unlike the prefix tests of the other types,
            // so a roof and a roof hole with it in their names block each other.
            taken = !StartsWith(name, "Pillar") && name.find("Roof") != std::string::npos && near(0.1f);
            break;
        case T::Window: taken = StartsWith(name, "Window") && nearParent(0.5f); break;
        case T::Door: taken = StartsWith(name, "Door") && nearParent(0.5f); break;
        case T::GarageDoor: taken = StartsWith(name, "GarageDoor") && nearParent(0.5f); break;
        default: break;
        }
        if (taken) return true;
    }
    return false;
}

// Answers from the overlaps gathered so far and skips colliders that have since been destroyed.
// Without a tracker or preview it returns false, which leaves building off.
bool PlayerBuilding::CheckAttackmentRequired()
{
    const SetUpBuilding* tracker = currSetupBuilding.Get();
    const Engine::Transform* preview = currPreviewTrfm.Get();
    if (tracker == nullptr || preview == nullptr || !_currBuildingInfo) return false;
    std::vector<Engine::Collider*> colliders;
    for (const auto& ref : tracker->colliders)
        if (ref) colliders.push_back(ref.Get());
    return !IsSlotTaken(_currBuildingInfo->buildingType, colliders, preview->position());
}

bool PlayerBuilding::IsTakenNow() const
{
    const Engine::Transform* preview = currPreviewTrfm.Get();
    // Types outside the occupancy test must answer false here, because IsSlotTaken would report
    // them as taken.
    if (preview == nullptr || !_currBuildingInfo || !UsesDuplicateTest(_currBuildingInfo->buildingType)) return false;
    const auto* box = preview->gameObject()->GetComponent<Engine::BoxCollider>();
    const Engine::Collider* own = preview->gameObject()->GetComponent<Engine::Collider>();
    if (own == nullptr) return false;
    // The trackers only learn of overlaps at physics steps; a quick sweep may not have reached it.
    Vector3 centre = own->bounds().center;
    Vector3 half = own->bounds().extents;
    // Bounds lie along the world axes, so they need no rotation. A box collider is instead tested
    // in its own orientation, which fits a turned part more closely.
    Engine::Quaternion orientation = Engine::Quaternion::identity();
    if (box != nullptr) {
        centre = preview->TransformPoint(box->center());
        const Vector3 scale = preview->lossyScale();
        // OverlapBox takes half sizes. The absolute value keeps them positive under a mirrored
        // scale: a size of 2.6 at scale -1 gives 1.3.
        half = Vector3(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y), box->size().z * std::abs(scale.z)) * 0.5f;
        orientation = preview->rotation();
    }
    std::vector<Engine::Collider*> found = Engine::Physics::OverlapBox(centre, half, orientation, Engine::Physics::AllLayers,
                                                                       Engine::QueryTriggerInteraction::Ignore);
    // The preview stands on the very spot being tested, so a piece of its own with a matching name
    // would count as the occupant.
    std::erase_if(found, [preview](const Engine::Collider* c) { return c == nullptr || c->transform()->IsChildOf(preview); });
    return IsSlotTaken(_currBuildingInfo->buildingType, found, preview->position());
}

// canBuild reflects the last preview update, so the spot is tested again at the moment of
// building. The pose is stored first, because BuildGranted places the part from these two fields.
void PlayerBuilding::BuildNow()
{
    if (!canBuild) return;
    const Engine::Transform* preview = currPreviewTrfm.Get();
    if (preview == nullptr) return;
    m_currPreviewPos = preview->position();
    m_currPreviewRot = preview->rotation();
    if (IsTakenNow()) {
        DisableBuild();
        return;
    }
    BuildGranted();
}

// Creates the part and charges for it in an order that leaves nothing half done: check the stock,
// make and initialise the part, then remove one unit. A failure before the last step removes the
// part and costs nothing.
void PlayerBuilding::BuildGranted()
{
    if (!_currBuildingInfo || !_currBuildingInfo->buildingPrefab) return;
    // A copy of its own keeps the record alive through StopBuilding and UnequipItem below,
    // whatever they do to the member.
    const std::shared_ptr<BuildingItem> info = _currBuildingInfo;
    const Engine::GameObject* prefab = info->buildingPrefab.Get();
    // The inventory is counted and charged under the prefab's name, so that name has to match the
    // one the item is stored under.
    const std::string name = prefab->name;
    const auto refuse = [&](const std::string& why) {
        Debugging::Print(Level::Error, "Can't build", "[" + name + "] " + why, {}, gameObject()->name);
    };
    PlayerItemsDatabase* items = playerItems.Get();
    if (items == nullptr) items = PlayerItemsDatabase::Instance.Get();
    // A part nobody pays for must not stand: check the unit first.
    if (items == nullptr || items->GetCurrentAmount(name) <= 0) {
        refuse("No unit of it is in the inventory.");
        return;
    }
    Engine::GameObject* part = nullptr;
    BuildingDescription* description = nullptr;
    try {
        part = Engine::Instantiate(prefab, m_currPreviewPos, m_currPreviewRot);
        if (part == nullptr) throw std::runtime_error("The part could not be made.");
        description = part->GetComponent<BuildingDescription>();
        if (description == nullptr) throw std::runtime_error("The part has no building description.");
        const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
        // A missing catalogue and an item of another class both end as null here and share the
        // error below.
        auto item = catalogue != nullptr ? std::dynamic_pointer_cast<BuildingItem>(catalogue->GetItem(info.get())) : nullptr;
        if (!item) throw std::runtime_error("The catalogue has no building item to copy.");
        description->Initialize(item);
    } catch (const std::exception& error) {
        if (description != nullptr) {
            // Initialize may have registered the part before it threw, so it is taken off the save
            // list now and does not depend on when OnDestroy runs.
            if (BuildingsSaver* saver = GameSavingManager::BuildingsSaver()) saver->Blacklist(description);
        }
        if (part != nullptr) Engine::Destroy(part);
        refuse(std::string("The part could not be built: ") + error.what());
        return;
    }
    items->RemoveItem(std::string_view(name), 1);
    const int id = description->itemDescription ? description->itemDescription->buildingInstanceID : -1;
    Engine::Log::Info("Built " + name + " #" + std::to_string(id));
    // With 3 units in stock the mode goes on after the first two builds and ends with the third,
    // when the empty item is put away as well.
    if (items->GetCurrentAmount(name) <= 0) {
        StopBuilding();
        if (const auto* setup = GetComponent<PlayerSetup>()) {
            if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->UnequipItem();
        }
    }
    if (Engine::AudioSource* audio = _audioSource.Get(); audio && buildClip) audio->PlayOneShot(buildClip);
    UpdateNavMesh(SceneSurfaces());
}

std::vector<Engine::Ref<Engine::NavMeshSurface>> PlayerBuilding::SceneSurfaces()
{
    // Holds references that read as null once a surface is destroyed, since the rebuild comes
    // later and the scene may have changed by then.
    std::vector<Engine::Ref<Engine::NavMeshSurface>> surfaces;
    for (Engine::NavMeshSurface* surface : Engine::NavMeshSurface::ActiveSurfaces()) surfaces.emplace_back(surface);
    return surfaces;
}

// Each call cancels the waiting rebuild and starts the delay again with the new list. Calls that
// keep coming faster than the delay therefore postpone the rebuild until they stop.
void PlayerBuilding::UpdateNavMesh(std::vector<Engine::Ref<Engine::NavMeshSurface>> NavMeshSurfaces)
{
    if (_updateNavMeshEnum) StopCoroutine(_updateNavMeshEnum);
    _updateNavMeshEnum = StartCoroutine(UpdateNavMeshEnum(std::move(NavMeshSurfaces)));
}

// Takes the list by value because the coroutine goes on after the caller has returned, when a
// reference could point to a dead list.
Engine::Routine PlayerBuilding::UpdateNavMeshEnum(std::vector<Engine::Ref<Engine::NavMeshSurface>> NavMeshSurfaces)
{
    // A burst of changes folds into one rebuild.
    co_await Engine::WaitForSeconds(NavMeshRebuildDelay);
    co_await Engine::WaitForEndOfFrame();
    // Nothing is awaited inside the loop, so all the surfaces are handled in the same frame.
    for (const auto& ref : NavMeshSurfaces) {
        Engine::NavMeshSurface* surface = ref.Get();
        if (surface == nullptr) continue;
        const int tiles = surface->UpdateNavMesh();
        ++m_NavMeshRebuilds;
        Engine::Log::Info("Build navmesh: " + surface->gameObject()->name + " (" + std::to_string(tiles) + " tiles)");
    }
}
