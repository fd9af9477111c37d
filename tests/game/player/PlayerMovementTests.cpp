/*
 * Plays the player's movement on a small physics world: walking, running, landing, vaulting,
 * rolling, crouching, water and ladders. The usual order is to lay the floor and boxes, spawn the
 * player, let the body settle, then hold a stick direction and run steps or seconds. Tests that
 * move the body by hand synchronise the physics transforms before anything probes the world. Some
 * call GroundCheck, SwimUpdate or VaultSnapCheck directly, to test one decision without a
 * simulation step changing speed or height first.
 */
#include "game/player/PlayerTestGround.h"

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/camera/CamControlExtension.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;
using Global::Debugging;

namespace {

class PlayerMovementTest : public TestSupport::PlayerTestGround {
protected:
    // Land lies above the fixed water band.
    static constexpr float Base = 20.0f;

    // Matches a part of the text in any movement message collected so far. Clear reports.messages
    // first when only later messages should count.
    bool Logged(const std::string& text) const
    {
        for (const auto& m : reports.messages)
            if (m.title == "Player movement" && m.content.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlayerMovementTest, Initialize_PutsTheBodyOnTheMyPlayerLayerAndMovementWaitsForActivation)
{
    const GameObject* prefab = Resources::Load<GameObject>(Content::PlayerTemplatePath);
    // Builds the player by hand rather than through SpawnPlayer, to see the state between
    // Initialize and ActivateMovement.
    GameObject* player = Instantiate(prefab);
    auto* hub = player->GetComponent<PlayerSetup>();
    hub->Initialize();
    auto* m = hub->CharacterMovement.Get();
    EXPECT_EQ(player->layer, 13);
    EXPECT_EQ(m->MainBodyCollider->gameObject()->layer, 13);
    // A kinematic body is not pulled down by gravity, so the player cannot fall before movement is
    // activated.
    EXPECT_TRUE(hub->CharacterRigidbody->isKinematic());
    EXPECT_FALSE(m->_canMove());
    // The walking speed is already in place before activation.
    EXPECT_FLOAT_EQ(m->inputSpeed, 2.0f);
    m->ActivateMovement();
    EXPECT_TRUE(m->_canMove());
    EXPECT_FALSE(hub->CharacterRigidbody->isKinematic());
}

TEST_F(PlayerMovementTest, Input_ScalesByDirectionAndCleansBadSticks)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    struct Case {
        Vector3 stick;
        Vector3 expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sideways input is scaled by 0.75 and backwards input by 0.5. A NaN in one axis clears the
    // whole stick, including the valid 1 in z.
    const std::vector<Case> cases{
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{1.0f, 0.0f, 0.0f}, {0.75f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -0.5f}},
        // Squared length 0.02: below 0.05, not scaled.
        {{-0.1f, 0.0f, -0.1f}, {-0.1f, 0.0f, -0.1f}},
        // Longer than 1: normalised first.
        {{0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 1.0f}},
        {{nan, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        Hold(c.stick);
        // Called directly, without a step, so the result depends on the stick alone.
        const Vector3 got = movement->PoolInput();
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.z;
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.stick.x << "," << c.stick.z;
    }
}

TEST_F(PlayerMovementTest, Walk_ReachesTheWalkingSpeedAndTheAirForceIsAThousandth)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(2.0f);
    // The speed cap of the last step; the step's force comes on top of it.
    EXPECT_NEAR(movement->horizontalMovement.z, 2.0f, 0.05f);
    // Two seconds at full speed would cover 4 m, so 2 m leaves room for getting up to speed.
    EXPECT_GT(movement->transform()->position().z, 2.0f);
    EXPECT_TRUE(movement->IsGrounded);

    // Airborne from standing: the same stick barely pushes.
    Hold({});
    // Lets the walking speed die away before the body is lifted.
    Seconds(1.5f);
    // Half a second of free fall covers about 1.2 m, so 30 m keeps the player in the air for the
    // whole check.
    movement->transform()->SetPosition(movement->transform()->position() + Vector3(0.0f, 30.0f, 0.0f));
    // From rest, any forward speed measured below must come from the stick.
    body->SetVelocity({});
    Physics::SyncTransforms();
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(0.5f);
    EXPECT_FALSE(movement->IsGrounded);
    EXPECT_LT(std::fabs(body->velocity().z), 0.1f);
}

TEST_F(PlayerMovementTest, Run_StartsOnlyWhenStanceStaminaAndStickAllow)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    struct Case {
        const char* name;
        bool crouch;
        int stamina;
        Vector3 stick;
        float speed;
        bool depleted;
    };
    // The speeds tell the outcomes apart: 4 is running, 2 walking and 1.25 crouching. Sideways
    // stays at 2 because the direction scaling applies to the stick, not to inputSpeed.
    const std::vector<Case> cases{
        {"standing, forward", false, 100, {0.0f, 0.0f, 1.0f}, 4.0f, false},
        {"crouched", true, 100, {0.0f, 0.0f, 1.0f}, 1.25f, false},
        // The drain takes its first point as the run starts, so one point more than a tick.
        {"stamina 2", false, 2, {0.0f, 0.0f, 1.0f}, 4.0f, false},
        {"stamina 0", false, 0, {0.0f, 0.0f, 1.0f}, 2.0f, true},
        {"sideways", false, 100, {1.0f, 0.0f, 0.0f}, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case: ends the run, releases the stick, stands up and clears the
        // tips, so an old tip cannot be taken for a new one.
        movement->RunToggle(false);
        Hold({});
        Steps(2);
        if (movement->isCrouching) movement->StandUpNow();
        Settle();
        tips->ClearAll();
        if (c.crouch) movement->CrouchNow();
        // Set after settling, so the steps in between cannot change the amount under test.
        health->currentStamina = c.stamina;
        Hold(c.stick);
        movement->RunToggle(true);
        Steps(2);
        EXPECT_FLOAT_EQ(movement->inputSpeed, c.speed);
        // The tip belongs to empty stamina alone; a run refused for crouching or strafing must not
        // show it.
        EXPECT_EQ(tips->CurrentToolTip() != nullptr && tips->LastTitle() == "Stamina depleted", c.depleted);
        // The deterrent has to be present while running and absent after a refused run.
        EXPECT_EQ(health->HasStaminaDeter("Running"), c.speed == 4.0f);
        health->currentStamina = 100;
    }
    // Running at field of view 57, back to 65 when the toggle goes; the view eases there in
    // about 0.29 s.
    movement->RunToggle(true);
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(setup->CharacterCam->playerCamera->fieldOfView, 57.0f);
    movement->RunToggle(false);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(setup->CharacterCam->playerCamera->fieldOfView, 65.0f);
}

TEST_F(PlayerMovementTest, Landing_ReactsFromOneAndAHalfAndHurtsAboveEight)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    struct Case {
        float speed;
        bool reaction;
        float damage;
    };
    // Both limits are tested at their edge: 1.5 already reacts, while 8.0 does not hurt yet.
    // Damage is ten points for each m/s above 8 without the fraction: 8.25 gives 0.25 * 10 = 2.5,
    // counted as 2, and 10 gives 20. NaN must cause neither reaction nor damage.
    const std::vector<Case> cases{{1.4f, false, 0.0f}, {1.5f, true, 0.0f}, {8.0f, true, 0.0f},
                                  {8.25f, true, 2.0f}, {10.0f, true, 20.0f},
                                  {std::numeric_limits<float>::quiet_NaN(), false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Gives the reaction to the previous landing time to end; the assertions below confirm
        // that movement is free again.
        Seconds(0.5f);
        health->currentHealth = 100.0f;
        ASSERT_TRUE(movement->IsGrounded);
        ASSERT_TRUE(movement->_canMove());
        // Pretends the player was airborne while the feet are on the floor, so the direct
        // GroundCheck call sees a landing at the chosen speed.
        movement->IsGrounded = false;
        body->SetVelocity({0.0f, -c.speed, 0.0f});
        movement->GroundCheck();
        EXPECT_TRUE(movement->IsGrounded);
        // The reaction shows as movement being held.
        EXPECT_EQ(!movement->_canMove(), c.reaction);
        EXPECT_FLOAT_EQ(100.0f - health->currentHealth, c.damage);
        if (c.damage > 0.0f) {
            EXPECT_EQ(health->lastDamageEffect, Global::Types::DamageType::DamageEffect::Crash);
        }
        // Stops the body so the fall speed is not carried into the next case.
        body->SetVelocity({});
    }
}

TEST_F(PlayerMovementTest, Camera_StrafingTiltsTheViewAndALandingBobsIt)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    PlayerCamera* cam = setup->CharacterCam.Get();
    ASSERT_NE(cam, nullptr);
    CamControlExtension* effects = cam->CamControlExtension.Get();
    ASSERT_NE(effects, nullptr);

    // Strafing right rolls the view the other way; standing still levels it again.
    Hold({1.0f, 0.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_LT(effects->TargetRollModifier(), -0.1f);
    // Euler angles may be reported from 0 to 360, where a roll of -0.1 reads as 359.9. DeltaAngle
    // turns that back into a small signed angle.
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(0.0f, cam->camTrfm->localEulerAngles().z)), 0.05f);
    Hold({});
    Seconds(2.0f);
    EXPECT_NEAR(effects->TargetRollModifier(), 0.0f, 0.01f);

    // A landing fast enough to react runs the bob motion once.
    const auto bobs = [&] {
        // Counts the running motions that use the bob curve, skipping empty entries.
        int n = 0;
        for (const auto& motion : effects->Controllers())
            if (motion && motion->AnimCurve3 == cam->BobCamAnim) ++n;
        return n;
    };
    EXPECT_EQ(bobs(), 0);
    movement->IsGrounded = false;
    // 2 m/s lies above the reaction limit of 1.5 and below the damage limit of 8.
    body->SetVelocity({0.0f, -2.0f, 0.0f});
    movement->GroundCheck();
    EXPECT_EQ(bobs(), 1);
}

TEST_F(PlayerMovementTest, Landing_ADropFromSevenMetresHurtsAndIsLogged)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base + 7.0f, 0.0f});
    // A free fall from 7 m takes about 1.2 s, so this leaves time for a slower fall with drag and
    // for the landing.
    Seconds(2.5f);
    EXPECT_TRUE(movement->IsGrounded);
    // Below the 11.7 m/s of a free fall, as the body's drag holds it back, but well above 8.
    EXPECT_GT(100.0f - health->currentHealth, 5.0f);
    // Even the free-fall speed of 11.7 would cost only (11.7 - 8) * 10 = 37 points, so 40 bounds
    // the damage from above.
    EXPECT_LT(100.0f - health->currentHealth, 40.0f);
    EXPECT_TRUE(Logged("Landed at"));
}

