/*
 * Builds small scenes of boxes, capsules, a mesh and a terrain, and checks what rays, sphere casts
 * and overlap queries report about them. Expected distances come from plain geometry. The world
 * and the query settings are static state reached through Physics, so some table-driven tests call
 * Runtime::Shutdown and Physics::Reset before they build each case's scene, while others keep one
 * scene across their cases to see changes take effect. Two tests near the end send the same ray
 * through Raycast and RaycastAll and compare the answers.
 */
#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class QueryTest : public TestSupport::PhysicsFixture {};

TEST_F(QueryTest, Raycast_ReportsNearestHitWithPointNormalDistanceAndObject)
{
    GameObject* nearBox = Box("Near", Vector3(0, 0, 5));
    Box("Far", Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.Get(), nearBox->GetComponent<Collider>());
    EXPECT_EQ(hit.gameObject.Get(), nearBox);
    EXPECT_EQ(hit.transform.Get(), nearBox->transform());
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // The box spans 4.5 to 5.5 along z, so the ray meets its near face at 4.5, and the normal
    // there points back along -z.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(QueryTest, Raycast_DistanceLimitsAndInfiniteReach)
{
    Box("Far", Vector3(0, 0, 3000));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), Mathf::Infinity));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 2000.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back()));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2999.5f, 0.05f);
}

TEST_F(QueryTest, Raycast_LayerMaskSkipsOtherLayers)
{
    struct Case {
        int nearLayer;
        std::uint32_t mask;
        const char* expected;
    };
    // Each bit of the mask admits one layer. With the near box on layer 8, ~(1u << 8) drops just
    // that box and the ray goes on to the far one; 1u << 9 admits neither. DefaultRaycastLayers
    // leaves out layer 2, so the near box there is met when its own bit is given.
    const Case cases[] = {
        {8, Physics::DefaultRaycastLayers, "Near"},
        {8, ~(1u << 8), "Far"},
        {2, Physics::DefaultRaycastLayers, "Far"},  // "Ignore Raycast"
        {2, 1u << 2, "Near"},
        {8, 1u << 9, nullptr},
    };
    for (const Case& c : cases) {
        // Boxes of the case before would still stand in the ray's way, so the world is emptied
        // first. No step follows the building: queries find new colliders at once.
        Runtime::Shutdown();
        Physics::Reset();
        Box("Near", Vector3(0, 0, 5), Vector3::one(), c.nearLayer);
        Box("Far", Vector3(0, 0, 10));
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << "layer " << c.nearLayer;
            continue;
        }
        ASSERT_TRUE(found) << "layer " << c.nearLayer << " mask " << c.mask;
        EXPECT_EQ(hit.gameObject->name, c.expected) << "layer " << c.nearLayer << " mask " << c.mask;
    }
}

TEST_F(QueryTest, Queries_HitTriggersUnlessTheCallOrTheGlobalSettingSaysNot)
{
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        bool hitsTrigger;
    };
    // UseGlobal defers to the setting. The last two rows set the global flag against the call to
    // show that the call wins.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, true},
        {false, QueryTriggerInteraction::UseGlobal, false},
        {true, QueryTriggerInteraction::Ignore, false},
        {false, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        Runtime::Shutdown();
        Physics::Reset();
        GameObject* trigger = Box("Trigger", Vector3(0, 0, 5));
        trigger->GetComponent<Collider>()->SetIsTrigger(true);
        Box("Solid", Vector3(0, 0, 10));
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::AllLayers, c.q));
        EXPECT_EQ(hit.gameObject->name, c.hitsTrigger ? "Trigger" : "Solid");
        // The probe spans 4.8 to 5.2 along z, wholly inside the trigger and far from the solid
        // box's face at 9.5, so it finds the trigger or nothing.
        const auto overlaps = Physics::OverlapSphere(Vector3(0, 0, 5), 0.2f, Physics::AllLayers, c.q);
        EXPECT_EQ(overlaps.size(), c.hitsTrigger ? 1u : 0u);
        EXPECT_EQ(Physics::CheckSphere(Vector3(0, 0, 5), 0.2f, Physics::AllLayers, c.q), c.hitsTrigger);
    }
}

