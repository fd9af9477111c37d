/*
 * Checks how a build preview is judged and positioned: which targets a part accepts, where it
 * snaps, and when its slot is already occupied. Most tests skip the aiming ray and write its
 * results straight into the build mode, meaning the target, the target's description, the layer
 * flag and the hit. They then call the requirement or snapping step once and read the outcome. All
 * these inputs must be set before the call, since the step uses them together. One test runs the
 * real aim over several frames, and the slot test calls a static function with a hand-made
 * collider and needs no player.
 */
#include "BuildingTestWorld.h"

#include "core/types/Common.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "world/building/SetUpBuilding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace BuildingTests {
namespace {

// Hints are looked up by title and text together, so this has to match the title that the build
// mode uses letter for letter.
constexpr const char* Title = "Building Requirements:";

class RequirementTest : public BuildingWorld {
protected:
    // The object aimed at: the ground, a plain object, or a built part of the catalogue.
    Engine::Transform* Target(std::string_view target)
    {
        if (target == "Terrain") return ground->transform();
        // A plain object without a building description, so the target info in Check is null for
        // it. Parts that accept any surface of the right slope must cope with that.
        if (target == "Rock") return GameObject::Create("Rock")->transform();
        return Built(target, {0.0f, 0.0f, 30.0f})->transform();
    }

