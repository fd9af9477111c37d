/*
 * Runs doors, beds, descriptions, the build mode and the placing mode in a small simulated world
 * and checks what the player would see and what gets saved. The tests advance time with Frames,
 * because state loading, previews, destruction and nav mesh rebuilds are looked at after frames
 * have passed. A commit goes from an aimed preview to a new part, its registration and one unit
 * taken from the inventory. Openable parts keep their state as text in the item record, which
 * links the live hinges to the save. The bed list is static and outlives a single world, so the
 * test using it clears it itself.
 */
#include "BuildingTestWorld.h"

#include "combat/health/Health_Destroyable.h"
#include "core/items/serializers/ItemSerializers.h"
#include "engine/navigation/NavMesh.h"
#include "save/PlacedItemsSaver.h"
#include "engine/physics/Collider.h"
#include "world/building/BuildingMode.h"
#include "world/building/InteractListener.h"
#include "world/building/Interactable_Bed.h"
#include "world/building/Interactable_Hinge.h"
#include "world/building/Interactable_OpenClose.h"
#include "world/building/Interactable_Slide.h"
#include "world/building/ItemPlacedDescription.h"
#include "world/building/OpenCloseBuildingDescription.h"
#include "world/spawn/ItemsDescription.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace BuildingTests {
namespace {

using Level = Global::Debugging::MessageLevel;

// The state text has one entry per openable, split by slashes in child order, with 1 for open. For
// the part built here "1/0" means DoorLeft open and DoorRight closed.
class OpenCloseTest : public BuildingWorld {
protected:
    // A part with two hinged doors as its first children and a frame after them.
    GameObject* TwoDoorPart(const std::string& state)
    {
        GameObject* root = GameObject::Create("TwinDoors");
        // Creation order fixes the child indices: DoorLeft becomes 0 and DoorRight 1. Door() and
        // the entries of the state text both count on that.
        for (const char* name : {"DoorLeft", "DoorRight"}) {
            GameObject* leaf = GameObject::Create(name);
            leaf->transform()->SetParent(root->transform(), false);
            leaf->AddComponent<Engine::BoxCollider>();
            auto* hinge = leaf->AddComponent<Interactable_Hinge>();
            // The open pose is a quarter turn about y, so an open door reads 90 degrees and a
            // closed one 0 in the load test.
            hinge->openRot = {0.0f, 90.0f, 0.0f};
            leaf->AddComponent<InteractListener>(InteractListener::ListenerType::Hinge);
        }
        GameObject::Create("Frame")->transform()->SetParent(root->transform(), false);
        auto item = Item("Door_Wood");
        // The text must be in the record before Initialize receives it, so that the part starts
        // from this state as a loaded one would.
        item->specialAttributes = state;
        root->AddComponent<OpenCloseBuildingDescription>()->Initialize(item);
        return root;
    }
    static Interactable_Hinge* Door(GameObject* part, int index)
    {
        // Index 0 or 1 gives a door. Index 2 is the frame, which carries no hinge.
        return part->transform()->GetChild(static_cast<std::size_t>(index))->gameObject()->GetComponent<Interactable_Hinge>();
    }
    static const std::string& State(GameObject* part)
    {
        // The result refers to the text inside the record, so it shows later toggles, but it must
        // not be kept after the part or its record is gone.
        return part->GetComponent<BuildingDescription>()->itemDescription->specialAttributes;
    }
};

TEST_F(OpenCloseTest, StateTextRewritesOneEntryAndStartsAgainWhenTheCountDiffers)
{
    struct Case {
        const char* stored;
        int count;
        int index;
        int value;
        const char* written;
    };
    // In "1/1/1" with a count of 2 the three entries do not fit, so the text restarts as "0/0"
    // before entry 0 is written. An index of 5 changes no entry, yet a wrong count still resets,
    // as "1" becoming "0/0" shows. Entries that are not addressed keep their exact text, including
    // the leading space in " 1/0".
    const Case cases[] = {
        {"", 2, 1, 1, "0/1"},        {"1/0", 2, 1, 1, "1/1"}, {"1", 2, 1, 1, "0/1"},
        {"1/1/1", 2, 0, 0, "0/0"},   {"1/0", 2, 5, 1, "1/0"}, {"1", 2, 5, 1, "0/0"},
        {" 1/0", 2, 1, 1, " 1/1"},   {"0", 1, 0, 1, "1"},
    };
    GameObject* part = GameObject::Create("Part");
    auto* description = part->AddComponent<OpenCloseBuildingDescription>();
    // The record is set directly, without Initialize, since SetState is expected to need nothing
    // but the record and its three arguments.
    description->itemDescription = Item("Door_Wood");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        description->itemDescription->specialAttributes = c.stored;
        description->SetState(c.count, c.index, c.value);
        EXPECT_EQ(description->itemDescription->specialAttributes, c.written);
    }
    // Without a record nothing is written and nothing breaks.
    description->itemDescription = nullptr;
    description->SetState(2, 0, 1);
}

