#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "menus/world/MapList.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The test ground is laid out by several content files; a prop dropped onto a spawn or respawn
// point makes zombies, animals and loot appear inside it, or the player start stuck.
class TestGroundLayoutTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        SceneManager::LoadScene(MapList::SceneOf(0));
        Frames(3);
        Physics::SyncTransforms();
    }

    // Solid colliders in a box, leaving out the ground surfaces it stands on and the player.
    static std::string SolidsIn(const Vector3& center, const Vector3& halfExtents)
    {
        std::ostringstream out;
        for (Collider* c : Physics::OverlapBox(center, halfExtents, Quaternion::identity(), Physics::AllLayers,
                                               QueryTriggerInteraction::Ignore)) {
            const GameObject* go = c->gameObject();
            if (go->CompareTag("Terrain") || go->CompareTag("Road") || go->CompareTag("Player")) continue;
            out << ' ' << go->name;
        }
        return out.str();
    }
};

TEST_F(TestGroundLayoutTest, SpawnVolumes_HoldNoProps)
{
    const GameObject* points = GameObject::Find("SpawnPoints");
    ASSERT_NE(points, nullptr);
    ASSERT_GE(points->transform()->childCount(), 6u);
    for (std::size_t i = 0; i < points->transform()->childCount(); ++i) {
        const GameObject* point = points->transform()->GetChild(i)->gameObject();
        const Collider* volume = point->GetComponent<Collider>();
        ASSERT_NE(volume, nullptr) << point->name;
        const Bounds b = volume->bounds();
        EXPECT_EQ(SolidsIn(b.center, b.extents), "") << point->name << " overlaps these";
    }
}

TEST_F(TestGroundLayoutTest, RespawnPoints_LeaveRoomForThePlayer)
{
    const GameObject* points = GameObject::Find("RespawnPoints");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->transform()->childCount(), 3u);
    // A standing body about the respawn marker.
    const Vector3 body{0.4f, 0.85f, 0.4f};
    for (std::size_t i = 0; i < points->transform()->childCount(); ++i) {
        const Transform* point = points->transform()->GetChild(i);
        EXPECT_EQ(SolidsIn(point->position(), body), "") << point->gameObject()->name << " overlaps these";
    }
}

} // namespace