    bool Check(std::string_view previewed, std::string_view target, bool buildable, float normalY)
    {
        // Hints of an earlier row would otherwise be found again, both in the rows that expect one
        // and in those that expect none.
        tips->ClearAll();
        Frames(1);
        Engine::Transform* aimed = Target(target);
        // The item is set without starting a preview, because the requirement check is expected to
        // work from these fields alone.
        building->_currBuildingInfo = Item(previewed);
        building->currBuildingTarget = aimed;
        building->currBuildingTargetInfo = aimed->gameObject()->GetComponent<BuildingDescription>();
        building->layerIsBuildable = buildable;
        building->_hit = {};
        // The z part completes a unit vector, so -0.1 gives about 0.995. The max keeps a tiny
        // negative rounding result away from the square root.
        building->_hit.normal = Vector3(0.0f, normalY, std::sqrt(std::max(0.0f, 1.0f - normalY * normalY)));
        return building->CheckRequirements();
    }
};

TEST_F(RequirementTest, EachPartTypePassesOnlyOnItsTargetsAndNamesThemOtherwise)
{
    struct Case {
        const char* previewed;
        const char* target;
        bool buildable;
        float normalY;
        bool pass;
        const char* hint;
    };
    // Inside this test the name stands for the hint text and hides the ground object of the base
    // class. Target still uses the object.
    const char* ground = "<b>Build on:</b> Ground";
    const char* floors = "<b>Build on:</b> Floors";
    const char* flat = "<b>Build on:</b> Flat Surface";
    const char* vertical = "<b>Build on:</b> Walls / Anywhere that is Vertical";
    const char* ladder = "<b>Build on:</b> Wall / Wall Window / Wall Door / Roof Hole";
    const char* bed = "<b>Build on:</b> Ground / Foundation / Roof";
    // Rows come in pairs around a limit. A crate stands on a normal with y 0.707, about 45
    // degrees, but not on 0.706. A shelf takes 0 to 0.432 and refuses 0.5 and -0.1; a ladder takes
    // 0.174 and refuses 0.2. The buildable flag matters for floors, walls and doors, while garage
    // doors, crates, shelves, ladders and fireplaces pass without it.
    const Case cases[] = {
        {"Floor_Wood", "Terrain", true, 1.0f, true, nullptr},
        {"Floor_Wood", "Terrain", false, 1.0f, false, ground},
        {"Floor_Wood", "Floor_Wood", true, 1.0f, true, nullptr},
        {"Floor_Wood", "WallGarageDoor_Wood", true, 0.0f, true, nullptr},
        {"Floor_Wood", "Roof_Wood", true, 1.0f, false, ground},
        {"Floor_Wood", "Rock", true, 1.0f, false, ground},
        {"Pillar_Wood", "Floor_Wood", true, 1.0f, true, nullptr},
        {"Pillar_Wood", "RoofHole_Wood", true, 1.0f, true, nullptr},
        {"Pillar_Wood", "Wall_Wood", true, 1.0f, false, "<b>Build on:</b> Foundation / Roof / Roof Hole"},
        {"Wall_Wood", "Floor_Wood", true, 1.0f, true, nullptr},
        {"WallDoor_Wood", "WallWindow_Wood", true, 1.0f, true, nullptr},
        {"Wall_Wood", "Terrain", true, 1.0f, false, floors},
        {"Wall_Wood", "Floor_Wood", false, 1.0f, false, floors},
        {"Roof_Wood", "WallDoor_Wood", true, 0.0f, true, nullptr},
        {"RoofHole_Wood", "Roof_Wood", true, 1.0f, true, nullptr},
        {"Roof_Wood", "Floor_Wood", true, 1.0f, false,
         "<b>Build on:</b> Wall / Wall Door / Wall Window / Wall Garage Door / Roof / Roof Hole"},
        // A window does not ask for the buildable layer.
        {"Window_Wood", "WallWindow_Wood", false, 0.0f, true, nullptr},
        {"Window_Wood", "WallDoor_Wood", true, 0.0f, false, "<b>Build on:</b> Wall Window"},
        {"Door_Wood", "WallDoor_Wood", true, 0.0f, true, nullptr},
        {"Door_Wood", "WallDoor_Wood", false, 0.0f, false, "<b>Build on:</b> Wall Door"},
        {"GarageDoor_Wood", "WallGarageDoor_Wood", false, 0.0f, true, nullptr},
        {"GarageDoor_Wood", "Wall_Wood", true, 0.0f, false, "<b>Build on:</b> Wall Garage Door"},
        {"Crate_Wood", "Rock", false, 0.707f, true, nullptr},
        {"Crate_Wood", "Rock", true, 0.706f, false, flat},
        {"Table_Wood", "Terrain", true, 1.0f, true, nullptr},
        {"Campfire", "Terrain", true, 1.0f, true, nullptr},
        {"WallShelf_Wood", "Rock", false, 0.0f, true, nullptr},
        {"WallShelf_Wood", "Rock", false, 0.432f, true, nullptr},
        {"WallShelf_Wood", "Rock", false, 0.5f, false, vertical},
        {"WallShelf_Wood", "Rock", false, -0.1f, false, vertical},
        {"Ladder_Wood", "Wall_Wood", false, 0.0f, true, nullptr},
        {"Ladder_Wood", "RoofHole_Wood", false, 0.174f, true, nullptr},
        {"Ladder_Wood", "Wall_Wood", true, 0.2f, false, ladder},
        {"Ladder_Wood", "Floor_Wood", true, 0.0f, false, ladder},
        {"Fireplace_Wood", "Wall_Wood", false, 0.0f, true, nullptr},
        {"Fireplace_Wood", "RoofHole_Wood", false, 1.0f, true, nullptr},
        {"Fireplace_Wood", "WallDoor_Wood", true, 0.0f, false, "<b>Build on:</b> Wall / Roof Hole"},
        // The bed asks for its targets whenever the target is buildable, also when it passes.
        {"Bed", "Terrain", true, 1.0f, true, bed},
        {"Bed", "Roof_Wood", true, 1.0f, true, bed},
        {"Bed", "Wall_Wood", true, 1.0f, false, bed},
        {"Bed", "Floor_Wood", false, 1.0f, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.previewed) + " on " + c.target);
        EXPECT_EQ(Check(c.previewed, c.target, c.buildable, c.normalY), c.pass);
        if (c.hint != nullptr) {
            EXPECT_TRUE(tips->IsTooltipRepeated(Title, c.hint));
        } else {
            // With no hint expected, the six shared texts are each looked for, so a hint that
            // belongs to another part type is noticed too.
            for (const char* hint : {ground, floors, flat, vertical, ladder, bed})
                EXPECT_FALSE(tips->IsTooltipRepeated(Title, hint)) << hint;
        }
    }
}

