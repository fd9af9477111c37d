/*
 * Puts a PlayerCamera through look calls and stepped frames and checks what ends up on the scene
 * objects. The fixture supplies the player, the camera and its nodes: the holder carries yaw and
 * position, the pitch node carries the up and down angle, and the view node carries the offset
 * that walls shorten. The tests first call StartPlay, except where the state before it is the
 * subject, then change the world or the camera, run frames, and read back transforms, effect
 * objects and reported messages. Much of the state is written straight into public fields, so a
 * test can reach one rule without playing through the steps that normally lead to it.
 */
#include "game/camera/CameraTestSupport.h"

#include "combat/health/PlayerHealth.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LayerCulling.h"
#include "engine/render/RenderSettings.h"
#include "world/ambient/AmbientManager.h"
#include "world/time/WeatherManager.h"

#include <string>
#include <vector>

namespace {

using namespace Engine;
using State = PlayerCamera::CameraState;
using Ambient = Global::Types::AmbientType::Ambient;
using CameraTests::PlayerCameraFixture;

class PlayerCameraFrameTest : public PlayerCameraFixture {
protected:
    // Makes a scene object with one box collider centred on its position, used as a wall, a roof
    // or, with trigger set, a volume that must block nothing. The returned pointer is what a test
    // later destroys or deactivates to take the obstacle away.
    GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, bool trigger = false)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Leaves the camera in third person with its offset at rest and the holder on the character.
    // StartPlay comes first because the toggle reaches third person only from the first-person
    // view that start-up sets.
    void ThirdPersonSettled()
    {
        StartPlay();
        camera->ChangeCameraView();
        Settle();
        Follow();
    }
    // A reference that is unset or whose object was destroyed counts as off, so a missing effect
    // object shows up as false in the list instead of crashing the test.
    bool On(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
    // Which effect objects are on, in the order under-water fog, rain fog, rain particles, snow
    // fog, snow particles.
    std::vector<bool> Objects() const
    {
        return {On(camera->fog_UnderWater), On(camera->fog_Rain), On(camera->particle_Rain), On(camera->fog_Snow),
                On(camera->particle_Snow)};
    }
    // Moves only the height of the holder: 5 lies below the water line and 20 above it, while x
    // and z stay put. The frame that follows is needed because the camera notices the water during
    // its update, not when the holder moves.
    void UnderWater(bool under)
    {
        const Vector3 p = Holder()->position();
        Holder()->SetPosition({p.x, under ? 5.0f : 20.0f, p.z});
        Step();
    }
};

struct PitchCase {
    const char* name;
    State view;
    float startPitch; // the pitch node's Euler x as the engine reports it
    // Subtracted from the start pitch, so a positive value looks up and a negative one looks down.
    float deltaY;
    float pitch; // signed
};

class PitchTest : public PlayerCameraFrameTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, ReportedPitchLessDelta_ClampsToTheFirstPersonLimits)
{
    const PitchCase& c = GetParam();
    StartPlay();
    // The state is written directly, without the work of a real view change, so a row tests only
    // how the look call treats that state.
    camera->CamState = c.view;
    Pitch()->SetLocalEulerAngles({c.startPitch, 0.0f, 0.0f});
    camera->MoveCameraHolder(0.0f, c.deltaY, false);
    // Euler angles come back in the range 0 to 360, so a look up of 60 degrees reads as 300;
    // taking off 360 gives the signed -60 that the table holds.
    float reported = Pitch()->localEulerAngles().x;
    if (reported > 180.0f) reported -= 360.0f;
    EXPECT_NEAR(reported, c.pitch, 0.01f);
}