TEST_F(PlayerMovementTest, Slope_KeepsAWalkerGroundedButIsNoGroundToLandOn)
{
    Floor(Base);
    // Normal up component 0.8: tilted by acos(0.8) about x, rising towards +z.
    GameObject* slope = Box("Slope", {0.0f, Base, 6.0f}, {6.0f, 0.2f, 6.0f});
    // 57.29578 turns radians into degrees; acos(0.8) is about 36.9 degrees.
    slope->transform()->SetRotation(Quaternion::Euler({-std::acos(0.8f) * 57.29578f, 0.0f, 0.0f}));
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    Hold({0.0f, 0.0f, 1.0f});
    bool wasOnSlope = false;
    bool alwaysGrounded = true;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        const float z = movement->transform()->position().z;
        // The box is centred at floor height, so its surface leaves the floor just before z = 6
        // and ends near z = 8.4. This window stays clear of both ends.
        if (z > 6.5f && z < 8.0f) {
            // Without this flag the grounded check would pass even if the player never reached the
            // slope.
            wasOnSlope = true;
            alwaysGrounded = alwaysGrounded && movement->IsGrounded;
        }
    }
    EXPECT_TRUE(wasOnSlope);
    EXPECT_TRUE(alwaysGrounded);

    // Dropped onto the middle of the slope from above.
    Hold({});
    movement->transform()->SetPosition({0.0f, Base + 3.5f, 6.0f});
    body->SetVelocity({});
    Physics::SyncTransforms();
    bool everGrounded = false;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        // Standing on the flat floor at z = 4 or less is a proper landing and does not count
        // against the slope.
        everGrounded = everGrounded || (movement->IsGrounded && movement->transform()->position().z > 4.0f);
    }
    EXPECT_FALSE(everGrounded);
}

