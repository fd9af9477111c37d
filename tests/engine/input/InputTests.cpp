/*
 * Tests the input state that game code polls, fed from two sources: timed text scripts and
 * hand-made SDL events. In both cases the input is loaded or handed over first, and a stepped
 * frame then makes it visible, so the checks follow a call to Frame. Script time starts at 0 on
 * the first frame, which means that frame n of length dt sees the lines due by (n - 1) * dt. Other
 * tests cover refused script lines, absent devices and key names.
 */
#include "support/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"

#include <SDL.h>

#include <filesystem>

using namespace Engine;

namespace {

class InputTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Input::Install();
        // Input is cleared on the way in and again on the way out, so held keys or a running
        // script do not pass from one test to the next.
        Input::Reset();
    }
    void TearDown() override
    {
        Input::Reset();
        EngineFixture::TearDown();
    }
    // Steps the whole runtime once. With the default of 0.1 s, frames fall on the tenths of a
    // second used in most scripts here.
    void Frame(float dt = 0.1f) { Engine::Runtime::Step(dt); }
};

TEST_F(InputTest, Script_KeyEdgesFollowFrames)
{
    ASSERT_EQ(ScriptedInput::LoadText("0 key down W\n0.1 key up W\n"), 2u);
    Frame(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKeyDown());
    // The second frame keeps the key held but drops the "down" edge, which lasts a single frame.
    Frame(0.02f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    for (int i = 0; i < 3; ++i) Frame(0.02f);   // 0.08 s in
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Frame(0.02f);                                // 0.1 s: released this frame
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Frame(0.02f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    // Once its last line has been played, the script counts as finished.
    EXPECT_FALSE(ScriptedInput::IsRunning());
}

TEST_F(InputTest, Axis_MovesAtSensitivityFallsAtGravityAndSnapsOnReversal)
{
    // Frames fall at 0, 0.1, 0.2 and so on. The release at 0.4 is therefore seen by the fifth
    // frame, the new press by the sixth, and the switch to the left arrow by the ninth.
    ScriptedInput::LoadText("0 key down D\n"
                            "0.4 key up D\n"
                            "0.5 key down D\n"
                            "0.8 key up D\n"
                            "0.8 key down LeftArrow\n");
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        Frame(0.1f);
        seen.push_back(Input::GetAxis("Horizontal"));
    }
    // Up 0.3 a frame to 1; released: down 0.3 a frame; pressed again: up from there; the
    // opposite key snaps to 0 before moving.
    const std::vector<float> expected{0.3f, 0.6f, 0.9f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, -0.3f, -0.6f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << "frame " << i;
    // The raw axis has no ramp: it is already at -1 while the smoothed one has only reached -0.6.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, Axis_OppositeKeysTogetherFallToZero)
{
    ScriptedInput::LoadText("0 key down W\n0.2 key down S\n");
    Frame(0.1f);
    Frame(0.1f);
    Frame(0.1f);   // both held from here
    // W alone takes the axis to 0.3 and then 0.6. In the third frame the keys cancel out, so it
    // falls by 0.3 as if both were released.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, Mouse_AxesArePerFrameMotionTimesATenth)
{
    // The two deltas belong to the same frame and add up: (10 + 2) * 0.1 = 1.2 across and -5 * 0.1
    // = -0.5 up. The absolute move sets the position and adds nothing to the axes.
    ScriptedInput::LoadText("0 mouse move 100 50\n0 mouse delta 10 -5\n0 mouse delta 2 0\n0.1 mouse down 1\n");
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // A mouse button can also be read as a key code.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number that does not exist reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(9));
}

TEST_F(InputTest, Touch_PhasesFollowFramesAndAQuickTapShowsBothEnds)
{
    // Finger 0 has no line at 0.2, which makes it Stationary in the third frame. Finger 1 goes
    // down and up at the same instant.
    ScriptedInput::LoadText("0 touch down 0 10 10\n"
                            "0.1 touch move 0 15 12\n"
                            "0.3 touch up 0 15 12\n"
                            "0.4 touch down 1 50 50\n"
                            "0.4 touch up 1 50 50\n");
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 4; ++i) {
        Frame(0.1f);
        ASSERT_EQ(Input::touchCount(), 1);
        phases.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Ended}));
    // Both ends of the tap are due now, but only Began is shown. Ended waits for the next frame,
    // so code that polls once a frame sees the two phases.
    Frame(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    // The index counts the touches present, not the fingers: finger 1 is at index 0 because finger
    // 0 has gone.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, Touch_DeltaIsTheFramesMotion)
{
    ScriptedInput::LoadText("0 touch down 3 10 10\n0.1 touch move 3 14 10\n0.1 touch move 3 20 13\n");
    Frame(0.1f);
    Frame(0.1f);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.position, Vector2(20, 13));
    // Measured over the whole frame, from (10, 10) to (20, 13), and not just from the last of the
    // two moves.
    EXPECT_EQ(t.deltaPosition, Vector2(10, 3));
    // An index past the end gives a touch with finger id 0 and a log message.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(LogContains("GetTouch: index 5 is out of range"));
}

TEST_F(InputTest, Script_BadLinesAreReportedAndSkipped)
{
    // Comments and blank lines count towards the line numbers, so the first bad line is number 3.
    // Only the last line is accepted. Its trailing comment is cut off before parsing.
    const std::size_t n = ScriptedInput::LoadText("# a comment\n"
                                                  "\n"
                                                  "0 key down NoSuchKey\n"
                                                  "zero key down W\n"
                                                  "0 joystick push 1\n"
                                                  "0 mouse move 1\n"
                                                  "0 touch down 0 1\n"
                                                  "-1 key down W\n"
                                                  "0 key down Space   # trailing comment\n",
                                                  "test.script");
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(LogContains("test.script line 3: unknown key 'NoSuchKey'"));
    EXPECT_TRUE(LogContains("line 4:"));
    EXPECT_TRUE(LogContains("line 5: unknown device 'joystick'"));
    EXPECT_TRUE(LogContains("line 6:"));
    EXPECT_TRUE(LogContains("line 7:"));
    EXPECT_TRUE(LogContains("line 8:"));
    Frame(0.1f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Two of the refused lines name W, one with a word for its time and one with a negative time.
    // Neither may press it.
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, Script_TimescaleLinesSetTheTimeScaleAtTheirTime)
{
    // The first three lines are good. The rest lack the scale, give a word, a negative number or
    // 1000, or carry an extra number, and get the same message.
    const std::size_t n = ScriptedInput::LoadText("0 key down W\n"
                                                  "0.15 timescale 30\n"
                                                  "0.35 timescale 0.5\n"
                                                  "0.4 timescale\n"
                                                  "0.4 timescale fast\n"
                                                  "0.4 timescale -1\n"
                                                  "0.4 timescale 1000\n"
                                                  "0.4 timescale 2 3\n",
                                                  "scale.script");
    EXPECT_EQ(n, 3u);
    for (int line : {4, 5, 6, 7, 8})
        EXPECT_TRUE(LogContains("scale.script line " + std::to_string(line) + ": expected: timescale SCALE")) << line;

    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "a scale line does not hold up the input around it";
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The frame at 0.2 s is the first one at or after 0.15 s, so the scale changes here and not in
    // the frame before.
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 30.0f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(ScriptedInput::IsRunning());
    // Puts back the normal scale, since the script has left it at 0.5.
    Time::SetTimeScale(1.0f);
}

TEST_F(InputTest, Script_MissingFileIsReportedAndKeepsNothingRunning)
{
    EXPECT_FALSE(ScriptedInput::LoadFile("/nonexistent/input.script"));
    EXPECT_TRUE(LogContains("cannot be read"));
    EXPECT_FALSE(ScriptedInput::IsRunning());
}

TEST_F(InputTest, Script_LoadsFromFile)
{
    const auto path = std::filesystem::temp_directory_path() / "quorvale_input_test.script";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(path, "0 key down E\n"));
    EXPECT_TRUE(ScriptedInput::LoadFile(path));
    Frame(0.1f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    // Reached even if a check above fails, because EXPECT does not leave the test.
    FileSystem::DeleteFile(path);
}

TEST_F(InputTest, Sdl_KeysIgnoreRepeatsAndTouchMadeMouseEvents)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    Input::HandleSdlEvent(e);
    // SDL marks the key-down events of a held key this way. The repeat must not count as another
    // press.
    e.key.repeat = 1;
    Input::HandleSdlEvent(e);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // SDL can make up mouse events from touches and gives them this id. Taking them as clicks
    // would count a tap twice, once as a touch and once as a button.
    click.button.which = SDL_TOUCH_MOUSEID;
    Input::HandleSdlEvent(click);
    Frame(0.1f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(0));

    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_a;
    Input::HandleSdlEvent(up);
    // The same event from a real mouse is accepted, which shows that the id alone caused the first
    // to be ignored.
    click.button.which = 0;
    Input::HandleSdlEvent(click);
    Frame(0.1f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, Sdl_FingersGetSmallIdsAndScreenPositionsFromTheBottomLeft)
{
    // SDL gives finger positions as fractions of the window, from the top left. At 200 by 100, x
    // is 0.25 * 200 = 50 and y is (1 - 0.25) * 100 = 75.
    Input::SetScreenSize(200, 100);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    Input::HandleSdlEvent(f);
    Frame(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    // The large SDL id is replaced by the small number 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 75));

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 10;
    m.motion.y = 0;
    m.motion.xrel = 4;
    m.motion.yrel = 2;
    Input::HandleSdlEvent(m);
    Frame(0.1f);
    // Mouse pixels are turned over as well: y = 0 at the top becomes 100. A motion of 2 downwards
    // becomes -2 * 0.1 = -0.2 on the axis.
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 100, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.2f);
}

TEST_F(InputTest, Sdl_FocusLossReleasesHeldKeys)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    Input::HandleSdlEvent(e);
    Frame(0.1f);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::HandleSdlEvent(focus);
    Frame(0.1f);
    // No key-up event was sent. Losing the focus produces a normal release edge, so code that
    // waits for one still gets it.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, Absent_GyroscopeAndUnknownAxisReportNothingUseful)
{
    Input::gyro().SetEnabled(true);
    // Turning on a gyroscope that is not there has no effect, and its attitude stays at identity.
    EXPECT_FALSE(Input::gyro().enabled());
    EXPECT_FALSE(Input::SupportsGyroscope());
    EXPECT_EQ(Input::gyro().attitude(), Quaternion::identity());
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    // Asked twice on purpose: the unknown axis is to be logged once, not on each call.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    int reports = 0;
    for (const auto& l : logLines) reports += l.find("'Jump'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(InputTest, Cursor_LockStateIsKeptWithoutAWindow)
{
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}

TEST(KeyCodeNames, NamesRoundTripIgnoringCase)
{
    // Starts at 1, so the enumerator with value 0 is left out of the round trip.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("Nope"), std::nullopt);
}

} // namespace