// The limits are 80 degrees down and 60 up. From 0, a delta of -85 asks for 85 and stops at 80,
// and a delta of 70 asks for -70 and stops at -60. The rows starting at 350 guard the conversion
// to a signed angle: clamping the raw 350 would throw a slight upward look down to 80.
INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{"Reported350IsMinus10", State::FirstPerson, 350.0f, 0.0f, -10.0f},
                                           PitchCase{"DownStopsAt80", State::FirstPerson, 0.0f, -85.0f, 80.0f},
                                           PitchCase{"UpStopsAtMinus60", State::FirstPerson, 0.0f, 70.0f, -60.0f},
                                           PitchCase{"ThirdPersonSame", State::ThirdPerson, 10.0f, 5.0f, 5.0f},
                                           PitchCase{"OrbitKeepsAMildDownLook", State::ViewCharacter, 0.0f, -20.0f, 20.0f},
                                           PitchCase{"OrbitDownStopsAt80", State::ViewCharacter, 0.0f, -85.0f, 80.0f},
                                           PitchCase{"OrbitUpStopsAtMinus60", State::ViewCharacter, 0.0f, 70.0f, -60.0f},
                                           PitchCase{"Orbit350IsMinus10", State::ViewCharacter, 350.0f, 0.0f, -10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCameraFrameTest, Look_TurnsHolderAndCharacterAndDropsNaN)
{
    StartPlay();
    camera->MoveCameraHolder(30.0f, 0.0f, false);
    EXPECT_NEAR(Holder()->localEulerAngles().y, 30.0f, 0.01f);
    EXPECT_NEAR(player->CharacterTransform->eulerAngles().y, 30.0f, 0.01f);
    // A NaN written into a rotation would stay there, since later sums with it are NaN too. The
    // call must therefore leave the yaw at the 30 degrees set before and the pitch a real number.
    camera->MoveCameraHolder(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_NEAR(Holder()->localEulerAngles().y, 30.0f, 0.01f);
    EXPECT_FALSE(std::isnan(Pitch()->localEulerAngles().x));
}

// The movement pushes the body in the body's own frame, so a look turn must turn the body itself:
// with only the model turned, the player kept walking the way the spawn faced.
TEST_F(PlayerCameraFrameTest, Look_TurnsTheBodyTheMovementPushesAndTheModelWithIt)
{
    StartPlay();
    // The second turn starts from where the first ended, so a turn that replaced the yaw instead
    // of adding to it would fail here. The two together leave the body at 90 - 45 = 45 degrees.
    for (const float yaw : {90.0f, -45.0f}) {
        SCOPED_TRACE(yaw);
        const float before = player->transform()->eulerAngles().y;
        camera->MoveCameraHolder(yaw, 0.0f, false);
        const float expected = before + yaw;
        // DeltaAngle compares around the circle, so a reported 359.99 still matches an expected 0.
        EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, expected), 0.0f, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(player->CharacterTransform->eulerAngles().y, expected), 0.0f, 0.01f);
        // The model turns with the body, not a second time on top of it.
        EXPECT_NEAR(Mathf::DeltaAngle(player->CharacterTransform->localEulerAngles().y, 0.0f), 0.0f, 0.01f);
    }
    // The forward vector is what movement uses, so it is checked apart from the angles. At 45
    // degrees both x and z are about 0.707, which also relies on the body having started at yaw 0.
    const Vector3 forward = player->transform()->forward();
    EXPECT_NEAR(forward.x, std::sin(45.0f * Mathf::Deg2Rad), 0.001f);
    EXPECT_NEAR(forward.z, std::cos(45.0f * Mathf::Deg2Rad), 0.001f);
}

TEST_F(PlayerCameraFrameTest, ThirdPerson_HolderFollowsTheCharacterAtStandingHeight)
{
    ThirdPersonSettled();
    // The holder sits 0.8 above the character when standing and 0.4 when crouching; the crouch
    // flag alone, followed by another follow pass, must lower it.
    const Vector3 expected = player->CharacterTransform->position() + Vector3(0.0f, 0.8f, 0.0f);
    EXPECT_LT((Holder()->position() - expected).magnitude(), 0.001f);
    player->CharacterMovement->isCrouching = true;
    Follow();
    EXPECT_NEAR(Holder()->position().y, player->CharacterTransform->position().y + 0.4f, 0.001f);
}

