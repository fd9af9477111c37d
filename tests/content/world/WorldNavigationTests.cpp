/*
 * Loads map 0 in a headless engine, steps it frame by frame and checks where zombies and farm
 * animals go. The fixture builds the scene, adds the databases and managers beside it and keeps
 * the noise manager in a field, since a broadcast noise is what sets the creatures moving. The
 * tests then sample positions on x and z against boxes for a house or a pen. Ground heights come
 * from rays, so the map has to stand and physics has to be synced before they are read, and a body
 * placed too early would be hit in place of the ground.
 */
#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"
#include "game/startup/GameplayManager.h"
#include "menus/world/MapList.h"
#include "support/EngineFixture.h"
#include "world/building/Interactable_Bed.h"
#include "world/spawn/AnimalSpawner.h"
#include "world/spawn/LootDropManager.h"
#include "world/spawn/MapAnimalPoint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Engine;

class WorldNavigationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        // The engine comes up first, then the content is registered, and the map is built last, as
        // the scene and the prefabs are asked for by name.
        EngineFixture::SetUp();
        Content::RegisterAll();
        Enter();
    }
    // Builds map 0 afresh with the game's services beside it.
    void Enter()
    {
        SceneManager::LoadSceneImmediate(MapList::SceneOf(0));
        Frames(2);
        // Hands the transforms to the physics world, so that a ray cast straight after Enter, as
        // GroundAt does, meets the colliders where they now stand.
        Physics::SyncTransforms();
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Loot")->AddComponent<LootDropManager>();
        GameObject::Create("Game")->AddComponent<GameplayManager>();
        // Enter replaces this pointer, so a test that enters again must broadcast through the
        // field and not through a copy taken before.
        noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
    }
    void TearDown() override
    {
        // The list is static and outlives the test. Beds left in it would add to those of the next
        // map, where the pen test expects exactly one.
        Interactable_Bed::AllBeds.clear();
        EngineFixture::TearDown();
    }

    // Looks for a surface between y 100 and y -100 and returns the first one met from above, so a
    // roof or a standing body counts as ground. Triggers are passed through. A miss records a
    // failure but does not stop the test, so the height means something only if the expectation
    // held.
    static float GroundAt(float x, float z)
    {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({x, 100.0f, z}, Vector3::down(), hit, 200.0f, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore));
        return hit.point.y;
    }

    // What the creatures look for: a body tagged Player with its sight marker.
    GameObject* Player(const Vector3& feet)
    {
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        // The object's position is the middle of the body: 0.8 is half the capsule's height of
        // 1.6, so feet at y 20 put the middle at 20.8 and the top at 21.6.
        player->transform()->SetPosition(feet + Vector3(0.0f, 0.8f, 0.0f));
        // A kinematic body is not moved by gravity or pushes, so the player stays where the test
        // puts it.
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<CapsuleCollider>()->SetHeight(1.6f);
        GameObject* marker = GameObject::Create("SightTrigger");
        // With false the marker keeps its local pose and so sits at the middle of the body,
        // instead of staying where it was created.
        marker->transform()->SetParent(player->transform(), false);
        marker->tag = "Player";
        marker->layer = 17;
        marker->AddComponent<SphereCollider>()->SetIsTrigger(true);
        return player;
    }

    NoiseBroadcastManager* noise = nullptr;
};