// Every query, on a lone trigger and on a trigger that is one part of a body with a solid part
// behind it (as a character's sensor sphere is).
TEST_F(QueryTest, EveryQuery_PassesTriggersWhenToldToIgnoreThemAndMeetsThemWhenToldToCollide)
{
    struct Case {
        const char* name;
        bool onBody;
        QueryTriggerInteraction q;
        bool meetsTrigger;
    };
    const Case cases[] = {
        {"lone, ignore", false, QueryTriggerInteraction::Ignore, false},
        {"lone, collide", false, QueryTriggerInteraction::Collide, true},
        {"body part, ignore", true, QueryTriggerInteraction::Ignore, false},
        {"body part, collide", true, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        Runtime::Shutdown();
        Physics::Reset();
        // The global default says the opposite of the call, so only the call can decide.
        Physics::SetQueriesHitTriggers(!c.meetsTrigger);
        // In both layouts the sensor spans z = 4 to 6 and the hull 7.5 to 8.5, so one set of
        // numbers serves them all. Under the body, the hull's local 3 adds to the owner's 5.
        GameObject* owner = GameObject::Create("Owner");
        owner->transform()->SetPosition(Vector3(0, 0, 5));
        GameObject* sensor = GameObject::Create("Sensor");
        sensor->transform()->SetParent(owner->transform(), false);
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->SetRadius(1.0f);
        sphere->SetIsTrigger(true);
        GameObject* solid = nullptr;
        if (c.onBody) {
            owner->AddComponent<Rigidbody>()->SetUseGravity(false);
            solid = GameObject::Create("Hull");
            solid->transform()->SetParent(owner->transform(), false);
            solid->transform()->SetLocalPosition(Vector3(0, 0, 3));
            solid->AddComponent<BoxCollider>();
        } else {
            solid = Box("Hull", Vector3(0, 0, 8));
        }
        const char* first = c.meetsTrigger ? "Sensor" : "Hull";

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::AllLayers, c.q))
            << c.name;
        // Read through the collider's object, since hit.gameObject names the body's object for
        // either part of a body.
        EXPECT_EQ(hit.collider->gameObject()->name, first) << c.name;
        const auto all = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 100.0f, Physics::AllLayers, c.q);
        ASSERT_FALSE(all.empty()) << c.name;
        EXPECT_EQ(all.size(), c.meetsTrigger ? 2u : 1u) << c.name;
        EXPECT_EQ(all.front().collider->gameObject()->name, first) << c.name;
        ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.2f, Vector3::forward(), hit, 100.0f, Physics::AllLayers, c.q))
            << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name, first) << c.name;
        // The distance is how far the sphere's centre travels: the sensor's surface at 4 less the
        // radius 0.2 gives 3.8, and the hull's face at 7.5 less 0.2 gives 7.3.
        EXPECT_NEAR(hit.distance, c.meetsTrigger ? 3.8f : 7.3f, 0.05f) << c.name;

        const Vector3 inSensor(0, 0, 4.5f);
        EXPECT_EQ(Physics::OverlapSphere(inSensor, 0.2f, Physics::AllLayers, c.q).size(), c.meetsTrigger ? 1u : 0u)
            << c.name;
        EXPECT_EQ(Physics::OverlapBox(inSensor, Vector3::one() * 0.2f, Quaternion::identity(), Physics::AllLayers, c.q)
                      .size(),
                  c.meetsTrigger ? 1u : 0u)
            << c.name;
        EXPECT_EQ(Physics::CheckSphere(inSensor, 0.2f, Physics::AllLayers, c.q), c.meetsTrigger) << c.name;
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 8), 0.2f, Physics::AllLayers, c.q).size(), 1u)
            << c.name << ": the solid part is always met";
    }
}

