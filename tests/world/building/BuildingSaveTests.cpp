/*
 * Builds a door, opens it and saves, then adds a record for a part the catalogue does not know and
 * loads the world afresh. The live objects show what was rebuilt, and the JSON on disk shows what
 * the next save wrote. LoadWorld has to run before hub is used and again after Runtime::Shutdown,
 * because it recreates the databases, player, clock and save hub.
 */
#include "save/SaveTestSupport.h"

#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/common/EngineSettings.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"
#include "world/building/BuildingDescription.h"
#include "world/building/Interactable_Hinge.h"
#include "world/time/DayTimeManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace Engine;

constexpr int BuildingWorldScene = 96;

class BuildingSaveTest : public SaveTesting::SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        PlayerPrefs::DeleteAll();
        Global::RegisterEngineSettings();
        Content::RegisterAll();
        // Loading this scene runs an empty callback, so LoadWorld adds the world's objects by
        // hand.
        SceneManager::RegisterScene(BuildingWorldScene, "BuildingSaveWorld", [] {});
    }
    void TearDown() override
    {
        // A static flag outlives the test's world, so it is cleared here or the next test would
        // start with it.
        GameplayManager::IsInGame = false;
        PlayerPrefs::DeleteAll();
        SaveFolderTest::TearDown();
    }

    // A world as the game scene holds it, loaded from the data folder.
    void LoadWorld()
    {
        SceneManager::LoadSceneImmediate(BuildingWorldScene);
        Content::AddGameDatabases(GameObject::Create("Databases"));
        auto* player = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath))->GetComponent<PlayerSetup>();
        player->Initialize();
        auto* clock = GameObject::Create("Sun")->AddComponent<DayTimeManager>();
        hub = GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
        hub->SetManagerReferences(player, clock, "Alpha", "Alpha");
        hub->InitializeLoad();
        // The wait is bounded: a load that never finishes fails the assertion after 60 frames
        // instead of hanging the run.
        for (int i = 0; i < 60 && !hub->IsLoadingDone(); ++i) Frames(1);
        ASSERT_TRUE(hub->IsLoadingDone());
        hub->IsSavingEnabled = true;
        Frames(2);
    }

    // Read from disk on each call, so a copy taken earlier does not follow a later save. Malformed
    // text makes parse throw, which fails the test.
    static nlohmann::json SavedParts() { return nlohmann::json::parse(Read(Save("wrld/Alpha/wrldbldngs.json"))); }

    // The hinge of the door part standing in the world (templates are objects too).
    static Interactable_Hinge* Hinge()
    {
        // The root's name is compared because the hinge may sit on a child of the door. Pointers
        // from before a shutdown are stale, so the test calls this again after reloading.
        for (GameObject* object : Runtime::AllObjects()) {
            auto* hinge = object->GetComponent<Interactable_Hinge>();
            if (hinge != nullptr && object->transform()->root()->gameObject()->name == "Door_Wood(Clone)") return hinge;
        }
        return nullptr;
    }

    GameSavingManager* hub = nullptr;
};

TEST_F(BuildingSaveTest, PartsComeBackWithTheirDoorsAndOnesTheCatalogueLacksAreKept)
{
    LoadWorld();
    auto item = std::dynamic_pointer_cast<BuildingItem>(ItemDatabase::Instance->GetItem(std::string_view("Door_Wood")));
    GameObject* door = Instantiate(item->buildingPrefab.Get(), Vector3(120.0f, 3.0f, 140.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    door->GetComponent<BuildingDescription>()->Initialize(item);
    Frames(1);
    ASSERT_NE(Hinge(), nullptr);
    Hinge()->Interact();
    // 30 frames of 0.1 s give the door three seconds to swing before its state is saved.
    Frames(30, 0.1f);
    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    nlohmann::json parts = SavedParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]["specialAttributes"], "1");

    // A part of a later version's catalogue.
    nlohmann::json unknown = parts[0];
    // Copying the door's own record keeps all other fields valid, so what sets this one apart is
    // its IDs.
    unknown["buildingID"] = 999;
    unknown["buildingInstanceID"] = 7;
    parts.push_back(unknown);
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Save("wrld/Alpha/wrldbldngs.json"), parts.dump(2)));

    Runtime::Shutdown();
    LoadWorld();
    // The file holds two records, but just the door becomes a registered part.
    EXPECT_EQ(GameSavingManager::BuildingsSaver()->RegisteredCount(), 1);
    Interactable_Hinge* reloaded = Hinge();
    ASSERT_NE(reloaded, nullptr);
    // Forced open by the record; its own start keeps it so.
    EXPECT_TRUE(reloaded->IsOpen());
    // Interact is not called after the reload, so the open angle has to come from the load.
    EXPECT_NEAR(reloaded->transform()->localEulerAngles().y, reloaded->openRot.y, 1e-3f);
    EXPECT_NEAR(reloaded->transform()->root()->position().x, 120.0f, 1e-3f);

    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    const nlohmann::json again = SavedParts();
    ASSERT_EQ(again.size(), 2u);
    // Counted by ID rather than read at an index, so the order in which the saver writes the
    // records does not matter.
    int kept = 0;
    for (const auto& part : again) kept += part["buildingID"] == 999 ? 1 : 0;
    EXPECT_EQ(kept, 1);
}

} // namespace