TEST_F(WorldNavigationTest, AZombieInTheStreetWalksRoundAHouseToThePlayerBehindIt)
{
    // The house at (548, 516) faces the street to the east: it covers x 538..550, z 514..522.
    const Bounds house(Vector3(544.0f, 20.0f, 518.0f), Vector3(12.0f, 20.0f, 8.0f));
    const Vector3 street{555.0f, GroundAt(555.0f, 518.0f), 518.0f};
    const Vector3 yard{532.0f, GroundAt(532.0f, 518.0f), 518.0f};
    GameObject* player = Player(yard);
    GameObject* zombie = Instantiate(Resources::Load<GameObject>("ZombiesPrefab/Zombie_CommonTypeA"), street,
                                     Quaternion::Euler(0.0f, 270.0f, 0.0f));
    ASSERT_NE(zombie, nullptr);
    auto* ai = zombie->GetComponent<AISetup>();
    ASSERT_NE(ai, nullptr);
    Frames(5, 1.0f / 30.0f);
    // Checked before the noise, so that a zombie without a place on the nav mesh fails here and
    // not as a walk that came to nothing.
    ASSERT_TRUE(ai->AIAgent->isOnNavMesh());
    // It hears the player behind the house and goes to look.
    noise->BroadcastNoiseNow(player->transform()->position(), 40.0f);

    float nearest = (street - yard).magnitude();
    int inside = 0, frames = 0;
    // Ends as soon as the zombie has come within 2.5 units, or after 1200 frames, which is 40
    // seconds of game time.
    for (; frames < 1200 && nearest > 2.5f; ++frames) {
        Frames(1, 1.0f / 30.0f);
        const Vector3 at = zombie->transform()->position();
        // The height is fixed at the box's centre, so only x and z decide. A frame spent at (545,
        // 518) adds one, a frame at (545, 525) adds nothing.
        inside += house.Contains({at.x, 20.0f, at.z});
        nearest = std::min(nearest, (Vector3(at.x, 0.0f, at.z) - Vector3(yard.x, 0.0f, yard.z)).magnitude());
    }
    EXPECT_LT(nearest, 2.5f) << "it reached the player after " << frames << " frames; it stands at "
                             << zombie->transform()->position().x << ", " << zombie->transform()->position().z;
    EXPECT_EQ(inside, 0) << "it went round the house, not through its walls";
    // The noise alone could have brought it this far, so the lock on the player is checked
    // separately.
    EXPECT_EQ(ai->TargetLocked.Get(), player->transform()) << "and saw the player once round the corner";
}

// The cabin's pen: farm animal points a short walk from the bed, and a fleeing animal stays
// inside the low fence (x 458..466, z 434..438) however it runs from the player.
TEST_F(WorldNavigationTest, AFarmAnimalInTheCabinsPenFleesThePlayerButStaysInThePen)
{
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    const Vector3 bed = Interactable_Bed::AllBeds.front()->transform()->position();
    int penPoints = 0;
    for (GameObject* go : Runtime::AllObjects()) {
        const auto* point = go->GetComponent<AnimalSpawner>();
        // Templates are skipped because they are patterns for copies, not points standing in the
        // map.
        if (point == nullptr || go->IsTemplate()) continue;
        const Vector3 p = go->transform()->position();
        if (point->spawnType == AnimalSpawner::SpawnType::Farm && (Vector3(p.x, 0.0f, p.z) - Vector3(bed.x, 0.0f, bed.z)).magnitude() < 40.0f)
            ++penPoints;
    }
    EXPECT_GE(penPoints, 2) << "farm animal points by the cabin";

    const Bounds pen(Vector3(462.0f, 20.0f, 436.0f), Vector3(8.0f, 40.0f, 4.0f));
    for (const char* kind : {"AnimalsPrefab/Chicken", "AnimalsPrefab/Cow"}) {
        SCOPED_TRACE(kind);
        const Vector3 middle{462.0f, GroundAt(462.0f, 436.0f), 436.0f};
        GameObject* player = Player({459.0f, GroundAt(459.0f, 436.0f), 436.0f});
        GameObject* animal = Instantiate(Resources::Load<GameObject>(kind), middle, Quaternion::Euler(0.0f, 90.0f, 0.0f));
        ASSERT_NE(animal, nullptr);
        auto* ai = animal->GetComponent<AISetup>();
        ASSERT_NE(ai, nullptr);
        Frames(5, 1.0f / 30.0f);
        ASSERT_TRUE(ai->AIAgent->isOnNavMesh());
        // The closest fences are 2 units from the middle on z and 4 on x, so the 1.5 asked for
        // below can be reached without leaving the pen.
        float furthest = 0.0f;
        int outside = 0;
        for (int frame = 0; frame < 600; ++frame) {
            // Chased round the pen: the noise comes again from wherever the player is.
            if (frame % 60 == 0) noise->BroadcastNoiseNow(player->transform()->position(), 30.0f);
            Frames(1, 1.0f / 30.0f);
            const Vector3 at = animal->transform()->position();
            // Counts frames, so an animal that slips out and comes back still fails the test.
            outside += !pen.Contains({at.x, 20.0f, at.z});
            furthest = std::max(furthest, (Vector3(at.x, 0.0f, at.z) - Vector3(middle.x, 0.0f, middle.z)).magnitude());
        }
        EXPECT_GT(furthest, 1.5f) << "it ran from the player";
        EXPECT_EQ(outside, 0) << "it left the pen; it stands at " << animal->transform()->position().x << ", "
                              << animal->transform()->position().z;
        Destroy(animal);
        Destroy(player);
        // Destroyed objects go with the next frame. Without it the old player would still stand at
        // (459, 436) when the next kind's ground ray comes down there.
        Frames(1);
    }
}