TEST_F(PlayerCameraFrameTest, WallBehindThePivot_PullsTheViewInAndItsAbsenceRestoresItAtOnce)
{
    ThirdPersonSettled();
    const Vector3 pivot = Holder()->position();
    // The wall is 0.2 thick and centred 1.1 behind the pivot, so its near face is 1.0 behind. The
    // free view would sit at 1.57, beyond the wall, and is pulled in to 0.7, which leaves 0.3 in
    // front of the face. The 6 by 6 size keeps the sideways and upward parts of the offset covered
    // as well.
    GameObject* wall = Box("Wall", {pivot.x, pivot.y, pivot.z - 1.1f}, {6.0f, 6.0f, 0.2f});
    Step();
    // A look of zero turns nothing, so the change measured afterwards comes from the wall alone.
    camera->MoveCameraHolder(0.0f, 0.0f, false);
    EXPECT_NEAR(View()->localPosition().z, -0.7f, 0.001f);
    EXPECT_TRUE(camera->HasMovedThroughBlocker());

    Destroy(wall);
    Step();
    camera->MoveCameraHolder(0.0f, 0.0f, false);
    // One frame and one look call bring back the whole offset. An eased return would still be
    // partway between -0.7 and -1.57 here.
    EXPECT_LT((View()->localPosition() - Vector3(-0.4f, 0.34f, -1.57f)).magnitude(), Tolerance);
    EXPECT_FALSE(camera->HasMovedThroughBlocker());
}

TEST_F(PlayerCameraFrameTest, TriggerBehindThePivot_DoesNotBlockTheView)
{
    ThirdPersonSettled();
    const Vector3 pivot = Holder()->position();
    // The same place and size as a wall that does pull the view in, so the trigger flag is the
    // only difference.
    Box("SightSphere", {pivot.x, pivot.y, pivot.z - 1.1f}, {6.0f, 6.0f, 0.2f}, true);
    Step();
    camera->MoveCameraHolder(0.0f, 0.0f, false);
    EXPECT_NEAR(View()->localPosition().z, -1.57f, Tolerance);
}