// A collider switched between solid and trigger after it joined the world, and the parts a
// caster skips: the nearest ray (and the one skipping parts) takes each as it is now.
TEST_F(QueryTest, NearestRay_TakesTriggerFlagsAsTheyAreNowAndPassesSkippedParts)
{
    // Gate, Owner and Wall stand in line at 3, 6 and 10, so the name that comes back tells how
    // many were passed. All three join the world as solids before any flag changes.
    GameObject* gate = Box("Gate", Vector3(0, 0, 3));
    GameObject* owner = GameObject::Create("Owner");
    owner->transform()->SetPosition(Vector3(0, 0, 6));
    owner->AddComponent<Rigidbody>()->SetUseGravity(false);
    owner->AddComponent<BoxCollider>();
    Box("Wall", Vector3(0, 0, 10));
    Steps(1);
    Collider* gateCollider = gate->GetComponent<Collider>();
    Collider* hull = owner->GetComponent<Collider>();
    struct Case {
        const char* name;
        bool gateTrigger;
        bool hullTrigger;
        QueryTriggerInteraction q;
        std::vector<const Collider*> skip;
        const char* first;
    };
    // The rows run in order against one world, so "both solid again" tests the way back from
    // trigger to solid. One skip list names the farther collider first, as its order must not
    // matter.
    const Case cases[] = {
        {"both solid", false, false, QueryTriggerInteraction::Ignore, {}, "Gate"},
        {"the gate made a trigger", true, false, QueryTriggerInteraction::Ignore, {}, "Owner"},
        {"the gate a trigger, met when asked", true, false, QueryTriggerInteraction::Collide, {}, "Gate"},
        {"both triggers", true, true, QueryTriggerInteraction::Ignore, {}, "Wall"},
        {"both solid again", false, false, QueryTriggerInteraction::Ignore, {}, "Gate"},
        {"the gate skipped", false, false, QueryTriggerInteraction::Ignore, {gateCollider}, "Owner"},
        {"both skipped", false, false, QueryTriggerInteraction::Ignore, {hull, gateCollider}, "Wall"},
        {"a skipped trigger met when asked", true, false, QueryTriggerInteraction::Collide, {gateCollider}, "Owner"},
    };
    for (const Case& c : cases) {
        gateCollider->SetIsTrigger(c.gateTrigger);
        hull->SetIsTrigger(c.hullTrigger);
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::RaycastSkipping(Vector3::zero(), Vector3::forward(), hit, c.skip, 50.0f, Physics::AllLayers, c.q))
            << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name, c.first) << c.name;
        // Raycast takes no skip list, so it can be held to the same answer only when the list is
        // empty.
        if (c.skip.empty()) {
            ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 50.0f, Physics::AllLayers, c.q)) << c.name;
            EXPECT_EQ(hit.collider->gameObject()->name, c.first) << c.name;
        }
    }
}

