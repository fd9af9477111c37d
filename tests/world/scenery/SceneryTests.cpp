#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "world/scenery/Billboard.h"
#include "world/scenery/LFC.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/scenery/WaterAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using namespace Engine;
using Face = BillboardType::BillboardFaceType;

class SceneryTest : public TestSupport::EngineFixture {};

TEST(VegetationDensityTest, Attempts_RoundHalvesToEven)
{
    const struct {
        float multiplier;
        int density;
        int attempts;
    } cases[] = {{1.0f, 100, 100}, {0.025f, 100, 2}, {0.035f, 100, 4}, {0.0f, 100, 0}, {-1.0f, 100, 0}};
    for (const auto& c : cases) EXPECT_EQ(VegetationMainSpawner::AttemptsFor(c.multiplier, c.density), c.attempts) << c.multiplier;
}

TEST_F(SceneryTest, MainSpawnerInstances_HoldOnlyTheLiveScenesSpawners)
{
    GameObject::Create("Old")->AddComponent<VegetationMainSpawner>();
    Runtime::Shutdown(); // the scene is left
    GameObject::Create("Trees")->AddComponent<VegetationMainSpawner>();
    auto* grass = GameObject::Create("Grass")->AddComponent<VegetationMainSpawner>();
    ASSERT_EQ(VegetationMainSpawner::MainSpawnerInstances.size(), 2u);
    EXPECT_EQ(VegetationMainSpawner::MainSpawnerInstances.back().Get(), grass);
}

TEST(BillboardFaceTest, FaceTypes_TakeYawPitchOrTheWholeCameraRotation)
{
    const Quaternion camera = Quaternion::Euler(20.0f, 70.0f, 0.0f);
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::AllAxis) == camera);
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::YAxisOnly) == Quaternion::Euler(0, 70, 0));
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::XAxisOnly) == Quaternion::Euler(20, 0, 0));
}

TEST_F(SceneryTest, Billboards_TurnToTheCameraAndLeaveTheListWhenDestroyed)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetEulerAngles({10, 40, 0});
    auto* manager = GameObject::Create("Billboards")->AddComponent<BillboardsManager>();
    GameObject* grass = GameObject::Create("Grass");
    grass->AddComponent<Billboard>()->yAxisOnly = true;
    Frames(2);
    EXPECT_EQ(manager->Count(), 1u);
    EXPECT_TRUE(grass->transform()->rotation() == Quaternion::Euler(0, 40, 0));
    Destroy(grass);
    Frames(1);
    EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(SceneryTest, Billboards_StandStillUnderAStillCameraAndFollowItsTurns)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetEulerAngles({10, 40, 0});
    GameObject::Create("Billboards")->AddComponent<BillboardsManager>();
    GameObject* grass = GameObject::Create("Grass");
    grass->AddComponent<Billboard>()->yAxisOnly = true;
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<Billboard>();
    // One under a turned parent faces the camera in the world all the same.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetEulerAngles({0, 90, 0});
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(holder->transform(), false);
    leaf->AddComponent<Billboard>()->xAxisOnly = true;
    Frames(2);
    const std::uint64_t still = grass->transform()->ChangeVersion();
    const std::uint64_t stillSign = sign->transform()->ChangeVersion();
    Frames(3);
    EXPECT_EQ(grass->transform()->ChangeVersion(), still) << "a still camera moves nothing";
    EXPECT_EQ(sign->transform()->ChangeVersion(), stillSign);

    // Someone else turns one: the next frame faces it to the camera again.
    grass->transform()->SetRotation(Quaternion::identity());
    cam->transform()->SetEulerAngles({25, 130, 0});
    Frames(1);
    const struct {
        const char* name;
        GameObject* object;
        Quaternion facing;
    } cases[] = {{"yaw only", grass, Quaternion::Euler(0, 130, 0)},
                 {"whole rotation", sign, Quaternion::Euler(25, 130, 0)},
                 {"pitch only, under a parent", leaf, Quaternion::Euler(25, 0, 0)}};
    for (const auto& c : cases) {
        const Quaternion q = c.object->transform()->rotation();
        EXPECT_GT(std::fabs(Quaternion::Dot(q, c.facing)), 0.99999f) << c.name;
    }
}

TEST_F(SceneryTest, LFC_SwitchesRenderersByTheFrustumAndDropsDestroyedOnes)
{
    GameObject* cam = GameObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    GameObject* ahead = Primitives::CreatePrimitive(PrimitiveType::Cube, "Ahead");
    ahead->tag = "Tree";
    ahead->transform()->SetPosition({0, 0, 10});
    GameObject* behind = Primitives::CreatePrimitive(PrimitiveType::Cube, "Behind");
    behind->tag = "Grass";
    behind->transform()->SetPosition({0, 0, -10});
    auto* lfc = GameObject::Create("Culling")->AddComponent<LFC>();
    lfc->playerCamera = camera;
    lfc->tagsToCull = {"Tree", "Grass"};
    lfc->run = true;
    Frames(1);
    EXPECT_EQ(lfc->TotalObjects, 2);
    EXPECT_EQ(lfc->VisibleObjects, 1);
    EXPECT_TRUE(ahead->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(behind->GetComponent<Renderer>()->enabled());
    Destroy(ahead);
    cam->transform()->SetEulerAngles({0, 180, 0}); // a turn alone tests again
    Frames(2);
    EXPECT_EQ(lfc->TotalObjects, 1);
    EXPECT_TRUE(behind->GetComponent<Renderer>()->enabled());
}

TEST(WaterAnimationTest, Offset_IsATriangleWaveOfFiftySeconds)
{
    const struct {
        float t, offset;
    } cases[] = {{0, 0}, {12.5f, 0.125f}, {25, 0.25f}, {37.5f, 0.125f}, {50, 0}};
    for (const auto& c : cases) EXPECT_NEAR(WaterAnimation::OffsetAt(c.t), c.offset, 1e-5f) << c.t;
}

} // namespace
