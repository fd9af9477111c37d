/*
 * Takes a drivable car through its life on a flat test ground: set-up, seats, driving, fuel,
 * sound, damage, burning and explosion. MakeCar builds a car with full fuel and health, EngineOn
 * skips the wait for the start clip, and Hit hands it a made-up collision. A test then either runs
 * frames or calls a single step itself when exact numbers matter. Durations are counted in frames
 * of 0.02 seconds, so 50 frames are one second, and a change of that step would shift most of the
 * time checks.
 */
#include "world/vehicles/CarControlListener.h"

#include "combat/health/IHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "combat/noise/NoiseSource.h"
#include "content/CarContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "world/vehicles/RadioPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Records every hit it takes.
class RecordingHealth : public IHealth {
    QV_COMPONENT(RecordingHealth)

public:
    std::vector<int> hits;
    bool ReceiveDamage(int amount, KnockBack, DamageEffect) override
    {
        // Zero amounts are kept too, so a target at the very edge of a blast shows one hit of 0
        // and not an empty list.
        hits.push_back(amount);
        return false;
    }
};

class CarTest : public TestSupport::EngineFixture {
protected:
    // The ground stays above the height at which a running car counts as fallen.
    static constexpr float GroundTop = 20.0f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        // The box is one unit thick, so its centre at 19.5 puts the top face at exactly 20.
        ground->transform()->SetPosition({0.0f, GroundTop - 0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    }

    CarControlListener* MakeCar(const Vector3& at = {0.0f, GroundTop + 0.2f, 0.0f}, int seats = 4)
    {
        GameObject* go = Content::BuildDrivableCar("JeepBlue", seats, Engine::Color(0.2f, 0.3f, 0.8f));
        go->transform()->SetPosition(at);
        auto* car = go->GetComponent<CarControlListener>();
        // Filled before Initialize, which holds both values within their range.
        car->carFuel = car->max_CarFuel;
        car->carHealth = car->max_CarHealth;
        car->Initialize(std::make_shared<Car>("JeepBlue"));
        return car;
    }

    // Runs the engine without waiting for the start clip.
    static void EngineOn(CarControlListener* car)
    {
        // The call makes the usual preparations, and the flag then stands in for the end of the
        // clip. Gas is ignored while the flag is off, so tests call this before Gas.
        car->StartEngine();
        car->engineIsOn = true;
    }

    static void SetForwardSpeed(CarControlListener* car, float v)
    {
        // Speed is set along the car's own forward axis, so a negative value means rolling
        // backwards.
        car->GetComponent<Engine::Rigidbody>()->SetVelocity(car->transform()->forward() * v);
    }

    static int CountEffects(const CarControlListener* car, const std::string& name)
    {
        int n = 0;
        const Engine::Transform* at = car->smokePosition.Get();
        for (std::size_t i = 0; i < at->childCount(); ++i) {
            const GameObject* e = at->GetChild(i)->gameObject();
            // An effect that was just removed can still hang on the car until the frame ends, so
            // marked ones are left out of the count.
            if (!e->IsMarkedForDestroy() && e->name == name + "(Clone)") ++n;
        }
        return n;
    }

    static void Hit(CarControlListener* car, float relativeSpeed)
    {
        // Only the relative velocity is filled in, and the callback is called directly, so the
        // damage comes from that speed alone and no physics step is involved.
        Engine::Collision c;
        c.relativeVelocity = Vector3(relativeSpeed, 0.0f, 0.0f);
        car->OnCollisionEnter(c);
    }

    TestSupport::GameMessageCapture reports;
};

TEST_F(CarTest, Initialize_FindsSeatsWheelsAndSourcesOfTheGameCar)
{
    CarControlListener* car = MakeCar();
    // Drive and brake torque are shared equally by four wheels, a quarter each.
    EXPECT_FLOAT_EQ(car->AllWheelsMaxSpeed, car->Speed * 0.25f);
    EXPECT_FLOAT_EQ(car->AllWheelsMaxBrake, car->MaxBrakeSpeed * 0.25f);
    ASSERT_EQ(car->Seats.size(), 4u);
    EXPECT_EQ(car->SeatsOccupied, std::vector<bool>(4, false));
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(car->WheelTrfm[i]);
        EXPECT_EQ(car->WheelRendererTrfm[i]->gameObject()->name, "WheelModel");
    }
    EXPECT_EQ(car->CarColliders.size(), 2u);
    EXPECT_EQ(car->SteeringWheel->gameObject()->name, "SteeringWheel");
    EXPECT_EQ(car->AudioSources[0]->clip(), car->EngineIdle);
    EXPECT_EQ(car->AudioSources[1]->clip(), car->BrakeSound);
    EXPECT_EQ(car->AudioSources[2]->clip(), car->HonkSound);
    EXPECT_TRUE(car->noiseSource);
    EXPECT_EQ(car->GetComponent<Engine::Rigidbody>()->centerOfMass(), car->IdleCOG);

