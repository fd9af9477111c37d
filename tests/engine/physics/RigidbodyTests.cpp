/*
 * Steps a small physics scene and compares velocities, positions and rotations with values worked
 * out by hand. Each test builds its objects through the fixture's helpers, changes a Rigidbody,
 * then calls Steps to let the simulation act. Forces and MovePosition wait for the next step, so
 * several tests look at the body both before and after it. One step is 0.02 s, which the expected
 * numbers rely on. The last test moves a collider in and out of a body's hierarchy and checks
 * which body owns it.
 */
#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class RigidbodyTest : public TestSupport::PhysicsFixture {
protected:
    // Makes a box at the origin with gravity and angular drag turned off, so that what a test adds
    // is what changes its motion.
    Rigidbody* FloatingBody(float mass = 2.0f)
    {
        GameObject* go = DynamicBox("Body", Vector3::zero(), mass);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
};

TEST_F(RigidbodyTest, ForceModes_ChangeVelocityAtTheNextStepByTheirRule)
{
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // 10 units on a 2 kg body over a 0.02 s step
    };
    // With 10 units, 2 kg and 0.02 s the expected speeds are 0.1, 0.2, 5 and 10. Force and
    // Acceleration scale with the step, while Force and Impulse divide by the mass.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // Every case puts its body at the origin, so the world is cleared first; two boxes in the
        // same place would push each other apart.
        Runtime::Shutdown();
        Physics::Reset();
        Rigidbody* rb = FloatingBody(2.0f);
        rb->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_EQ(rb->velocity().x, 0.0f) << "applied only at the step, mode " << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // A second step without a new force must change nothing. If the force were kept, the Force
        // case would read 0.2 instead of 0.1.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "applied once, mode " << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, SettingVelocity_KeepsPendingImpulses)
{
    Rigidbody* rb = FloatingBody(1.0f);
    rb->AddForce(Vector3(0, 0, 45), ForceMode::Impulse);
    // The new velocity shows at once, while the impulse queued before it still waits. The step
    // then adds 45 / 1 kg along z and leaves x at 3.
    rb->SetVelocity(Vector3(3, 0, 0));
    EXPECT_EQ(rb->velocity(), Vector3(3, 0, 0));
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 45.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RelativeForce_UsesTheBodyAxes)
{
    Rigidbody* rb = FloatingBody(1.0f);
    // A quarter turn about y points the body's own z axis along world x, so the local push must
    // appear in x and not in z.
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    rb->AddRelativeForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityAndDrag)
{
    Rigidbody* falling = DynamicBox("Falling", Vector3(0, 100, 0))->GetComponent<Rigidbody>();
    Rigidbody* floating = DynamicBox("Floating", Vector3(10, 100, 0))->GetComponent<Rigidbody>();
    floating->SetUseGravity(false);
    Rigidbody* dragged = DynamicBox("Dragged", Vector3(20, 100, 0))->GetComponent<Rigidbody>();
    dragged->SetUseGravity(false);
    dragged->SetDrag(0.5f);
    dragged->SetVelocity(Vector3(10, 0, 0));
    // 50 steps make one second: the falling box reaches about -9.81 and drops about 4.9 m.
    // Stepwise integration misses the exact parabola by up to about 0.1 m, which the 0.15
    // tolerance absorbs.
    Steps(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->transform()->position(), Vector3(10, 100, 0));
    // Drag multiplies the speed by 1 - 0.5 * 0.02 = 0.99 in each step, giving about 6.05 after 50.
    // Smooth exponential decay would give 6.07, just outside the tolerance.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * std::pow(1.0f - 0.5f * 0.02f, 50.0f), 1e-2f);
    falling->SetUseGravity(false);
    // Turning gravity off stops further acceleration but keeps the speed already gained.
    const float vy = falling->velocity().y;
    Steps(5);
    EXPECT_NEAR(falling->velocity().y, vy, 1e-3f);
}

