/*
 * Checks the camera's projection, its frustum and the choice of which renderers are drawn. SetUp
 * fixes the screen at 1280 by 720 and creates a tagged camera that is moved and tilted; the
 * round-trip and ray tests use that pose. Tests with worked distances first put the camera at the
 * origin with no rotation, so that z is the distance ahead. Drawn runs a new cull on each call, so
 * a changed setting shows in the next check.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

#include <algorithm>

using namespace Engine;

namespace {

// Screen and QualitySettings are static and outlive a test, so the fixture puts them back to known
// values around each one.
class CameraTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Undoes the 800 by 800 size that the field of view test leaves behind.
        Screen::Reset(1280, 720);
        QualitySettings::Reset();
        // The LOD test's distances assume a bias of one and no cap on the level, so both are set
        // explicitly instead of relying on what Reset chooses.
        QualitySettings::lodBias = 1.0f;
        QualitySettings::maximumLODLevel = 0;
        GameObject* go = GameObject::Create("Camera");
        // Camera::main finds the camera by this tag.
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        // With both an offset and two rotations in play, a dropped or swapped transform step
        // changes the results; at the origin it could go unnoticed.
        go->transform()->SetPosition({2.0f, 3.0f, -10.0f});
        go->transform()->SetEulerAngles({15.0f, 20.0f, 0.0f});
    }
    void TearDown() override
    {
        QualitySettings::Reset();
        EngineFixture::TearDown();
    }
    // Looks for the pointer in a freshly culled list. False does not say why: frustum, mask, layer
    // distance, LOD and a disabled renderer all look alike, so tests change one cause at a time.
    bool Drawn(const Renderer* r)
    {
        std::vector<Renderer*> visible;
        RenderSystem::Cull(*camera, visible);
        return std::find(visible.begin(), visible.end(), r) != visible.end();
    }

    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenPoint_RoundTripsThroughScreenToWorldPoint)
{
    // The last point is little more than one unit from the camera, which covers close range as
    // well as distant points.
    const Vector3 points[] = {{2, 3, 0}, {5, 1, 20}, {-4, 6, 40}, {2.5f, 2.9f, -9.0f}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        EXPECT_GT(screen.z, 0.0f);
        // The depth in screen.z is what makes the way back unique; x and y alone describe a whole
        // line of points.
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointToRay_PassesThroughTheWorldPointDrawnThere)
{
    const Vector3 target{6.0f, -1.0f, 25.0f};
    const Vector3 screen = camera->WorldToScreenPoint(target);
    const Ray ray = camera->ScreenPointToRay(Vector2(screen.x, screen.y));
    // Measured from the ray's own origin, not from the camera, because the ray starts on the near
    // plane.
    const Vector3 toTarget = (target - ray.origin).normalized();
    // Both vectors have length one, so this allows an angle of about a quarter of a degree.
    EXPECT_GT(Vector3::Dot(toTarget, ray.direction), 0.99999f);
    // The ray starts on the near plane.
    const float along = Vector3::Dot(ray.origin - camera->transform()->position(), camera->transform()->forward());
    // The distance is taken along forward, not along the ray, so it equals the near distance for
    // off-centre pixels too.
    EXPECT_NEAR(along, camera->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, ScreenCentre_LooksAlongForwardAndScreenYGrowsUpwards)
{
    const Ray centre = camera->ScreenPointToRay(Vector2(640.0f, 360.0f));
    EXPECT_GT(Vector3::Dot(centre.direction, camera->transform()->forward()), 0.99999f);
    // Ten units ahead and one unit aside: each point must land past the centre, 640 by 360, on the
    // matching axis.
    const Vector3 above = camera->transform()->position() + camera->transform()->forward() * 10 + camera->transform()->up();
    const Vector3 right = camera->transform()->position() + camera->transform()->forward() * 10 + camera->transform()->right();
    EXPECT_GT(camera->WorldToScreenPoint(above).y, 360.0f);
    EXPECT_GT(camera->WorldToScreenPoint(right).x, 640.0f);
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndAspectFollowsTheScreen)
{
    camera->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    camera->fieldOfView = 90.0f;
    // At 45 degrees up the point sits on the top edge of the screen.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-5f);
    Screen::SetResolution(800, 800, false);
    EXPECT_NEAR(camera->aspect(), 1.0f, 1e-5f);
    // On a square screen the horizontal half angle is 45 degrees as well, so x = 10 at depth 10
    // lies on the right edge.
    EXPECT_NEAR(camera->WorldToViewportPoint({10, 0, 10}).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, FrustumPlanes_TestBoxesInsideOutsideAndAcross)
{
    camera->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
    struct Case {
        const char* what;
        Bounds box;
        bool expected;
    };
    // The left edge at depth 10 is 10 * tan(30 degrees) * 1280 / 720 = 10.26. That assumes a
    // vertical field of view of 60 degrees, which this test does not set, so a changed camera
    // default moves the edge. The box around the camera has no corner inside the frustum, so
    // testing corners alone would reject it.
    const Case cases[] = {
        {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind", Bounds({0, 0, -5}, {1, 1, 1}), false},
        {"past the far plane", Bounds({0, 0, 120}, {1, 1, 1}), false},
        {"across the far plane", Bounds({0, 0, 100}, {1, 1, 4}), true},
        {"far to the left", Bounds({-30, 0, 10}, {1, 1, 1}), false},
        {"across the left edge", Bounds({-10.5f, 0, 10}, {2, 2, 2}), true},   // edge at x = -10.26
        {"above", Bounds({0, 20, 10}, {1, 1, 1}), false},
        {"around the camera", Bounds({0, 0, 0}, {2, 2, 2}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.expected) << c.what;
    // The point lies well inside, so positive distances show that all the planes face inwards.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 10}), 0.0f);
}

TEST_F(CameraTest, Cull_HonoursFrustumCullingMaskAndLayerDistances)
{
    camera->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    GameObject* near = Primitives::CreatePrimitive(PrimitiveType::Cube, "near");
    near->transform()->SetPosition({0, 0, 20});
    near->layer = 8;
    GameObject* far = Primitives::CreatePrimitive(PrimitiveType::Cube, "far");
    far->transform()->SetPosition({0, 0, 60});
    far->layer = 8;
    GameObject* aside = Primitives::CreatePrimitive(PrimitiveType::Cube, "aside");
    aside->transform()->SetPosition({0, 0, -20});
    auto* nearR = near->GetComponent<Renderer>();
    auto* farR = far->GetComponent<Renderer>();

    EXPECT_TRUE(Drawn(nearR));
    EXPECT_TRUE(Drawn(farR));
    EXPECT_FALSE(Drawn(aside->GetComponent<Renderer>()));

    // The limit falls between the two cubes at 20 and 60, and applies to layer 8, which both are
    // on.
    camera->layerCullDistances[8] = 40.0f;
    EXPECT_TRUE(Drawn(nearR));
    EXPECT_FALSE(Drawn(farR));

    camera->cullingMask = ~(1u << 8);
    EXPECT_FALSE(Drawn(nearR));
    // The full mask is restored so that the next result can come from the disabled renderer alone.
    camera->cullingMask = ~0u;
    nearR->SetEnabled(false);
    EXPECT_FALSE(Drawn(nearR));
}

TEST_F(CameraTest, LODGroup_ChoosesLevelBySizeOnScreenAndCullsBeyondTheLast)
{
    camera->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    camera->fieldOfView = 60.0f;
    GameObject* tree = GameObject::Create("Tree");
    GameObject* lod0 = Primitives::CreatePrimitive(PrimitiveType::Cube, "LOD0");
    GameObject* lod1 = Primitives::CreatePrimitive(PrimitiveType::Cube, "LOD1");
    lod0->transform()->SetParent(tree->transform(), false);
    lod1->transform()->SetParent(tree->transform(), false);
    auto* group = tree->AddComponent<LODGroup>();
    group->SetLODs({LOD{0.5f, {lod0->GetComponent<Renderer>()}}, LOD{0.1f, {lod1->GetComponent<Renderer>()}}});
    group->size = 1.0f;
    // Relative height = size / (2 * distance * tan(30 degrees)).
    struct Case {
        float distance;
        int level;
    };
    // Relative heights are about 1.08, 0.43, 0.108 and 0.087 against the limits 0.5 and 0.1. The
    // last is below both, so the level is -1 and neither cube may be drawn.
    const Case cases[] = {{0.8f, 0}, {2.0f, 1}, {8.0f, 1}, {10.0f, -1}};
    for (const Case& c : cases) {
        tree->transform()->SetPosition({0, 0, c.distance});
        EXPECT_EQ(group->SelectLOD(*camera), c.level) << c.distance;
        EXPECT_EQ(Drawn(lod0->GetComponent<Renderer>()), c.level == 0) << c.distance;
        EXPECT_EQ(Drawn(lod1->GetComponent<Renderer>()), c.level == 1) << c.distance;
    }
    QualitySettings::lodBias = 2.0f;
    tree->transform()->SetPosition({0, 0, 10.0f});
    // The bias doubles the height at distance 10 from 0.087 to 0.173, which is above 0.1 again.
    EXPECT_EQ(group->SelectLOD(*camera), 1);
}

TEST_F(CameraTest, MainCamera_IsTheFirstEnabledTaggedOne)
{
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that the next null result is due to the inactive object and not to
    // the component.
    camera->SetEnabled(true);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

} // namespace