    // A second set-up neither doubles the seats nor keeps a taken flag.
    car->SeatsOccupied[1] = true;
    car->Seats.pop_back();
    car->Initialize(car->carDesc);
    EXPECT_EQ(car->Seats.size(), 4u);
    EXPECT_EQ(car->SeatsOccupied, std::vector<bool>(4, false));
}

TEST_F(CarTest, Initialize_OfAnEmptyCarReportsWhatIsMissingAndHoldsValuesInRange)
{
    auto* car = GameObject::Create("Bare")->AddComponent<CarControlListener>();
    // One value lies above its range and one below, and set-up must bring them to the full tank
    // and to 0.
    car->carFuel = 900;
    car->carHealth = -40;
    car->Initialize(std::make_shared<Car>("Bare"));
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Car set-up"));
    EXPECT_EQ(car->carFuel, car->max_CarFuel);
    EXPECT_EQ(car->carHealth, 0);
    // Nothing to drive, and nothing breaks.
    EXPECT_EQ(car->GetAndSetAvailableSeat(), -1);
    // These calls have no wheels, lights or sounds to work on. They pass if they and the frames
    // after them run through without a crash.
    car->StartEngine();
    car->engineIsOn = true;
    car->Gas(1);
    car->Steer(1.0f);
    car->OpenLights();
    car->Honk(true);
    Frames(5);
}

TEST_F(CarTest, GetAndSetAvailableSeat_HandsOutEverySeatOnceUntilOneIsFreed)
{
    CarControlListener* car = MakeCar();
    // Seats go out in index order. A full car answers -1, and asking again does not change that.
    for (int expected : {0, 1, 2, 3, -1, -1}) EXPECT_EQ(car->GetAndSetAvailableSeat(), expected);
    car->SeatsOccupied[2] = false;
    EXPECT_EQ(car->GetAndSetAvailableSeat(), 2);
}