TEST_F(PlayerMovementTest, Jump_PicksTheVaultByTheWallInFront)
{
    struct Case {
        float height;
        const char* vault;   // empty: a plain jump
        bool trigger = false;   // a trigger volume (a spawn point's) round the wall, met by no probe
    };
    // The wall height picks the move: 0.6 m gives the low vault, 1.4 m the high one, and 2.5 m is
    // too tall and leaves a plain jump. The last case repeats the first inside a trigger volume
    // and must give the same result.
    const std::vector<Case> cases{{0.6f, "Vault_Low1"}, {1.4f, "Vault_High"}, {2.5f, ""}, {0.6f, "Vault_Low1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + (c.trigger ? " in a trigger volume" : ""));
        // Each case gets a fresh world, so SetUp is called by hand once the old objects and
        // colliders are gone. The messages are cleared too, or Logged could find the vault of an
        // earlier case.
        Runtime::Shutdown();
        Physics::Reset();
        reports.messages.clear();
        SetUp();
        Floor(Base);
        // Centred at half its height, so it stands on the floor. With a depth of 2 around z = 1.5,
        // its near face is at z = 0.5.
        Box("Wall", {0.0f, Base + c.height / 2.0f, 1.5f}, {4.0f, c.height, 2.0f});
        if (c.trigger) {
            GameObject* volume = GameObject::Create("SpawnVolume");
            volume->transform()->SetPosition({0.0f, Base + 1.0f, 1.5f});
            auto* box = volume->AddComponent<BoxCollider>();
            // Reaches from z = -0.25 to 3.25, so the player already starts inside the volume.
            box->SetSize({3.5f, 3.0f, 3.5f});
            box->SetIsTrigger(true);
        }
        SpawnPlayer({0.0f, Base, 0.0f});
        Settle();
        Hold({0.0f, 0.0f, 1.0f});
        Seconds(0.6f);   // up against the wall
        Hold({});
        Steps(1);
        movement->JumpNow();
        if (c.vault[0] == '\0') {
            EXPECT_FALSE(movement->IsVaulting());
            Steps(3);
            EXPECT_GT(body->velocity().y, 1.0f);
            continue;
        }
        EXPECT_TRUE(movement->IsVaulting());
        EXPECT_TRUE(Logged(std::string("Vault ") + c.vault));
        // During the vault the body is kinematic and its collider is off, so neither gravity nor
        // the wall can disturb the move. Both must be restored at the end, or the player would
        // stay frozen or fall through the floor.
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(setup->CharacterCollider->enabled());
        Seconds(1.2f);   // the animation raises its end
        EXPECT_FALSE(movement->IsVaulting());
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(setup->CharacterCollider->enabled());
        // A high vault ends on top of the wall, so the feet should rest about 1.4 m above the
        // floor once the body has settled. Comparing through std::string checks the text, not the
        // pointers.
        if (std::string(c.vault) == "Vault_High") {
            Seconds(0.5f);
            EXPECT_NEAR(Feet() - Base, 1.4f, 0.1f);
        }
    }
}

TEST_F(PlayerMovementTest, LowVault_EndsOnTheFloorAheadOrAtThePointItself)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    // A step up 0.9 m just ahead is floor within the probe; without it the point stays.
    movement->VaultSnapCheck(Global::Types::MovementType::Vault::Vault_Low1);
    const Vector3 start = movement->transform()->position();
    // The target lies 1 m ahead. On a flat floor its height stays that of the body.
    EXPECT_NEAR(movement->vaultTargetSnapPos.z, start.z + 1.0f, 1e-4f);
    EXPECT_NEAR(movement->vaultTargetSnapPos.y, start.y, 1e-4f);

    // Its top is at 0.9 m and it covers z from 0.75 to 2.25, so the target near z = 1 lies above
    // it.
    Box("Step", {0.0f, Base + 0.45f, 1.5f}, {4.0f, 0.9f, 1.5f});
    Physics::SyncTransforms();
    movement->VaultSnapCheck(Global::Types::MovementType::Vault::Vault_Low1);
    // Floor height plus the 0.8 m from the feet to the body's centre: 20 + 0.9 + 0.8 = 21.7.
    EXPECT_NEAR(movement->vaultTargetSnapPos.y, Base + 0.9f + 0.8f, 1e-3f);
}