TEST_F(RequirementTest, NoTargetOrAnUnhandledTypeNeverBuilds)
{
    TestSupport::GameMessageCapture messages;
    building->_currBuildingInfo = Item("Floor_Wood");
    // The missing target has to be refused before anything reads from it.
    building->currBuildingTarget = nullptr;
    EXPECT_FALSE(building->CheckRequirements());

    // No trapdoor item exists; a part of that type still must not build.
    auto trapdoor = Item("Floor_Wood");
    // Target and layer would be fine for a floor, so the refusal can come from nothing but the
    // changed type.
    trapdoor->buildingType = Type::Trapdoor;
    building->_currBuildingInfo = trapdoor;
    building->currBuildingTarget = ground->transform();
    building->layerIsBuildable = true;
    EXPECT_FALSE(building->CheckRequirements());
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Building Requirement preview building type not handled."));
}

TEST_F(RequirementTest, AimingPicksThePartRootAndTheLayerOfTheGroundDecides)
{
    GameObject* floor = Built("Floor_Wood", {0.0f, 0.0f, 0.0f});
    StartBuilding("Floor_Wood");
    // The ray runs almost level at a height of 0.1 m and meets the side of the floor, below its
    // top at 0.2 m.
    AimAt({6.0f, 0.1f, 0.0f}, {-1.0f, 0.1f, 0.0f});
    Frames(3);
    // The target is the part's root transform, whichever piece of it the ray met. Description and
    // position are read from there.
    EXPECT_EQ(building->currBuildingTarget.Get(), floor->transform());
    EXPECT_EQ(building->currBuildingTargetInfo.Get(), floor->GetComponent<BuildingDescription>());
    EXPECT_TRUE(building->layerIsBuildable);
    EXPECT_TRUE(building->canBuild);

    // The same ground off the buildable layer refuses a foundation.
    ground->layer = 0;
    AimAt({10.0f, 5.0f, 10.0f}, {10.0f, 0.0f, 12.0f});
    Frames(3);
    EXPECT_EQ(building->currBuildingTarget.Get(), ground->transform()) << building->currBuildingTarget->gameObject()->name << " hit " << (building->_hit.gameObject ? building->_hit.gameObject->name : std::string("nothing")) << " aim " << aim->position().x << "," << aim->position().y << "," << aim->position().z << " fwd " << aim->forward().x << "," << aim->forward().y << "," << aim->forward().z;
    EXPECT_FALSE(building->layerIsBuildable);
    EXPECT_FALSE(building->canBuild);
    EXPECT_TRUE(tips->IsTooltipRepeated(Title, "<b>Build on:</b> Ground"));

    // The sky keeps the last target; the preview stays where it was.
    const Vector3 before = building->currPreviewTrfm->position();
    AimAt({10.0f, 5.0f, 10.0f}, {10.0f, 20.0f, 12.0f});
    Frames(3);
    EXPECT_EQ(building->currBuildingTarget.Get(), ground->transform());
    EXPECT_LT(Vector3::Distance(building->currPreviewTrfm->position(), before), 1e-4f);
}

class SnapTest : public BuildingWorld {
protected:
    void SetUp() override
    {
        // The world has to be set up first, as the aim belongs to the player created there.
        BuildingWorld::SetUp();
        // The preview's own step sees the sky, so only the given hits move it.
        AimAt({0.0f, 50.0f, 0.0f}, {0.0f, 100.0f, 0.0f});
    }

