/*
 * Runs spawn points frame by frame and checks what stands in the world afterwards. The fixture
 * registers a test zombie and makes it the one entry of the database list, so what a trigger point
 * spawns can be followed through the count kept by ZombieCounter. Play turns a string into trigger
 * calls and frames, which makes the half-second delay readable as characters. The car, respawn and
 * map animal tests build their own objects on top of that set-up.
 */
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "combat/ai/AIMovement.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "save/GameSavingManager.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/AnimalSpawner.h"
#include "world/spawn/MapAnimalPoint.h"
#include "world/spawn/PlayerSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// Counts the zombies alive, shown or hidden.
class ZombieCounter : public MonoBehaviour {
    QV_COMPONENT(ZombieCounter)
public:
    // Static, so it outlives a test; SetUp puts it back to 0 before the point can make a zombie.
    static inline int alive = 0;
    void Awake() override { ++alive; }
    void OnDestroy() override { --alive; }
};

class SpawnPointTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ZombieCounter::alive = 0;
        Resources::RegisterTemplate("ZombiesPrefab/Zombie_Test", [] {
            GameObject* z = GameObject::Create("Zombie_Test");
            z->AddComponent<AIMovement>();
            z->AddComponent<ZombieCounter>();
            return z;
        });
        database = GameObject::Create("Zombies")->AddComponent<ZombieSpawnDatabase>(std::filesystem::path());
        database->diff1 = {ZombieSpawn("Zombie_Test", 1)};
        point = GameObject::Create("ZombiePoint")->AddComponent<AISpawner>();
        point->transform()->SetPosition({5, 0, 5});
        Frames(1);
    }

    // Steps 0.1 s frames, entering ('E') or leaving ('L') at the frames the script names.
    void Play(const std::string& script)
    {
        for (char c : script) {
            // The trigger comes before the frame of the same character, so that frame's time
            // already counts: "E..." ends 0.4 s after the entry and "E......." 0.8 s after it.
            if (c == 'E') point->OnTriggerEnter(nullptr);
            if (c == 'L') point->OnTriggerExit(nullptr);
            Frames(1, 0.1f);
        }
    }

    int Zombies() const { return ZombieCounter::alive; }

    ZombieSpawnDatabase* database = nullptr;
    AISpawner* point = nullptr;
};

TEST_F(SpawnPointTest, DebouncedTrigger_ActsHalfASecondAfterTheLastCleanChange)
{
    const struct {
        const char* script; // one character a 0.1 s frame
        int zombies;
        bool shown;
    } cases[] = {
        {"E.......", 1, true},             // spawned after 0.5 s
        {"E...", 0, false},                // not yet
        {"E.L.......", 0, false},          // entry cancelled by the leave
        {"E.L.E.......", 0, false},        // the replacing entry does nothing
        {"E.......L.......", 1, false},    // hidden half a second after the leave
        {"E.......L.......E.......", 1, true}, // shown again, not rolled again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case starts with the count at 0 and a point that has not rolled yet; otherwise a
        // zombie from the case before would be counted here.
        SetUp();
        Play(c.script);
        EXPECT_EQ(Zombies(), c.zombies);
        // Without a zombie there is nothing to show or hide, so the shown column is not looked at.
        if (c.zombies > 0) {
            EXPECT_EQ(point->AISpawned && point->AISpawned->activeSelf(), c.shown);
        }
        TearDown();
    }
}

TEST_F(SpawnPointTest, NewGeneration_ReRollsAndAForgottenZombieIsLeftAlone)
{
    Play("E.......");
    GameObject* first = point->AISpawned.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<AIMovement>()->Spawner.Get(), point);
    // Makes the next entry roll anew. Without it the same zombie would just be shown again, as in
    // the last case of the test above.
    AISpawner::ToggleGlobalSpawn();
    Play("L.......E.......");
    EXPECT_NE(point->AISpawned.Get(), first) << "a new roll";
    EXPECT_EQ(Zombies(), 1) << "the old one destroyed";

    GameObject* seen = point->AISpawned.Get();
    // From here on the point no longer treats the zombie as its own: the leave doesn't hide it,
    // and the later re-roll puts a second one beside it, which gives the count of 2.
    point->RemoveAIFromDeleteList();
    Play("L.......");
    EXPECT_TRUE(seen->activeSelf()) << "not hidden";
    AISpawner::ToggleGlobalSpawn();
    Play("E.......");
    EXPECT_EQ(Zombies(), 2) << "not destroyed by the re-roll";
}

