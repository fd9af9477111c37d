/*
 * Checks how the player's animation facade turns gameplay values into animator parameters,
 * equipment controllers, footstep noise and emotes. Each test starts with a player standing
 * settled on a floor and calls the facade directly, then reads the result from the animator, the
 * camera or the noise manager. The noise manager serves as the probe for footsteps: its running
 * count tells whether a step was heard and its last range tells how far. Player state such as
 * crouching or running is set by writing the flags, so the order of those writes within a test
 * matters.
 */
#include "game/player/PlayerTestGround.h"

#include "combat/noise/NoiseBroadcastManager.h"
#include "content/PlayerAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/AnimStateEvents.h"
#include "game/progression/PlayerStats.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class AnimEventsCallerTest : public TestSupport::PlayerTestGround {
protected:
    void SetUp() override
    {
        PlayerTestGround::SetUp();
        noise = GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
        Floor(20.0f);
        SpawnPlayer({0.0f, 20.0f, 0.0f});
        // Lets the player come to rest, so that landing does not mix with what a test measures.
        Settle();
    }
    NoiseBroadcastManager* noise = nullptr;
};

TEST_F(AnimEventsCallerTest, Speeds_AreDividedAndClamped)
{
    struct Case {
        float speed;
        float z;
    };
    // The pairs fit a divisor of 3.8: 1.9 / 3.8 = 0.5, and the sign is kept. 7.6 / 3.8 = 2 is cut
    // to 1.
    for (const Case& c : std::vector<Case>{{7.6f, 1.0f}, {-1.9f, -0.5f}, {1.9f, 0.5f}}) {
        facade->SetForwardMovementSpeed(c.speed);
        EXPECT_FLOAT_EQ(facade->GetAnimationFloat("zSpeed"), c.z) << c.speed;
    }
    facade->SetMovementSpeed(3.0f);
    EXPECT_FLOAT_EQ(facade->GetAnimationFloat("currVelo"), 1.0f);
    // Vertical speed is passed on as it is: -9 stays -9, neither divided nor clamped.
    facade->SetVerticalMovementSpeed(-9.0f);
    EXPECT_FLOAT_EQ(facade->GetAnimationFloat("ySpeed"), -9.0f);
    // The two families give opposite answers, so the flag is seen to be written both ways and not
    // just left at its default.
    facade->SetJumpType(IItem::AnimType::Melee_Medium);
    EXPECT_FALSE(facade->GetAnimationBool("isJumpAnimWholeBody"));
    facade->SetJumpType(IItem::AnimType::Consumable_Drink);
    EXPECT_TRUE(facade->GetAnimationBool("isJumpAnimWholeBody"));
}

TEST_F(AnimEventsCallerTest, SetEquipment_TakesTheOverrideByFamilyIndexOrLogsTheBadIndex)
{
    auto all = Content::PlayerEquipmentAnimators();
    // The next step needs exactly 19 entries: Tool_SpotAiming maps to index 18, the last one.
    ASSERT_EQ(all.size(), 19u);
    Animator* animator = setup->CharacterAnimator.Get();
    facade->equipmentAnimators = all;
    facade->SetEquipment(IItem::AnimType::Tool_SpotAiming);
    EXPECT_EQ(animator->runtimeAnimatorController(), all[18]);

    // With 18 entries the valid indexes are 0 to 17, so index 18 is now out of bounds. The call
    // must log the error and leave the controller from the previous call in place.
    facade->equipmentAnimators.pop_back();
    facade->SetEquipment(IItem::AnimType::Tool_SpotAiming);
    EXPECT_EQ(animator->runtimeAnimatorController(), all[18]);
    bool logged = false;
    // The whole text is compared, including the enum's number and the list count after the pop, so
    // a change of wording in the facade has to be repeated here.
    for (const auto& m : reports.messages)
        logged = logged || m.content == "Set equipment animator set error. Index out of bounds. Animation type: "
                                        "(500)Tool_SpotAiming. Equipment animator list count is: 18";
    EXPECT_TRUE(logged);
    EXPECT_EQ(AnimEventsCaller::ConvertAnimationTypeToAnimatorIndex(IItem::AnimType::Ranged_Handgun), 6);
}