// Whatever the random stream gives the pen's animal points (a farm point may roll nothing), the
// pen holds a living animal inside its fences once the world has built and after the player has
// walked through it, on every visit.
TEST_F(WorldNavigationTest, TheCabinsPenHoldsALivingAnimalWhateverTheRolls)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Interactable_Bed::AllBeds.clear();
        // Seeded before Enter, so the rolls made while the map is built depend on this seed and a
        // failing one can be repeated.
        Random::InitState(seed);
        Enter();
        // The pen is the box its low fences close.
        Vector3 low{1e9f, 0.0f, 1e9f}, high{-1e9f, 0.0f, -1e9f};
        int fences = 0;
        for (GameObject* go : Runtime::AllObjects()) {
            if (go->IsTemplate() || !go->name.starts_with("FenceLow_Wood")) continue;
            const Vector3 p = go->transform()->position();
            low = {std::min(low.x, p.x), 0.0f, std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), 0.0f, std::max(high.z, p.z)};
            ++fences;
        }
        // The box is worth using only if the name prefix caught exactly the pen's pieces; one
        // stray fence elsewhere would stretch it.
        ASSERT_EQ(fences, 6);
        auto inside = [&](const Vector3& p) { return p.x > low.x && p.x < high.x && p.z > low.z && p.z < high.z; };
        auto animalsInside = [&] {
            int n = 0;
            for (GameObject* go : Runtime::AllObjects()) {
                const auto* health = go->GetComponent<AIHealth>();
                // The null test has to come before the reads of health, as most objects carry no
                // AIHealth.
                n += !go->IsTemplate() && go->activeInHierarchy() && health != nullptr &&
                     health->healthType == Global::Types::HealthType::HealthTypes::Animal && !health->isDead &&
                     inside(go->transform()->position());
            }
            return n;
        };
        Frames(60, 1.0f / 30.0f);
        EXPECT_GE(animalsInside(), 1) << "once the world has built";

        // The player walks through the pen from west to east (meeting each animal point), then
        // stands at its east fence and is heard.
        const float midZ = (low.z + high.z) * 0.5f;
        // The ground along the way, read before the body stands there to meet the rays.
        std::vector<Vector3> way;
        // With fences at x 458 and 466 the way runs from 456 to about 466.5. One step of 0.1 a
        // frame is 3 units a second, and far less than the checker's radius of 0.5, so the sphere
        // cannot jump over a point.
        for (float x = low.x - 2.0f; x <= high.x + 0.5f; x += 0.1f) way.push_back({x, GroundAt(x, midZ) + 0.8f, midZ});
        // Player lifts the position by 0.8 and the way already includes that, so it is taken off
        // first.
        GameObject* player = Player(way.front() - Vector3(0.0f, 0.8f, 0.0f));
        GameObject* checker = GameObject::Create("SpawnChecker");
        checker->transform()->SetParent(player->transform(), false);
        checker->layer = LayerMask::NameToLayer("SpawnChecker");
        auto* sphere = checker->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.5f);
        for (const Vector3& at : way) {
            player->transform()->SetPosition(at);
            Frames(1, 1.0f / 30.0f);
        }
        for (int frame = 0; frame < 240; ++frame) {
            if (frame % 60 == 0) noise->BroadcastNoiseNow(player->transform()->position(), 30.0f);
            Frames(1, 1.0f / 30.0f);
        }
        EXPECT_GE(animalsInside(), 1) << "after the player walked through it";
        // The pen's own animal is one of them.
        int own = 0;
        for (GameObject* go : Runtime::AllObjects()) {
            const auto* point = go->GetComponent<MapAnimalPoint>();
            if (point == nullptr || go->IsTemplate() || !inside(go->transform()->position())) continue;
            ++own;
            const GameObject* animal = point->SpawnedAnimal();
            ASSERT_NE(animal, nullptr);
            EXPECT_TRUE(inside(animal->transform()->position()))
                << "it stands at " << animal->transform()->position().x << ", " << animal->transform()->position().z;
        }
        // Without this count the loop would pass when no point lies in the pen, having checked
        // nothing.
        EXPECT_EQ(own, 1);
    }
}

} // namespace