TEST_F(CarTest, DriveStep_SetsTorquesLightAndPitchByGasAndSpeed)
{
    struct Case {
        int gas;
        float v;
        float motorShare;  // of the per-wheel drive torque, signed
        float brake;       // per wheel; -1 stands for the car's AllWheelsMaxBrake
        bool backLight;
        bool maxPitch;
        bool kept;  // the wheels keep their torques
    };
    // Forward drive is full up to 5; above it the share is (10 - v) / 10, so 6 gives 0.4 and 9
    // gives 0.1, and at 10 the wheels are left as they were. Gas against the motion brakes first,
    // but a roll of -0.05 already counts as standing. Without gas the car is braked with 100 at 3
    // and below, also when rolling backwards, and rolls freely at 4.
    const Case cases[] = {
        {+1, 0.0f, 1.0f, 0.0f, false, true, false},
        {+1, 5.0f, 1.0f, 0.0f, false, true, false},
        {+1, 6.0f, 0.4f, 0.0f, false, true, false},
        {+1, 9.0f, 0.1f, 0.0f, false, true, false},
        {+1, 10.0f, 0.0f, 0.0f, false, false, true},
        {+1, -0.5f, 0.0f, -1.0f, true, false, false},
        {+1, -0.05f, 1.0f, 0.0f, false, true, false},
        {-1, 0.5f, 0.0f, -1.0f, true, false, false},
        {-1, 0.0f, -1.0f, 0.0f, false, true, false},
        {-1, -8.0f, -1.0f, 0.0f, false, true, false},
        {0, 2.0f, 0.0f, 100.0f, false, false, false},
        {0, 3.0f, 0.0f, 100.0f, false, false, false},
        {0, 4.0f, 0.0f, 0.0f, false, false, false},
        {0, -6.0f, 0.0f, 100.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gas) + " at " + std::to_string(c.v));
        // Placed five units above the ground, so that no wheel contact plays into the step.
        CarControlListener* car = MakeCar({0.0f, GroundTop + 5.0f, 0.0f});
        EngineOn(car);
        // The light gets the opposite of the expected state and the wheels get odd torques, so a
        // correct result can only come from the step itself. Where the torques are to be kept, 123
        // and 7 must still be there.
        car->BackLight->SetActive(!c.backLight);
        for (auto& w : car->WheelColliders) {
            w->SetMotorTorque(123.0f);
            w->SetBrakeTorque(7.0f);
        }
        car->Gas(c.gas);
        SetForwardSpeed(car, c.v);
        // One drive step called by hand: no frame runs after the speed is set, so the step sees
        // exactly that value.
        car->FixedUpdate();
        EXPECT_NEAR(car->currSpeed, c.v, 1e-3f);
        for (const auto& w : car->WheelColliders) {
            if (c.kept) {
                EXPECT_FLOAT_EQ(w->motorTorque(), 123.0f);
                EXPECT_FLOAT_EQ(w->brakeTorque(), 7.0f);
                continue;
            }
            EXPECT_NEAR(w->motorTorque(), c.motorShare * car->AllWheelsMaxSpeed, 1e-2f);
            EXPECT_FLOAT_EQ(w->brakeTorque(), c.brake < 0.0f ? car->AllWheelsMaxBrake : c.brake);
        }
        if (!c.kept) {
            EXPECT_EQ(car->BackLight->activeSelf(), c.backLight);
            EXPECT_FLOAT_EQ(car->TargetPitch(), c.maxPitch ? car->soundMaxPitch : car->soundMinPitch);
        }
        // The frame lets the destruction take effect before the next car is built at the same
        // place.
        Engine::Destroy(car->gameObject());
        Frames(1);
    }
}

TEST_F(CarTest, Steer_TurnsFrontWheelsAndTheSteeringWheelBetweenItsPoses)
{
    CarControlListener* car = MakeCar();
    const struct {
        float input;
        Vector3 pose;
    } cases[] = {{-1.0f, car->SteeringWheel_RotLeft}, {1.0f, car->SteeringWheel_RotRight}, {0.0f, {-54.469f, 0.0f, 0.0f}}};
    for (const auto& c : cases) {
        car->Steer(c.input);
        EXPECT_FLOAT_EQ(car->WheelColliders[0]->steerAngle(), 25.0f * c.input);
        EXPECT_FLOAT_EQ(car->WheelColliders[1]->steerAngle(), 25.0f * c.input);
        EXPECT_FLOAT_EQ(car->WheelColliders[2]->steerAngle(), 0.0f);
        const Vector3 e = car->SteeringWheel->localEulerAngles();
        // Compares the angle between the two rotations, because the Euler angles read back may
        // differ from those of the pose and still mean the same turn.
        const Engine::Quaternion want = Engine::Quaternion::Euler(c.pose);
        EXPECT_LT(Engine::Quaternion::Angle(Engine::Quaternion::Euler(e), want), 0.1f) << c.input;
    }
}