// Overlap queries answer for the shapes themselves, not their bounds: a probe in the corner of
// a turned box's bounds, or just clear of a face, meets nothing.
TEST_F(QueryTest, Overlaps_CountOnlyShapesTheProbeTouches)
{
    // The turned box's faces lie 1 m from its centre along the diagonals of x and z. The probe at
    // (1.2, 1.2) is 1.70 from the centre, so 0.70 clear of the face, though its 0.3 radius reaches
    // into the bounds. At (0.8, 0.8) the gap is 0.13 and it touches.
    GameObject* turned = Box("Turned", Vector3::zero(), Vector3(2, 2, 2));
    turned->transform()->SetEulerAngles(Vector3(0, 45, 0));
    GameObject* crate = Box("Crate", Vector3(9, 0, 0), Vector3(2, 2, 2));
    Steps(1);
    crate->transform()->SetPosition(Vector3(10, 0, 0));  // moved once it was in the world
    // The crate's near face is now at x = 9, so the probe at 8.6 ends at 8.9 and misses. At the
    // old place the face was at 8 and the same probe would be inside, so that row also catches a
    // stale position.
    Steps(1);
    struct Case {
        const char* name;
        Vector3 at;
        float radius;
        bool meets;
    };
    // The turned box reaches 1.414 m along x and z; its bounds' corner (1.414, 1.414) is 0.586 m
    // beyond its edge.
    const Case cases[] = {
        {"in the corner of the turned box's bounds", Vector3(1.2f, 0, 1.2f), 0.3f, false},
        {"over the turned box's edge", Vector3(0.8f, 0, 0.8f), 0.3f, true},
        {"just clear of the crate's face", Vector3(8.6f, 0, 0), 0.3f, false},
        {"into the crate's face", Vector3(8.8f, 0, 0), 0.3f, true},
        {"inside the crate", Vector3(10, 0, 0), 0.3f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::CheckSphere(c.at, c.radius, Physics::AllLayers, QueryTriggerInteraction::Ignore), c.meets)
            << c.name;
        EXPECT_EQ(Physics::OverlapSphere(c.at, c.radius, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
                  c.meets ? 1u : 0u)
            << c.name;
        // This cube's corners reach further than the sphere did. At (1.2, 1.2) its nearest corner
        // is (0.9, 0.9), 1.27 from the centre and still clear of the face.
        EXPECT_EQ(Physics::OverlapBox(c.at, Vector3::one() * c.radius, Quaternion::identity(), Physics::AllLayers,
                                      QueryTriggerInteraction::Ignore)
                      .size(),
                  c.meets ? 1u : 0u)
            << c.name;
    }
}

TEST_F(QueryTest, Hit_OnChildColliderOfBodyNamesTheBodyObject)
{
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 0, 10));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* bumper = GameObject::Create("Bumper");
    bumper->transform()->SetParent(car->transform(), false);
    bumper->transform()->SetLocalPosition(Vector3(0, 0, -2));
    auto* bumperCollider = bumper->AddComponent<BoxCollider>();
    car->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.Get(), bumperCollider);
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_EQ(hit.gameObject.Get(), car);
    EXPECT_EQ(bumperCollider->attachedRigidbody(), rb);
    // The bumper's centre is at 10 - 2 = 8 and its face at 7.5, in front of the car's own box,
    // which starts at 9.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Overlaps name each collider of the body on its own.
    const auto parts = Physics::OverlapBox(Vector3(0, 0, 9), Vector3(0.5f, 0.5f, 2.0f));
    EXPECT_EQ(parts.size(), 2u);
}