TEST_F(SpawnPointTest, CarPoint_BlockedByAVehicleSpendsItselfWithoutACar)
{
    TestSupport::GameMessageCapture messages;
    GameObject* parked = GameObject::Create("Parked");
    parked->tag = "Vehicle";
    parked->transform()->SetPosition({3, 1, 0});
    parked->AddComponent<BoxCollider>()->SetSize({2, 2, 4});
    auto* car = GameObject::Create("CarPoint")->AddComponent<CarSpawner>();
    Frames(2);
    car->OnTriggerEnter(nullptr);
    // The blocked attempt still marks the point as spent, which is why the second entry below
    // stays silent.
    EXPECT_TRUE(car->HasSpawned());
    EXPECT_EQ(messages.messages.back().content, "There is a car nearby, not spawning a car");
    messages.messages.clear();
    car->OnTriggerEnter(nullptr);
    EXPECT_TRUE(messages.messages.empty()) << "never tries again";
}

TEST_F(SpawnPointTest, RandomRespawnPoint_WithNothingFallsBackToTheSpawnerItself)
{
    GameObject* holder = GameObject::Create("Respawns");
    holder->transform()->SetPosition({7, 8, 9});
    auto* spawner = holder->AddComponent<PlayerSpawner>();
    EXPECT_EQ(spawner->RandomRespawnPoint(), Vector3(7, 8, 9));
    EXPECT_TRUE(LogContains("no player"));
}

// The map's own animal: there once per scene, whatever any roll gives; with a start-up it waits
// until the save has been applied (when the navigation mesh has been brought up to date).
TEST_F(SpawnPointTest, MapAnimalPoint_PlacesItsAnimalOncePerSceneAfterTheSaveIsApplied)
{
    Resources::RegisterTemplate("AnimalsPrefab/Hen_Test", [] { return GameObject::Create("Hen_Test"); });
    auto hens = [] {
        int n = 0;
        // Matches the start of the name, so a clone counts whatever suffix it carries, while the
        // templates themselves are left out.
        for (const GameObject* go : Runtime::AllObjects()) n += !go->IsTemplate() && go->name.starts_with("Hen_Test");
        return n;
    };
    const struct {
        const char* name;
        bool startUp;        // a game start-up still loading the save
        const char* kind;
        int beforeApplied;   // animals once the point has run a few frames
        int afterApplied;    // after the save was applied, twice
    } cases[] = {
        {"a bare map", false, "AnimalsPrefab/Hen_Test", 1, 1},
        {"the game's start-up", true, "AnimalsPrefab/Hen_Test", 0, 1},
        {"no such template", false, "AnimalsPrefab/Griffin", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::GameMessageCapture messages;
        std::vector<GameObject*> made;
        // The managers are made before the point, so the start-up is already there in the point's
        // first frame.
        if (c.startUp) {
            made.push_back(GameObject::Create("Game"));
            made.back()->AddComponent<GameplayManager>();
            made.push_back(GameObject::Create("SaveHub"));
            made.back()->AddComponent<GameSavingManager>();
        }
        GameObject* go = GameObject::Create("MapAnimalPoint");
        made.push_back(go);
        go->transform()->SetPosition({4, 2, 6});
        auto* point = go->AddComponent<MapAnimalPoint>();
        point->AnimalTemplate = c.kind;
        Frames(3);
        EXPECT_EQ(hens(), c.beforeApplied);
        GameplayManager::SaveApplied.Raise();
        // The second raise must change nothing: an animal placed at once on the bare map, or by
        // the first raise, stays the only one.
        GameplayManager::SaveApplied.Raise();
        Frames(1);
        EXPECT_EQ(hens(), c.afterApplied);
        if (c.afterApplied > 0) {
            ASSERT_NE(point->SpawnedAnimal(), nullptr);
            EXPECT_EQ(point->SpawnedAnimal()->transform()->position(), Vector3(4, 2, 6));
            // The animal is listed for destruction as well as its point; left over, it would be
            // counted in the next case.
            made.push_back(point->SpawnedAnimal());
        } else {
            EXPECT_FALSE(messages.messages.empty()) << "a missing template is reported";
        }
        for (GameObject* m : made) Destroy(m);
        // Gives the destruction a frame to take effect before the next case counts hens or looks
        // for a start-up.
        Frames(1);
    }
}

} // namespace