TEST_F(CarTest, StartEngine_IgnoresGasUntilTheStartClipEndsThenTheRadioComesOn)
{
    CarControlListener* car = MakeCar();
    car->StartEngine();
    EXPECT_FLOAT_EQ(car->EngineStartDuration, car->EngineStart->length());
    EXPECT_TRUE(car->AudioSources[0]->isPlaying());
    EXPECT_TRUE(car->BackLight->activeSelf());
    // The clip is still playing, so both the gas and the lights must be refused.
    car->Gas(1);
    car->OpenLights();
    EXPECT_FLOAT_EQ(car->inputGas, 0.0f);
    EXPECT_FALSE(car->CarLights[0]->activeSelf());
    Frames(55);  // 1.1 s of the 1.2 s clip
    EXPECT_FALSE(car->engineIsOn);
    // Brings the total to 65 frames, or 1.3 seconds, just past the end of the clip.
    Frames(10);
    EXPECT_TRUE(car->engineIsOn);
    car->Gas(1);
    EXPECT_FLOAT_EQ(car->inputGas, car->AllWheelsMaxSpeed);
    car->OpenLights();
    EXPECT_TRUE(car->CarLights[1]->activeSelf());
    EXPECT_FALSE(car->RadioPlayer->IsPlaying);
    // The radio follows later than the engine: still off 1.3 seconds after the start, it plays by
    // 4.4. The scene has no radio display, which is reported but does not keep it from playing.
    Frames(155);
    EXPECT_TRUE(car->RadioPlayer->IsPlaying);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't register to UI radio player"));

    car->OffEngine();
    EXPECT_FALSE(car->RadioPlayer->IsPlaying);
    EXPECT_FALSE(car->CarLights[0]->activeSelf());
    // Stopping leaves the same brake of 100 on each wheel that holds a slow car without gas.
    for (const auto& w : car->WheelColliders) EXPECT_FLOAT_EQ(w->brakeTorque(), 100.0f);
}

TEST_F(CarTest, RunningEngine_IsHeardFromStartUntilItStops)
{
    auto* noises = GameObject::Create("Noises")->AddComponent<NoiseBroadcastManager>();
    CarControlListener* car = MakeCar();
    // Six seconds, longer than the five between two noises, so a parked car that made any would be
    // caught.
    Frames(300);
    EXPECT_EQ(noises->noiseCount, 0) << "a parked car is silent";

    EngineOn(car);
    Frames(1);
    EXPECT_EQ(noises->noiseCount, 1);
    EXPECT_FLOAT_EQ(noises->lastNoiseRange, 25.0f);
    EXPECT_LT(Engine::Vector3::Distance(noises->lastNoisePosition, car->transform()->position()), 1.0f);
    Frames(250);
    EXPECT_EQ(noises->noiseCount, 2) << "again every five seconds while it runs";

    car->OffEngine();
    // Twelve seconds would hold two more noises if the engine's stop did not end them.
    Frames(600);
    EXPECT_EQ(noises->noiseCount, 2);

    // Starting again resumes the noise at once.
    EngineOn(car);
    Frames(1);
    EXPECT_EQ(noises->noiseCount, 3);
}

TEST_F(CarTest, StartEngine_WithAnEmptyTankStaysOff)
{
    CarControlListener* car = MakeCar();
    car->carFuel = 0;
    car->StartEngine();
    // Two seconds, longer than the start clip of 1.2, so a start that was merely delayed would
    // show.
    Frames(100);
    EXPECT_FALSE(car->engineIsOn);
    EXPECT_FALSE(car->AudioSources[0]->isPlaying());
}

