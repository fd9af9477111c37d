// The game's car parked on grounds of several sizes: it comes to rest, sleeps, and still drives.
#include "content/CarContent.h"
#include "core/data/Car.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Vector3;

class ParkedCarTest : public TestSupport::EngineFixture {
protected:
    static constexpr float GroundTop = 20.0f;

    static void Ground(float size)
    {
        GameObject* ground = GameObject::Create("Terrain");
        ground->transform()->SetPosition({0.0f, GroundTop - 0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({size, 1.0f, size});
    }

    static CarControlListener* ParkedCar(const Vector3& at, bool braked)
    {
        GameObject* go = Content::BuildDrivableCar("JeepBlue", 4, Engine::Color(0.2f, 0.3f, 0.8f));
        go->transform()->SetPosition(at);
        auto* car = go->GetComponent<CarControlListener>();
        car->carFuel = car->max_CarFuel;
        car->carHealth = car->max_CarHealth;
        car->Initialize(std::make_shared<Car>("JeepBlue"));
        // A driver who left stopped the engine, which holds every wheel; a spawned or reloaded car
        // comes with its engine off.
        if (braked) car->OffEngine();
        return car;
    }
};

// The wheels' ground rays must be exact on wide flat colliders too: an approximate ray against a
// 2 km box set the car trembling at a few tenths of a metre a second, so it never slept.
TEST_F(ParkedCarTest, ParkedGameCar_ComesToRestSleepsAndStillDrivesOnGroundsOfEverySize)
{
    const struct {
        float ground;
        bool braked;
    } cases[] = {{25.0f, true}, {400.0f, true}, {2000.0f, true}, {2000.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ground " + std::to_string(c.ground) + (c.braked ? " braked" : " as spawned"));
        Ground(c.ground);
        // Two cars apart, as a street parks them.
        CarControlListener* car = ParkedCar({0.0f, GroundTop + 0.2f, 0.0f}, c.braked);
        CarControlListener* other = ParkedCar({6.0f, GroundTop + 0.2f, 8.0f}, c.braked);
        auto* body = car->GetComponent<Engine::Rigidbody>();
        Frames(150); // 3 s
        EXPECT_TRUE(body->IsSleeping()) << "speed " << body->velocity().magnitude() << " m/s, turn "
                                        << body->angularVelocity().magnitude() << " rad/s";
        EXPECT_TRUE(other->GetComponent<Engine::Rigidbody>()->IsSleeping());
        for (const auto& w : car->WheelColliders) EXPECT_TRUE(w->isGrounded());
        const Vector3 parked = car->transform()->position();
        Frames(50);
        EXPECT_LT(Vector3::Distance(car->transform()->position(), parked), 0.001f) << "it stays where it rests";

        car->StartEngine();
        car->engineIsOn = true;
        car->Gas(1);
        Frames(100);
        EXPECT_FALSE(body->IsSleeping());
        EXPECT_GT(Vector3::Distance(car->transform()->position(), parked), 3.0f) << "gas drives it off";

        for (GameObject* go : {car->gameObject(), other->gameObject(), GameObject::Find("Terrain")}) Engine::Destroy(go);
        Frames(1);
    }
}

// A car whose engine is off holds its wheels: one set up by a spawn or the reload of a save stands
// where it was parked on a sloping road, as it did when its driver left it there.
TEST_F(ParkedCarTest, ParkedGameCar_StaysOnASlopeWhetherLeftByItsDriverSpawnedOrReloaded)
{
    const struct {
        float slope; // degrees, downhill ahead of the car
        bool braked;
    } cases[] = {{1.0f, false}, {3.0f, false}, {3.0f, true}, {-3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("slope " + std::to_string(c.slope) + (c.braked ? " left by its driver" : " spawned"));
        GameObject* ground = GameObject::Create("Terrain");
        ground->transform()->SetPosition({0.0f, GroundTop - 0.5f, 0.0f});
        ground->transform()->SetEulerAngles({c.slope, 0.0f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        CarControlListener* car = ParkedCar({0.0f, GroundTop + 0.3f, 0.0f}, c.braked);
        car->transform()->SetEulerAngles({c.slope, 0.0f, 0.0f});
        Frames(100); // 2 s to settle on its wheels
        const Vector3 parked = car->transform()->position();
        Frames(250); // 5 s more
        EXPECT_LT(Vector3::Distance(car->transform()->position(), parked), 0.05f)
            << "it rolled from z " << parked.z << " to " << car->transform()->position().z;
        for (GameObject* go : {car->gameObject(), ground}) Engine::Destroy(go);
        Frames(1);
    }
}

} // namespace
