/*
 * Builds a four-wheeled car on flat ground and drives it through motor torque, brake torque and
 * steering angle. SetUp makes the car anew for each test, and Drive sets the controls of all its
 * wheels together. The tests then step the simulation and check the car's pose, speed and sleep
 * state, and the wheel poses. In the longer tests the phases build on one another, so each starts
 * from where the last one left the car.
 */
#include "PhysicsFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class WheelColliderTest : public TestSupport::PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        Ground();
        car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3(0, 1.0f, 0));
        // The chassis collider sits on a child object, while the Rigidbody goes on the car itself
        // and moves both chassis and wheels.
        auto* chassis = GameObject::Create("Chassis");
        chassis->transform()->SetParent(car->transform(), false);
        chassis->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.6f, 4.0f));
        body = car->AddComponent<Rigidbody>();
        body->SetMass(1200.0f);
        // Wheels 0 and 1 are in front (z = 1.4), 2 and 3 behind; even indices have negative x.
        // Drive and the tests depend on this order.
        const Vector3 places[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Wheel" + std::to_string(i));
            w->transform()->SetParent(car->transform(), false);
            w->transform()->SetLocalPosition(places[i]);
            wheels[i] = w->AddComponent<WheelCollider>();
            wheels[i]->radius = 0.35f;
            wheels[i]->suspensionDistance = 0.3f;
        }
    }

    // Torque goes to the rear wheels, steering to the front ones and the brake to all four. Each
    // call replaces every earlier setting, so a 0 releases that control.
    void Drive(float motor, float brake, float steer)
    {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->SetMotorTorque(i >= 2 ? motor : 0.0f);
            wheels[i]->SetBrakeTorque(brake);
            if (i < 2) wheels[i]->SetSteerAngle(steer);
        }
    }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelColliderTest, Car_SettlesOnItsWheelsAndStaysPutWithTheBrakeOn)
{
    Drive(0.0f, 100.0f, 0.0f);
    Steps(100);
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
    const Vector3 rest = car->transform()->position();
    EXPECT_GT(rest.y, 0.3f);
    EXPECT_LT(rest.y, 1.0f);
    // Four more seconds must add neither creep nor tilt to the pose noted as rest.
    Steps(200);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), rest), 0.01f);
    EXPECT_LT(body->velocity().magnitude(), 0.01f);
    EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), Quaternion::identity()), 0.5f);
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    // A wheel standing on the ground has its centre one radius, 0.35, above it.
    EXPECT_NEAR(pos.y, 0.35f, 0.03f);
}

TEST_F(WheelColliderTest, Car_AcceleratesForwardSteersRightAndBrakesToAStop)
{
    Drive(0.0f, 100.0f, 0.0f);
    Steps(50);
    Drive(800.0f, 0.0f, 0.0f);
    Steps(150);
    const Vector3 v = body->velocity();
    // Two wheels at 800 / 0.35 push with about 4570 N, or 3.8 m/s² on 1200 kg. That is at most
    // about 11 m/s in 3 s, so the bound of 3 leaves room for slip and losses.
    EXPECT_GT(v.z, 3.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.2f);
    EXPECT_GT(wheels[2]->rpm(), 10.0f);

    Drive(400.0f, 0.0f, 25.0f);
    Steps(100);
    EXPECT_GT(car->transform()->position().x, 1.0f);
    EXPECT_GT(car->transform()->eulerAngles().y, 10.0f);
    // Yaw is read as 0 to 360 degrees, so a left turn would show as a value near 360. The upper
    // bound tells the two apart.
    EXPECT_LT(car->transform()->eulerAngles().y, 180.0f);
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    // The front wheel points further right than the body.
    EXPECT_GT(Vector3::SignedAngle(car->transform()->forward(), rot * Vector3::forward(), Vector3::up()), 15.0f);

    Drive(0.0f, 3000.0f, 0.0f);
    Steps(200);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    const Vector3 stopped = car->transform()->position();
    // A further two seconds show that the braked car holds its place and was not just passing
    // through a low speed.
    Steps(100);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), stopped), 0.01f);
}

TEST_F(WheelColliderTest, ParkedCar_SleepsAndWakesForGasSteeringAndAKnock)
{
    // A car at rest costs nothing a step, yet answers its driver and whatever hits it.
    Drive(0.0f, 100.0f, 0.0f);
    Steps(300);
    ASSERT_TRUE(body->IsSleeping()) << "a braked car at rest sleeps";
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded()) << "its wheels keep their last contact";
    const Vector3 parked = car->transform()->position();

    // Only the steering differs from the call before, so the waking can come from nothing else.
    Drive(0.0f, 100.0f, 20.0f);
    Steps(1);
    EXPECT_FALSE(body->IsSleeping()) << "turning the wheel wakes it";
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    EXPECT_GT(Vector3::SignedAngle(car->transform()->forward(), rot * Vector3::forward(), Vector3::up()), 15.0f);

    // The car is straightened and put to sleep again, so that the gas also has to wake it.
    Drive(0.0f, 100.0f, 0.0f);
    Steps(300);
    ASSERT_TRUE(body->IsSleeping());
    Drive(800.0f, 0.0f, 0.0f);
    Steps(100);
    EXPECT_GT(car->transform()->position().z - parked.z, 1.0f) << "gas drives a sleeping car off";

    Drive(0.0f, 3000.0f, 0.0f);
    Steps(400);
    ASSERT_TRUE(body->IsSleeping());
    const Vector3 stopped = car->transform()->position();
    GameObject* ball = GameObject::Create("Ball");
    // The ball starts 4 m to the side. Less half the chassis width (0.9) and its radius (0.5),
    // about 2.6 m remain, which it covers at 12 m/s in roughly 0.2 s of the 1.2 s stepped.
    ball->transform()->SetPosition(stopped + Vector3(-4.0f, 0.3f, 0.0f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* thrown = ball->AddComponent<Rigidbody>();
    thrown->SetMass(2000.0f);
    thrown->SetVelocity(Vector3(12.0f, 0.0f, 0.0f));
    Steps(60);
    EXPECT_GT(Vector3::Distance(car->transform()->position(), stopped), 0.05f) << "a knock moves it";
}

TEST_F(WheelColliderTest, BadWheelSettings_AreReportedAndDoNotBreakTheCar)
{
    wheels[1]->SetBrakeTorque(-5.0f);
    wheels[1]->SetMotorTorque(std::numeric_limits<float>::quiet_NaN());
    // The torque setter reports a bad value at once. The radius is a plain field, so its bad value
    // can only be noticed once the simulation steps, and that log line is checked afterwards.
    EXPECT_TRUE(LogContains("brake torque"));
    wheels[1]->radius = -1.0f;
    Steps(50);
    EXPECT_TRUE(LogContains("radius"));
    const Vector3 p = car->transform()->position();
    // A NaN that got into the simulation would soon reach the position, which makes this a check
    // on the whole car.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.y, 0.2f);
}

} // namespace