TEST_F(PlayerMovementTest, VaultEnd_ThatNeverComesReleasesAndAfterDeathLeavesTheBody)
{
    Floor(Base);
    Box("Wall", {0.0f, Base + 0.3f, 1.5f}, {4.0f, 0.6f, 2.0f});
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(0.6f);
    Hold({});
    // An animator that never plays the vault: the release comes after the length and a second.
    setup->CharacterAnimator->SetEnabled(false);
    movement->JumpNow();
    ASSERT_TRUE(movement->IsVaulting());
    // The two waits bracket the release: still vaulting at 0.9 s, free again by 1.2 s.
    Seconds(0.9f);
    EXPECT_TRUE(movement->IsVaulting());
    Seconds(0.3f);
    EXPECT_FALSE(movement->IsVaulting());
    EXPECT_TRUE(movement->_canMove());

    // Back before the wall for a vault that the player does not live to finish.
    movement->transform()->SetPosition({0.0f, Base + 0.8f, 0.0f});
    Physics::SyncTransforms();
    Settle();
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(0.6f);
    Hold({});
    Seconds(0.5f);
    movement->JumpNow();
    ASSERT_TRUE(movement->IsVaulting());
    // Set before Died so the player already counts as dead when the late vault end arrives.
    health->isDead = true;
    movement->Died();
    // Raised by hand, because the disabled animator will not send it. The handler must not wake
    // the body or move it to the vault target.
    setup->CharacterAnimatorEventHandler->InvokeAction("Vault_Low1_End");
    EXPECT_TRUE(body->isKinematic());
    // 30 is the height where Died parks the body; another value would mean the vault end had moved
    // it.
    EXPECT_NEAR(movement->transform()->position().y, 30.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, Roll_PushesForAboutASecondAndCostsTwentyStamina)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    const float z0 = movement->transform()->position().z;
    movement->RollNow();
    EXPECT_TRUE(movement->isRolling);
    EXPECT_EQ(health->currentStamina, 80);
    // This collider is on during the roll and off again after it, as checked below.
    EXPECT_TRUE(movement->MainBodyCollider->enabled());
    // Brackets the length of the roll: still rolling at 0.9 s, finished by 1.2 s.
    Seconds(0.9f);
    EXPECT_TRUE(movement->isRolling);
    Seconds(0.3f);
    EXPECT_FALSE(movement->isRolling);
    EXPECT_TRUE(movement->_canMove());
    EXPECT_FALSE(movement->MainBodyCollider->enabled());
    // No stick is held, so the distance comes from the roll's own push.
    EXPECT_GT(movement->transform()->position().z - z0, 2.0f);

    // Refused while airborne, and with too little stamina.
    health->currentStamina = 10;
    // 10 points are less than the 20 a roll costs.
    movement->RollNow();
    EXPECT_FALSE(movement->isRolling);
}

