/*
 * Checks camera shakes, additive rotations, field of view, roll and near clipping, first on a bare
 * camera and then through the player's camera. Motions are requested on the effects component,
 * time is advanced with Step, and the outcome is read from the list of active controllers, the
 * transform and the camera. Several checks come straight after a request with no Step between,
 * because registering and removing motions takes effect at once.
 */
#include "game/startup/StartupTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/CamControlExtension.h"
#include "game/camera/CameraTestSupport.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Engine;
using Shake = CamControlExtension::CamShakeType;
using StartupTests::StartupFixture;

// A camera with the effects component, stepped at a fixed 1/60 s.
class CamEffectsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        GameObject* node = GameObject::Create("Camera");
        auto* cam = node->AddComponent<Camera>();
        cam->fieldOfView = 65.0f;
        effects = node->AddComponent<CamControlExtension>();
        effects->ShakeCurve = Curve(0.4f);
        // One frame passes before a test makes its first request.
        Step();
    }

    // One key at 0 and one at `length`, so the curves last that long.
    static std::shared_ptr<AnimationCurve3> Curve(float length)
    {
        auto curve = std::make_shared<AnimationCurve3>();
        // X peaks at 2 halfway and returns to 0, which gives the pitch test a known maximum. Y
        // climbs from 0 to 1, and Z is left without keys.
        curve->X = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(length * 0.5f, 2.0f), Keyframe(length, 0.0f)});
        curve->Y = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(length, 1.0f)});
        return curve;
    }

    // Frames, counting the one that started it, until no motion is left.
    int FramesToEnd(int limit = 600)
    {
        // Starts at 1 because a motion is already evaluated once by the call that starts it. The
        // limit stops the loop if a motion is endless.
        int frames = 1;
        while (!effects->Controllers().empty() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // The first frame count whose accumulated frame times reach the duration.
    static int FramesFor(float duration)
    {
        // Adds frame times one by one instead of dividing. The tested durations are nominally
        // whole frame counts, such as 0.2 s for 12 frames, so rounding in the running sum decides
        // whether one more frame is needed. Even a duration of 0 yields one frame.
        float elapsed = 0.0f;
        int frames = 0;
        do {
            elapsed += FrameTime;
            ++frames;
        } while (!(duration <= elapsed));
        return frames;
    }

    CamControlExtension* effects = nullptr;
};

struct ShakeCase {
    const char* name;
    Shake type;
    float duration;
};

class ShakeDurationTest : public CamEffectsTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeDurationTest, EndsOnTheFirstFrameItsDurationHasRun)
{
    const ShakeCase& c = GetParam();
    effects->CameraShake(c.type, 1.0f);
    ASSERT_EQ(effects->Controllers().size(), 1u);
    EXPECT_EQ(FramesToEnd(), FramesFor(c.duration));
    // The last motion is already gone here; one further frame must leave the rotation at exact
    // identity, with no remainder.
    Step();
    EXPECT_EQ(effects->transform()->localRotation(), Quaternion::identity()) << "rest is exactly zero";
    EXPECT_FALSE(effects->IsCamControlActive());
}