TEST_F(OpenCloseTest, LoadingForcesEachOpenableIntoItsStoredStateWithoutAnimation)
{
    struct Case {
        const char* stored;
        bool left;
        bool right;
        bool reported;
    };
    // A short text is no error: "1" opens the left door and leaves the right one closed. An entry
    // other than a plain 1, such as " 1" or "true", counts as closed, also without a report. In
    // "0/1/1" the first two entries are still applied, and the third, which has no door, causes
    // the error.
    const Case cases[] = {
        {"1/0", true, false, false}, {"1", true, false, false},   {"", false, false, false},
        {" 1/true", false, false, false}, {"0/1/1", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        // The capture is made anew for each row, before the part exists, so an error raised by one
        // text cannot be taken for the next one's.
        TestSupport::GameMessageCapture messages;
        GameObject* part = TwoDoorPart(c.stored);
        Frames(1);
        EXPECT_EQ(Door(part, 0)->IsOpen(), c.left);
        EXPECT_EQ(Door(part, 1)->IsOpen(), c.right);
        // One frame is far too short for a swing, so a door that is at rest and already at its
        // final angle was put there directly.
        EXPECT_FALSE(Door(part, 0)->isAnimating);
        EXPECT_NEAR(Door(part, 1)->transform()->localEulerAngles().y, c.right ? 90.0f : 0.0f, 1e-3f);
        EXPECT_EQ(messages.Has(Level::Error, "Cannot Initialize hinge/roller/etc of building"), c.reported);
        // The part stays initialised and saved even when its text was bad.
        EXPECT_TRUE(part->GetComponent<BuildingDescription>()->itemDescription);
        Engine::Destroy(part);
        Frames(1);
    }
}

TEST_F(OpenCloseTest, ToggleSavesAtOnceAndAReloadedPartGetsEachDoorBack)
{
    GameObject* part = TwoDoorPart("1/0");
    Frames(1);
    // No frame runs between Interact and the check, so the text has to change within the call and
    // not when the swing ends. From "1/0" the right door gives "1/1", then the left one gives
    // "0/1".
    Door(part, 1)->Interact();
    EXPECT_EQ(State(part), "1/1");
    Door(part, 0)->Interact();
    EXPECT_EQ(State(part), "0/1");

    // Through the saved record and back, as a load rebuilds it.
    BuildingItemSerializer record;
    record.CopyFrom(*part->GetComponent<BuildingDescription>()->itemDescription);
    const nlohmann::json saved = record.ToJson();
    BuildingItemSerializer read;
    std::vector<std::string> bad;
    read.ReadKeys(saved, bad);
    // A fresh record takes the values read back, so the "0/1" used below can come from nowhere but
    // the JSON.
    auto item = Item("Door_Wood");
    read.CopyTo(*item);
    GameObject* reloaded = TwoDoorPart(item->specialAttributes);
    Frames(1);
    EXPECT_FALSE(Door(reloaded, 0)->IsOpen());
    EXPECT_TRUE(Door(reloaded, 1)->IsOpen());
    // Applying the stored state must leave the text as it was. A load that toggled the doors
    // through the normal path could rewrite it.
    EXPECT_EQ(State(reloaded), "0/1");
}

TEST_F(OpenCloseTest, AHingeToggledMidSwingReversesFromWhereItIsWithItsColliderOff)
{
    GameObject* part = Built("Door_Wood", {0.0f, 0.0f, 5.0f});
    Frames(1);
    auto* hinge = part->GetComponentInChildren<Interactable_Hinge>();
    auto* collider = hinge->GetComponent<Engine::Collider>();
    ASSERT_FALSE(hinge->IsOpen());
    hinge->Interact();
    EXPECT_EQ(State(part), "1");
    // Three frames of 0.1 s stop the door 0.3 s into its swing. The bounds of 5 and 90 degrees
    // below prove it is truly under way, which the reversal needs.
    Frames(3, 0.1f);
    const float reached = hinge->CurrentRotation().y;
    EXPECT_TRUE(hinge->isAnimating);
    // The collider is off while the hinge moves and comes back on at rest, which the last line of
    // this test checks.
    EXPECT_FALSE(collider->enabled());
    EXPECT_GT(reached, 5.0f);
    EXPECT_LT(reached, 90.0f);

    hinge->Interact();
    // The record already says closed although the door is still partly open: the text follows the
    // target state and not the angle.
    EXPECT_EQ(State(part), "0");
    Frames(1, 0.1f);
    // It swings back from the angle reached, not from fully open.
    EXPECT_LE(hinge->CurrentRotation().y, reached + 1e-3f);
    // Twenty frames of 0.1 s are two seconds, enough for the rest of the way back.
    Frames(20, 0.1f);
    EXPECT_FALSE(hinge->isAnimating);
    EXPECT_NEAR(hinge->CurrentRotation().y, 0.0f, 1e-3f);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(OpenCloseTest, ASlideMovesBetweenItsPosesAndKeepsItsCollider)
{
    GameObject* part = Built("Window_Wood", {0.0f, 0.0f, 5.0f});
    Frames(1);
    auto* slide = part->GetComponentInChildren<Interactable_Slide>();
    slide->Interact();
    // At 0.2 s the slide is expected to be moving still. Its collider stays on here, unlike a
    // hinge's.
    Frames(2, 0.1f);
    EXPECT_TRUE(slide->GetComponent<Engine::Collider>()->enabled());
    Frames(20, 0.1f);
    EXPECT_TRUE(slide->IsOpen());
    // openPos is a local pose, so it is compared with the local position and the part's place in
    // the world does not matter.
    EXPECT_NEAR(slide->transform()->localPosition().y, slide->openPos.y, 1e-3f);
    EXPECT_EQ(State(part), "1");
}

TEST_F(OpenCloseTest, BedsJoinTheRespawnListAndDestroyedOnesLeaveWhenTheNextStarts)
{
    // The list is static, so beds of earlier tests could still be in it and would spoil the exact
    // counts below.
    Interactable_Bed::AllBeds.clear();
    GameObject* first = Built("Bed", {3.0f, 0.0f, 3.0f});
    Frames(1);
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    EXPECT_EQ(Interactable_Bed::AllBeds.back()->_listenerType, InteractListener::ListenerType::Bed);
    Engine::Destroy(first);
    Frames(1);
    // Still listed: the spawn falls back to a respawn point.
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    // The entry remains but its reference tests false. Whoever walks the list has to check each
    // reference before using it.
    EXPECT_FALSE(Interactable_Bed::AllBeds.back());
    GameObject* second = Built("Bed", {6.0f, 0.0f, 3.0f});
    Frames(1);
    // The count is one and not two: the second bed's start dropped the dead entry and added its
    // own.
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    EXPECT_EQ(Interactable_Bed::AllBeds.back().Get(), second->GetComponent<Interactable_Bed>());
    Interactable_Bed::AllBeds.clear();
}

class DescriptionTest : public BuildingWorld {};

TEST_F(DescriptionTest, OnlyPlayerPartsRegisterAndGetNewIdsAndLeaveWhenDestroyed)
{
    using State = BuildingDescription::BuildingState;
    struct Case {
        State state;
        int registered;
    };
    // A part just built by the player has the state None and is the one kind that registers. A
    // preview, a generated part and a loaded part all leave the count at 0.
    for (const Case c : {Case{State::None, 1}, Case{State::Preview, 0}, Case{State::Generated, 0}, Case{State::Loaded, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        auto item = Item("Wall_Wood");
        GameObject* part = Engine::Instantiate(item->buildingPrefab.Get(), {1.0f, 2.0f, 3.0f}, Engine::Quaternion::identity());
        auto* description = part->GetComponent<BuildingDescription>();
        // The state has to be set between Instantiate and Initialize, because Initialize decides
        // by it whether to register. That is why the part is made by hand here.
        description->buildingState = c.state;
        description->Initialize(item);
        EXPECT_EQ(Parts(), c.registered);
        if (c.registered == 1) {
            EXPECT_GE(item->buildingInstanceID, 0);
            // Registration also writes the part's place into the record, taken from the transform
            // it was instantiated with.
            EXPECT_EQ(item->buildingPosition, Vector3(1.0f, 2.0f, 3.0f));
        }
        Engine::Destroy(part);
        Frames(1);
        EXPECT_EQ(Parts(), 0);
    }
}

TEST_F(DescriptionTest, AStoragePartHasItsIdBeforeItsContentsAreBound)
{
    GameObject* crate = Built("Crate_Wood", {2.0f, 0.0f, 2.0f});
    const auto& item = crate->GetComponent<BuildingDescription>()->itemDescription;
    EXPECT_GE(item->buildingInstanceID, 0);
    EXPECT_EQ(Parts(), 1);
}

TEST_F(DescriptionTest, APlacedStackGivesPartsAndLeavesItsSaverWhenTaken)
{
    auto item = ItemDatabase::Instance->GetItem(std::string_view("Wood"));
    ASSERT_TRUE(item);
    // The amount is set before placing. The placed object shares this record, so what is taken
    // from it can be read here: 5 less 3 leaves 2.
    item->currentAmount = 5;
    GameObject* placed = LootDropManager::Instance->PlaceItem(item, {4.0f, 0.5f, 4.0f},
                                                              Engine::Quaternion::Euler(0.0f, 40.0f, 0.0f), true);
    ASSERT_NE(placed, nullptr);
    auto* description = placed->GetComponent<ItemPlacedDescription>();
    ASSERT_NE(description, nullptr);
    // No frame has run since PlaceItem, so the set-up is complete by the time the call returns.
    EXPECT_TRUE(description->setUpDone);
    EXPECT_EQ(description->ItemDescription, item);
    // It rests on the ground below the point it was given.
    EXPECT_EQ(placed->transform()->position(), Vector3(4.0f, 0.0f, 4.0f));
    EXPECT_NEAR(placed->transform()->eulerAngles().y, 40.0f, 1e-3f);
    EXPECT_EQ(GameSavingManager::PlacedItemsSaver()->RegisteredCount(), 1);
    description->GetItem(3);
    Frames(1);
    EXPECT_EQ(item->currentAmount, 2);
    ASSERT_TRUE(Engine::Ref<GameObject>(placed));
    // Five are asked for while two are left. The request empties the stack, and the placed object
    // then leaves the saver.
    description->GetItem(5);
    Frames(1);
    EXPECT_EQ(GameSavingManager::PlacedItemsSaver()->RegisteredCount(), 0);
}

// A part whose record cannot be taken: it registers and then fails.
class FailingDescription : public BuildingDescription {
    QV_COMPONENT(FailingDescription)

public:
    void Initialize(std::shared_ptr<BuildingItem> Building) override
    {
        // The base runs first so that the part is already registered when the exception comes. The
        // commit then has a registration to undo as well as an object.
        BuildingDescription::Initialize(std::move(Building));
        throw std::runtime_error("record rejected");
    }
};

class CommitTest : public BuildingWorld {
protected:
    static float PathLength(const Vector3& from, const Vector3& to)
    {
        Engine::NavMeshPath path;
        // The value -1 stands for no path, so callers check that a length is above zero before
        // they compare it with another.
        if (!Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path)) return -1.0f;
        float length = 0.0f;
        // The length is the sum of the straight pieces between neighbouring corners. Corners at z
        // = -3 and z = 3 alone give 6; a path with fewer than two corners gives 0.
        for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return length;
    }
    // Looks down at bare ground from a height of 4 m. A preview must have been started before.
    void BuildFloorOnGround() { AimAndBuild({6.0f, 4.0f, 2.0f}, {6.0f, 0.0f, 4.0f}); }
    int Amount(std::string_view name) const { return Inventory().GetCurrentAmount(name); }
};

TEST_F(CommitTest, OneUnitPerPartAndTheLastOneEndsBuilding)
{
    struct Case {
        const char* label;
        std::vector<int> stacks;
        bool red;
        int parts;
        int left;
        bool stillBuilding;
    };
    const Case cases[] = {
        {"a red preview takes nothing", {3}, true, 0, 3, true},
        {"a stack of 3 goes on", {3}, false, 1, 2, true},
        {"the last unit", {1}, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (int amount : c.stacks) Give("Floor_Wood", amount);
        StartBuilding("Floor_Wood");
        if (c.red) {
            // Off the buildable layer the ground refuses a floor, which turns the preview red
            // without changing the aim. The layer is put back at the end of the row.
            ground->layer = 0;
        }
        BuildFloorOnGround();
        EXPECT_EQ(Parts(), c.parts);
        EXPECT_EQ(Amount("Floor_Wood"), c.left);
        EXPECT_EQ(building->isBuilding, c.stillBuilding);
        if (!c.stillBuilding) {
            // With the last unit gone there is nothing left to hold, so the hands go back to the
            // punch item.
            EXPECT_EQ(player->CharacterEquipment->equippedItem, player->CharacterEquipment->PunchItem);
        }
        ground->layer = PlayerBuilding::BuildableLayer;
        // From here on the row is undone, so that the next one starts without a preview, without
        // floors in the inventory and without parts. The 100 is simply more than a row can leave
        // over.
        building->StopBuilding();
        Inventory().RemoveItem(std::string_view("Floor_Wood"), 100);
        for (auto* part : Engine::Runtime::AllObjects())
            if (part->GetComponent<BuildingDescription>() && part->transform()->parent() == nullptr) Engine::Destroy(part);
        // The destroyed parts leave the count during this frame. Without it the next row would
        // begin with a part too many.
        Frames(1);
    }
}

TEST_F(CommitTest, TheFirstStackPaysWhileASecondStackWaits)
{
    auto one = Item("Floor_Wood");
    one->currentAmount = 1;
    auto three = Item("Floor_Wood");
    three->currentAmount = 3;
    // The slot numbers keep the two stacks apart: one unit in slot 0 and three in slot 1. After
    // the build the total of 3 alone would not show which stack paid, so the slots are checked
    // too.
    Inventory().AddItem(one, 0);
    Inventory().AddItem(three, 1);
    StartBuilding("Floor_Wood");
    BuildFloorOnGround();
    EXPECT_EQ(Parts(), 1);
    EXPECT_EQ(Amount("Floor_Wood"), 3);
    // The emptied first slot no longer holds the part; the second stack is whole.
    const auto& slots = Inventory().CurrentItemsView();
    // An emptied slot may be null, hold something else or hold an amount of zero. All three count
    // as empty, since the test is about who paid and not how the slot is cleared.
    EXPECT_TRUE(!slots[0] || slots[0]->itemName != "Floor_Wood" || slots[0]->currentAmount <= 0);
    ASSERT_TRUE(slots[1]);
    EXPECT_EQ(slots[1]->currentAmount, 3);
}

TEST_F(CommitTest, AFailedPartIsTakenBackAndNothingIsPaid)
{
    TestSupport::GameMessageCapture messages;
    Give("Floor_Wood", 2);
    auto item = Item("Floor_Wood");
    GameObject* broken = Engine::GameObject::CreateTemplate("Floor_Wood");
    broken->AddComponent<FailingDescription>();
    broken->AddComponent<Engine::BoxCollider>();
    // Just the prefab is replaced and the preview stays usable. The start and the aiming therefore
    // work, and the failure comes at the commit itself.
    item->buildingPrefab = broken;
    building->StartBuilding(item);
    Frames(1);
    BuildFloorOnGround();
    EXPECT_EQ(Parts(), 0);
    // A failed build must cost nothing, so both units are still there.
    EXPECT_EQ(Amount("Floor_Wood"), 2);
    EXPECT_TRUE(messages.Has(Level::Error, "Can't build"));
    int standing = 0;
    for (auto* object : Engine::Runtime::AllObjects())
        standing += object != broken && object->GetComponent<FailingDescription>() ? 1 : 0;
    EXPECT_EQ(standing, 0);
}

TEST_F(CommitTest, NothingInTheInventoryBuildsNothing)
{
    TestSupport::GameMessageCapture messages;
    // No Give comes first, so the commit finds no floor to pay with. It has to report that and
    // register nothing.
    StartBuilding("Floor_Wood");
    BuildFloorOnGround();
    EXPECT_EQ(Parts(), 0);
    EXPECT_TRUE(messages.Has(Level::Error, "Can't build"));
}

TEST_F(CommitTest, MissingTemplatesAreReportedAndNoPreviewStarts)
{
    TestSupport::GameMessageCapture messages;
    auto item = Item("Floor_Wood");
    // The prefab is still set. A missing preview template alone is enough to refuse the start.
    item->buildingPreview = nullptr;
    building->StartBuilding(item);
    EXPECT_FALSE(building->isBuilding);
    EXPECT_TRUE(messages.Has(Level::Error, "Can't build"));
    // A second start while previewing ends the preview.
    StartBuilding("Floor_Wood");
    ASSERT_TRUE(building->isBuilding);
    building->StartBuilding(Item("Floor_Wood"));
    EXPECT_FALSE(building->isBuilding);
}

TEST_F(CommitTest, ASecondWallOnTheSameEdgeIsRefusedAndOneOnTopIsAllowed)
{
    Give("Floor_Wood", 1);
    Give("Wall_Wood", 3);
    // This floor is part number one. The count goes to 2 with the first wall, stays at 2 for the
    // refused one and reaches 3 with the wall on top.
    Built("Floor_Wood", {0.0f, 0.0f, 0.0f});
    StartBuilding("Wall_Wood");
    // Onto the floor's top near its forward edge.
    AimAndBuild({0.3f, 3.0f, 0.0f}, {0.3f, 0.2f, 1.8f});
    ASSERT_EQ(Parts(), 2);
    // The aim differs by 0.1 m but is near the same edge, so the preview snaps into the slot
    // already taken. The refusal also costs nothing: two of three walls remain.
    AimAndBuild({0.3f, 3.0f, 0.0f}, {0.3f, 0.2f, 1.7f});
    EXPECT_FALSE(building->canBuild);
    EXPECT_EQ(Parts(), 2);
    EXPECT_EQ(Amount("Wall_Wood"), 2);
    // On top of the wall: aim at its inner face.
    AimAndBuild({0.0f, 1.6f, -2.0f}, {0.0f, 1.6f, 2.0f});
    EXPECT_EQ(Parts(), 3);
}

TEST_F(CommitTest, ADoorBuildsInAWallDoorOnceAndOpens)
{
    Give("Door_Wood", 2);
    GameObject* frame = Built("WallDoor_Wood", {0.0f, 0.2f, 2.0f});
    StartBuilding("Door_Wood");
    AimAndBuild({0.0f, 1.5f, -3.0f}, {1.5f, 1.5f, 2.0f});
    ASSERT_EQ(Parts(), 2);
    GameObject* door = nullptr;
    for (auto* object : Engine::Runtime::AllObjects())
        if (object->GetComponent<OpenCloseBuildingDescription>() && object->transform()->parent() == nullptr) door = object;
    ASSERT_NE(door, nullptr);
    // The door takes over the frame's own origin, so the two positions coincide.
    EXPECT_LT(Vector3::Distance(door->transform()->position(), frame->transform()->position()), 1e-3f);
    // The second door is still in the inventory, so the unchanged count comes from the occupied
    // frame and not from a lack of units.
    AimAndBuild({0.0f, 1.5f, -3.0f}, {1.5f, 1.5f, 2.0f});
    EXPECT_EQ(Parts(), 2);
    Frames(1);
    auto* hinge = door->GetComponentInChildren<Interactable_Hinge>();
    hinge->Interact();
    Frames(30, 0.1f);
    EXPECT_TRUE(hinge->IsOpen());
    EXPECT_EQ(door->GetComponent<BuildingDescription>()->itemDescription->specialAttributes, "1");
}

TEST_F(CommitTest, RebuildsFoldIntoOneFiveSecondsAfterTheLastCall)
{
    auto* surface = GameObject::Create("NavMeshSurface")->AddComponent<Engine::NavMeshSurface>();
    // The mask has one bit per layer. The surface collects what lies on the buildable layer, which
    // is where the ground is.
    surface->layerMask = 1u << PlayerBuilding::BuildableLayer;
    const std::vector<Engine::Ref<Engine::NavMeshSurface>> surfaces{Engine::Ref<Engine::NavMeshSurface>(surface)};
    building->UpdateNavMesh(surfaces);
    Frames(20, 0.1f);
    building->UpdateNavMesh(surfaces);
    // The second call came at 2.0 s and starts the wait again. These 4.9 s end 6.9 s after the
    // first call, yet nothing may have been rebuilt. Two more frames pass the five seconds.
    Frames(49, 0.1f);
    EXPECT_EQ(building->NavMeshRebuilds(), 0);
    Frames(2, 0.1f);
    EXPECT_EQ(building->NavMeshRebuilds(), 1);
    EXPECT_TRUE(LogContains("Build navmesh: NavMeshSurface"));
    // Six more seconds would bring out a second rebuild if the first call had kept a timer of its
    // own.
    Frames(60, 0.1f);
    EXPECT_EQ(building->NavMeshRebuilds(), 1);
    // A missing surface is skipped.
    building->UpdateNavMesh({Engine::Ref<Engine::NavMeshSurface>()});
    Frames(60, 0.1f);
    EXPECT_EQ(building->NavMeshRebuilds(), 1);
}

TEST_F(CommitTest, AgentsPathAroundANewWallAfterTheRebuild)
{
    auto* surface = GameObject::Create("NavMeshSurface")->AddComponent<Engine::NavMeshSurface>();
    surface->layerMask = 1u << PlayerBuilding::BuildableLayer;
    Frames(1);
    ASSERT_TRUE(surface->BuildNavMesh());
    const Vector3 from{0.0f, 0.0f, -3.0f};
    const Vector3 to{0.0f, 0.0f, 3.0f};
    const float open = PathLength(from, to);
    ASSERT_GT(open, 0.0f);
    // The straight way from z = -3 to z = 3 is 6 m. The half metre on top leaves room for the
    // mesh's own inaccuracy.
    EXPECT_LT(open, 6.5f);

    Give("Wall_Wood", 2);
    Give("Floor_Wood", 1);
    StartBuilding("Floor_Wood");
    AimAndBuild({0.0f, 4.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    // Starting while a preview is up ends it instead of switching parts, so this makes sure none
    // is left before the wall.
    building->StopBuilding();
    StartBuilding("Wall_Wood");
    AimAndBuild({0.3f, 3.0f, 0.0f}, {0.3f, 0.2f, 1.8f});
    ASSERT_EQ(Parts(), 2);
    // Six seconds outlast the five-second delay that begins with the last part built.
    Frames(60, 0.1f);
    EXPECT_GE(building->NavMeshRebuilds(), 1);
    // Round the wall's end instead of straight through it.
    EXPECT_GT(PathLength(from, to), open + 0.5f);
}

TEST_F(CommitTest, APathThroughADestroyedWallOpensAgainAfterTheRebuild)
{
    struct Case {
        const char* label;
        bool instant;
        // Seconds until the part has gone: a toppling part lies a while first.
        float gone;
    };
    // Both ways of dying must lead to the same rebuild. They differ in when the wall disappears,
    // and the wait has to begin at that moment.
    const Case cases[] = {
        {"broken at once", true, 0.0f},
        {"toppled", false, Health_Destroyable::ToppleLifetime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* surface = GameObject::Create("NavMeshSurface")->AddComponent<Engine::NavMeshSurface>();
        surface->layerMask = 1u << PlayerBuilding::BuildableLayer;
        Frames(1);
        ASSERT_TRUE(surface->BuildNavMesh());
        const Vector3 from{0.0f, 0.0f, -3.0f};
        const Vector3 to{0.0f, 0.0f, 3.0f};
        const float open = PathLength(from, to);
        ASSERT_GT(open, 0.0f);

        GameObject* floor = Built("Floor_Wood", {0.0f, 0.0f, 0.0f});
        GameObject* wall = Built("Wall_Wood", {0.0f, 0.0f, 0.0f});
        // The rebuild is asked for by hand, because these parts do not come from a commit by the
        // player.
        building->UpdateNavMesh(PlayerBuilding::SceneSurfaces());
        Frames(60, 0.1f);
        // The counter runs on through both rows, so the later checks are relative to this value.
        const int rebuilds = building->NavMeshRebuilds();
        ASSERT_GE(rebuilds, 1);
        ASSERT_GT(PathLength(from, to), open + 0.5f);

        // After the damage the raw pointer must not be used any more. The reference turns false
        // once the wall is gone.
        const Engine::Ref<GameObject> standing(wall);
        auto* health = wall->GetComponent<Health_Destroyable>();
        ASSERT_NE(health, nullptr);
        health->instantDestroy = c.instant;
        EXPECT_TRUE(health->ReceiveDamage(100000, IHealth::DamageEffect::None));
        // Nothing is rebuilt while the wall still stands in the way.
        Frames(static_cast<int>(c.gone * 10.0f) + 2, 0.1f);
        EXPECT_FALSE(standing);
        EXPECT_EQ(building->NavMeshRebuilds(), rebuilds);
        // These 5.2 s reach past the five-second delay, counted from when the wall disappeared.
        Frames(52, 0.1f);
        EXPECT_EQ(building->NavMeshRebuilds(), rebuilds + 1);
        // The floor is still there, so the way need not be exactly as short as before. It has to
        // be clear of the detour.
        EXPECT_LT(PathLength(from, to), open + 0.5f);

        // A preview that goes away was never walked around: no rebuild follows it.
        StartBuilding("Wall_Wood");
        building->StopBuilding();
        Frames(60, 0.1f);
        EXPECT_EQ(building->NavMeshRebuilds(), rebuilds + 1);

        Engine::Destroy(floor);
        Engine::Destroy(surface->gameObject());
        // The wait outlasts the rebuild delay, so nothing still pending from this row can fall
        // into the next one's count.
        Frames(60, 0.1f);
    }
}

TEST_F(CommitTest, TheBuildingItemInHandStartsThePreviewOnTheNextFrame)
{
    struct Case {
        const char* myName;
        bool equippedIsBuilding;
        bool previews;
    };
    // The name on the model decides first: "Wall_Wood" wins over the floor in hand. A name that
    // matches no item falls back to the equipped part, here Floor_Wood. If the equipped item is
    // not a part either, no preview starts.
    for (const Case c : {Case{"Wall_Wood", true, true}, Case{"NoSuchPart", true, true}, Case{"NoSuchPart", false, false}}) {
        SCOPED_TRACE(std::string(c.myName) + (c.equippedIsBuilding ? " with a part in hand" : " with a non-part"));
        TestSupport::GameMessageCapture messages;
        // A preview left from the previous row would be ended by the next start, and the row would
        // then see the opposite result.
        building->StopBuilding();
        GameObject* model = GameObject::Create("InHand");
        auto* mode = model->AddComponent<BuildingMode>();
        mode->myName = c.myName;
        // Both branches need one type, so the building item is converted to the base item pointer
        // explicitly.
        mode->SetItemDescription(c.equippedIsBuilding ? std::shared_ptr<IItem>(Item("Floor_Wood"))
                                                      : ItemDatabase::Instance->GetItem(std::string_view("Wood")));
        mode->InitializeAsEquipped(player);
        // Equipping alone does not start the preview yet; it comes with the frames that follow.
        EXPECT_FALSE(building->isBuilding);
        Frames(2);
        EXPECT_EQ(building->isBuilding, c.previews);
        if (c.previews) {
            EXPECT_EQ(building->_currBuildingInfo->itemName, std::string(c.myName) == "Wall_Wood" ? "Wall_Wood" : "Floor_Wood");
        }
        Engine::Destroy(model);
        Frames(1);
    }
}

class PlacingTest : public BuildingWorld {
protected:
    // A slab whose top faces up at the given normal's slope.
    GameObject* Slab(const Vector3& at, float normalY)
    {
        GameObject* slab = GameObject::Create("Slab");
        slab->layer = 0;
        slab->transform()->SetPosition(at);
        // The slope is the arc cosine of the normal's y. A normalY of 1 gives a level slab, 0.5
        // gives 60 degrees and 0.49 slightly more.
        const float tilt = std::acos(normalY) * Engine::Mathf::Rad2Deg;
        slab->transform()->SetEulerAngles({tilt, 0.0f, 0.0f});
        slab->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 0.2f, 4.0f});
        return slab;
    }
    void StartPlacing(std::string_view name)
    {
        auto item = ItemDatabase::Instance->GetItem(name);
        Inventory().AddItem(item->itemID, 3);
        // The units were added by id, so the record in the slot is looked up again. Placing has to
        // spend from that one and not from the item fetched above.
        for (const auto& slot : Inventory().CurrentItemsView())
            if (slot && slot->itemName == name) current = slot;
        placing->StartBuilding(current);
        Frames(1);
    }
    std::shared_ptr<IItem> current;
};

TEST_F(PlacingTest, OnlySurfacesFlatEnoughAndClearTakeTheItem)
{
    struct Case {
        float normalY;
        bool colliding;
        bool canPlace;
    };
    StartPlacing("Wood");
    ASSERT_TRUE(placing->isBuilding);
    AimAt({20.0f, 4.0f, 19.0f}, {20.0f, 0.0f, 20.0f});
    Frames(3);
    // The spot is known to be good before the rows run, so a refusal there comes from the one
    // value a row changes.
    ASSERT_TRUE(placing->canBuild);
    // The lower bound for the normal's y belongs to the accepted range: 0.5 passes and 0.49 does
    // not. Contact refuses even a level surface.
    for (const Case c : {Case{0.49f, false, false}, Case{0.5f, false, true}, Case{1.0f, false, true}, Case{1.0f, true, false}}) {
        SCOPED_TRACE(std::to_string(c.normalY) + (c.colliding ? " touching" : ""));
        // The z part completes a unit vector: for 0.5 it is the root of 0.75, about 0.866. No
        // frame runs before the check, so the aim cannot overwrite these values.
        placing->hit.normal = Vector3(0.0f, c.normalY, std::sqrt(1.0f - c.normalY * c.normalY));
        placing->previewColliding = c.colliding;
        EXPECT_EQ(placing->CheckRequirements(), c.canPlace);
    }
    // A slope seen through the aim: too steep.
    GameObject* slab = Slab({30.0f, 2.0f, 30.0f}, 0.49f);
    AimAt({30.0f, 4.5f, 29.0f}, {30.0f, 2.0f, 30.0f});
    Frames(4);
    EXPECT_NEAR(placing->hit.normal.y, 0.49f, 0.01f);
    EXPECT_FALSE(placing->canBuild);
    Engine::Destroy(slab);
    // The sky keeps the preview where it was and refuses.
    const Vector3 before = placing->currPreviewTrfm->position();
    AimAt({20.0f, 4.0f, 19.0f}, {20.0f, 10.0f, 20.0f});
    Frames(3);
    EXPECT_FALSE(placing->canBuild);
    EXPECT_LT(Vector3::Distance(placing->currPreviewTrfm->position(), before), 1e-4f);
}

TEST_F(PlacingTest, APreviewTouchingAWallIsRefusedUntilMovedClear)
{
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({10.0f, 1.0f, 10.0f});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 2.0f, 4.0f});
    StartPlacing("Wood");
    // Beside the wall: the item's box reaches into it.
    AimAt({10.2f, 4.0f, 9.0f}, {10.2f, 0.0f, 10.0f});
    Frames(4);
    EXPECT_TRUE(placing->previewColliding);
    EXPECT_FALSE(placing->canBuild);
    AimAt({14.0f, 3.0f, 8.0f}, {14.0f, 0.0f, 10.0f});
    Frames(4);
    EXPECT_FALSE(placing->previewColliding);
    EXPECT_TRUE(placing->canBuild);
    // The wall going away clears it as well.
    AimAt({10.2f, 4.0f, 9.0f}, {10.2f, 0.0f, 10.0f});
    Frames(4);
    ASSERT_TRUE(placing->previewColliding);
    // Here the obstacle vanishes instead of the preview moving off it. The flag must not stay set
    // by a collider that no longer exists.
    Engine::Destroy(wall);
    Frames(4);
    EXPECT_FALSE(placing->previewColliding);
}

TEST_F(PlacingTest, EachPlacementTakesOneUnitAndTheLastEndsPlacing)
{
    StartPlacing("Wood");
    AimAt({12.0f, 3.0f, 10.0f}, {12.0f, 0.0f, 12.0f});
    Frames(4);
    ASSERT_TRUE(placing->canBuild);
    const Vector3 at = placing->currPreviewTrfm->position();
    player->CharacterEquipment->StartAttack();
    // Compares each placed item in the world with the one noted position, so it fits just while
    // the first item is the sole one. The found flag keeps the check from passing when there is no
    // item at all.
    const auto placedAt = [&](float tolerance) {
        bool found = false;
        for (auto* object : Engine::Runtime::AllObjects()) {
            if (object->GetComponent<ItemPlacedDescription>() == nullptr) continue;
            found = true;
            EXPECT_LT(Vector3::Distance(object->transform()->position(), at), tolerance);
        }
        EXPECT_TRUE(found);
    };
    // Put down on the ground right below where the preview stood, and it stays there.
    placedAt(0.1f);
    Frames(1);
    EXPECT_EQ(Inventory().GetCurrentAmount("Wood"), 2);
    EXPECT_TRUE(placing->isBuilding);
    EXPECT_EQ(GameSavingManager::PlacedItemsSaver()->RegisteredCount(), 1);
    // Thirty frames give physics time to move the item, had it been put down overlapping the
    // ground or above it.
    Frames(30);
    placedAt(0.1f);
    for (int i = 0; i < 2; ++i) {
        // The remaining two units go to x = 14 and x = 16, so the preview does not touch what was
        // placed before.
        AimAt({12.0f + 2.0f * static_cast<float>(i + 1), 3.0f, 10.0f}, {12.0f + 2.0f * static_cast<float>(i + 1), 0.0f, 12.0f});
        Frames(4);
        player->CharacterEquipment->StartAttack();
        Frames(1);
    }
    EXPECT_EQ(Inventory().GetCurrentAmount("Wood"), 0);
    EXPECT_FALSE(placing->isBuilding);
    EXPECT_EQ(player->CharacterEquipment->equippedItem, player->CharacterEquipment->PunchItem);
}

TEST_F(PlacingTest, PlacingAndBuildingExcludeEachOther)
{
    Give("Floor_Wood", 1);
    StartBuilding("Floor_Wood");
    StartPlacing("Wood");
    // Nothing stopped the build mode explicitly; starting to place did it.
    EXPECT_FALSE(building->isBuilding);
    EXPECT_TRUE(placing->isBuilding);
    // The return value tells that something was running, and the mode it stopped is the placing
    // one.
    EXPECT_TRUE(player->StopAnyBuildingActivity());
    EXPECT_FALSE(placing->isBuilding);
}

} // namespace
} // namespace BuildingTests