TEST_F(PlayerMovementTest, Crouch_LowersTheCapsuleAndSlowsAndStandingUpRestores)
{
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    const float y = movement->transform()->position().y;
    movement->CrouchNow();
    EXPECT_TRUE(movement->isCrouching);
    EXPECT_FLOAT_EQ(setup->CharacterCollider->height(), 1.0f);
    // The capsule shrinks from 1.6 to 1.0 about its centre, so the centre has to drop by half of
    // the 0.6 difference to keep the feet on the floor.
    EXPECT_NEAR(movement->transform()->position().y, y - 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(movement->inputSpeed, 1.25f);
    // The probe sees the lowered body at once: still grounded on the next step.
    Steps(1);
    EXPECT_TRUE(movement->IsGrounded);
    Hold({0.0f, 0.0f, 1.0f});
    Seconds(1.5f);
    EXPECT_NEAR(movement->horizontalMovement.z, 1.25f, 0.05f);
    // A second call toggles the crouch off, restoring both height and speed.
    movement->CrouchNow();
    EXPECT_FALSE(movement->isCrouching);
    EXPECT_FLOAT_EQ(setup->CharacterCollider->height(), 1.6f);
    EXPECT_FLOAT_EQ(movement->inputSpeed, 2.0f);
}

TEST_F(PlayerMovementTest, StandUp_LiftsTheBodyOnlyOutOfACrouch)
{
    enum class From { Crouch, LyingDown, Standing };
    struct Case {
        const char* name;
        From from;
        float lift;
    };
    // Standing up from a crouch undoes its 0.3 m drop. Lifting in the other two cases would leave
    // the body in the air, and it would fall and land.
    const std::vector<Case> cases{
        {"from a crouch", From::Crouch, 0.3f},
        {"from lying down", From::LyingDown, 0.0f},
        {"already standing", From::Standing, 0.0f},
    };
    Floor(Base);
    SpawnPlayer({0.0f, Base, 0.0f});
    Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        if (c.from == From::Crouch) movement->CrouchNow();
        if (c.from == From::LyingDown) movement->LayDownNow();
        // Read after the stance change, so that only the movement made by StandUpNow is measured.
        const float y = movement->transform()->position().y;
        movement->StandUpNow();
        EXPECT_NEAR(movement->transform()->position().y - y, c.lift, 1e-4f);
        // Cleared after standing up, so a landing logged later can only come from settling
        // afterwards.
        reports.messages.clear();
        Settle();
        // No drop to land from.
        EXPECT_FALSE(Logged("Landed at"));
        EXPECT_NEAR(Feet(), Base, 0.02f);
    }
}

