#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/startup/GameplayManager.h"
#include "menus/world/MapList.h"
#include "support/EngineFixture.h"
#include "world/building/Interactable_Bed.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Engine;

class WorldNavigationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        SceneManager::LoadSceneImmediate(MapList::SceneOf(0));
        Frames(2);
        Physics::SyncTransforms();
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Loot")->AddComponent<LootDropManager>();
        GameObject::Create("Game")->AddComponent<GameplayManager>();
        noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
    }
    void TearDown() override
    {
        Interactable_Bed::AllBeds.clear();
        EngineFixture::TearDown();
    }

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
        player->transform()->SetPosition(feet + Vector3(0.0f, 0.8f, 0.0f));
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<CapsuleCollider>()->SetHeight(1.6f);
        GameObject* marker = GameObject::Create("SightTrigger");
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
    ASSERT_TRUE(ai->AIAgent->isOnNavMesh());
    // It hears the player behind the house and goes to look.
    noise->BroadcastNoiseNow(player->transform()->position(), 40.0f);

    float nearest = (street - yard).magnitude();
    int inside = 0, frames = 0;
    for (; frames < 1200 && nearest > 2.5f; ++frames) {
        Frames(1, 1.0f / 30.0f);
        const Vector3 at = zombie->transform()->position();
        inside += house.Contains({at.x, 20.0f, at.z});
        nearest = std::min(nearest, (Vector3(at.x, 0.0f, at.z) - Vector3(yard.x, 0.0f, yard.z)).magnitude());
    }
    EXPECT_LT(nearest, 2.5f) << "it reached the player after " << frames << " frames; it stands at "
                             << zombie->transform()->position().x << ", " << zombie->transform()->position().z;
    EXPECT_EQ(inside, 0) << "it went round the house, not through its walls";
    EXPECT_EQ(ai->TargetLocked.Get(), player->transform()) << "and saw the player once round the corner";
}

} // namespace
