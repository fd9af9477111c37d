/*
 * Feeds the physics components, bodies, transforms and queries with NaN, zero, negative and
 * inconsistent values, and checks that they are turned away without harming the simulation.
 * Setters must keep their old value and log an error, while queries must simply find nothing.
 * Where a bad value reaches a body or transform, the tests run some steps afterwards and then
 * check that positions are finite and that valid input still works.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Engine;

namespace {

class PhysicsBadInputTest : public TestSupport::PhysicsFixture {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(PhysicsBadInputTest, DegenerateSettings_AreRefusedWithALogLineAndKeepTheOldValue)
{
    GameObject* go = GameObject::Create("Thing");
    auto* box = go->AddComponent<BoxCollider>();
    auto* sphere = go->AddComponent<SphereCollider>();
    auto* capsule = go->AddComponent<CapsuleCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    auto* mesh = go->AddComponent<MeshCollider>();
    auto* terrain = go->AddComponent<TerrainCollider>();
    // unchanged compares with the component's default, which is the old value here because no case
    // is meant to succeed in setting anything.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> unchanged;
    };
    // The cases share one object, and each looks only at the property it tried to set. The mesh
    // case has a single vertex, so indices 1 and 2 point past it; the terrain case passes three
    // heights, too few for a grid of resolution 3.
    const std::vector<Case> cases = {
        {"zero box", [&] { box->SetSize(Vector3(1, 0, 1)); }, [&] { return box->size() == Vector3::one(); }},
        {"negative box", [&] { box->SetSize(Vector3(-1, 1, 1)); }, [&] { return box->size() == Vector3::one(); }},
        {"NaN box centre", [&] { box->SetCenter(Vector3(kNaN, 0, 0)); }, [&] { return box->center() == Vector3::zero(); }},
        {"negative radius", [&] { sphere->SetRadius(-1.0f); }, [&] { return sphere->radius() == 0.5f; }},
        {"zero radius", [&] { capsule->SetRadius(0.0f); }, [&] { return capsule->radius() == 0.5f; }},
        {"NaN height", [&] { capsule->SetHeight(kNaN); }, [&] { return capsule->height() == 2.0f; }},
        {"bad direction", [&] { capsule->SetDirection(3); }, [&] { return capsule->direction() == 1; }},
        {"zero mass", [&] { rb->SetMass(0.0f); }, [&] { return rb->mass() == 1.0f; }},
        {"negative drag", [&] { rb->SetDrag(-1.0f); }, [&] { return rb->drag() == 0.0f; }},
        {"NaN velocity", [&] { rb->SetVelocity(Vector3(kNaN, 0, 0)); }, [&] { return rb->velocity() == Vector3::zero(); }},
        {"mesh index out of range", [&] { mesh->SetMesh({{0, 0, 0}}, {0, 1, 2}); }, [&] { return mesh->triangles().empty(); }},
        {"terrain wrong count", [&] { terrain->SetHeights(3, {0, 0, 0}, Vector3(1, 1, 1)); }, [&] { return terrain->resolution() == 0; }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that every refusal has to log its own error line.
        logLines.clear();
        c.act();
        EXPECT_TRUE(c.unchanged()) << c.what;
        EXPECT_TRUE(LogContains("error: ")) << c.what;
    }
}

TEST_F(PhysicsBadInputTest, NaNForcesAndTargets_LeaveTheBodyFinite)
{
    Ground();
    GameObject* box = DynamicBox("Box", Vector3(0, 0.5f, 0));
    auto* rb = box->GetComponent<Rigidbody>();
    // A single NaN accepted here would spread into the body's velocity and position in the next
    // step. One component is bad in each vector, so checking only x would not be enough.
    rb->AddForce(Vector3(kNaN, 0, 0));
    rb->AddTorque(Vector3(0, kNaN, 0), ForceMode::Impulse);
    rb->MovePosition(Vector3(0, kNaN, 0));
    rb->MoveRotation(Quaternion(kNaN, 0, 0, 1));
    Steps(5);
    EXPECT_TRUE(LogContains("not finite"));
    const Vector3 p = box->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The box has a half height of 0.5 and started resting on the ground, so it should not have
    // moved.
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
}

TEST_F(PhysicsBadInputTest, NaNTransform_IsIgnoredAndTheWorldStaysUsable)
{
    Ground();
    GameObject* wall = Box("Wall", Vector3(0, 0.5f, 5));
    GameObject* body = DynamicBox("Body", Vector3(0, 2, 0));
    // The transforms take the bad positions first; it is the physics that refuses them when it
    // steps, and logs that.
    wall->transform()->SetPosition(Vector3(kNaN, 0, 0));
    body->transform()->SetPosition(Vector3(0, kNaN, 0));
    Steps(3);
    EXPECT_TRUE(LogContains("not finite"));
    // The wall stays where it was; the ground still answers.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0.5f, 0), Vector3::forward(), 10.0f));
    RaycastHit hit;
    // This ray falls at (3, 3), away from the wall and the body, so it tests the ground alone.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 3), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // A finite position puts the body back into play: it falls from y = 2 and comes to rest at its
    // half height.
    body->transform()->SetPosition(Vector3(0, 2, 0));
    Steps(60);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBadInputTest, ZeroScale_LeavesTheColliderOutUntilTheScaleReturns)
{
    GameObject* box = Box("Box", Vector3(0, 0, 5));
    // A box scaled to zero has no volume to collide with, so it is left out of the world and the
    // reason is logged.
    box->transform()->SetLocalScale(Vector3::zero());
    Steps(1);
    EXPECT_TRUE(LogContains("scaled size is zero"));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->SetLocalScale(Vector3::one());
    // The collider returns when the step picks up the new scale; it does not have to be added
    // again.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(PhysicsBadInputTest, BadQueries_FindNothing)
{
    // The box fills -5 to 5 on each axis, so a valid ray from z = -20 along forward would hit it.
    // Each miss below is therefore due to the bad argument and not to an empty scene.
    Box("Box", Vector3::zero(), Vector3(10, 10, 10));
    EXPECT_FALSE(Physics::Raycast(Vector3(kNaN, 0, -20), Vector3::forward()));
    EXPECT_TRUE(LogContains("not a number"));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), Vector3::zero()));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -20), Vector3::forward(), -5.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, -20), -1.0f, Vector3::forward(), hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, kNaN, 0), 1.0f).empty());
    // One negative half extent is enough to give an empty result, although the centre lies inside
    // the box.
    EXPECT_TRUE(Physics::OverlapBox(Vector3::zero(), Vector3(-1, 1, 1)).empty());
    EXPECT_FALSE(Physics::CheckSphere(Vector3::zero(), kNaN));
    // Neither call reports failure by a return value; gravity must still be the default
    // afterwards.
    Physics::Simulate(kNaN);
    Physics::SetGravity(Vector3(0, kNaN, 0));
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
}

} // namespace