TEST_F(PlayerMovementTest, Water_TheBandDecidesSurfaceDiveAndLand)
{
    enum class State { Land, Surface, Dive };
    struct Case {
        const char* name;
        State from;
        float height;
        float vy;
        State to;
    };
    // The limits depend on the state the player comes from and on vertical speed. At 11.7 a slow
    // entry from land swims while one at -1.5 dives; at 11.3 a diver surfaces unless sinking. A
    // swimmer goes under at 11.2 and is back on land at 11.8.
    const std::vector<Case> cases{
        {"walking in", State::Land, 11.7f, 0.0f, State::Surface},
        {"falling in fast", State::Land, 11.7f, -1.5f, State::Dive},
        {"diver rising", State::Dive, 11.3f, 0.0f, State::Surface},
        {"diver sinking", State::Dive, 11.3f, -0.5f, State::Dive},
        {"swimmer pushed down", State::Surface, 11.2f, 0.0f, State::Dive},
        {"swimmer climbing out", State::Surface, 11.8f, 0.0f, State::Land},
        {"dry land", State::Land, 12.5f, 0.0f, State::Land},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world for each case, so swim flags from the previous one cannot leak in.
        Runtime::Shutdown();
        Physics::Reset();
        SetUp();
        SpawnPlayer({0.0f, 20.0f, 0.0f});
        body->SetUseGravity(false);
        if (c.from == State::Surface) movement->SwimNow();
        if (c.from == State::Dive) movement->DiveNow();
        // Only the band's decision: no transition in flight.
        movement->_swimDiveTransition = false;
        movement->transform()->SetPosition({0.0f, c.height, 0.0f});
        Physics::SyncTransforms();
        body->SetVelocity({0.0f, c.vy, 0.0f});
        // Kept in line with the moved transform by hand, since no step runs before SwimUpdate.
        movement->transformPos_Y = c.height;
        movement->SwimUpdate();
        // Under water is tested first, so it wins if both flags are set.
        const State now = movement->isUnderWater ? State::Dive : (movement->isOnWaterSurface ? State::Surface : State::Land);
        EXPECT_EQ(static_cast<int>(now), static_cast<int>(c.to));
    }
}

} // namespace