    // One snapping pass against a part's piece, with the hit given exactly.
    void Snap(std::string_view previewed, GameObject* target, const Vector3& hitPoint, const Vector3& normal,
              bool start = true)
    {
        // Passing false keeps a preview that the caller has already started and moved. A second
        // start would end it.
        if (start) StartBuilding(previewed);
        Engine::Transform* root = target->transform();
        Engine::Collider* piece = target->GetComponentInChildren<Engine::Collider>();
        // The hit needs a collider from the part: one found in the hierarchy, or else one on the
        // root itself.
        if (piece == nullptr) piece = target->GetComponent<Engine::Collider>();
        building->_hit = {};
        building->_hit.point = hitPoint;
        building->_hit.normal = normal;
        building->_hit.collider = piece;
        building->_hit.gameObject = piece != nullptr ? piece->gameObject() : target;
        building->currBuildingTarget = root;
        building->currBuildingTargetInfo = target->GetComponent<BuildingDescription>();
        // Cleared first, so a true afterwards was set by the snapping pass and is not left over
        // from an earlier frame.
        building->canBuild = false;
        building->SnapPreview();
    }
    // Valid while a preview is running, since the transform pointer is followed without a check.
    Engine::Transform& Preview() const { return *building->currPreviewTrfm; }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    // The tolerance is the distance between the two points and not a limit per axis.
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
        << expected.z << ")";
}

