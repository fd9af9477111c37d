/*
 * Puts up a small hut on the test map through the player's own equip and attack path, then checks
 * that the walking route past it has grown longer. Equip puts a BuildingMode in hand, AimAndAttack
 * points the view and attacks, and the saver's registered count tells whether a part was built.
 * Each step aims at what the earlier ones left standing, so their order matters, and the open
 * route has to be measured before the first floor goes down.
 */
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "menus/world/MapList.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/BuildingMode.h"
#include "world/building/Interactable_Hinge.h"
#include "world/building/PlayerBuilding.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The test map with the game's player: a hut goes up on its ground through the frame loop.
class BuildingSceneTest : public TestSupport::EngineFixture {
protected:
    // Height of the map's ground where the hut stands; the aim points and path ends are given
    // relative to it.
    static constexpr float Ground = 12.5f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        Engine::SceneManager::LoadSceneImmediate(MapList::SceneOf(0));
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Tips")->AddComponent<ToolTipManager>();
        GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
        player = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::PlayerTemplatePath))->GetComponent<PlayerSetup>();
        player->transform()->SetPosition({98.0f, Ground + 0.1f, 99.0f});
        player->Initialize();
        aim = GameObject::Create("Aim")->transform();
        // The view is taken from this transform, so moving aim is the same as turning the player's
        // head.
        player->CharacterCam->camModeTrfm = aim;
        // The view is aimed by hand here: the camera must not move it.
        player->CharacterCam->StopAllCoroutines();
        player->CharacterCam->SetEnabled(false);
        Frames(2);
        building = player->CharacterBuilding.Get();
        // Two floors are exactly what the test lays, so the second one empties the hand. Of the
        // two walls one stays over, so the refused wall cannot be put down to an empty bag.
        for (const auto& [name, amount] : {std::pair{"Floor_Wood", 2}, {"Wall_Wood", 2}, {"WallDoor_Wood", 1}, {"Door_Wood", 1}})
            player->itemDatabase()->AddItem(ItemDatabase::Instance->GetItemID(name), amount);
    }

    // The building item's in-hand handler, as the equipment controller sets it up.
    void Equip(const char* name)
    {
        // The former model and its preview go first, so two handlers never compete for the same
        // PlayerBuilding. Name and item are set before InitializeAsEquipped, which starts the
        // handler with them.
        if (GameObject* old = inHand.Get()) Engine::Destroy(old);
        building->StopBuilding();
        GameObject* model = GameObject::Create(name);
        inHand = model;
        auto* mode = model->AddComponent<BuildingMode>();
        mode->myName = name;
        mode->SetItemDescription(ItemDatabase::Instance->GetItem(std::string_view(name)));
        mode->InitializeAsEquipped(player);
        Frames(2);
    }

    // Four frames pass between aiming and attacking so that the building target and canBuild
    // reflect the new view. Start and stop in the same frame make a single press, and the last
    // frame lets it take effect. The two points must differ, since their difference is the look
    // direction.
    void AimAndAttack(const Vector3& from, const Vector3& to)
    {
        aim->SetPosition(from);
        aim->SetRotation(Engine::Quaternion::LookRotation(to - from));
        Frames(4);
        player->CharacterEquipment->StartAttack();
        player->CharacterEquipment->StopAttack();
        Frames(1);
    }

    // Streamed into the assertions, so it runs just when one fails. It shows the current target,
    // canBuild as 0 or 1, and the messages captured so far.
    std::string Report() const
    {
        std::string text = "target " + (building->currBuildingTarget ? building->currBuildingTarget->gameObject()->name : std::string("none")) +
                           " canBuild " + std::to_string(building->canBuild) + "\n";
        for (const auto& m : messages.messages) text += m.title + ": " + m.content + "\n";
        return text;
    }
    TestSupport::GameMessageCapture messages;

    int Parts() const { return GameSavingManager::BuildingsSaver()->RegisteredCount(); }

    // Adds up the straight legs between the path's corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4
    // = 7. No path gives -1, which no real length can be; fewer than two corners give 0.
    static float PathLength(const Vector3& from, const Vector3& to)
    {
        Engine::NavMeshPath path;
        if (!Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path)) return -1.0f;
        float length = 0.0f;
        for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return length;
    }

    PlayerSetup* player = nullptr;
    Engine::Transform* aim = nullptr;
    PlayerBuilding* building = nullptr;
    Engine::Ref<GameObject> inHand;
};