TEST_F(CarTest, FuelClock_TicksEverySecondWithGasAndEveryTwoIdling)
{
    // Ten seconds cost 10 with gas and 5 without. Reverse counts as gas, and the rows with 49 and
    // 50 frames place the first unit at the full second, not at the start.
    const struct {
        int gas;
        int frames;
        int used;
    } cases[] = {{1, 500, 10}, {0, 500, 5}, {-1, 49, 0}, {-1, 50, 1}, {0, 100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gas) + " for " + std::to_string(c.frames));
        CarControlListener* car = MakeCar();
        EngineOn(car);
        car->Gas(c.gas);
        const int before = car->carFuel;
        Frames(c.frames);
        EXPECT_EQ(before - car->carFuel, c.used);
        Engine::Destroy(car->gameObject());
        Frames(1);
    }
}

TEST_F(CarTest, FuelRunningOut_StopsTheEngineAtZero)
{
    CarControlListener* car = MakeCar();
    car->carFuel = 2;
    EngineOn(car);
    car->Gas(1);
    // Two units last 100 frames with gas on; ten more leave time for the engine to stop. The count
    // must rest at 0 and not go below it.
    Frames(110);
    EXPECT_EQ(car->carFuel, 0);
    EXPECT_FALSE(car->engineIsOn);
}

TEST_F(CarTest, HeldGas_DrivesTheGameCarTowardsTopSpeedOnFlatGround)
{
    CarControlListener* car = MakeCar();
    // Lets the car drop the last 0.2 units and settle on its wheels, so the drive starts from
    // rest.
    Frames(50);
    EngineOn(car);
    car->Gas(1);
    const Vector3 start = car->transform()->position();
    Frames(400);
    EXPECT_GT(car->currSpeed, 0.8f * car->TopSpeed);
    EXPECT_LT(car->currSpeed, 1.1f * car->TopSpeed);
    EXPECT_GT(Vector3::Distance(start, car->transform()->position()), 20.0f);
    // Wheel models follow their colliders.
    Vector3 p;
    Engine::Quaternion q;
    car->WheelColliders[0]->GetWorldPose(p, q);
    EXPECT_LT(Vector3::Distance(car->WheelRendererTrfm[0]->position(), p), 0.3f);
}

TEST_F(CarTest, StopFade_EndsSilentAlsoWhenTimeStandsStill)
{
    // At scale 0 no game time passes, as in a paused game, so the fade has to count real time or
    // frames to reach its end.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        CarControlListener* car = MakeCar();
        EngineOn(car);
        car->AudioSources[0]->SetPitch(1.0f);
        car->OffEngine();
        Engine::Time::SetTimeScale(scale);
        Frames(1001);
        // The scale is global, so it is put back before the checks and before the next car is
        // made.
        Engine::Time::SetTimeScale(1.0f);
        Engine::AudioSource* engine = car->AudioSources[0].Get();
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_FALSE(engine->enabled());
        EXPECT_FLOAT_EQ(engine->pitch(), 0.0f);
        Engine::Destroy(car->gameObject());
        Frames(1);
    }
}

TEST_F(CarTest, Collision_CostsHalfTheSquaredRelativeSpeed)
{
    // The cost is speed * speed / 2 with the fraction cut off: 3 gives 4.5 and costs 4, while 1
    // gives 0.5 and costs nothing.
    const struct {
        float speed;
        int cost;
    } cases[] = {{10.0f, 50}, {20.0f, 200}, {30.0f, 450}, {1.0f, 0}, {0.9f, 0}, {3.0f, 4}};
    CarControlListener* car = MakeCar();
    for (const auto& c : cases) {
        // Read again for each row, because the same car takes all the hits and keeps its losses.
        const int before = car->carHealth;
        Hit(car, c.speed);
        EXPECT_EQ(car->impact, c.cost) << c.speed;
        EXPECT_EQ(before - car->carHealth, c.cost) << c.speed;
    }
}

