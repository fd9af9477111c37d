#include "game/player/PlayerTestGround.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/camera/PlayerCamera.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The player afloat at the water band's surface height with nothing below it.
class PlayerWaterTest : public TestSupport::PlayerTestGround {
protected:
    void Afloat()
    {
        SpawnPlayer({0.0f, 40.0f, 0.0f});
        movement->transform()->SetPosition({0.0f, movement->waterLevel - 0.05f, 0.0f});
        body->SetVelocity({});
        Physics::SyncTransforms();
        Steps(1);
        ASSERT_TRUE(movement->isOnWaterSurface);
        Seconds(2.0f);   // the rise to the surface height settles
        ASSERT_FALSE(movement->_swimDiveTransition);
    }
    void LookDown(float pitch) { setup->CharacterCam->camPitchController->SetLocalEulerAngles({pitch, 0.0f, 0.0f}); }
    float Y() const { return movement->transform()->position().y; }
    bool Logged(const std::string& text) const
    {
        for (const auto& m : reports.messages)
            if (m.title == "Player movement" && m.content == text) return true;
        return false;
    }
};

TEST_F(PlayerWaterTest, Surface_OutOfStaminaSinksIntoADiveWithANotice)
{
    struct Case {
        int stamina;
        bool dives;
    };
    for (const Case c : std::vector<Case>{{100, false}, {2, false}, {1, true}, {0, true}}) {
        SCOPED_TRACE(c.stamina);
        Runtime::Shutdown();
        Physics::Reset();
        SetUp();
        Afloat();
        tips->ClearAll();
        health->currentStamina = c.stamina;
        Steps(1);
        EXPECT_EQ(movement->isUnderWater, c.dives);
        EXPECT_EQ(tips->CurrentToolTip() != nullptr, c.dives);
        if (c.dives) {
            EXPECT_EQ(tips->LastTitle(), "Stamina depleted");
            EXPECT_EQ(tips->LastDescription(), "I can't swim anymore. I'm sinking");
        }
    }
}

TEST_F(PlayerWaterTest, Diving_WithoutStaminaKeepsSinkingAndWithItComesBackUp)
{
    struct Case {
        int stamina;
        bool sinks;
    };
    for (const Case c : std::vector<Case>{{100, false}, {0, true}}) {
        SCOPED_TRACE(c.stamina);
        Runtime::Shutdown();
        Physics::Reset();
        SetUp();
        Afloat();
        movement->DiveNow();
        health->currentStamina = c.stamina;
        Seconds(3.0f);
        EXPECT_EQ(movement->isUnderWater, c.sinks);
        if (c.sinks) {
            // The push of -1 a step against the water's drag: well below the diving height.
            EXPECT_LT(Y(), movement->belowWaterLevel - 1.0f);
            EXPECT_LT(body->velocity().y, -0.1f);
        } else {
            EXPECT_TRUE(movement->isOnWaterSurface);
        }
    }
}

TEST_F(PlayerWaterTest, Surface_LookingDownWithTheStickForwardDives)
{
    struct Case {
        float pitch;
        Vector3 stick;
        bool dives;
    };
    const std::vector<Case> cases{
        {30.0f, {0.0f, 0.0f, 1.0f}, false},
        // Forward turned by a 60 degree look down: its y is -0.87, past -0.75.
        {60.0f, {0.0f, 0.0f, 1.0f}, true},
        {60.0f, {}, false},
        // Backwards while looking down points up.
        {60.0f, {0.0f, 0.0f, -1.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        Runtime::Shutdown();
        Physics::Reset();
        SetUp();
        Afloat();
        LookDown(c.pitch);
        Hold(c.stick);
        Steps(1);
        EXPECT_EQ(movement->isUnderWater, c.dives);
        if (c.dives) {
            EXPECT_TRUE(Logged("Dive"));
            // The same step swims: drag of the water and a push along the turned stick.
            EXPECT_FLOAT_EQ(body->drag(), 5.0f);
            Steps(1);
            EXPECT_LT(body->velocity().y, 0.0f);
        }
    }
}

TEST_F(PlayerWaterTest, Surface_TheStickSwimsAcrossDeepWater)
{
    Afloat();
    const float z = movement->transform()->position().z;
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(2.0f);
    // Nothing under the swimmer for the ground probe, yet it swims at its swimming speed.
    EXPECT_FALSE(movement->IsGrounded);
    EXPECT_NEAR(movement->horizontalMovement.z, movement->Initial_SwimmingSpeed, 0.1f);
    EXPECT_GT(movement->transform()->position().z - z, 4.0f);
    EXPECT_NEAR(Y(), movement->waterLevel, 0.02f);
    // Let go: braked to a stop as on the ground, not drifting on.
    Hold({});
    Seconds(2.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.2f);
}

} // namespace