TEST_F(QueryTest, RaycastAll_ReturnsEveryColliderOnceNearestFirst)
{
    // Created out of order, so that nearest first cannot come from creation order.
    Box("C", Vector3(0, 0, 9));
    Box("A", Vector3(0, 0, 3));
    Box("B", Vector3(0, 0, 6));
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform()->SetPosition(Vector3(0, 0, 12));
    // Two parallel quads: one collider crossed twice.
    mesh->AddComponent<MeshCollider>()->SetMesh(
        {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    const auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 100.0f);
    // Four, not five: the ray crosses the mesh's quads at z = 12 and 13, but the collider is
    // reported once, at the nearer crossing.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject->name, "A");
    EXPECT_EQ(hits[1].gameObject->name, "B");
    EXPECT_EQ(hits[2].gameObject->name, "C");
    EXPECT_EQ(hits[3].gameObject->name, "Mesh");
    EXPECT_NEAR(hits[3].distance, 12.0f, 1e-3f);
}

TEST_F(QueryTest, Raycast_FromInsideASolid_PassesItAndHitsTheNext)
{
    // The ray starts at the centre of a box spanning -1 to 1. That box gives no hit, neither at
    // distance 0 nor on its far face at 1.
    Box("Self", Vector3::zero(), Vector3(2, 2, 2));
    Box("Wall", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject->name, "Wall");
}

TEST_F(QueryTest, SphereCast_FromInsideOwnCapsule_FindsTheGroundBelow)
{
    Ground();
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(0, 1.0f, 0));
    // The capsule spans y = 0.2 to 1.8 with radius 0.3, so the cast sphere of 0.27 starts wholly
    // inside it and the player's own collider must not stop it.
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.6f);
    capsule->SetRadius(0.3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(player->transform()->position(), 0.27f, Vector3::down(), hit, 2.0f,
                                    Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name, "Ground");
    EXPECT_NEAR(hit.distance, 1.0f - 0.27f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    // The sphere's centre needs 0.73 m to bring its surface to the ground. With a reach of 0.5 its
    // lowest point ends at 1 - 0.5 - 0.27 = 0.23, short of it.
    EXPECT_FALSE(Physics::SphereCast(player->transform()->position(), 0.27f, Vector3::down(), hit, 0.5f));
}

TEST_F(QueryTest, Overlaps_RespectMaskAndCountEachColliderOnce)
{
    Box("A", Vector3(0, 0, 0), Vector3::one(), 8);
    Box("B", Vector3(1.2f, 0, 0), Vector3::one(), 9);
    Box("FarAway", Vector3(10, 0, 0));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.6f, 0, 0), 0.5f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.6f, 0, 0), 0.5f, 1u << 9).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(5, 0, 0), 1.0f).empty());
    // A sphere wholly inside a box still overlaps it.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0, 0), 0.1f));
    // A ends at x = 0.5 and B starts at 0.7. Turned a quarter about y, the probe's long side runs
    // from -1.4 to 2.6 and meets both. Unturned it would span 0.55 to 0.65 and slip through the
    // gap, so the count proves that the rotation is used.
    const auto rotated = Physics::OverlapBox(Vector3(0.6f, 0, 0), Vector3(0.05f, 0.05f, 2.0f),
                                             Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rotated.size(), 2u);
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0.6f, 0, 3), Vector3(0.05f, 0.05f, 2.0f)).empty());
}

TEST_F(QueryTest, Queries_SeeMovesAfterTheStepOrASync)
{
    GameObject* box = Box("Box", Vector3(0, 0, 5));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->SetPosition(Vector3(0, 10, 5));
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->SetPosition(Vector3(0, 0, 5));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->SetPosition(Vector3(0, 10, 5));
    // Switched on after the move, so the query itself has to pick up the position already waiting.
    Physics::SetAutoSyncTransforms(true);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(QueryTest, DisabledOrInactiveOrDestroyedColliders_AreNotFound)
{
    GameObject* box = Box("Box", Vector3(0, 0, 5));
    auto* collider = box->GetComponent<Collider>();
    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    // Active again first, so that the last miss can only come from the destruction. The ray waits
    // for a frame after Destroy, and neither box nor collider is used past that point.
    box->SetActive(true);
    Destroy(box);
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(QueryTest, Bounds_FollowTransformAndShapeChanges)
{
    GameObject* go = GameObject::Create("Capsule");
    go->transform()->SetPosition(Vector3(1, 2, 3));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    Bounds b = capsule->bounds();
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    // Lying along z after a quarter turn about x.
    go->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    b = capsule->bounds();
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    // Resizing reaches the world at once.
    go->transform()->SetRotation(Quaternion::identity());
    Steps(1);
    // At height 1 with radius 0.5 the capsule is a sphere from y = 1.5 to 2.5, and the ray at 2.7
    // passes above it. Back at height 2 the top is at 3 and the same ray hits, with no step in
    // between.
    capsule->SetHeight(1.0f);
    EXPECT_NEAR(capsule->bounds().size().y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 2.7f, 0), Vector3::forward(), 10.0f));
    capsule->SetHeight(2.0f);
    EXPECT_TRUE(Physics::Raycast(Vector3(1, 2.7f, 0), Vector3::forward(), 10.0f));
    // Scale reaches the shape at the next step.
    go->transform()->SetLocalScale(Vector3(1, 2, 1));
    Steps(1);
    EXPECT_NEAR(capsule->bounds().size().y, 4.0f, 1e-4f);
    // Doubling y makes the capsule 4 m tall about its centre at 2, so its top is at 4. The
    // unscaled top at 3 would let this ray pass over.
    EXPECT_TRUE(Physics::Raycast(Vector3(1, 3.7f, 0), Vector3::forward(), 10.0f));
}