TEST_F(CarTest, Health_ShowsSmokeByStateAndRepairsClearIt)
{
    CarControlListener* car = MakeCar();
    // Each row starts from the health the last one left. At 1000, a fifth of the full 5000, the
    // car is clear; at 999 the first smoke appears, and falling on to 800 must not add a second
    // copy. The other smoke joins between 600 and 400.
    const struct {
        int health;
        int smoke1, smoke2, fire;
    } steps[] = {
        {4000, 0, 0, 0}, {999, 0, 1, 0}, {800, 0, 1, 0}, {400, 1, 1, 0},
        {1000, 0, 0, 0},  // repaired to 20 %
        {900, 0, 1, 0},   // and it smokes again
        {600, 0, 1, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.health);
        // Turns the wanted loss into a speed by reversing the cost rule: from 5000 to 4000 takes
        // sqrt(2 * 1000), about 44.7, and half its square is 1000 again. A rise goes through a
        // repair instead.
        if (s.health > car->carHealth) car->FixCar(s.health - car->carHealth);
        else Hit(car, std::sqrt(2.0f * static_cast<float>(car->carHealth - s.health)));
        EXPECT_EQ(car->carHealth, s.health);
        Frames(1);
        EXPECT_EQ(CountEffects(car, "CarSmoke1"), s.smoke1);
        EXPECT_EQ(CountEffects(car, "CarSmoke2"), s.smoke2);
        EXPECT_EQ(CountEffects(car, "CarFire"), s.fire);
    }
    // A repair larger than the damage stops at full health.
    car->FixCar(100000);
    EXPECT_EQ(car->carHealth, car->max_CarHealth);
}

TEST_F(CarTest, Health_AtZeroBurnsThenWrecksAndExplodesBlack)
{
    CarControlListener* car = MakeCar();
    Frames(20);
    // Half of 200 squared is 20000, four times the car's health, and the result must still be 0
    // and not negative.
    Hit(car, 200.0f);
    EXPECT_TRUE(car->destroyedCalled);
    EXPECT_EQ(car->carHealth, 0);
    Frames(1);
    EXPECT_EQ(CountEffects(car, "CarFire"), 1);
    // Burning, a repair changes nothing and further hits cost nothing.
    car->FixCar(3000);
    EXPECT_EQ(car->carHealth, 0);
    Hit(car, 10.0f);
    EXPECT_EQ(car->carHealth, 0);
    // With the frame above this makes 491, just short of the ten seconds a car burns; the 15 that
    // follow carry it past them.
    Frames(490);
    EXPECT_FALSE(car->isDestroyed);
    Frames(15);
    EXPECT_TRUE(car->isDestroyed);
    EXPECT_EQ(car->gameObject()->layer, 2);
    for (const auto& c : car->CarColliders) EXPECT_EQ(c->layer, 2);
    EXPECT_FALSE(car->BackLight);
    EXPECT_TRUE(car->CarLights.empty() || !car->CarLights[0]);
    EXPECT_TRUE(GameObject::Find("CarExplosion(Clone)"));
    EXPECT_EQ(car->GetComponentInChildren<Engine::MeshRenderer>()->material()->color(), Engine::Color(0, 0, 0, 1));
    // Nothing drives a wreck.
    car->engineIsOn = true;
    // The engine flag was forced on above, so the gas is refused because the car is a wreck and
    // not because the engine is off.
    car->Gas(1);
    car->StartEngine();
    EXPECT_FLOAT_EQ(car->inputGas, 0.0f);
    // This reference turns false once the object is gone, which a plain pointer cannot show. The
    // car pointer must not be used after the frames below, as the wreck is removed after about 30
    // seconds.
    Engine::Ref<GameObject> wreck(car->gameObject());
    Frames(1510);
    EXPECT_FALSE(wreck);
}

TEST_F(CarTest, FallTest_WrecksARunningCarBelowTheWorldWithoutExplosion)
{
    // Starts at height 9, below the underside of the ground at 19, so nothing can catch it. The
    // engine must run, since the fall test is for running cars.
    CarControlListener* car = MakeCar({50.0f, 9.0f, 50.0f});
    EngineOn(car);
    Frames(2);
    EXPECT_TRUE(car->isDestroyed);
    Frames(5);
    EXPECT_FALSE(GameObject::Find("CarExplosion(Clone)"));
}