TEST_F(BuildingSceneTest, AHutGoesUpOnTheTestGroundAndZombiesPathAroundIt)
{
    const auto surfaces = Engine::NavMeshSurface::ActiveSurfaces();
    ASSERT_FALSE(surfaces.empty());
    ASSERT_TRUE(surfaces.front()->BuildNavMesh());
    // The ends lie 8 m apart along z, with the first floor aimed at z = 107 between them, so the
    // hut comes to stand across the direct line.
    const Vector3 outside{98.0f, Ground, 103.5f};
    const Vector3 behind{98.0f, Ground, 111.5f};
    const float open = PathLength(outside, behind);
    ASSERT_GT(open, 0.0f);

    Equip("Floor_Wood");
    ASSERT_TRUE(building->isBuilding);
    AimAndAttack({98.0f, Ground + 3.0f, 103.0f}, {98.0f, Ground, 107.0f});
    ASSERT_EQ(Parts(), 1) << Report();
    // The second snaps 4 m beside the first, from a hit on its side.
    AimAndAttack({103.5f, Ground + 0.1f, 107.0f}, {95.0f, Ground + 0.1f, 107.0f});
    ASSERT_EQ(Parts(), 2) << Report();
    EXPECT_TRUE(LogContains("Built Floor_Wood #1"));
    // Both floors used: the hands are empty.
    EXPECT_FALSE(building->isBuilding);

    Equip("Wall_Wood");
    AimAndAttack({98.3f, Ground + 3.0f, 105.0f}, {98.3f, Ground + 0.2f, 108.8f});
    ASSERT_EQ(Parts(), 3) << Report();
    // Nearly the same spot as the wall just built, a tenth of a metre off in x and z: the place is
    // taken, so the count stays at 3.
    AimAndAttack({98.3f, Ground + 3.0f, 105.0f}, {98.4f, Ground + 0.2f, 108.7f});
    EXPECT_EQ(Parts(), 3);
    EXPECT_FALSE(building->canBuild);

    Equip("WallDoor_Wood");
    // 4 m along x from the first wall's aim, the same step as between the two floors, so the door
    // wall lands beside it.
    AimAndAttack({102.3f, Ground + 3.0f, 105.0f}, {102.3f, Ground + 0.2f, 108.8f});
    ASSERT_EQ(Parts(), 4) << Report();

    Equip("Door_Wood");
    AimAndAttack({102.0f, Ground + 1.5f, 104.0f}, {103.5f, Ground + 1.5f, 109.0f});
    ASSERT_EQ(Parts(), 5) << Report();
    Interactable_Hinge* door = nullptr;
    // The root's name with its clone suffix picks the built door and passes over the template it
    // was made from.
    for (GameObject* object : Engine::Runtime::AllObjects())
        if (auto* hinge = object->GetComponent<Interactable_Hinge>(); hinge && object->transform()->root()->gameObject()->name == "Door_Wood(Clone)")
            door = hinge;
    ASSERT_NE(door, nullptr);
    door->Interact();
    // Eight seconds in all, enough for the door to swing open and for the navmesh rebuild to
    // appear in the log.
    Frames(80, 0.1f);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(LogContains("Build navmesh: NavMeshSurface"));
    const float around = PathLength(outside, behind);
    // With an open route of 8 m the new one must exceed 8.5 m. A blocked route would return -1 and
    // fail here too, so the hut must be passable around, not sealed off.
    EXPECT_GT(around, open + 0.5f);
}

} // namespace
