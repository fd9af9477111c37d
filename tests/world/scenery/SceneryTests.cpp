/*
 * Tests the scenery: how many plants a spawner tries to place, billboards that turn to the camera,
 * the culling that switches renderers by the camera's view, and the moving water offset. Much of
 * it is about the culling and the billboards together, since a billboard out of view may be left
 * unturned but must face the camera as soon as it is seen. The culling tests again when the camera
 * changes, so tests change an object, turn the camera slightly and run a frame before they check.
 * Several expected values are worked out afresh from the geometry rather than taken from the
 * culling itself.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "world/scenery/Billboard.h"
#include "world/scenery/LFC.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/scenery/WaterAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Face = BillboardType::BillboardFaceType;

class SceneryTest : public TestSupport::EngineFixture {};

// The product of multiplier and density is rounded to the nearest whole number, and a half goes to
// the even neighbour: 2.5 gives 2, while 3.5 gives 4. A negative multiplier gives no attempts
// instead of a negative count.
TEST(VegetationDensityTest, Attempts_RoundHalvesToEven)
{
    const struct {
        float multiplier;
        int density;
        int attempts;
    } cases[] = {{1.0f, 100, 100}, {0.025f, 100, 2}, {0.035f, 100, 4}, {0.0f, 100, 0}, {-1.0f, 100, 0}};
    for (const auto& c : cases) EXPECT_EQ(VegetationMainSpawner::AttemptsFor(c.multiplier, c.density), c.attempts) << c.multiplier;
}

// The list of spawners is static and so outlives a scene. Leaving the scene must take the old
// spawner out, and new ones are appended, which makes the last one made the last in the list.
TEST_F(SceneryTest, MainSpawnerInstances_HoldOnlyTheLiveScenesSpawners)
{
    GameObject::Create("Old")->AddComponent<VegetationMainSpawner>();
    Runtime::Shutdown(); // the scene is left
    GameObject::Create("Trees")->AddComponent<VegetationMainSpawner>();
    auto* grass = GameObject::Create("Grass")->AddComponent<VegetationMainSpawner>();
    ASSERT_EQ(VegetationMainSpawner::MainSpawnerInstances.size(), 2u);
    EXPECT_EQ(VegetationMainSpawner::MainSpawnerInstances.back().Get(), grass);
}

// For a camera pitched by 20 and turned by 70 degrees, a billboard takes both angles, only the 70
// or only the 20. The camera has no roll here.
TEST(BillboardFaceTest, FaceTypes_TakeYawPitchOrTheWholeCameraRotation)
{
    const Quaternion camera = Quaternion::Euler(20.0f, 70.0f, 0.0f);
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::AllAxis) == camera);
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::YAxisOnly) == Quaternion::Euler(0, 70, 0));
    EXPECT_TRUE(BillboardsManager::FaceRotation(camera, Face::XAxisOnly) == Quaternion::Euler(20, 0, 0));
}

// The manager finds billboards without being told of them here, and a destroyed one has to be gone
// from its count after the next frame.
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

// The change version of a transform moves on when it is written to, so equal versions prove that
// nothing was written, which an equal rotation alone would not.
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
    // Lets the billboards register and take their first turn, so the versions read next belong to
    // a settled scene.
    Frames(2);
    const std::uint64_t still = grass->transform()->ChangeVersion();
    const std::uint64_t stillSign = sign->transform()->ChangeVersion();
    const std::uint64_t stillLeaf = leaf->transform()->ChangeVersion();
    Frames(3);
    EXPECT_EQ(grass->transform()->ChangeVersion(), still) << "a still camera moves nothing";
    EXPECT_EQ(sign->transform()->ChangeVersion(), stillSign);
    EXPECT_EQ(leaf->transform()->ChangeVersion(), stillLeaf) << "nor one under a still parent";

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
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared; near 1 means equal.
        EXPECT_GT(std::fabs(Quaternion::Dot(q, c.facing)), 0.99999f) << c.name;
    }
}

// The camera stands at the origin and looks along +z, so the cube at z = 10 is seen and the one at
// -10 is not. After the half turn it is the other way round.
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
    // The destroyed cube must no longer be counted, nor its renderer touched.
    EXPECT_EQ(lfc->TotalObjects, 1);
    EXPECT_TRUE(behind->GetComponent<Renderer>()->enabled());
}

namespace {
// A field of grass quads around the origin: top-level ones, ones under an evenly turned and
// scaled holder and ones under an unevenly stretched holder, of all three face types.
// A camera on a 1280 x 720 screen, and a culling of one tag that runs from it.
Camera* CullingCamera(float farClip = 1000.0f)
{
    // A fixed screen size keeps the shape of the view the same for each test, whatever ran before.
    Screen::Reset(1280, 720);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->farClipPlane = farClip;
    return camera;
}

// Starts a culling of one tag. The switch is set last, when camera and tag are in place; the first
// test of the objects comes with the next frame.
LFC* RunCulling(Camera* camera, const std::string& tag)
{
    auto* lfc = GameObject::Create("Culling")->AddComponent<LFC>();
    lfc->playerCamera = camera;
    lfc->tagsToCull = {tag};
    lfc->run = true;
    return lfc;
}

// Object i has its face type in faces[i]; the two lists must stay the same length and order. The
// objects are held by Ref because tests destroy some of them, after which Get returns null while
// the index stays valid.
struct GrassField {
    std::vector<Ref<GameObject>> grass;
    std::vector<Face> faces;

    explicit GrassField(int count)
    {
        GameObject* even = GameObject::Create("Even");
        even->transform()->SetPosition({3.0f, 0.0f, -2.0f});
        even->transform()->SetEulerAngles({0.0f, 35.0f, 0.0f});
        even->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        GameObject* stretched = GameObject::Create("Stretched");
        stretched->transform()->SetEulerAngles({0.0f, 20.0f, 0.0f});
        stretched->transform()->SetLocalScale({1.0f, 3.0f, 0.5f});
        // No holder, an evenly scaled one and an unevenly stretched one: each needs a different
        // amount of care when a box is worked out from a rotation.
        Transform* holders[] = {nullptr, even->transform(), stretched->transform()};
        const Face kinds[] = {Face::YAxisOnly, Face::AllAxis, Face::XAxisOnly};
        // The holder changes with each object and the face type after every three, so nine objects
        // in a row cover all combinations. Object 4, for example, gets the even holder and
        // AllAxis. Rows have 20 objects, 3 apart.
        for (int i = 0; i < count; ++i) {
            GameObject* g = Primitives::CreatePrimitive(PrimitiveType::Quad, "Grass" + std::to_string(i));
            g->tag = "Grass";
            if (Transform* holder = holders[i % 3]) g->transform()->SetParent(holder, false);
            // Set after the parent and in world space, so the grid stays regular although two
            // thirds of the objects hang under a turned or scaled holder.
            g->transform()->SetPosition({static_cast<float>(i % 20) * 3.0f - 30.0f, 0.5f,
                                         static_cast<float>(i / 20) * 3.0f - 30.0f});
            g->transform()->SetLocalScale({1.5f, 1.0f, 1.0f});
            auto* billboard = g->AddComponent<Billboard>();
            faces.push_back(kinds[(i / 3) % 3]);
            billboard->yAxisOnly = faces.back() == Face::YAxisOnly;
            billboard->xAxisOnly = faces.back() == Face::XAxisOnly;
            grass.emplace_back(g);
        }
    }
};

// The box a renderer would have if its object faced `facing` in the world.
Bounds BoxFacing(const GameObject& g, const Quaternion& facing)
{
    const Transform* t = g.transform();
    const Mesh* mesh = g.GetComponent<MeshFilter>()->sharedMesh().get();
    Matrix4x4 m = Matrix4x4::TRS(t->position(), facing, t->localScale());
    if (const Transform* parent = t->parent()) {
        // Under a parent the wanted world rotation is first turned into a local one. The parent's
        // whole matrix is then applied, since an uneven scale above a rotation shears the object
        // and no single position, rotation and scale could describe that.
        const Quaternion local = Quaternion::Inverse(parent->rotation()) * facing;
        m = parent->localToWorldMatrix() * Matrix4x4::TRS(t->localPosition(), local, t->localScale());
    }
    return TransformBounds(mesh->bounds(), m);
}

// How far a box is from changing sides of the frustum; near zero the two ways of building the
// same box may round apart.
float Margin(const std::array<Plane, 6>& planes, const Bounds& b)
{
    float margin = 1e9f;
    for (const Plane& p : planes) {
        // Half the box's size measured along the plane's normal. The centre's distance plus this
        // is that of the corner furthest inside, and the box is wholly outside once it is
        // negative. With a reach of 1 and a centre at -1 the corner touches the plane and the
        // margin is 0.
        const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y
                            + std::fabs(p.normal.z) * b.extents.z;
        const float d = p.GetDistanceToPoint(b.center);
        margin = std::min({margin, std::fabs(d + reach)});
    }
    return margin;
}
} // namespace

// Compares the culling with a separate calculation for each blade of grass over a series of camera
// poses. The culling may skip turning what it hides, but its decisions must be those it would
// reach had everything been turned.
TEST_F(SceneryTest, LFC_WithBillboards_SwitchesAsIfEveryBillboardFacedTheCamera)
{
    auto* camera = CullingCamera(40.0f);
    GameObject* cam = camera->gameObject();
    auto* manager = GameObject::Create("Billboards")->AddComponent<BillboardsManager>();
    GrassField field(400);
    auto* lfc = RunCulling(camera, "Grass");

    // The poses mix turns on the spot, small and large, with moves and steep pitches. The far
    // plane at 40 cuts through the field, so distance hides grass as well as direction.
    const struct {
        Vector3 position, angles;
    } poses[] = {{{0, 2, 0}, {10, 0, 0}},    {{0, 2, 0}, {10, 30, 0}},   {{0, 2, 0}, {10, 210, 0}},
                 {{5, 4, -8}, {35, 90, 0}},  {{5, 4, -8}, {35, 95, 0}},  {{-20, 1, 10}, {0, 300, 0}},
                 {{-20, 1, 10}, {80, 300, 0}}, {{0, 2, 0}, {-20, 120, 0}}, {{0, 2, 0}, {10, 121, 0}}};
    int unturned = 0;
    for (std::size_t step = 0; step < std::size(poses); ++step) {
        SCOPED_TRACE(step);
        if (step == 4) {
            // Plants pulled up mid-way: the rest keep their place in both lists.
            for (std::size_t i = 0; i < field.grass.size(); i += 7) Destroy(field.grass[i].Get());
            Frames(1);
        }
        cam->transform()->SetPosition(poses[step].position);
        cam->transform()->SetEulerAngles(poses[step].angles);
        Frames(1);
        const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
        int expectedVisible = 0;
        for (std::size_t i = 0; i < field.grass.size(); ++i) {
            const GameObject* g = field.grass[i].Get();
            if (g == nullptr) continue;
            // The rotation this blade should have under the current camera, whether or not it has
            // been turned.
            const Quaternion facing = BillboardsManager::FaceRotation(cam->transform()->rotation(), field.faces[i]);
            const Bounds box = BoxFacing(*g, facing);
            const bool inside = GeometryUtility::TestPlanesAABB(planes, box);
            if (inside) ++expectedVisible;
            const bool enabled = g->GetComponent<Renderer>()->enabled();
            // A mismatch counts only when the box is clearly on one side, more than a thousandth
            // from changing over.
            if (enabled != inside && Margin(planes, box) > 1e-3f) {
                ADD_FAILURE() << g->name << " inside " << inside;
            }
            // Hidden grass may keep an old rotation and is only counted; visible grass must face
            // the camera in the same frame in which it appears.
            const bool faces = std::fabs(Quaternion::Dot(g->transform()->rotation(), facing)) > 0.9999f;
            if (enabled) {
                EXPECT_TRUE(faces) << g->name << " is seen facing away";
            }
            if (!faces) ++unturned;
        }
        // The tolerance of 2 leaves room for boxes that touch a plane, where rounding may decide
        // either way.
        EXPECT_NEAR(lfc->VisibleObjects, expectedVisible, 2);
    }
    // Shows that turning was really skipped somewhere; if everything were turned in each pose, the
    // checks above would say nothing about hidden billboards.
    EXPECT_GT(unturned, 0) << "billboards out of view are left as they stand";
    EXPECT_EQ(lfc->TotalObjects, static_cast<int>(manager->Count()));
}

// Hidden billboards are passed over by the manager as long as the culling runs. When it stops, by
// its switch or by being destroyed, none may stay marked as hidden, or it would never turn again.
TEST_F(SceneryTest, LFC_Stopped_GivesItsHiddenBillboardsBackToTheManager)
{
    const struct {
        const char* label;
        bool destroy;
    } cases[] = {{"run cleared", false}, {"culling destroyed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case from an empty scene, so no objects or lists of the case before take
        // part.
        Runtime::Shutdown();
        auto* camera = CullingCamera(40.0f);
        GameObject* cam = camera->gameObject();
        GameObject::Create("Billboards")->AddComponent<BillboardsManager>();
        // 120 objects fill only the rows from z = -30 to -15, so the first camera pose, looking
        // along +z, has the whole field behind it, and the half turn then brings part of it into
        // view.
        GrassField field(120);
        auto* lfc = RunCulling(camera, "Grass");
        cam->transform()->SetEulerAngles({10, 0, 0});
        Frames(2);
        cam->transform()->SetEulerAngles({10, 180, 0});
        Frames(1);
        if (c.destroy) Destroy(lfc->gameObject());
        else lfc->run = false;
        // Gives the stopped culling a frame to release its billboards before the camera turns once
        // more.
        Frames(1);
        cam->transform()->SetEulerAngles({15, 90, 0});
        Frames(1);
        // No exception for grass out of view this time: without a culling the manager has to turn
        // all of it.
        for (std::size_t i = 0; i < field.grass.size(); ++i) {
            const Quaternion facing = BillboardsManager::FaceRotation(cam->transform()->rotation(), field.faces[i]);
            EXPECT_GT(std::fabs(Quaternion::Dot(field.grass[i]->transform()->rotation(), facing)), 0.9999f)
                << field.grass[i]->name;
        }
    }
}

// The culling keeps each box and flag between tests and trusts them while the object's stamps
// stand still; every way an object's box or flag can change behind its back must still be
// seen at the next test, which must switch the renderer as a fresh look at the object would.
TEST_F(SceneryTest, LFC_SeesEveryChangeOfAnObjectBetweenTests)
{
    // Makes a new mesh on each call, with the cube's shape but a box of its own, so the shared
    // cube mesh is never altered.
    const auto bigBox = [] {
        auto mesh = std::make_shared<Mesh>(*Primitives::SharedMesh(PrimitiveType::Cube));
        mesh->SetBounds(Bounds(Vector3::zero(), {40, 40, 40}));
        return mesh;
    };
    // Each row names a change, the state before it and the state a fresh look would give. The
    // sizes decide the result: a cube at z = -10 scaled by 30 reaches from -25 to 5 and so into
    // view, while the big box at -15 reaches z = 5 until a small mesh or none takes its place.
    const struct {
        const char* change;
        Vector3 start;      // where the holder of the tagged cube stands (the camera looks along +z)
        bool big;           // the cube's mesh reaches 20 m each way (a box 40 m wide)
        bool shownBefore;   // as the first test leaves it
        std::function<void(GameObject& cube)> apply;
        bool shownAfter;
    } cases[] = {
        {"moved out of view", {0, 0, 10}, false, true, [](GameObject& g) { g.transform()->SetPosition({0, 0, -10}); }, false},
        {"moved into view", {0, 0, -10}, false, false, [](GameObject& g) { g.transform()->SetPosition({0, 0, 10}); }, true},
        {"holder moved it into view", {0, 0, -10}, false, false, [](GameObject& g) { g.transform()->parent()->SetPosition({0, 0, 20}); }, true},
        {"scaled into view", {0, 0, -10}, false, false, [](GameObject& g) { g.transform()->SetLocalScale({30, 30, 30}); }, true},
        {"holder scaled it into view", {0, 0, -10}, false, false, [](GameObject& g) { g.transform()->parent()->SetLocalScale({30, 30, 30}); }, true},
        {"mesh swapped for a big one", {0, 0, -10}, false, false, [&](GameObject& g) { g.GetComponent<MeshFilter>()->SetSharedMesh(bigBox()); }, true},
        {"mesh swapped for a small one", {0, 0, -15}, true, true,
         [](GameObject& g) { g.GetComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube)); }, false},
        {"its mesh's box edited in place", {0, 0, -10}, false, false,
         [](GameObject& g) { g.GetComponent<MeshFilter>()->sharedMesh()->SetBounds(Bounds(Vector3::zero(), {40, 40, 40})); }, true},
        {"filter destroyed, a point left behind", {0, 0, -15}, true, true, [](GameObject& g) { Destroy(g.GetComponent<MeshFilter>()); }, false},
        {"switched off by other code in view", {0, 0, 10}, false, true, [](GameObject& g) { g.GetComponent<Renderer>()->SetEnabled(false); }, true},
        {"switched on by other code out of view", {0, 0, -10}, false, false, [](GameObject& g) { g.GetComponent<Renderer>()->SetEnabled(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Runtime::Shutdown();
        auto* camera = CullingCamera(60.0f);
        GameObject* cam = camera->gameObject();
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetPosition(c.start);
        GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube, "Cube");
        // An own mesh, so editing its box in place touches no other test.
        if (c.big) cube->GetComponent<MeshFilter>()->SetSharedMesh(bigBox());
        else cube->GetComponent<MeshFilter>()->mesh();
        // Without keeping the world position, the cube sits exactly at its holder, so the start
        // position and a scaling of the holder act on it directly.
        cube->transform()->SetParent(holder->transform(), false);
        cube->tag = "Tree";
        // A still neighbour in view: it must stay as it is whatever happens to the cube.
        GameObject* neighbour = Primitives::CreatePrimitive(PrimitiveType::Cube, "Neighbour");
        neighbour->transform()->SetPosition({2, 0, 12});
        neighbour->tag = "Tree";
        auto* lfc = RunCulling(camera, "Tree");
        // Lets the culling take in both cubes and store their boxes, so that the change below
        // meets kept values and not a first look.
        Frames(2);
        auto* renderer = cube->GetComponent<Renderer>();
        ASSERT_EQ(renderer->enabled(), c.shownBefore);
        c.apply(*cube);
        // A still camera tests nothing.
        const bool asLeft = renderer->enabled();
        Frames(1);
        EXPECT_EQ(renderer->enabled(), asLeft);
        // A small turn tests again.
        cam->transform()->SetEulerAngles({0, 1, 0});
        Frames(1);
        EXPECT_EQ(renderer->enabled(), c.shownAfter);
        // The same question asked directly of the current view and the renderer's current box, as
        // a guard against a wrong entry in the table above.
        EXPECT_EQ(renderer->enabled(),
                  GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*camera), renderer->bounds()));
        EXPECT_TRUE(neighbour->GetComponent<Renderer>()->enabled());
        // The neighbour always counts as one, the cube only when it is shown.
        EXPECT_EQ(lfc->VisibleObjects, c.shownAfter ? 2 : 1);
    }
}

// A billboard the culling put out of view is not turned, and its any-facing box is kept; when
// other code moves it (or its holder) into view it must be seen, switched on and faced.
TEST_F(SceneryTest, LFC_HiddenBillboardMovedIntoViewIsShownFacingTheCamera)
{
    const struct {
        const char* change;
        bool byHolder;
    } cases[] = {{"moved itself", false}, {"its holder moved", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Runtime::Shutdown();
        auto* camera = CullingCamera(60.0f);
        GameObject* cam = camera->gameObject();
        GameObject::Create("Billboards")->AddComponent<BillboardsManager>();
        GameObject* holder = GameObject::Create("Holder");
        // The blade starts 20 behind the camera with no offset from its holder, so moving either
        // one to z = 20 puts it straight ahead.
        holder->transform()->SetPosition({0, 0, -20});
        GameObject* grass = Primitives::CreatePrimitive(PrimitiveType::Quad, "Grass");
        grass->tag = "Grass";
        grass->transform()->SetParent(holder->transform(), false);
        grass->AddComponent<Billboard>();
        auto* lfc = RunCulling(camera, "Grass");
        Frames(2);
        // This turn makes the culling test the blade once more while it is still hidden, so its
        // kept box is in use before the move.
        cam->transform()->SetEulerAngles({0, 1, 0});
        Frames(1);
        auto* renderer = grass->GetComponent<Renderer>();
        ASSERT_FALSE(renderer->enabled());
        // Confirms the starting point: the blade must really be marked as hidden, or the move
        // would prove nothing.
        ASSERT_TRUE(grass->GetComponent<Billboard>()->IsCulled());
        if (c.byHolder) holder->transform()->SetPosition({0, 0, 20});
        else grass->transform()->SetPosition({0, 0, 20});
        // The move alone is not enough, since the culling tests only when the camera changes. The
        // blade has neither axis flag, so it is expected to take the camera's whole rotation,
        // including these 3 degrees.
        cam->transform()->SetEulerAngles({0, 3, 0});
        Frames(1);
        EXPECT_TRUE(renderer->enabled());
        EXPECT_FALSE(grass->GetComponent<Billboard>()->IsCulled());
        EXPECT_GT(std::fabs(Quaternion::Dot(grass->transform()->rotation(), cam->transform()->rotation())), 0.9999f);
        EXPECT_EQ(lfc->VisibleObjects, 1);
    }
}

// A plant pulled up leaves its slot in the change stamps to the next object made: the culling
// must drop the old entry, not take the newcomer for it.
TEST_F(SceneryTest, LFC_DropsADestroyedRendererWhoseSlotANewObjectTook)
{
    auto* camera = CullingCamera();
    GameObject* cam = camera->gameObject();
    GameObject* plant = Primitives::CreatePrimitive(PrimitiveType::Cube, "Plant");
    plant->tag = "Grass";
    plant->transform()->SetPosition({0, 0, 10});
    // Remembered now, because the plant is gone by the time the slot is compared.
    const std::uint32_t slot = plant->StampSlot();
    GameObject* still = Primitives::CreatePrimitive(PrimitiveType::Cube, "Still");
    still->tag = "Grass";
    still->transform()->SetPosition({3, 0, 10});
    auto* lfc = RunCulling(camera, "Grass");
    Frames(2);
    ASSERT_EQ(lfc->TotalObjects, 2);
    Destroy(plant);
    // The slot is free for another object only once the destruction has been carried out, so the
    // frame has to pass before the newcomer is made.
    Frames(1);
    // Untagged, behind the camera: not the culling's to switch.
    GameObject* newcomer = Primitives::CreatePrimitive(PrimitiveType::Cube, "Newcomer");
    newcomer->transform()->SetPosition({0, 0, -10});
    // The test depends on the slot being handed on; if it were not, the checks below would pass
    // without having tested anything.
    ASSERT_EQ(newcomer->StampSlot(), slot);
    cam->transform()->SetEulerAngles({0, 2, 0});
    Frames(1);
    EXPECT_TRUE(newcomer->GetComponent<Renderer>()->enabled());
    // Only the cube that was left alone remains, tracked and visible.
    EXPECT_EQ(lfc->TotalObjects, 1);
    EXPECT_EQ(lfc->VisibleObjects, 1);
}

// The offset climbs by 0.01 a second to 0.25 at 25 seconds and falls back at the same rate: at
// 37.5 it is 12.5 seconds from the end, which gives 0.125. It is back at zero after 50, so the
// wave repeats without a jump.
TEST(WaterAnimationTest, Offset_IsATriangleWaveOfFiftySeconds)
{
    const struct {
        float t, offset;
    } cases[] = {{0, 0}, {12.5f, 0.125f}, {25, 0.25f}, {37.5f, 0.125f}, {50, 0}};
    for (const auto& c : cases) EXPECT_NEAR(WaterAnimation::OffsetAt(c.t), c.offset, 1e-5f) << c.t;
}

} // namespace
