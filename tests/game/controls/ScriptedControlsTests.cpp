/*
 * Plays a recorded touch script through the real game scene and checks the camera, player and
 * stick at chosen moments. SetUp loads the script and the test ground before the start scene, and
 * RunTo then advances the clock and the runtime in fixed steps. The single test is one continuous
 * run: view button, look drag, stick push and release, each measured against values saved just
 * before it. Its times must stay in step with the script, and its positions depend on the seed.
 */
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "core/types/Common.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/camera/PlayerCamera.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/SceneLoader.h"
#include "support/GameSceneFixture.h"
#include "support/GameMessages.h"
#include "ui/canvas/CanvasUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include "support/TestGround.h"

namespace {

using namespace Engine;

// The game scene from its build index with scripted touches, as `--scene 2 --fixed-dt --seed 3
// --script` runs it headless.
class ScriptedControlsTest : public TestSupport::GameSceneFixture {
protected:
    ScriptedControlsTest() : GameSceneFixture("scripted-controls", 3) {}

    void SetUp() override
    {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(ScriptedInput::LoadFile(std::filesystem::path(QUORVALE_GAME_DATA_DIR).parent_path() / "tests" / "game" /
                                            "controls" / "look-stick-view.script"));
        TestSupport::UseTestGround();
        Content::LoadStartScene(Global::Constants::Common::GameWorldsSceneIndex);
    }
    void EndRun() override
    {
        // Quit handlers run first, so that preferences they set are still included in the save,
        // and the base class ends the run last.
        Runtime::SendApplicationQuit();
        PlayerPrefs::Save();
        GameSceneFixture::EndRun();
    }

    // Runs frames until the script time (seconds since the first frame).
    void RunTo(float seconds)
    {
        // Time is worked out from the frame count instead of being summed, so rounding errors
        // don't pile up. The argument is absolute: RunTo(12.8) after RunTo(11.5) runs about 1.3
        // seconds more, and a time already passed runs nothing.
        while (static_cast<float>(frame) * FrameTime < seconds) {
            // The clock moves first and by the same amount as the step, so both agree on the time
            // within the frame.
            clock->Advance(FrameTime);
            Runtime::Step(FrameTime);
            ++frame;
        }
    }
    bool Logged(std::string_view content) const
    {
        for (const auto& m : reports.messages)
            if (m.title == "Player camera" && m.content == content) return true;
        return false;
    }

    TestSupport::GameMessageCapture reports;
    int frame = 0;
};

TEST_F(ScriptedControlsTest, TouchesLookAroundSwitchTheViewAndDriveTheStick)
{
    RunTo(11.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    // A loading screen still showing would make every later check read a scene that isn't ready,
    // so the test stops here.
    ASSERT_EQ(SceneLoader::Instance->CurrentScreen(), nullptr) << "still loading";
    PlayerSetup* player = PlayerSetup::Instance.Get();
    ASSERT_NE(player, nullptr);
    PlayerCamera* camera = player->CharacterCam.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CamState, PlayerCamera::CameraState::FirstPerson);
    EXPECT_FALSE(camera->IsUnderWater) << "the test ground is above the water line";
    EXPECT_EQ(camera->currentAmbient, Global::Types::AmbientType::Ambient::Normal);
    const Vector3 start = player->transform()->position();
    EXPECT_NEAR(start.z, 96.0f, 0.05f) << "seed 3 starts at the respawn point before the wall";

    // The view button, then the wall 1 m behind the pivot.
    RunTo(12.8f);
    EXPECT_EQ(camera->CamState, PlayerCamera::CameraState::ThirdPerson);
    EXPECT_NEAR(camera->camModeTrfm->localPosition().z, -0.7f, 0.01f);
    EXPECT_TRUE(Logged("View ThirdPerson"));
    EXPECT_TRUE(Logged("View blocked"));

    // 60 px then 30 px more: the first drag event sets the start, the second turns by its move
    // times the sensitivity (7.5) over one frame.
    const float yaw = camera->camHolder->eulerAngles().y;
    // Euler angles come back as 0 to 360. Bringing 350 to -10 keeps the difference below correct
    // when the pitch crosses zero.
    float pitch = camera->camPitchController->localEulerAngles().x;
    if (pitch > 180.0f) pitch -= 360.0f;
    RunTo(13.8f);
    float pitchAfter = camera->camPitchController->localEulerAngles().x;
    if (pitchAfter > 180.0f) pitchAfter -= 360.0f;
    // 60 px * 7.5 / 60 is a turn of 7.5 degrees; the 30 px upward give -3.75 degrees of pitch.
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, camera->camHolder->eulerAngles().y), 60.0f * 7.5f / 60.0f, 0.01f);
    EXPECT_NEAR(pitchAfter - pitch, -30.0f * 7.5f / 60.0f, 0.01f) << "dragging up looks up";
    EXPECT_NEAR(Mathf::DeltaAngle(player->CharacterTransform->eulerAngles().y, camera->camHolder->eulerAngles().y), 0.0f,
                0.01f)
        << "the character turns with the view";

    // The stick pushed up, held: the player walks the way the view faces.
    const Vector3 beforeWalk = player->transform()->position();
    RunTo(15.0f);
    const CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    ASSERT_NE(canvas, nullptr);
    const VirtualJoystick* stick = canvas->JoyStickAreaTrfm->GetChild(0)->gameObject()->GetComponent<VirtualJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_GT(stick->Vertical(), 0.99f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-6f);
    Vector3 walked = player->transform()->position() - beforeWalk;
    EXPECT_NEAR(walked.y, 0.0f, 0.05f) << "on the ground";
    // Height is removed here and from the facing below, so only directions on the ground are
    // compared. A dot product above 0.95 allows about 18 degrees between them.
    walked.y = 0.0f;
    EXPECT_GT(walked.magnitude(), 1.0f) << "nearly a second at walking speed";
    Vector3 facing = camera->camHolder->forward();
    facing.y = 0.0f;
    EXPECT_GT(Vector3::Dot(walked.normalized(), facing.normalized()), 0.95f) << "forward along the view";
    RunTo(16.0f);
    // The pointer fetched earlier is still valid, because a fixed stick is recentred on release
    // and not removed.
    EXPECT_EQ(stick->inputVector, Vector3{}) << "released";
}

} // namespace
