/*
 * Sinks a player and a car below the terrain, saves them, starts again on the same save folder and
 * checks that loading lifts both onto the ground while their turn and the car's values stay as
 * saved. BuildWorld plays the part of a game start and Runtime::Shutdown that of its end, so a
 * save has to be complete before the shutdown. Whether something was moved is read from the
 * messages gathered in gameMessages. A second test calls PutBackOnGround directly, with positions
 * above, just under and far away from the ground.
 */
#include "SaveTestSupport.h"

#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/common/EngineSettings.h"
#include "core/data/CarSpawnDatabase.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "menus/world/MapList.h"
#include "save/GameSavingManager.h"
#include "save/GroundPutBack.h"
#include "world/building/Interactable_Bed.h"
#include "world/time/DayTimeManager.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Engine;

// A world on one of the game's maps with its catalogues, the player and the save hub, as the
// game scene holds them over a map.
class GroundPutBackTest : public SaveTesting::SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // Stored preferences go first, so the settings are registered without values left by an
        // earlier test.
        PlayerPrefs::DeleteAll();
        Global::RegisterEngineSettings();
        Content::RegisterAll();
    }
    void TearDown() override
    {
        // The bed list and IsInGame are static and outlive the fixture, so they are reset by hand
        // or they would carry over into the next test of the process.
        Interactable_Bed::AllBeds.clear();
        GameplayManager::IsInGame = false;
        PlayerPrefs::DeleteAll();
        SaveFolderTest::TearDown();
    }

    void BuildWorld(int map)
    {
        SceneManager::LoadSceneImmediate(MapList::SceneOf(map));
        Content::AddGameDatabases(GameObject::Create("Databases"));
        const GameObject* prefab = Resources::Load<GameObject>(Content::PlayerTemplatePath);
        ASSERT_NE(prefab, nullptr);
        player = Instantiate(prefab)->GetComponent<PlayerSetup>();
        player->Initialize();
        clock = GameObject::Create("Sun")->AddComponent<DayTimeManager>();
        hub = GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
        // Both names are the same on each call, so a later BuildWorld loads what an earlier one
        // saved.
        hub->SetManagerReferences(player, clock, "Ana", "Ana");
        hub->InitializeLoad();
        // Loading runs across frames. The loop steps one at a time, stops as soon as the hub is
        // done and gives up after 60.
        for (int i = 0; i < 60 && !hub->IsLoadingDone(); ++i) Frames(1);
        ASSERT_TRUE(hub->IsLoadingDone());
        // Set only once loading is done, so saving is enabled on a fully loaded world and not on a
        // half-read one.
        hub->IsSavingEnabled = true;
    }

    // Returns the first tagged vehicle whose description carries the instance number, or null.
    // Vehicles without a listener or a description are passed over.
    CarControlListener* CarWithInstance(int instanceID) const
    {
        for (GameObject* go : GameObject::FindGameObjectsWithTag(Global::Constants::Common::Tags::VehicleTag))
            if (auto* car = go->GetComponent<CarControlListener>(); car != nullptr && car->carDesc && car->carDesc->InstanceID == instanceID)
                return car;
        return nullptr;
    }

    bool Reported(const std::string& what) const
    {
        for (const auto& m : gameMessages.messages)
            if (m.title == "Put back on the ground" && m.content.find("saved " + what + " at") != std::string::npos) return true;
        return false;
    }

    // Pointers to components of the world built last. BuildWorld sets them anew, so none kept from
    // before a Runtime::Shutdown may be used.
    PlayerSetup* player = nullptr;
    DayTimeManager* clock = nullptr;
    GameSavingManager* hub = nullptr;
};