// The 0.4 of the default shake is the length of the curve given in SetUp, while the other types
// keep their own durations whatever the curve. The names become test name suffixes, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shakes, ShakeDurationTest,
                         ::testing::Values(ShakeCase{"DefaultTakesTheCurveLength", Shake::Default, 0.4f},
                                           ShakeCase{"Explosion", Shake::Explosion, 0.65f}, ShakeCase{"Hit", Shake::Hit, 0.2f},
                                           ShakeCase{"Damaged", Shake::Damaged, 0.5f},
                                           ShakeCase{"Recoil", Shake::Recoil, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamEffectsTest, DefaultShakeOnAnEmptyCurve_EndsAfterItsFirstFrame)
{
    effects->ShakeCurve = std::make_shared<AnimationCurve3>();
    EXPECT_EQ(effects->ShakeCurve->GetMaxTime(), 0.0f);
    // No Step follows: with a length of 0, the evaluation inside this call already finishes the
    // motion and removes it.
    effects->CameraShake(Shake::Default, 1.0f);
    EXPECT_TRUE(effects->Controllers().empty());
}

TEST_F(CamEffectsTest, RandomizedShake_SamplesWithinTheCurveAndMovesTheCamera)
{
    effects->CameraShake(Shake::Explosion, 1.0f);
    float largest = 0.0f;
    // Thirty frames are 0.5 s, less than the explosion's 0.65 s, so the shake is still running at
    // each sample.
    for (int i = 0; i < 30; ++i) {
        Step();
        const Vector3 e = effects->transform()->localEulerAngles();
        // Euler angles are read as 0 to 360, so a small negative pitch such as 359 is turned into
        // -1 before its size is measured.
        const float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
        largest = std::max(largest, std::fabs(pitch));
        EXPECT_LE(std::fabs(pitch), 2.0f * 0.55f + 1e-3f) << "phases wrap into the curve's [0, 1]";
    }
    // Without this, a camera that never moved would also pass the upper bound.
    EXPECT_GT(largest, 0.0f);
}

TEST_F(CamEffectsTest, DisabledExtension_IgnoresShakesAndFieldOfView)
{
    effects->IsExtensionEnabled = false;
    effects->CameraShake(Shake::Hit, 1.0f);
    effects->SetCameraViewAngle(40.0f);
    // Half a second is longer than a field of view change takes, so an ignored request can be told
    // from a slow one.
    Step(30);
    EXPECT_TRUE(effects->Controllers().empty());
    EXPECT_FLOAT_EQ(effects->Cam->fieldOfView, 65.0f);
}

TEST_F(CamEffectsTest, FieldOfView_ReachesTheTargetAtAboutPoint29SecondsAndHoldsIt)
{
    effects->SetCameraViewAngle(57.0f);
    Step(12);
    EXPECT_GT(effects->Cam->fieldOfView, 57.01f) << "not there at 0.2 s";
    // Together with the first 12 frames this makes 18, or 0.3 s, just past the arrival time.
    Step(6);
    EXPECT_FLOAT_EQ(effects->Cam->fieldOfView, 57.0f);
    // A value written from outside lasts only until the next step while a target is held.
    effects->Cam->fieldOfView = 70.0f;
    Step();
    EXPECT_FLOAT_EQ(effects->Cam->fieldOfView, 57.0f) << "the routine keeps holding the target";
}

TEST_F(CamEffectsTest, FieldOfView_SecondRequestRestartsTowardTheNewValue)
{
    effects->SetCameraViewAngle(57.0f);
    // Ten frames stop the first change partway. The next 18 are enough for a full change counted
    // from the second request.
    Step(10);
    effects->SetCameraViewAngle(65.0f);
    Step(18);
    EXPECT_FLOAT_EQ(effects->Cam->fieldOfView, 65.0f);
}

TEST_F(CamEffectsTest, OneShotMotions_AreUniqueByCurveObject)
{
    auto bob = Curve(0.35f);
    // Uniqueness goes by the curve pointer, not its keys. With false, a curve that is already
    // playing is not added again; with true, it is added regardless, which brings the count from 2
    // to 3.
    effects->AddRotationAdditive(bob, false);
    effects->AddRotationAdditive(bob, false);
    EXPECT_EQ(effects->Controllers().size(), 1u);
    effects->AddRotationAdditive(Curve(0.35f), false);
    EXPECT_EQ(effects->Controllers().size(), 2u) << "an equal curve is another object";
    effects->AddRotationAdditive(bob, true);
    EXPECT_EQ(effects->Controllers().size(), 3u);
}

TEST_F(CamEffectsTest, IdMotions_RegisterOnceAndLoopTheirSharedCurve)
{
    auto walk = Curve(1.0f);
    effects->AddRotationAdditive("Walk", walk, false);
    effects->AddRotationAdditive("Walk", walk, false);
    EXPECT_EQ(effects->Controllers().size(), 1u);
    // Registering under an id changes the caller's curve object, so anything else that uses the
    // same curve will loop as well.
    EXPECT_EQ(walk->X.postWrapMode, WrapMode::Loop) << "the shared curve itself now loops";
    // 200 frames are about 3.3 s, more than three passes of the 1 s curve.
    Step(200);
    EXPECT_EQ(effects->Controllers().size(), 1u) << "endless";
    effects->RemoveRotationAdditive("Walk");
    EXPECT_TRUE(effects->Controllers().empty());
    // The id is already gone, so this call only has to return without effect.
    effects->RemoveRotationAdditive("Walk");
}

TEST_F(CamEffectsTest, Roll_HeldStaysVisibleAndDropsToZeroWhenReleasedWithNoMotion)
{
    // Three seconds of repeated requests give the eased roll time to settle near 1.3.
    for (int i = 0; i < 180; ++i) {
        effects->OverrideCameraRollAngle(1.3f);
        Step();
    }
    EXPECT_NEAR(effects->RollModifier(), 1.3f, 0.01f);
    EXPECT_NEAR(effects->transform()->localEulerAngles().z, effects->RollModifier(), 0.01f);
    const float held = effects->RollModifier();
    // With no motion running, the rotation drops to identity in one frame, but the eased value
    // itself is kept.
    effects->OverrideCameraRollAngle(0.0f);
    Step();
    EXPECT_EQ(effects->transform()->localRotation(), Quaternion::identity());
    EXPECT_FALSE(effects->IsCamControlActive());
    EXPECT_FLOAT_EQ(effects->RollModifier(), held) << "the next tilt eases from here";
}

TEST_F(CamEffectsTest, Roll_ReleasedWhileAMotionRunsEasesOutWithIt)
{
    for (int i = 0; i < 120; ++i) {
        effects->OverrideCameraRollAngle(1.0f);
        Step();
    }
    // A motion under an id loops, so it is still active after the 60 frames below and the roll
    // keeps easing. The bounds show it partway, neither dropped to 0 nor still held.
    effects->AddRotationAdditive("Walk", Curve(1.0f), false);
    effects->OverrideCameraRollAngle(0.0f);
    Step(60);
    EXPECT_LT(effects->RollModifier(), 0.5f);
    EXPECT_GT(effects->RollModifier(), 0.0f);
}

TEST_F(CamEffectsTest, NearClip_AimingUsesTheMinimumAndReturnsToTheCamerasOwn)
{
    // Read before the change, so the test doesn't depend on the camera's default.
    const float own = effects->Cam->nearClipPlane;
    effects->SetNearClippingToMin(true);
    EXPECT_FLOAT_EQ(effects->Cam->nearClipPlane, 0.01f);
    effects->SetNearClippingToMin(false);
    EXPECT_FLOAT_EQ(effects->Cam->nearClipPlane, own);
}

TEST_F(CamEffectsTest, SumOfMotions_WalksFromTheLastAndRemovesFinishedOnesOnTheWay)
{
    // The endless motion, marked by a duration of -1, sits between two short ones, so entries are
    // removed on both sides of it. Five frames, about 0.083 s, outlast both short curves.
    effects->StartCameraControl(Curve(0.05f), 1.0f, 1.0f, 0.0f, false, false);
    effects->StartCameraControl(Curve(1.0f), 1.0f, 1.0f, -1.0f, false, false);
    effects->StartCameraControl(Curve(0.02f), 1.0f, 1.0f, 0.0f, false, false);
    Step(5);
    EXPECT_EQ(effects->Controllers().size(), 1u);
    EXPECT_LT(effects->Controllers().front()->Duration, 0.0f);
}

// ---- Through the player camera ----

class CameraMotionTest : public CameraTests::PlayerCameraFixture {
protected:
    CamControlExtension* Effects() const { return camera->CamControlExtension.Get(); }
};

TEST_F(CameraMotionTest, BobTwiceWhileRunning_PlaysOnce)
{
    StartPlay();
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Bob, true);
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Bob, true);
    EXPECT_EQ(Effects()->Controllers().size(), 1u);
    // One second is enough for the bob to finish and remove itself.
    Step(60);
    EXPECT_TRUE(Effects()->Controllers().empty()) << "the landing bob is a one-shot";
}