TEST_F(RigidbodyTest, Constraints_FreezeAxes)
{
    Rigidbody* rb = FloatingBody(1.0f);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->AddForce(Vector3(5, 5, 0), ForceMode::VelocityChange);
    // The push acts beside the centre of mass, so it carries a torque that would turn the body if
    // rotation were not frozen.
    rb->AddForceAtPosition(Vector3(0, 0, 10), Vector3(1, 1, 0), ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-5f);
    // The free y axis moves at 5 m/s for 0.2 s, about 1 m, although x is held.
    EXPECT_GT(rb->transform()->position().y, 0.5f);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()), 1e-3f);
    rb->SetConstraints(RigidbodyConstraints::None);
    // The same push must now turn the body, which shows that the constraint held it before. The
    // body has drifted to about (0, 1, 2), but the push still passes one unit beside its centre.
    rb->AddForceAtPosition(Vector3(0, 0, 10), Vector3(1, 1, 0), ForceMode::Impulse);
    Steps(10);
    EXPECT_GT(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()), 1.0f);
}

TEST_F(RigidbodyTest, Kinematic_FollowsItsTransformAndPushesDynamicBodies)
{
    Ground();
    GameObject* pusher = Box("Pusher", Vector3(-3, 0.5f, 0));
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* crate = DynamicBox("Crate", Vector3(0, 0.5f, 0));
    Steps(5);
    EXPECT_EQ(rb->position(), Vector3(-3, 0.5f, 0));
    // A kinematic body takes over a position written to its transform at the next step.
    pusher->transform()->SetPosition(Vector3(-2, 0.5f, 0));
    Steps(1);
    EXPECT_NEAR(rb->position().x, -2.0f, 1e-4f);
    // Swept with MovePosition: it moves the transform and shoves the crate along.
    for (int i = 0; i < 50; ++i) {
        // 50 moves of 0.04 m carry the pusher from -2 to 0 at 0.04 / 0.02 = 2 m/s, which is why
        // its velocity must exceed 1.5. With boxes one unit wide, the crate ends near x = 1.
        rb->MovePosition(rb->position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_GT(crate->transform()->position().x, 0.9f);
    EXPECT_GT(rb->velocity().x, 1.5f);
}

TEST_F(RigidbodyTest, MovePosition_OnADynamicBodyPlacesItAtTheStep)
{
    Rigidbody* rb = FloatingBody();
    rb->MovePosition(Vector3(0, 0, 4));
    rb->MoveRotation(Quaternion::Euler(0, 30, 0));
    // Both moves are only requests until the step, so the transform has not changed yet.
    EXPECT_EQ(rb->transform()->position(), Vector3::zero());
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().z, 4.0f, 1e-4f);
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 30.0f, 1e-2f);
}

