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
#include "world/spawn/AISpawner.h"
#include "world/spawn/AnimalSpawner.h"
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
        SetUp();
        Play(c.script);
        EXPECT_EQ(Zombies(), c.zombies);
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
    AISpawner::ToggleGlobalSpawn();
    Play("L.......E.......");
    EXPECT_NE(point->AISpawned.Get(), first) << "a new roll";
    EXPECT_EQ(Zombies(), 1) << "the old one destroyed";

    GameObject* seen = point->AISpawned.Get();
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

} // namespace