TEST_F(CameraMotionTest, WalkAndSprint_NeverRunTogether)
{
    StartPlay();
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Walk, true);
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Walk, true);
    EXPECT_EQ(Effects()->Controllers().size(), 1u);
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Sprint, true);
    EXPECT_EQ(Effects()->Controllers().size(), 1u);
    EXPECT_TRUE(Effects()->HasToggling("Sprint"));
    EXPECT_FALSE(Effects()->HasToggling("Walk"));
    // Adds a second motion beside Sprint. Clearing removes only motions held under an id, so the
    // count goes from 2 back to 1.
    camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Reload, true);
    camera->ClearCameraControlAdditives();
    EXPECT_EQ(Effects()->Controllers().size(), 1u) << "the reload motion is not under an id";
}

TEST_F(CameraMotionTest, Shakes_FromTheGameReachTheEffectsAtFullIntensity)
{
    StartPlay();
    camera->CameraShake(CamControlExtension::CamShakeType::Damaged);
    ASSERT_EQ(Effects()->Controllers().size(), 1u);
    EXPECT_FLOAT_EQ(Effects()->Controllers().front()->Intensity, 0.75f);
    camera->SetCameraViewAngle(57.0f);
    // The target is stored by the request itself, so it can be read before a frame runs.
    EXPECT_FLOAT_EQ(Effects()->TargetFieldOfView(), 57.0f);
}

} // namespace