TEST_F(CarTest, Explosion_FallsOffWithDistanceAndHurtsEachBodyOnce)
{
    CarControlListener* car = MakeCar({0.0f, GroundTop + 5.0f, 0.0f});
    // Held still, so the distances stay exact.
    car->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // Gives the car the layer that a wreck has, because the blast is called here without wrecking
    // the car first.
    car->gameObject()->layer = 2;
    for (const auto& c : car->CarColliders) c->layer = 2;
    const Vector3 centre = car->transform()->position();
    // Damage falls in a straight line from 400 at the centre to 0 at 4 units: 400 * (1 - 3 / 4) =
    // 100. The last target is 0.2 wide, so its near side reaches into the sphere and it is hit,
    // but for 0.
    const struct {
        float distance;
        int damage;
    } cases[] = {{0.0f, 400}, {2.0f, 200}, {3.0f, 100}, {4.0f, 0}};
    std::vector<RecordingHealth*> targets;
    for (const auto& c : cases) {
        GameObject* t = GameObject::Create("Target");
        t->transform()->SetPosition(centre + Vector3(c.distance, 0.0f, 0.0f));
        t->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        targets.push_back(t->AddComponent<RecordingHealth>());
    }
    // One body of three colliders, and a trigger that is no body at all.
    GameObject* big = GameObject::Create("Big");
    big->transform()->SetPosition(centre + Vector3(0.0f, 0.0f, 2.0f));
    auto* bigHealth = big->AddComponent<RecordingHealth>();
    // The health sits on the parent and the colliders on its children, so the blast meets three
    // colliders that all lead to the same health and must hurt it once.
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(big->transform(), false);
        part->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        part->AddComponent<Engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    }
    GameObject* trigger = GameObject::Create("Zone");
    trigger->transform()->SetPosition(centre + Vector3(0.0f, 0.0f, -1.0f));
    auto* zone = trigger->AddComponent<Engine::BoxCollider>();
    zone->SetSize({0.5f, 0.5f, 0.5f});
    zone->SetIsTrigger(true);
    auto* zoneHealth = trigger->AddComponent<RecordingHealth>();
    Frames(1);

    car->StartExplosionDamage();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Asserted, because the next line reads the first entry.
        ASSERT_EQ(targets[i]->hits.size(), 1u) << cases[i].distance;
        EXPECT_EQ(targets[i]->hits[0], cases[i].damage) << cases[i].distance;
    }
    EXPECT_EQ(bigHealth->hits.size(), 1u);
    EXPECT_TRUE(zoneHealth->hits.empty());
}

TEST_F(CarTest, Explosion_SetsOffAParkedCarNearbyOnce)
{
    CarControlListener* car = MakeCar({0.0f, GroundTop + 0.2f, 0.0f});
    // Side by side, under 7 m away: its body reaches into the 4 m sphere.
    CarControlListener* parked = MakeCar({4.8f, GroundTop + 0.2f, 0.0f});
    // Too far for the blast, so it shows that the parked car is set off by being near and not by
    // merely existing.
    CarControlListener* far = MakeCar({30.0f, GroundTop + 0.2f, 0.0f});
    Frames(30);
    Hit(car, 200.0f);
    Frames(500 + 5);
    ASSERT_TRUE(car->isDestroyed);
    EXPECT_TRUE(parked->destroyedCalled);
    // Being caught in the blast only sets the parked car burning; it has its own ten seconds to go
    // before it is a wreck.
    EXPECT_FALSE(parked->isDestroyed);
    EXPECT_FALSE(far->destroyedCalled);
    // A second blast nearby does not start it again.
    car->StartExplosionDamage();
    // The parked car caught fire at about frame 500, so it is due at about 1000, and 1005 have run
    // by the check below.
    Frames(500);
    EXPECT_TRUE(parked->isDestroyed);
}

} // namespace