TEST_F(QueryTest, Terrain_RaysAndSamplingAgreeWithTheHeights)
{
    GameObject* go = GameObject::Create("Terrain");
    // The terrain extends from its object's position, so -50 centres the 100 m square on the
    // origin. Nine samples a side leave 8 cells of 12.5 m.
    go->transform()->SetPosition(Vector3(-50, 0, -50));
    auto* terrain = go->AddComponent<TerrainCollider>();
    std::vector<float> heights(9 * 9);
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) heights[static_cast<std::size_t>(z * 9 + x)] = static_cast<float>(x);  // rises along x
    }
    terrain->SetHeights(9, heights, Vector3(100, 8, 100));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 50, 0), Vector3::down(), hit));
    // x = 0 falls on column 50 / 12.5 = 4, whose sample is 4. Samples count as heights themselves,
    // not as fractions to be multiplied by the 8 of the size.
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-2f);
    EXPECT_NEAR(terrain->SampleHeight(Vector3(0, 0, 0)), 4.0f, 1e-4f);
    // x = 25 falls on column 6, while z = 10 would be row 4.8, so swapped axes would show here
    // though not at the origin. The ground rises along +x, so its normal leans to -x.
    ASSERT_TRUE(Physics::Raycast(Vector3(25, 50, 10), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-2f);
    EXPECT_LT(hit.normal.x, 0.0f);
}

} // namespace

namespace {

TEST_F(QueryTest, NearestRay_AgreesWithTheFirstOfAllHits)
{
    // Twenty columns by ten rows, 3 m apart, in three heights and four widths, turned by up to 39
    // degrees about x and 89 about y, so that rays meet slanted faces and edges too.
    for (int i = 0; i < 200; ++i) {
        GameObject* box = Box("Box" + std::to_string(i), Vector3(static_cast<float>(i % 20) * 3.0f - 30.0f,
                                                                 static_cast<float>(i % 3),
                                                                 static_cast<float>(i / 20) * 3.0f - 15.0f),
                              Vector3(1.0f + static_cast<float>(i % 4) * 0.5f, 1.0f, 1.5f));
        box->transform()->SetEulerAngles(Vector3(static_cast<float>(i * 13 % 40), static_cast<float>(i * 37 % 90), 0));
    }
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(2.0f);
    Steps(1);
    Random::InitState(5);
    int hits = 0;
    int grazing = 0;
    for (int i = 0; i < 500; ++i) {
        const Vector3 o(Random::Range(-30.0f, 30.0f), Random::Range(-1.0f, 3.0f), Random::Range(-15.0f, 15.0f));
        const Vector3 d = Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 0.3f), Random::Range(-1.0f, 1.0f)).normalized();
        RaycastHit hit;
        const bool found = Physics::Raycast(o, d, hit, 40.0f);
        const auto all = Physics::RaycastAll(o, d, 40.0f);
        // The two paths may disagree on rays that only graze an edge.
        if (found != !all.empty() || (found && hit.collider.Get() != all.front().collider.Get())) {
            // Either just one path found something, or the first colliders differ. The order of
            // the tests matters: all.front() is read only once both paths are known to have hit.
            ++grazing;
            continue;
        }
        if (!found) continue;
        ++hits;
        // Bullet's general path rounds box edges by its 4 cm margin; faces agree exactly.
        EXPECT_NEAR(hit.distance, all.front().distance, 0.02f) << i;
        // A ray on a rounded edge can see another normal than one on the sharp edge, so directions
        // are compared only where the distances agree to 1 mm. A dot product of 0.95 allows about
        // 18 degrees.
        if (std::abs(hit.distance - all.front().distance) < 1e-3f) {
            EXPECT_GT(Vector3::Dot(hit.normal, all.front().normal), 0.95f) << i;
        }
    }
    // At most 9 of the 500 rays may disagree, and the lower bound on hits keeps the test from
    // passing on rays that met nothing.
    EXPECT_LT(grazing, 10);
    EXPECT_GT(hits, 100);
}

} // namespace