TEST_F(AnimEventsCallerTest, Footsteps_PickTheClipsByGroundAndFootAndTheRangeByState)
{
    auto clip = [](const char* name) { return AudioClip::Create(name, 10, 1, 22050); };
    // One clip in each list leaves no choice within a list.
    facade->grassLeft = {clip("grassL")};
    facade->grassRight = {clip("grassR")};
    facade->groundLeft = {clip("groundL")};
    facade->groundRight = {clip("groundR")};
    facade->roadClip = {clip("road")};
    struct Case {
        const char* ground;
        int foot;
        bool sounds;
    };
    // "Water" and "Null" are the silent grounds; an unlisted tag such as "Untagged" still sounds.
    const std::vector<Case> cases{{"Terrain", -1, true}, {"Bed", -1, true}, {"Bed", 1, true}, {"Road", 1, true},
                                  {"Water", -1, false}, {"Null", 1, false}, {"Untagged", -1, true}};
    for (const auto& c : cases) {
        // The count is never reset between cases, so each case compares against its own starting
        // value.
        const int before = noise->noiseCount;
        facade->currGround = c.ground;
        facade->PlayWalkSound(c.foot);
        EXPECT_EQ(noise->noiseCount - before, c.sounds ? 1 : 0) << c.ground;
    }
    // The loop ended on "Untagged"; a ground that sounds is set again so that each call below
    // updates the last range. Walking gives 5, crouching 3 and running 10.
    facade->currGround = "Terrain";
    facade->PlayWalkSound(1);
    EXPECT_FLOAT_EQ(noise->lastNoiseRange, 5.0f);
    movement->isCrouching = true;
    facade->PlayWalkSound(1);
    EXPECT_FLOAT_EQ(noise->lastNoiseRange, 3.0f);
    // Crouch-running: running is tested first.
    health->IsRunning = true;
    facade->PlayWalkSound(1);
    EXPECT_FLOAT_EQ(noise->lastNoiseRange, 10.0f);
}

TEST_F(AnimEventsCallerTest, NoiseRanges_HalveOnlyAtTheSneakMaximum)
{
    auto* stats = GameObject::Create("Stats")->AddComponent<PlayerStats>();
    facade->ResetMovemenNoiseRange();
    EXPECT_FLOAT_EQ(facade->_current_noiseRange_Walking, 5.0f);   // waits for the stats
    // One level below the maximum still gives the full range: running stays at 10.
    stats->Level_Sneak = 19;
    stats->FinishInitialization();
    EXPECT_FLOAT_EQ(facade->_current_noiseRange_Running, 10.0f);
    // At level 20 all three ranges are halved: 3 to 1.5, 5 to 2.5 and 10 to 5. The ranges are
    // stored values, so they are recomputed by a call after the level changes.
    stats->Level_Sneak = 20;
    facade->ResetMovemenNoiseRange();
    EXPECT_FLOAT_EQ(facade->_current_noiseRange_Crouching, 1.5f);
    EXPECT_FLOAT_EQ(facade->_current_noiseRange_Walking, 2.5f);
    EXPECT_FLOAT_EQ(facade->_current_noiseRange_Running, 5.0f);
}

TEST_F(AnimEventsCallerTest, Emotes_DetachTheCameraForADanceAndANonDetachingOneBringsItBack)
{
    PlayerCamera* cam = setup->CharacterCam.Get();
    facade->PlayEmotion("Dance1");
    EXPECT_TRUE(facade->cameraDetached);
    EXPECT_EQ(cam->CamState, PlayerCamera::CameraState::Anim_Emotion);
    EXPECT_EQ(facade->GetAnimationFloat("Emote"), 0.0f);   // an integer parameter
    // The animator needs frames to move from its current state into the dance.
    Steps(2);
    EXPECT_TRUE(setup->CharacterAnimator->GetCurrentAnimatorStateInfo(0).IsName("Anim_Dance1"));
    // No stop call comes in between: starting an emote that does not detach is itself what returns
    // the camera from the dance.
    facade->PlayEmotion("Wave");
    EXPECT_FALSE(facade->cameraDetached);
    EXPECT_NE(cam->CamState, PlayerCamera::CameraState::Anim_Emotion);
    EXPECT_EQ(setup->CharacterAnimator->GetInteger("Emote"), 5);

    // Refused while moving or swimming.
    facade->PlayEmotion("Unknown");
    // An unknown name writes 0, replacing the 5 that "Wave" left behind.
    EXPECT_EQ(setup->CharacterAnimator->GetInteger("Emote"), 0);
    movement->isOnWaterSurface = true;
    facade->PlayEmotion("Spin");
    EXPECT_FALSE(facade->cameraDetached);
}

} // namespace