// Three starts for each map: the first saves the sunken places, the second has to lift them, the
// third has to find nothing left to lift.
TEST_F(GroundPutBackTest, APlayerAndACarSavedUnderTheGroundComeBackOnItAndNothingElseChanges)
{
    const struct {
        const char* name;
        int map;
        float playerX, playerZ, carX, carZ;
    } cases[] = {
        {"map 0's town", 0, 560.0f, 540.0f, 566.0f, 580.0f},
        {"the test ground's floor", MapList::TestGroundIndex(), 95.0f, 95.0f, 104.0f, 102.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWorld(c.map);
        // Ground is measured under each of the two separately, so a slope between them does not
        // matter. The heights hold after the restarts because the same map is loaded again.
        const auto playerGround = GroundHeightAt(c.playerX, c.playerZ);
        const auto carGround = GroundHeightAt(c.carX, c.carZ);
        ASSERT_TRUE(playerGround && carGround);

        // The player and a car sunk deep into the ground, as a fault or an edit could leave them.
        player->transform()->SetPosition({c.playerX, *playerGround - 3.0f, c.playerZ});
        player->transform()->SetEulerAngles({0.0f, 75.0f, 0.0f});
        // 3 and 41 are checked below as CarID and InstanceID, 1234 and 77 as health and fuel. Such
        // uneven numbers would show a value reset on the way.
        GameObject* carObject = CarSpawnDatabase::Instance->SpawnCar(3, 41, {c.carX, *carGround - 4.0f, c.carZ}, {0.0f, 30.0f, 0.0f},
                                                                     1234, 77);
        ASSERT_NE(carObject, nullptr);
        hub->SaveAll();
        ASSERT_TRUE(hub->LastSaveSucceeded());
        EXPECT_FALSE(Reported("player")) << "saving moves nothing";

        // The next start on the same folder.
        Runtime::Shutdown();
        Interactable_Bed::AllBeds.clear();
        gameMessages.messages.clear();
        BuildWorld(c.map);
        const Vector3 at = player->transform()->position();
        EXPECT_NEAR(at.x, c.playerX, 1e-3f);
        EXPECT_NEAR(at.z, c.playerZ, 1e-3f);
        // Put 1 m over it, then settled by the loading frames' physics onto it.
        EXPECT_GT(at.y, *playerGround + 0.5f) << "standing on the ground, not in it";
        // The upper bound lies just over the 1 m lift, so a player thrown upwards fails as well.
        EXPECT_LT(at.y, *playerGround + 1.2f);
        EXPECT_NEAR(player->transform()->eulerAngles().y, 75.0f, 0.01f);
        EXPECT_TRUE(Reported("player"));

        CarControlListener* car = CarWithInstance(41);
        ASSERT_NE(car, nullptr) << "the saved car is back";
        const Vector3 carAt = car->transform()->position();
        EXPECT_NEAR(carAt.x, c.carX, 0.05f);
        EXPECT_NEAR(carAt.z, c.carZ, 0.05f);
        // The car was saved 4 below the ground, so only a lifted one reaches this range. The range
        // is wide because physics has moved the car since.
        EXPECT_GT(carAt.y, *carGround - 0.3f);
        EXPECT_LT(carAt.y, *carGround + 0.6f);
        EXPECT_NEAR(car->transform()->eulerAngles().y, 30.0f, 1.0f);
        EXPECT_EQ(car->carDesc->CarID, 3);
        EXPECT_EQ(car->carHealth, 1234);
        EXPECT_EQ(car->carFuel, 77);
        EXPECT_TRUE(Reported("car 3 #41"));

        // Put back once: the next save holds the mended places and loads without a report.
        hub->SaveAll();
        ASSERT_TRUE(hub->LastSaveSucceeded());
        Runtime::Shutdown();
        Interactable_Bed::AllBeds.clear();
        // The second start's reports have to go, or Reported would still find them after the
        // third.
        gameMessages.messages.clear();
        BuildWorld(c.map);
        EXPECT_FALSE(Reported("player"));
        EXPECT_FALSE(Reported("car 3 #41"));
        Runtime::Shutdown();
        Interactable_Bed::AllBeds.clear();
        // The next map uses the same names, so its first BuildWorld would otherwise find these
        // saves.
        std::filesystem::remove_all(FileManager::SaveFolder());
    }
}

TEST_F(GroundPutBackTest, PositionsOnOrAboveTheGroundOrWithoutGroundBelowAreKept)
{
    BuildWorld(MapList::TestGroundIndex());
    const float floor = *GroundHeightAt(100.0f, 100.0f);
    EXPECT_NEAR(floor, 12.5f, 0.01f);
    const struct {
        Vector3 saved;
        bool moved;
    } cases[] = {
        {{100.0f, floor + 0.8f, 100.0f}, false},   // standing
        {{100.0f, floor + 30.0f, 100.0f}, false},  // high in the air
        {{100.0f, floor - 0.01f, 100.0f}, true},   // just under
        {{400.0f, -50.0f, 400.0f}, false},         // no ground at all there
    };
    for (const auto& c : cases) {
        const Vector3 out = PutBackOnGround(c.saved, 0.0f, 1.0f, "probe", "test");
        // Compared exactly, since a kept position must come back unchanged and not just close.
        // With the floor at 12.5, a saved height of 12.49 comes back as 13.5, while -50 with no
        // ground there stays -50.
        EXPECT_EQ(out.y != c.saved.y, c.moved) << c.saved.y;
        EXPECT_EQ(out.x, c.saved.x);
        EXPECT_EQ(out.z, c.saved.z);
        if (c.moved) {
            EXPECT_NEAR(out.y, floor + 1.0f, 0.01f);
        }
    }
}

} // namespace