TEST_F(PlayerCameraFrameTest, EffectSets_WaterInAndOutRestoresThePreviousSet)
{
    StartPlay();
    camera->SetAmbient(Ambient::Rain);
    EXPECT_EQ(Objects(), (std::vector<bool>{false, true, true, false, false}));
    // Going under replaces the rain set with the water fog and has to remember Rain, because
    // surfacing restores it without another SetAmbient call.
    UnderWater(true);
    EXPECT_TRUE(camera->IsUnderWater);
    EXPECT_EQ(camera->currentAmbient, Ambient::UnderWater);
    EXPECT_EQ(Objects(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_TRUE(RenderSettings::fog);
    UnderWater(false);
    EXPECT_FALSE(camera->IsUnderWater);
    EXPECT_EQ(Objects(), (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(PlayerCameraFrameTest, EffectSets_WeatherChangeUnderWaterReplacesTheWaterSetAndKeepsItOnLeaving)
{
    StartPlay();
    camera->SetAmbient(Ambient::Normal);
    UnderWater(true);
    // The holder is still at height 5, yet the new weather shows at once and the water fog goes
    // off.
    camera->SetAmbient(Ambient::Snow);
    EXPECT_EQ(Objects(), (std::vector<bool>{false, false, false, true, true}));
    // Surfacing must not bring back Normal, the set remembered on the way in, since Snow was
    // chosen after that. The second dive then has to remember Snow, which the last check confirms.
    UnderWater(false);
    EXPECT_EQ(camera->currentAmbient, Ambient::Snow);
    EXPECT_EQ(Objects(), (std::vector<bool>{false, false, false, true, true})) << "no water fog above the surface";
    UnderWater(true);
    EXPECT_EQ(Objects(), (std::vector<bool>{true, false, false, false, false}));
    UnderWater(false);
    EXPECT_EQ(camera->currentAmbient, Ambient::Snow);
}

// While the game scene loads, the player's body waits where its template stands (below the water
// line) until the movement's late start-up places it: it is never under water meanwhile.
TEST_F(PlayerCameraFrameTest, EffectSets_APlayerNotYetPlacedIsNeverUnderWater)
{
    // StartPlay is left out on purpose, so the dive below happens while the player is not yet
    // placed.
    camera->SetAmbient(Ambient::Normal);
    UnderWater(true);
    EXPECT_FALSE(camera->IsUnderWater);
    EXPECT_EQ(camera->currentAmbient, Ambient::Normal);
    EXPECT_EQ(Objects(), (std::vector<bool>{false, false, false, false, false}));
    StartPlay();
    Step();
    EXPECT_TRUE(camera->IsUnderWater) << "once placed, the water counts";
    EXPECT_EQ(camera->currentAmbient, Ambient::UnderWater);
}

TEST_F(PlayerCameraFrameTest, EffectSets_DeadPlayerKeepsTheSetInForce)
{
    StartPlay();
    camera->SetAmbient(Ambient::Normal);
    // With the player dead the water check has no effect: the flag stays false and Normal remains,
    // although the holder is at a height that counts as under water for a living player.
    player->CharacterHealth->isDead = true;
    UnderWater(true);
    EXPECT_FALSE(camera->IsUnderWater);
    EXPECT_EQ(camera->currentAmbient, Ambient::Normal);
}

TEST_F(PlayerCameraFrameTest, Roof_HidesWeatherParticlesKeepsTheFogAndQuietsTheWeather)
{
    GameObject::Create("Weather")->AddComponent<WeatherManager>();
    // The audio source and the AmbientManager share one object, and both exist before StartPlay.
    GameObject* ambience = GameObject::Create("Ambience");
    auto* loop = ambience->AddComponent<AudioSource>();
    loop->SetVolume(0.8f);
    ambience->AddComponent<AmbientManager>();
    StartPlay();
    camera->SetAmbient(Ambient::Rain);
    const Vector3 cam = camera->camTrfm->position();
    // A thin slab centred 3 units above the camera, wide enough that small camera movement does
    // not leave its cover.
    GameObject* roof = Box("Roof", {cam.x, cam.y + 3.0f, cam.z}, {6.0f, 0.2f, 6.0f});
    Step(2);
    EXPECT_TRUE(camera->IsAmbientMinimized());
    // Under cover only the rain particles go off; the rain fog stays, and the ambience loop plays
    // at half its own volume, 0.8 to 0.4. Without the roof both return to their former state.
    EXPECT_EQ(Objects(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_FLOAT_EQ(loop->volume(), 0.4f);
    Destroy(roof);
    Step(2);
    EXPECT_FALSE(camera->IsAmbientMinimized());
    EXPECT_EQ(Objects(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_FLOAT_EQ(loop->volume(), 0.8f);
}

TEST_F(PlayerCameraFrameTest, Roof_RainStartingUnderCoverShowsItsParticlesUntilCoverIsLeftAndRegained)
{
    StartPlay();
    camera->SetAmbient(Ambient::Normal);
    const Vector3 cam = camera->camTrfm->position();
    GameObject* roof = Box("Roof", {cam.x, cam.y + 3.0f, cam.z}, {6.0f, 0.2f, 6.0f});
    Step(2);
    ASSERT_TRUE(camera->IsAmbientMinimized()) << "clear weather only records the flag";
    // Starting the rain switches on fog and particles without looking at the cover flag, which was
    // already true. Particles are hidden only at the moment cover begins, so the roof has to go
    // and come back before they disappear.
    camera->SetAmbient(Ambient::Rain);
    Step(2);
    EXPECT_TRUE(On(camera->particle_Rain));
    roof->SetActive(false);
    Step(2);
    roof->SetActive(true);
    Step(2);
    EXPECT_FALSE(On(camera->particle_Rain));
}

TEST_F(PlayerCameraFrameTest, Roof_ThePlayersOwnBodyAroundTheFirstPersonCameraIsNoRoof)
{
    StartPlay();
    camera->SetAmbient(Ambient::Rain);
    // The camera now sits at the first-person place within the player's own body, where an upward
    // check could meet the player's colliders; those must not count as cover.
    Settle();
    Follow();
    Step(2);
    EXPECT_FALSE(camera->IsAmbientMinimized());
    EXPECT_TRUE(On(camera->particle_Rain));
}

TEST_F(PlayerCameraFrameTest, Roof_TriggerAboveIsNoRoof)
{
    StartPlay();
    camera->SetAmbient(Ambient::Snow);
    const Vector3 cam = camera->camTrfm->position();
    // Placed and sized like a roof that does hide the particles, so only the trigger flag keeps
    // the snow falling.
    Box("SightSphere", {cam.x, cam.y + 3.0f, cam.z}, {6.0f, 0.2f, 6.0f}, true);
    Step(2);
    EXPECT_FALSE(camera->IsAmbientMinimized());
    EXPECT_TRUE(On(camera->particle_Snow));
}

TEST_F(PlayerCameraFrameTest, ShootingOffset_OnlyInThirdPersonAndEasesBackToZero)
{
    StartPlay();
    // The request is made in first person and must be dropped, not stored, so the camera node is
    // still exactly at zero after 30 frames.
    camera->CameraPosition_Additive(PlayerCamera::CamPosAdditiveType::Third_Person_ShootAim);
    Step(30);
    EXPECT_EQ(camera->camTrfm->localPosition(), Vector3{}) << "first person takes no offset";

    camera->ChangeCameraView();
    camera->CameraPosition_Additive(PlayerCamera::CamPosAdditiveType::Third_Person_ShootAim);
    // Sixty frames are enough to reach the full 1.27 forward. Together with the third-person view
    // offset of -1.57 that leaves the camera about 0.3 behind the pivot.
    Step(60);
    EXPECT_LT((camera->camTrfm->localPosition() - Vector3(0.0f, 0.0f, 1.27f)).magnitude(), Tolerance);
    camera->CameraPosition_Additive_Stop();
    Step(60);
    // Exact equality is meant: the return ends on zero itself, not on a small remainder that would
    // keep the camera slightly off.
    EXPECT_EQ(camera->camTrfm->localPosition(), Vector3{});
}

TEST_F(PlayerCameraFrameTest, ScopeShake_KicksTheOverlayAndItRecoversToRest)
{
    StartPlay();
    GameObject* overlay = GameObject::Create("Scope");
    camera->SetScopeScreen(overlay->transform());
    // The kick acts on the overlay within the call, before a frame runs: the second argument is
    // the upward shift of 3, and the scale rises to 1.1. Sixty frames later position, scale and
    // rotation are at rest, so repeated shots do not add up to a lasting drift.
    camera->ScopeShake(25, 3);
    EXPECT_NEAR(overlay->transform()->localPosition().y, 3.0f, Tolerance);
    EXPECT_NEAR(overlay->transform()->localScale().x, 1.1f, Tolerance);
    Step(60);
    EXPECT_EQ(overlay->transform()->localPosition(), Vector3{});
    EXPECT_NEAR(overlay->transform()->localScale().x, 1.0f, Tolerance);
    EXPECT_EQ(overlay->transform()->localRotation(), Quaternion::identity());
}

TEST_F(PlayerCameraFrameTest, DrawDistance_DividesByTheDefaultAndAZeroDefaultIsReported)
{
    StartPlay();
    LayerCulling* culling = camera->cameraCulling.Get();
    ASSERT_NE(culling, nullptr);
    camera->SetCameraDrawDistance(200);
    // The multiplier is the wanted distance over the default one, so 200 giving 0.4 means a
    // default of 500, and layer 0 then culls at 500 * 0.4 = 200.
    EXPECT_FLOAT_EQ(culling->distanceMultiplier, 0.4f);
    EXPECT_FLOAT_EQ(camera->playerCamera->layerCullDistances[0], 200.0f);
    // Dividing by zero would give an infinite multiplier; the call falls back to 1 and reports a
    // warning instead.
    culling->defaultCullDistance = 0.0f;
    camera->SetCameraDrawDistance(200);
    EXPECT_FLOAT_EQ(culling->distanceMultiplier, 1.0f);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Player camera"));
}

TEST_F(PlayerCameraFrameTest, Forwarding_WithoutEffectsComponentWarnsAndDoesNothingElse)
{
    StartPlay();
    // With the effects component cleared, the three calls below must each report once and return
    // without touching it.
    camera->CamControlExtension.Reset();
    camera->CameraShake(CamControlExtension::CamShakeType::Hit);
    camera->SetCameraViewAngle(57.0f);
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Walk, true);
    int warnings = 0;
    for (const auto& m : reports.messages)
        if (m.title == "Can't execute camera control extension" && m.content == "Player's camera controller extension not set")
            ++warnings;
    EXPECT_EQ(warnings, 3);
}

TEST_F(PlayerCameraFrameTest, Forwarding_UnknownMotionTypeReportsTheLiteralText)
{
    StartPlay();
    // The component is present here, so the call gets past the missing-component check and fails
    // on the type None instead.
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::None, true);
    ASSERT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Cannot run Camera Rotation Additive"));
    // The braces are part of the expected text, not a placeholder filled in by the report. Reading
    // the last message also means nothing may be reported after this error.
    EXPECT_EQ(reports.messages.back().content, "Additive type [{movementType}] is not handled");
}

} // namespace