namespace {

// Capsules 2 m long of radius 0.5 standing, lying along x and z, and on a body whose centre sits
// off its object: the nearest ray meets them where their round surface is, as the all-hits path does.
TEST_F(QueryTest, NearestRay_MeetsCapsulesOnTheirRoundSurface)
{
    // The height counts both round ends, so the straight part is 1 m long. With body set, the
    // shape is lifted 1 m off its object, and the body is kinematic so that the step does not let
    // it fall.
    auto capsuleAt = [&](const std::string& name, const Vector3& at, int axis, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        capsule->SetDirection(axis);
        if (body) {
            capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
        }
        return go;
    };
    capsuleAt("Standing", Vector3(0, 0, 0), CapsuleCollider::YAxis, false);
    capsuleAt("AlongX", Vector3(10, 0, 0), CapsuleCollider::XAxis, false);
    capsuleAt("AlongZ", Vector3(20, 0, 0), CapsuleCollider::ZAxis, false);
    // Its capsule runs from 0 to 2 m above the object, as a walker's does.
    capsuleAt("Walker", Vector3(30, 0, 0), CapsuleCollider::YAxis, true);
    Steps(1);

    struct Case {
        const char* name;
        Vector3 origin, direction;
        const char* hit;  // null: nothing
        float distance;
    };
    // Distances follow from the shape. At 0.3 off the axis, the lower cap centred at y = -0.5 is
    // met sqrt(0.25 - 0.09) = 0.4 below that centre, at -0.9, which is 3.1 from -4. The ray at y =
    // -0.6 passes under the walker only if the 1 m offset is applied; without it the capsule would
    // reach down to -1.
    const Case cases[] = {
        {"side", {5, 0.2f, 0}, {-1, 0, 0}, "Standing", 4.5f},
        {"top", {0, 5, 0}, {0, -1, 0}, "Standing", 4.0f},
        {"bottom, off the axis", {0.3f, -4, 0}, {0, 1, 0}, "Standing", 3.1f},
        {"just past the side", {5, 0, 0.51f}, {-1, 0, 0}, nullptr, 0.0f},
        {"from inside", {0, 0, 0}, {0, 0, 1}, nullptr, 0.0f},
        {"lying along x, its end", {14, 0, 0}, {-1, 0, 0}, "AlongX", 3.0f},
        {"lying along x, from above", {10.5f, 3, 0}, {0, -1, 0}, "AlongX", 2.5f},
        {"lying along z, its end", {20, 0, 5}, {0, 0, -1}, "AlongZ", 4.0f},
        {"the walker's head", {30, 6, 0}, {0, -1, 0}, "Walker", 4.0f},
        {"the walker's body", {27, 1, 0}, {1, 0, 0}, "Walker", 2.5f},
        {"under the walker's feet", {27, -0.6f, 0}, {1, 0, 0}, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, 8.0f);
        const auto all = Physics::RaycastAll(c.origin, c.direction, 8.0f);
        ASSERT_EQ(found, c.hit != nullptr) << c.name;
        EXPECT_EQ(all.empty(), c.hit == nullptr) << c.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.distance, all.front().distance, 0.02f) << c.name;
        EXPECT_GT(Vector3::Dot(hit.normal, all.front().normal), 0.95f) << c.name;
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-3f) << c.name;
    }
}

} // namespace