TEST_F(RigidbodyTest, AddingAndRemovingABodyAtRunTime)
{
    Ground();
    GameObject* box = Box("Box", Vector3(0, 3, 0));
    Steps(10);
    // Without a Rigidbody the box is static and hangs where it was placed.
    EXPECT_EQ(box->transform()->position().y, 3.0f);
    auto* rb = box->AddComponent<Rigidbody>();
    // The existing collider joins the new body at once, before any step.
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The 2.5 m fall takes about 0.7 s, so 1.2 s leaves time to settle.
    Steps(60);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    Destroy(rb);
    // Destroy is carried out with the frame, so one must pass before the collider reports no body.
    Frames(1);
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    box->transform()->SetPosition(Vector3(0, 3, 0));
    Steps(10);
    EXPECT_EQ(box->transform()->position().y, 3.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    // The ray meets the top of the box, 0.5 above its centre at 3, so queries see the moved static
    // collider too.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(RigidbodyTest, CapsuleResizing_OnABodyKeepsItStanding)
{
    Ground();
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(0, 0.8f, 0));
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.6f);
    capsule->SetRadius(0.3f);
    auto* rb = player->AddComponent<Rigidbody>();
    // An upright capsule would tip over if it were free to rotate.
    rb->SetFreezeRotation(true);
    rb->SetMass(70.0f);
    Steps(30);
    EXPECT_NEAR(player->transform()->position().y, 0.8f, 0.03f);
    // Crouch: shorter capsule, body lowered by 0.3 m, then stand again.
    capsule->SetHeight(1.0f);
    // Lowering by half the height change, (1.6 - 1.0) / 2, keeps the foot on the ground. Otherwise
    // the capsule would hang 0.3 m up and fall.
    player->transform()->Translate(Vector3(0, -0.3f, 0));
    Steps(30);
    EXPECT_NEAR(player->transform()->position().y, 0.5f, 0.03f);
    capsule->SetHeight(1.6f);
    // Growing works the other way: without the lift the taller capsule would reach 0.3 m into the
    // ground.
    player->transform()->Translate(Vector3(0, 0.3f, 0));
    Steps(30);
    EXPECT_NEAR(player->transform()->position().y, 0.8f, 0.03f);
}

TEST_F(RigidbodyTest, CentreOfMass_ShiftsTheBodyWithoutMovingTheTransform)
{
    Ground();
    GameObject* box = DynamicBox("Box", Vector3(0, 0.5f, 0));
    auto* rb = box->GetComponent<Rigidbody>();
    // The centre is given in the body's own space, so it lands at 0.5 - 0.4 = 0.1 in the world.
    rb->SetCenterOfMass(Vector3(0, -0.4f, 0));
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.1f, 1e-4f);
    Steps(30);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity()), 0.5f);
}

TEST_F(RigidbodyTest, CopiedBody_StartsWithTheOriginalSettings)
{
    GameObject* original = DynamicBox("Original", Vector3(0, 5, 0), 3.0f);
    auto* rb = original->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3(1, 0, 0));
    GameObject* copy = Instantiate(original, Vector3(10, 5, 0), Quaternion::identity());
    auto* copyRb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyRb, nullptr);
    EXPECT_EQ(copyRb->mass(), 3.0f);
    EXPECT_FALSE(copyRb->useGravity());
    EXPECT_EQ(copy->GetComponent<Collider>()->attachedRigidbody(), copyRb);
    Steps(10);
    // 1 m/s for 0.2 s gives 10.2, so the copy also took over the velocity.
    EXPECT_NEAR(copy->transform()->position().x, 10.2f, 1e-3f);
}

} // namespace

namespace {

class ReparentTest : public TestSupport::PhysicsFixture {};

TEST_F(ReparentTest, ColliderMovedUnderABody_JoinsItAndLeavesItAgain)
{
    GameObject* car = DynamicBox("Car", Vector3(0, 10, 0));
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* crate = Box("Crate", Vector3(3, 10, 0));
    auto* crateCollider = crate->GetComponent<Collider>();
    Steps(1);
    EXPECT_EQ(crateCollider->attachedRigidbody(), nullptr);
    // Passing true keeps the world pose, so the crate stays at x = 3 while it becomes part of the
    // car.
    crate->transform()->SetParent(car->transform(), true);
    Steps(1);
    EXPECT_EQ(crateCollider->attachedRigidbody(), rb);
    rb->SetVelocity(Vector3(0, 0, 5));
    Steps(10);
    RaycastHit hit;
    // After 0.2 s at 5 m/s the crate has travelled 1 m along z with the car. At its old place the
    // ray would miss it, as it reaches only 0.5 from its centre.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 20, 1), Vector3::down(), hit));
    EXPECT_EQ(hit.collider.Get(), crateCollider);
    // The hit names the crate's own collider but the car's body, since the crate has none of its
    // own.
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    crate->transform()->SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(crateCollider->attachedRigidbody(), nullptr);
}

} // namespace