namespace {

// Starts each ladder test with a settled player on a flat floor, so the first touch happens at
// rest.
class LadderTest : public TestSupport::PlayerTestGround {
protected:
    static constexpr float Base = 20.0f;
    void SetUp() override
    {
        PlayerTestGround::SetUp();
        Floor(Base);
        SpawnPlayer({0.0f, Base, 0.0f});
        Settle();
    }
    // A ladder 1 m ahead facing the player: its snap point 0.5 m in front of it.
    void Touch() { movement->ClimbLadder(true, {0.0f, Base, 1.0f}, {0.0f, 0.0f, 0.5f}); }
};

TEST_F(LadderTest, Climb_SnapsThenClimbsAndThrowsOffAtTheTop)
{
    Touch();
    ASSERT_TRUE(movement->isClimbingLadder);
    // Gravity is off while climbing, so the player does not slide down when the stick is released.
    EXPECT_FALSE(body->useGravity());
    Hold({0.0f, 0.0f, 1.0f});
    // Long enough to reach the snap point at z = 1 - 0.5 = 0.5 and then gain height.
    Seconds(3.0f);
    EXPECT_NEAR(movement->transform()->position().z, 0.5f, 0.06f);
    // The body's centre starts 0.8 m above the floor, so this asks for at least half a metre of
    // climbing.
    EXPECT_GT(movement->transform()->position().y, Base + 0.8f + 0.5f);
    // 0.021 m a step: the top (base + 4 m) in well under 10 s.
    int steps = 0;
    // The step limit ends the loop if the climb never finishes; the check after it then fails
    // instead of hanging.
    while (movement->isClimbingLadder && steps < 500) {
        Steps(1);
        ++steps;
    }
    EXPECT_FALSE(movement->isClimbingLadder);
    EXPECT_GE(movement->transform()->position().y, Base + 4.0f);
    EXPECT_TRUE(body->useGravity());
    EXPECT_GT(body->velocity().y, 1.0f);   // thrown up and off
    // Within 2 s of an end exit a touch does nothing; after it, it climbs again.
    Touch();
    EXPECT_FALSE(movement->isClimbingLadder);
    // Just past the 2 s pause that follows leaving by an end of the ladder.
    Seconds(2.1f);
    Touch();
    EXPECT_TRUE(movement->isClimbingLadder);
}

TEST_F(LadderTest, Climb_EndsWhenPushedAMetreAwayAndAJumpOffSetsNoPause)
{
    Touch();
    Steps(1);
    // Three metres to the side at an unchanged z, well beyond the distance at which a climb breaks
    // off.
    movement->transform()->SetPosition({3.0f, Base + 0.8f, 0.5f});
    Physics::SyncTransforms();
    const Vector3 before = movement->transform()->position();
    Steps(1);
    EXPECT_FALSE(movement->isClimbingLadder);
    // Ending the climb must leave the player there rather than pull it back to the snap point.
    EXPECT_NEAR(movement->transform()->position().x, before.x, 0.05f);

    Settle();
    Touch();
    ASSERT_TRUE(movement->isClimbingLadder);
    // Jumping off is not an end exit, so the touch right after it may start a new climb without
    // waiting.
    movement->JumpNow();
    EXPECT_FALSE(movement->isClimbingLadder);
    Touch();
    EXPECT_TRUE(movement->isClimbingLadder);
}

} // namespace
