/*
 * Moves a player in and out of cars through drive->RideCar and checks what each side is left with:
 * the seat flags, the player's parent, the kinematic body, the screen controls and the
 * resistances. RideCar with a car's transform enters, RideCar(nullptr) gets out. Entering takes
 * effect within the call, but after getting out the body has its physics back only one step later,
 * so the tests advance time with Steps and Seconds before they look at delayed effects.
 */
#include "../interaction/PlayerLifeWorld.h"

#include "engine/core/Lifetime.h"
#include "engine/physics/CapsuleCollider.h"

#include <vector>

namespace {

using namespace LifeTests;
using Engine::GameObject;

class PlayerDriveTest : public PlayerLifeWorld {
protected:
    void Enter(CarControlListener* car) { drive->RideCar(car->transform()); }
};

TEST_F(PlayerDriveTest, Enter_RefusesAWreckOrAFullCarLeavingSeatsAsTheyWere)
{
    struct Case {
        const char* what;
        int carHealth;
        std::vector<bool> seats;
    };
    // Each case leaves one reason to refuse: the wreck has health 0 but two free seats, the full
    // car has health 4000 but no free seat.
    const std::vector<Case> cases{{"destroyed", 0, {false, false}}, {"full", 4000, {true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarControlListener* car = Car(2, c.carHealth);
        car->SeatsOccupied = c.seats;
        Enter(car);
        EXPECT_FALSE(drive->IsRiding);
        EXPECT_EQ(car->SeatsOccupied, c.seats);
        EXPECT_EQ(setup->transform()->parent(), nullptr);
        EXPECT_FALSE(body->isKinematic());
        Engine::Destroy(car->gameObject());
        Steps(1);
    }
    drive->RideCar(nullptr);   // walking: nothing to get out of
    EXPECT_FALSE(drive->IsRiding);
}

TEST_F(PlayerDriveTest, Driver_BecomesPartOfTheCarAndGetsOutOneStepLater)
{
    CarControlListener* car = Car();
    // Taken before entering, since the seat's bonus is checked as a difference: both sums rise by
    // 0.3 in the car and must be back at these values after getting out.
    const float heat = Sum(health->_heatResist);
    const float cold = Sum(health->_coldResist);
    Enter(car);
    ASSERT_TRUE(drive->IsRiding);
    EXPECT_EQ(drive->seatIndex, 0);
    EXPECT_EQ(drive->currentCar.Get(), car->transform());
    EXPECT_EQ(car->SeatsOccupied, (std::vector<bool>{true, false}));
    EXPECT_EQ(setup->transform()->parent(), car->Seats[0].Get());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(setup->CharacterCollider->enabled());
    EXPECT_NEAR(Sum(health->_heatResist), heat + 0.3f, 1e-5f);
    EXPECT_NEAR(Sum(health->_coldResist), cold + 0.3f, 1e-5f);
    EXPECT_TRUE(canvas->CarControlUI->activeSelf());
    EXPECT_TRUE(canvas->CarUnmountUI->activeSelf());
    EXPECT_FALSE(canvas->JoyStickArea->activeSelf());
    EXPECT_TRUE(setup->CharacterCam->IsInCar);

    // The engine starts after its start time; then gas reaches the car.
    Seconds(2.1f);
    ASSERT_TRUE(car->engineIsOn);
    ASSERT_GT(car->AllWheelsMaxSpeed, 0.0f);
    drive->Gas(1);
    EXPECT_FLOAT_EQ(car->inputGas, car->AllWheelsMaxSpeed);

    // The seated player follows the car.
    car->transform()->SetPosition(car->transform()->position() + Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(setup->transform()->position().x, car->Seats[0]->position().x, 1e-4f);

    // Both vectors are read before getting out, because RideCar(nullptr) unparents and moves the
    // player. The exit spot is the seat position plus 1.2 along the player's left.
    const Vector3 seat = setup->transform()->position();
    const Vector3 left = -setup->transform()->right();
    drive->RideCar(nullptr);
    EXPECT_FALSE(drive->IsRiding);
    EXPECT_EQ(drive->seatIndex, -1);
    EXPECT_EQ(car->SeatsOccupied, (std::vector<bool>{false, false}));
    EXPECT_FALSE(car->engineIsOn);
    EXPECT_FLOAT_EQ(car->inputGas, 0.0f);
    EXPECT_EQ(setup->transform()->parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(setup->transform()->position(), seat + left * 1.2f), 0.0f, 1e-4f);
    EXPECT_TRUE(body->isKinematic()) << "physics comes back one step later";
    EXPECT_FALSE(canvas->CarControlUI->activeSelf());
    EXPECT_TRUE(canvas->JoyStickArea->activeSelf());
    EXPECT_TRUE(canvas->ControlButtons->activeSelf());
    EXPECT_NEAR(Sum(health->_heatResist), heat, 1e-5f);
    EXPECT_NEAR(Sum(health->_coldResist), cold, 1e-5f);
    EXPECT_EQ(drive->currentCar.Get(), car->transform()) << "kept after getting out";
    Steps(1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(setup->CharacterCollider->enabled());
}

TEST_F(PlayerDriveTest, Passenger_ControlsAreInert)
{
    CarControlListener* car = Car();
    car->SeatsOccupied[0] = true;   // someone else drives
    Enter(car);
    ASSERT_EQ(drive->seatIndex, 1);
    EXPECT_FALSE(canvas->CarControlUI->activeSelf()) << "no driving controls on a passenger seat";
    // The engine is forced on so that a stopped engine cannot be the reason why gas has no effect.
    // Input that got through would show as a nonzero gas or steer value or a lit lamp.
    car->engineIsOn = true;
    GameObject* light = GameObject::Create("HeadLight");
    light->SetActive(false);
    car->CarLights.emplace_back(light);
    drive->Gas(1);
    drive->Steer(1);
    drive->Lights();
    Steps(5);
    EXPECT_FLOAT_EQ(car->inputGas, 0.0f);
    EXPECT_FLOAT_EQ(car->SteerDirection, 0.0f);
    EXPECT_FALSE(light->activeSelf());
    drive->RideCar(nullptr);
    EXPECT_EQ(car->SeatsOccupied, (std::vector<bool>{true, false})) << "only its own seat is freed";
}

TEST_F(PlayerDriveTest, Steering_RampsAcrossTheFullRangeInHalfASecond)
{
    CarControlListener* car = Car();
    Enter(car);
    // Starts from full left, so the way to full right covers 2 units. After 11 steps the value is
    // near 0, after 11 + 12 = 23 it is still below 1, and after 26 it has arrived.
    drive->Steer(-1);
    Seconds(0.3f);
    ASSERT_FLOAT_EQ(drive->_steerDirection, -1.0f);
    drive->Steer(1);
    Steps(11);
    EXPECT_LT(std::abs(drive->_steerDirection), 0.1f) << "through straight about half way";
    Steps(12);
    EXPECT_LT(drive->_steerDirection, 1.0f);
    Steps(3);
    EXPECT_FLOAT_EQ(drive->_steerDirection, 1.0f);
    EXPECT_FLOAT_EQ(car->SteerDirection, 1.0f);
    drive->Steer(0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(car->SteerDirection, 0.0f);
}

TEST_F(PlayerDriveTest, DyingWhileRiding_LeavesTheBodyParked)
{
    CarControlListener* car = Car();
    Enter(car);
    // isDead is set by hand before Died() is called, so getting out happens with a player already
    // dead, and the usual return of physics one step later must not follow.
    health->isDead = true;
    setup->Died();
    EXPECT_FALSE(drive->IsRiding);
    Steps(3);
    EXPECT_TRUE(body->isKinematic()) << "the dead body stays parked";
    EXPECT_EQ(setup->transform()->parent(), nullptr);
}

TEST_F(PlayerDriveTest, CarDestroyedWhileRidden_PutsThePlayerOut)
{
    CarControlListener* car = Car();
    Enter(car);
    // A Ref turns false once its object is destroyed, so it can tell whether the player went down
    // with the car it was parented to; a raw pointer could not.
    Engine::Ref<GameObject> player = setup->gameObject();
    Engine::Destroy(car->gameObject());
    Steps(2);
    ASSERT_TRUE(player) << "the player is not destroyed with the car";
    EXPECT_FALSE(drive->IsRiding);
    EXPECT_EQ(setup->transform()->parent(), nullptr);
    EXPECT_FALSE(body->isKinematic());
    drive->RideCar(nullptr);   // the car is gone: nothing
    EXPECT_FALSE(drive->IsRiding);
}

} // namespace