TEST_F(SnapTest, PartsLandOnTheTargetsGridInItsOwnAxes)
{
    struct Case {
        const char* previewed;
        const char* target;
        Vector3 targetAt;
        float targetYaw;
        Vector3 hit;
        Vector3 normal;
        Vector3 position;
        Vector3 forward;  // zero: not checked
        bool canBuild;
    };
    const Vector3 up = Vector3::up();
    const Vector3 back = {0.0f, 0.0f, -1.0f};
    // The spot where a wall stands on a floor at the origin: 0.2 up for the floor's thickness and
    // 2 forward to the edge of its 4 m square.
    const Vector3 wallAt = {0.0f, 0.2f, 2.0f};
    // About 0.707, which makes the diagonal normal between right and forward a unit vector.
    const float s = std::sqrt(0.5f);
    // Floors lie 4 m apart on the target's own axes. With a yaw of 30 degrees the left neighbour
    // is at (-3.46, 0, 2). The wall aimed at the middle uses the direction from the floor's origin
    // to the hit: 0.05 divided by a length of 0.206 is 0.243, and twice that puts it at z = 0.485.
    // Walls stack by 3.2, from 0.2 to 3.4, and a roof on a wall lies 3 above the wall's origin.
    const Case cases[] = {
        // Beside a floor on its right side, turned like it.
        {"Floor_Wood", "Floor_Wood", {}, 0.0f, {2.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true},
        // The middle of a foundation's top: no axis is near, so the left side.
        {"Floor_Wood", "Floor_Wood", {}, 0.0f, {0.0f, 0.2f, 0.05f}, up, {-4.0f, 0.0f, 0.0f}, {}, true},
        // Exactly between forward and right: forward wins by order.
        {"Floor_Wood", "Floor_Wood", {}, 0.0f, {2.0f, 0.0f, 2.0f}, {s, 0.0f, s}, {0.0f, 0.0f, 4.0f}, {}, true},
        // The grid turns with the target.
        {"Floor_Wood", "Floor_Wood", {}, 90.0f, {0.0f, 0.1f, -2.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -4.0f}, {1.0f, 0.0f, 0.0f}, true},
        {"Floor_Wood", "Floor_Wood", {}, 30.0f, {0.0f, 0.2f, 0.05f}, up,
         {-4.0f * std::cos(30.0f * Engine::Mathf::Deg2Rad), 0.0f, 4.0f * std::sin(30.0f * Engine::Mathf::Deg2Rad)}, {}, true},
        // A foundation against a wall's inner face goes under it, on that side.
        {"Floor_Wood", "Wall_Wood", wallAt, 0.0f, {0.0f, 1.5f, 1.9f}, back, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true},
        // A wall on the floor edge near the hit, facing the floor's centre.
        {"Wall_Wood", "Floor_Wood", {}, 0.0f, {0.3f, 0.2f, 1.9f}, up, {0.0f, 0.2f, 2.0f}, back, true},
        // A steep aim at the floor's middle: no edge is near, so D3 x 2 at +0.2.
        {"Wall_Wood", "Floor_Wood", {}, 0.0f, {0.0f, 0.2f, 0.05f}, up,
         {0.0f, 0.2f, 2.0f * 0.05f / std::sqrt(0.04f + 0.0025f)}, {}, true},
        {"WallWindow_Wood", "Wall_Wood", wallAt, 30.0f, {0.0f, 2.0f, 1.9f}, back, {0.0f, 3.4f, 2.0f}, {}, true},
        {"Roof_Wood", "Wall_Wood", wallAt, 0.0f, {0.0f, 1.5f, 1.9f}, back, {0.0f, 3.2f, 0.0f}, {}, true},
        {"Roof_Wood", "Roof_Wood", {0.0f, 3.2f, 0.0f}, 0.0f, {0.0f, 3.3f, 2.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 3.2f, 4.0f}, {}, true},
        {"Pillar_Wood", "Floor_Wood", {}, 0.0f, {1.8f, 0.2f, 1.8f}, up, {2.0f, 0.2f, 2.0f}, {0.0f, 0.0f, 1.0f}, true},
        // A door sits in the opening, facing the player's side (the player stands at z = -12).
        {"Door_Wood", "WallDoor_Wood", wallAt, 0.0f, {0.0f, 1.0f, 1.9f}, back, wallAt, back, true},
        // A ladder hangs 0.1 m off the wall where the ray hit it, facing away from the wall.
        {"Ladder_Wood", "Wall_Wood", wallAt, 0.0f, {0.5f, 1.5f, 1.9f}, back, {0.5f, 0.3f, 1.8f}, back, true},
        {"Ladder_Wood", "RoofHole_Wood", {0.0f, 3.2f, 0.0f}, 0.0f, {0.0f, 3.3f, 1.5f}, up, {0.0f, 0.3f, 0.75f}, {}, true},
        {"Fireplace_Wood", "Wall_Wood", wallAt, 0.0f, {0.5f, 1.0f, 1.9f}, back, {0.5f, 0.2f, 0.9f}, back, true},
        {"Table_Wood", "Floor_Wood", {}, 0.0f, {1.0f, 0.2f, 1.0f}, up, {1.0f, 0.2f, 1.0f}, {}, true},
        {"WallShelf_Wood", "Wall_Wood", wallAt, 0.0f, {0.5f, 1.5f, 1.9f}, back, {0.5f, 1.5f, 1.85f}, {0.0f, 0.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.previewed) + " on " + c.target + " at yaw " + std::to_string(c.targetYaw));
        GameObject* target = Built(c.target, c.targetAt, c.targetYaw);
        Snap(c.previewed, target, c.hit, c.normal);
        ExpectNear(Preview().position(), c.position);
        // A zero vector cannot be a direction, so it serves as the mark for rows that leave the
        // facing open.
        if (c.forward.sqrMagnitude() > 0.0f) ExpectNear(Preview().forward(), c.forward);
        EXPECT_EQ(building->canBuild, c.canBuild);
        Engine::Destroy(target);
        // The next row calls StartBuilding again, and that would end a preview still running
        // instead of opening a new one.
        building->StopBuilding();
        Frames(1);
    }
}

TEST_F(SnapTest, AFireplaceOnARoofHoleKeepsItsPoseAndBuilds)
{
    GameObject* hole = Built("RoofHole_Wood", {0.0f, 3.2f, 0.0f});
    StartBuilding("Fireplace_Wood");
    // A pose that no snapping to this hole would give, so finding it unchanged proves that the
    // pass left it alone.
    Preview().SetPosition({7.0f, 1.0f, 7.0f});
    Snap("Fireplace_Wood", hole, {0.0f, 3.4f, 0.0f}, Vector3::up(), false);
    ExpectNear(Preview().position(), {7.0f, 1.0f, 7.0f});
    EXPECT_TRUE(building->canBuild);
}

TEST_F(SnapTest, PlaceablesStandOnTheSurfaceTiltedWithIt)
{
    GameObject* floor = Built("Floor_Wood", {});
    // Tilted by about 26 degrees. Normalising matters because the vector is compared with the
    // preview's up direction, which has length one.
    const Vector3 slope = Vector3(0.0f, 0.9f, 0.436f).normalized();
    Snap("Crate_Wood", floor, {1.0f, 0.2f, 1.0f}, slope);
    ExpectNear(Preview().up(), slope);
    EXPECT_TRUE(building->canBuild);
}

// Needs the engine alone: the slot question depends on the type asked for, the colliders given and
// one position.
class DuplicateSlotTest : public TestSupport::EngineFixture {};

TEST_F(DuplicateSlotTest, OnlyAPartOfTheSameKindInTheSameSlotRefuses)
{
    struct Case {
        Type previewed;
        const char* name;
        float distance;
        bool onChild;  // the collider on a child whose parent is measured
        bool taken;
    };
    // For foundations the limit itself is free: 0.099 m counts as taken and 0.1 m does not. For
    // doors it still counts: 0.5 m is taken and 0.51 m free. Wall, WallDoor and WallGarageDoor
    // share one kind, and so do the roof variants, but PillarWall is no wall and a GarageDoor does
    // not block a Door, although the names contain each other.
    const Case cases[] = {
        {Type::Foundation, "Floor", 0.0f, false, true},
        {Type::Foundation, "Floor", 0.099f, false, true},
        {Type::Foundation, "Floor", 0.1f, false, false},
        {Type::Foundation, "Wall", 0.0f, false, false},
        {Type::Pillar, "Pillar", 0.05f, false, true},
        {Type::Wall, "Wall", 0.0f, false, true},
        {Type::Wall, "WallDoor", 0.05f, false, true},
        {Type::WallWindow, "WallGarageDoor", 0.0f, false, true},
        {Type::Wall, "PillarWall", 0.0f, false, false},
        {Type::Wall, "Wall", 3.2f, false, false},
        {Type::Roof, "RoofHole", 0.0f, false, true},
        {Type::RoofHole, "TriangleRoof", 0.0f, false, true},
        {Type::Roof, "Floor", 0.0f, false, false},
        {Type::Door, "Door", 0.5f, true, true},
        {Type::Door, "Door", 0.51f, true, false},
        {Type::Door, "GarageDoor", 0.0f, true, false},
        {Type::Window, "Window", 0.3f, true, true},
        {Type::GarageDoor, "GarageDoor", 0.2f, true, true},
        // Free-standing kinds are never tested against others.
        {Type::Placeable, "Floor", 5.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.distance));
        // The name matches none of the kinds, so in the rows with a child the match has to come
        // from the child's name.
        GameObject* holder = GameObject::Create("Part");
        holder->transform()->SetPosition({c.distance, 0.0f, 0.0f});
        GameObject* piece = holder;
        if (c.onChild) {
            piece = GameObject::Create(c.name);
            piece->transform()->SetParent(holder->transform(), false);
            // The child sits 1 m above its parent. If the child were measured, a door at distance
            // 0 would already be outside the 0.5 m limit, so these rows show that the parent's
            // position counts.
            piece->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        } else {
            holder->name = c.name;
        }
        auto* collider = piece->AddComponent<Engine::BoxCollider>();
        // The slot asked about is the origin, so the holder's x is exactly the distance under
        // test.
        EXPECT_EQ(PlayerBuilding::IsSlotTaken(c.previewed, {collider}, Vector3::zero()), c.taken);
        // Ends the row's world, so no part of it can reach the next one. The pointers made above
        // must not be used after this.
        Engine::Runtime::Shutdown();
    }
}

} // namespace
} // namespace BuildingTests
