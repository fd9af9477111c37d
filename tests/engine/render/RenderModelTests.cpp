/*
 * Checks the render side's data without reading pixels: materials, meshes, bounds, static
 * settings, particles, the registries of live components and the frame built from them. Most tests
 * create objects, change them and read back either a component or the frame that BuildFrame
 * gathers. Screen, quality and render settings are static, so a test that changes them also resets
 * them at its end. Tests that destroy objects let a frame pass before they look at the registries.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>

using namespace Engine;

namespace {

class RenderModelTest : public TestSupport::EngineFixture {};

// Both renderers start on one shared material, so the red edit shows through the other renderer.
// The first material() call gives its renderer a private copy, which from then on is also what its
// sharedMaterial() returns; the offset set on it must not reach the original.
TEST_F(RenderModelTest, Material_InstanceIsPrivateToTheRendererAndSharedEditsReachEveryUser)
{
    auto shared = std::make_shared<Material>("Standard");
    shared->name = "Water";
    GameObject* a = Primitives::CreatePrimitive(PrimitiveType::Quad);
    GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Quad);
    auto* ra = a->GetComponent<Renderer>();
    auto* rb = b->GetComponent<Renderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    shared->SetColor(Color::red());
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::red());

    auto own = ra->material();
    own->SetMainTextureOffset({0.125f, 0.125f});
    EXPECT_EQ(own->name, "Water (Instance)");
    EXPECT_EQ(ra->material(), own);   // made once
    EXPECT_EQ(shared->mainTextureOffset(), Vector2::zero());
    EXPECT_EQ(ra->sharedMaterial()->mainTextureOffset(), Vector2(0.125f, 0.125f));
}

// Reads the missing property twice: both give magenta, yet just one log line may name it. A Skybox
// material knows its horizon colour without one being set.
TEST_F(RenderModelTest, Material_MissingPropertyReadsMagentaAndLogsOnce)
{
    Material sky("Standard");
    sky.name = "NotASky";
    EXPECT_EQ(sky.GetColor("SkyColor"), Color::magenta());
    EXPECT_EQ(sky.GetColor("SkyColor"), Color::magenta());
    int lines = 0;
    for (const auto& l : logLines) lines += l.find("SkyColor") != std::string::npos;
    EXPECT_EQ(lines, 1);

    Material real("Skybox");
    real.SetColor("SkyColor", Color::blue());
    real.SetFloat("StarDensity", 0.5f);
    EXPECT_EQ(real.GetColor("SkyColor"), Color::blue());
    EXPECT_FLOAT_EQ(real.GetFloat("StarDensity"), 0.5f);
    EXPECT_TRUE(real.HasProperty("SkyHorizonColor"));
}

// The first list is no whole triangle, and the second uses index 3 where the three vertices end at
// 2. Both are refused through the return value.
TEST_F(RenderModelTest, Mesh_RefusesBadTrianglesAndAllows32BitIndices)
{
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_EQ(m.triangles().size(), 3u);

    Mesh big;
    big.vertices.resize(70000);
    big.indexFormat = IndexFormat::UInt16;
    // Index 69999 exists among the 70,000 vertices, so only the format stands in the way: 16 bits
    // end at 65,535.
    EXPECT_FALSE(big.SetTriangles({0, 1, 69999}));
    big.indexFormat = IndexFormat::UInt32;
    EXPECT_TRUE(big.SetTriangles({0, 1, 69999}));
}

// Works on a copy, so the mesh that Primitives returned stays as it was.
TEST_F(RenderModelTest, Mesh_RecalculatedNormalsFaceOutOfPrimitives)
{
    for (auto mesh : {Primitives::Box(), Primitives::Sphere(), Primitives::Capsule(), Primitives::Cylinder()}) {
        auto copy = std::make_shared<Mesh>(*mesh);
        copy->RecalculateNormals();
        const auto& t = copy->triangles();
        ASSERT_FALSE(t.empty()) << mesh->name;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 centre = (copy->vertices[t[i]] + copy->vertices[t[i + 1]] + copy->vertices[t[i + 2]]) / 3.0f;
            // The cross product of two edges points to the side given by the triangle's winding.
            // These shapes are convex and centred on the origin, so a positive dot product with
            // the triangle's centre means it faces outward.
            const Vector3 face = Vector3::Cross(copy->vertices[t[i + 1]] - copy->vertices[t[i]],
                                                copy->vertices[t[i + 2]] - copy->vertices[t[i]]);
            ASSERT_GT(Vector3::Dot(face, centre), 0.0f) << mesh->name << " triangle " << i / 3;
        }
        copy->RecalculateBounds();
        // All four shapes reach 0.5 from the centre along x.
        EXPECT_NEAR(copy->bounds().extents.x, 0.5f, 1e-4f) << mesh->name;
    }
}

// The scaled cube has half sizes 1, 2 and 1. Turned by 45 degrees about y, its world box reaches
// cos 45 + sin 45 = 1.414 along x, while the height stays 2.
TEST_F(RenderModelTest, WorldBounds_FollowTheTransform)
{
    GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetPosition({10, 0, 0});
    cube->transform()->SetLocalScale({2, 4, 2});
    cube->transform()->SetEulerAngles({0, 45, 0});
    const Bounds b = cube->GetComponent<Renderer>()->bounds();
    EXPECT_EQ(b.center, Vector3(10, 0, 0));
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
}

// The levels run from 0 to 7. A request outside is moved to the nearest end, so 12 gives 7 and -3
// gives 0, and the negative one is named in the log.
TEST_F(RenderModelTest, QualityLevels_ClampAndApplyTheirValues)
{
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::Disable);
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All);
    QualitySettings::SetQualityLevel(12);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(LogContains("level -3 does not exist"));
    QualitySettings::Reset();
}

// A width of 0 is refused and the old size stays, while the valid call after it changes both the
// size and the full-screen flag.
TEST_F(RenderModelTest, Screen_RefusesEmptySizes)
{
    Screen::Reset(1280, 720);
    Screen::SetResolution(0, 600, false);
    EXPECT_EQ(Screen::width(), 1280);
    Screen::SetResolution(1152, 648, true);
    EXPECT_EQ(Screen::width(), 1152);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::Reset(1280, 720);
}

// Linear fog is the share of the way from start to end: at 20 it is (20 - 10) / (30 - 10) = 0.5,
// held at 0 before the start and at 1 past the end. The squared mode is only checked to grow with
// distance. With fog switched off the factor is 0 however far the point is.
TEST_F(RenderModelTest, Fog_GrowsWithDistanceByMode)
{
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 30.0f;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(5.0f), 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20.0f), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(40.0f), 1.0f);
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogDensity = 0.05f;
    EXPECT_LT(RenderSettings::FogFactor(10.0f), RenderSettings::FogFactor(20.0f));
    RenderSettings::fog = false;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(1000.0f), 0.0f);
    RenderSettings::Reset();
}

// Puts one object of each kind in front of a camera at the origin and checks which list of the
// frame it lands in.
TEST_F(RenderModelTest, Frame_GathersLightsTransparencyParticlesAndLines)
{
    Screen::Reset(640, 360);
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.5f;
    sun->transform()->SetEulerAngles({90, 0, 0});

    GameObject* opaque = Primitives::CreatePrimitive(PrimitiveType::Cube);
    opaque->transform()->SetPosition({0, 0, 5});
    GameObject* glass = Primitives::CreatePrimitive(PrimitiveType::Cube);
    glass->transform()->SetPosition({1, 0, 6});
    auto glassMat = std::make_shared<Material>("Standard");
    // The render queue alone sends this cube to the transparent list; its shader is the same as
    // any Standard material's.
    glassMat->renderQueue = Material::TransparentQueue;
    glass->GetComponent<Renderer>()->SetSharedMaterial(glassMat);

    GameObject* fx = GameObject::Create("Smoke");
    fx->transform()->SetPosition({0, 0, 8});
    auto* ps = fx->AddComponent<ParticleSystem>();
    fx->AddComponent<ParticleSystemRenderer>();
    ps->Emit(3);
    GameObject* laser = GameObject::Create("Laser");
    auto* line = laser->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 3}, {0, 0, 9}});

    RenderFrame frame;
    RenderSystem::BuildFrame(frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    const CameraView& v = frame.cameras[0];
    EXPECT_EQ(v.opaque.size(), 1u);
    EXPECT_EQ(v.transparent.size(), 1u);
    // One draw for the whole particle system, though it holds three particles, and one for the
    // line.
    ASSERT_EQ(v.dynamic.size(), 2u);
    EXPECT_TRUE(frame.lighting.hasSun);
    // A pitch of 90 degrees points the light straight down. Its colour arrives already multiplied
    // by the intensity, so the red of the untouched light colour becomes 0.5.
    EXPECT_NEAR(frame.lighting.sunDirection.y, -1.0f, 1e-4f);
    EXPECT_NEAR(frame.lighting.sunColor.r, 0.5f, 1e-5f);
    RenderSystem::RenderNow();
    EXPECT_TRUE(opaque->GetComponent<Renderer>()->isVisible());
    Screen::Reset(1280, 720);
}

} // namespace

namespace {

// A template carries its components but stays out of the registries. A copy enters them, whether
// it was made from the template or from a live object, and leaves them when destroyed.
TEST_F(RenderModelTest, InstantiatedCopies_RegisterAndUnregisterThemselves)
{
    GameObject* lamp = GameObject::CreateTemplate("Lamp");
    lamp->AddComponent<Light>()->intensity = 3.0f;
    lamp->AddComponent<Camera>();
    lamp->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube));
    lamp->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Light::All().empty());
    EXPECT_TRUE(Renderer::All().empty());

    GameObject* copy = Instantiate(lamp);
    ASSERT_EQ(Light::All().size(), 1u);
    EXPECT_FLOAT_EQ(Light::All()[0]->intensity, 3.0f);
    EXPECT_EQ(Light::All()[0]->gameObject(), copy);
    EXPECT_EQ(Renderer::All().size(), 1u);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    // Copying a live object as well.
    GameObject* second = Instantiate(copy);
    EXPECT_EQ(Light::All().size(), 2u);
    EXPECT_EQ(Renderer::All().size(), 2u);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    Destroy(copy);
    Destroy(second);
    // The frame lets the two Destroy calls take effect before the registries are read.
    Frames(1);
    EXPECT_TRUE(Light::All().empty());
    EXPECT_TRUE(Renderer::All().empty());
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

} // namespace

namespace {

// 100 per second for 0.1 s gives 10 particles. Another 0.3 s would bring 40, so the limit of 30
// holds; at 0.4 s none has reached its lifetime of 0.5 s yet.
TEST_F(RenderModelTest, ParticleSystem_EmitsAtItsRateUpToTheLimitAndAgesOut)
{
    GameObject* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 100.0f;
    ps->startLifetime = 0.5f;
    ps->maxParticles = 30;
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 30);   // capped
    // This rate asks for ten million particles in a 0.01 s step, and the limit has to hold there
    // too.
    ps->rateOverTime = 1e9f;
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Stop();
    // 0.6 s is longer than the lifetime of 0.5 s, so with emission stopped the last particle is
    // gone after this step.
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

} // namespace

namespace {

// First fills and empties the registry through scene loads, then checks that removing single lines
// keeps the others in the order they were made.
TEST_F(RenderModelTest, Registry_UnloadingASceneOfManyRenderersLeavesNoneAndKeepsLineOrder)
{
    constexpr int Many = 3000;
    SceneManager::RegisterScene(110, "RenderersField", [] {
        auto mesh = Primitives::SharedMesh(PrimitiveType::Cube);
        for (int i = 0; i < Many; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            go->AddComponent<MeshRenderer>();
            // Children go with their parents.
            if (i % 3 == 0) {
                GameObject* child = GameObject::Create("Child");
                child->transform()->SetParent(go->transform(), false);
                child->AddComponent<LineRenderer>();
            }
        }
    });
    SceneManager::RegisterScene(111, "Empty", [] { GameObject::Create("nothing"); });
    SceneManager::LoadSceneImmediate(110);
    // Every third box, starting with the first, has a child with a line: 3000 + 1000 = 4000
    // renderers.
    EXPECT_EQ(Renderer::All().size(), static_cast<std::size_t>(Many + Many / 3));
    SceneManager::LoadSceneImmediate(111);
    EXPECT_TRUE(Renderer::All().empty());

    // Lines are drawn in the order they were made; a removed one leaves the rest in place.
    Screen::Reset(640, 360);
    GameObject::Create("Camera")->AddComponent<Camera>();
    std::vector<LineRenderer*> lines;
    for (int i = 0; i < 4; ++i) {
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositions({{static_cast<float>(i), 0, 3}, {static_cast<float>(i), 0, 9}});
        // Each line gets a material of its own, since the material pointer is what tells the draws
        // apart in the frame.
        line->SetSharedMaterial(std::make_shared<Material>("Standard"));
        lines.push_back(line);
    }
    // Builds a fresh frame on every call, so it shows the registry as it stands then. It needs the
    // camera made above, as at(0) throws on a frame without one.
    const auto drawnOrder = [] {
        RenderFrame frame;
        RenderSystem::BuildFrame(frame);
        std::vector<const Material*> order;
        for (const DynamicDraw& d : frame.cameras.at(0).dynamic) order.push_back(d.material);
        return order;
    };
    // Takes one from the middle: a removal that moved the last entry into the gap would give 0, 3,
    // 2 instead of 0, 2, 3.
    Destroy(lines[1]->gameObject());
    Frames(1);
    auto* late = GameObject::Create("Line")->AddComponent<LineRenderer>();
    late->SetPositions({{0, 1, 3}, {0, 1, 9}});
    late->SetSharedMaterial(std::make_shared<Material>("Standard"));
    EXPECT_EQ(drawnOrder(), (std::vector<const Material*>{lines[0]->sharedMaterial().get(),
                                                          lines[2]->sharedMaterial().get(),
                                                          lines[3]->sharedMaterial().get(),
                                                          late->sharedMaterial().get()}));
    // Here just the component is destroyed, while the call below destroys a whole object; both
    // ways have to unregister the line.
    Destroy(lines[0]);
    Destroy(lines[3]->gameObject());
    Frames(1);
    EXPECT_EQ(drawnOrder(), (std::vector<const Material*>{lines[2]->sharedMaterial().get(),
                                                          late->sharedMaterial().get()}));
    EXPECT_EQ(Renderer::All().size(), 2u);
    Screen::Reset(1280, 720);
}

// Bounds are read before and after each change, so a box kept from an earlier state would show up
// as a wrong centre or extent.
TEST_F(RenderModelTest, MeshRendererBounds_FollowMovesMeshSwapsAndFilterChanges)
{
    GameObject* go = GameObject::Create("Box");
    auto* renderer = go->AddComponent<MeshRenderer>();
    // No filter yet: a point at the object.
    go->transform()->SetPosition({1, 2, 3});
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero());
    EXPECT_EQ(renderer->DrawnMesh(), nullptr);

    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube));
    EXPECT_EQ(renderer->DrawnMesh(), filter->sharedMesh().get());
    EXPECT_NEAR(renderer->bounds().extents.x, 0.5f, 1e-6f);
    EXPECT_NEAR(renderer->bounds().center.z, 3.0f, 1e-6f);

    // The steps build on each other, so each row expects the sum of all changes up to it, and
    // moving a row changes the numbers after it. The mesh is made private before its box is
    // edited, so the shared cube that a later step returns to stays intact. That edit shows the
    // scale at work: a box centre 1 up, at scale 2, lifts the world centre from 10 to 12.
    const struct {
        const char* change;
        std::function<void()> apply;
        Vector3 centre;
        Vector3 extents;
    } steps[] = {
        {"move", [&] { go->transform()->SetPosition({4, 0, 0}); }, {4, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"parent moves", [&] {
             GameObject* holder = GameObject::Create("Holder");
             // Passing true keeps the world position, so the move of the holder that follows lifts
             // the box from (4, 0, 0) to (4, 10, 0).
             go->transform()->SetParent(holder->transform(), true);
             holder->transform()->SetPosition({0, 10, 0});
         }, {4, 10, 0}, {0.5f, 0.5f, 0.5f}},
        {"scale", [&] { go->transform()->SetLocalScale({2, 2, 2}); }, {4, 10, 0}, {1, 1, 1}},
        {"turn", [&] { go->transform()->SetRotation(Quaternion::Euler(0, 45, 0)); }, {4, 10, 0},
         {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"own copy of the mesh", [&] { filter->mesh(); }, {4, 10, 0}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"mesh box edited in place", [&] { filter->sharedMesh()->SetBounds(Bounds({0, 1, 0}, {1, 2, 1})); }, {4, 12, 0}, {std::sqrt(2.0f), 2, std::sqrt(2.0f)}},
        {"other mesh", [&] { filter->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube)); }, {4, 10, 0},
         {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"switched off and on", [&] { renderer->SetEnabled(false); renderer->SetEnabled(true); }, {4, 10, 0},
         {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"holder stretched", [&] { go->transform()->parent()->SetLocalScale({1, 3, 1}); }, {4, 10, 0},
         {std::sqrt(2.0f), 3, std::sqrt(2.0f)}},
        // The old transform is freed: a box still read through it would be stale or worse.
        {"transform replaced, then moved", [&] {
             // The parent, turn and scale have to carry over to the new transform: the extents
             // stay as they were and only the centre moves.
             go->AddComponent<RectTransform>();
             go->transform()->SetPosition({7, 10, 0});
         }, {7, 10, 0}, {std::sqrt(2.0f), 3, std::sqrt(2.0f)}},
    };
    for (const auto& s : steps) {
        s.apply();
        const Bounds b = renderer->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.center[axis], s.centre[axis], 1e-4f) << s.change << " axis " << axis;
            EXPECT_NEAR(b.extents[axis], s.extents[axis], 1e-4f) << s.change << " axis " << axis;
        }
    }

    // The filter destroyed: the renderer draws nothing and no stale mesh is read.
    Destroy(filter);
    // Without a frame in between, the destroyed filter could still be attached when the renderer
    // is asked.
    Frames(1);
    EXPECT_EQ(renderer->DrawnMesh(), nullptr);
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero());
    EXPECT_NEAR(renderer->bounds().center.x, 7.0f, 1e-4f);

    // A new filter: drawn and boxed again.
    auto* again = go->AddComponent<MeshFilter>();
    again->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube));
    EXPECT_EQ(renderer->DrawnMesh(), again->sharedMesh().get());
    // The cube's half size 0.5, times its own scale 2, times the holder's 3.
    EXPECT_NEAR(renderer->bounds().extents.y, 3.0f, 1e-4f);
    EXPECT_NEAR(renderer->bounds().center.x, 7.0f, 1e-4f);
}

} // namespace

namespace {

// A street's worth of surfaces: a near road, houses of two colours along it and the ground
// far off. The opaque list draws runs of one material and mesh together (one instanced
// draw each), the run holding the nearest item first and each run near to far.
TEST_F(RenderModelTest, OpaqueFrame_RunsOfOneMaterialAndMeshGoNearestFirst)
{
    Screen::Reset(640, 360);
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto road = std::make_shared<Material>("Standard");
    auto brown = std::make_shared<Material>("Standard");
    auto grey = std::make_shared<Material>("Standard");
    auto ground = std::make_shared<Material>("Standard");
    struct Placed {
        PrimitiveType type;
        std::shared_ptr<Material> material;
        float z;
    };
    // Listed out of depth order and with materials mixed, so the expected order can only come from
    // sorting.
    const Placed placed[] = {
        {PrimitiveType::Cube, brown, 30}, {PrimitiveType::Cube, grey, 12},  {PrimitiveType::Plane, ground, 90},
        {PrimitiveType::Cube, brown, 20}, {PrimitiveType::Cube, road, 3},   {PrimitiveType::Sphere, brown, 15},
        {PrimitiveType::Cube, grey, 40},  {PrimitiveType::Cube, brown, 25}, {PrimitiveType::Cube, road, 6},
    };
    for (const Placed& p : placed) {
        GameObject* go = Primitives::CreatePrimitive(p.type);
        go->transform()->SetPosition({0, 0, p.z});
        go->GetComponent<Renderer>()->SetSharedMaterial(p.material);
    }

    RenderFrame frame;
    RenderSystem::BuildFrame(frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    const std::vector<DrawItem>& opaque = frame.cameras[0].opaque;
    // All nine objects lie in view; one culled away would make the depth list below meaningless.
    ASSERT_EQ(opaque.size(), std::size(placed));
    std::vector<float> depths;
    // The depths are all different, so z is enough to tell which object an item stands for. The
    // brown sphere makes a run of its own although it shares its material with the brown cubes,
    // because the mesh differs.
    for (const DrawItem& item : opaque) depths.push_back(item.model.GetPosition().z);
    // Road (3, 6), grey cubes (12, 40), the brown sphere (15), brown cubes (20, 25, 30), ground.
    EXPECT_EQ(depths, (std::vector<float>{3, 6, 12, 40, 15, 20, 25, 30, 90}));
    // Where item i differs from the one before it, a run has just ended, and no later item may
    // have that run's material and mesh again. The search starts at i + 1 because item i is
    // already known to differ.
    for (std::size_t i = 1; i < opaque.size(); ++i) {
        const bool sameRun = opaque[i].material == opaque[i - 1].material && opaque[i].mesh == opaque[i - 1].mesh;
        for (std::size_t k = i + 1; k < opaque.size() && !sameRun; ++k)
            EXPECT_FALSE(opaque[k].material == opaque[i - 1].material && opaque[k].mesh == opaque[i - 1].mesh)
                << "a run is drawn in one piece, item " << k;
    }
    Screen::Reset(1280, 720);
}

} // namespace
