/*
 * Checks how the virtual stick turns touches into an input vector and how its host creates, drives
 * and removes sticks. Touches go either straight to the stick or through the host, which in fixed
 * mode passes them to the stick already there and in floating mode makes one under the finger. The
 * stick's offset from its centre divided by its half size of 85 gives the input, limited to length
 * one. The keyboard fills in a component that the touch leaves at zero.
 */
#include "game/controls/ControlsTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "menus/settings/SettingsManager.h"

#include <cmath>
#include <limits>

namespace {

using namespace Engine;
using ControlsTests::ControlsFixture;

// The stick area sits centred at (210, 210) on a 1280 x 720 screen; the fixed stick (170 x 170)
// rests in its middle.
class JoystickTest : public ControlsFixture {
protected:
    VirtualJoystickFloating* Host() const { return VirtualJoystickFloating::Instance.Get(); }
    Transform* Panel() const { return canvas->JoyStickAreaTrfm.Get(); }
    // Looked up afresh on each call, because a floating press replaces the stick. Gives null when
    // the panel is missing or empty.
    VirtualJoystick* Stick() const
    {
        Transform* panel = Panel();
        return panel && panel->childCount() > 0 ? panel->GetChild(0)->gameObject()->GetComponent<VirtualJoystick>()
                                                : nullptr;
    }
    // Sends only the key-down, so the key stays held through the 30 frames, in which the axis can
    // build up, and afterwards.
    void KeyAxes(KeyCode key)
    {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = key;
        e.down = true;
        Input::Enqueue(e);
        Step(30);
    }
};

// The expected input is the offset from (210, 210) over 85. HalfwayDown gives (167.5 - 210) / 85 =
// -0.5. The corner gives (1, 1), which is longer than one and is scaled to (0.7071, 0.7071).
struct StickCase {
    const char* name;
    Vector2 touch; // screen point
    float horizontal;
    float vertical;
};

class StickTouchTest : public JoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTouchTest, TouchGivesAnInputOfAtMostOne)
{
    const StickCase& c = GetParam();
    VirtualJoystick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    auto e = At(c.touch.x, c.touch.y);
    stick->OnPointerDown(e);
    EXPECT_NEAR(stick->Horizontal(), c.horizontal, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.vertical, 1e-3f);
    EXPECT_LE(stick->inputVector.magnitude(), 1.0f + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Touches, StickTouchTest,
                         ::testing::Values(StickCase{"RightEdge", {295.0f, 210.0f}, 1.0f, 0.0f},
                                           StickCase{"UpperRightCorner", {295.0f, 295.0f}, 0.7071f, 0.7071f},
                                           StickCase{"HalfwayDown", {210.0f, 167.5f}, 0.0f, -0.5f},
                                           StickCase{"OutsideIsClamped", {500.0f, 210.0f}, 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, Knob_FollowsTheTouchAndRecentresOnRelease)
{
    VirtualJoystick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    auto e = At(295.0f, 210.0f);
    stick->OnDrag(e);
    const RectTransform* knob = stick->joystickImage->rectTransform();
    // 295 - 210 = 85, so at full input the knob's centre reaches the edge of the background.
    EXPECT_NEAR(knob->anchoredPosition().x, 85.0f, 1e-3f);
    stick->OnPointerUp(e);
    EXPECT_EQ(stick->inputVector, Vector3{});
    EXPECT_EQ(knob->anchoredPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(JoystickTest, AtRest_TheKeyboardAxesStandIn)
{
    VirtualJoystick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    KeyAxes(KeyCode::D);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    // Held exactly on the centre line: the keyboard gives that component.
    auto e = At(210.0f, 295.0f);
    // The touch gives (0, 1). D is still held, so the horizontal zero is replaced by the keyboard
    // while the vertical value stays the touch's.
    stick->OnDrag(e);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
}

TEST_F(JoystickTest, ZeroSizeBackground_GivesNoInputAndNoNaN)
{
    VirtualJoystick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    // The offset is divided by this size, so zero would lead to infinity or NaN. The comparison
    // below catches NaN too, since NaN equals nothing.
    stick->bgImage->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    auto e = At(230.0f, 230.0f);
    stick->OnDrag(e);
    EXPECT_EQ(stick->inputVector, Vector3{});
}

TEST_F(JoystickTest, FixedHost_PressBesideTheStickDrivesTheExistingStick)
{
    VirtualJoystickFloating* host = Host();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->FloatingJoystick);
    VirtualJoystick* stick = Stick();
    // This point is 170 right of the centre, outside the stick but inside its area; 170 / 85 = 2
    // is limited to 1.
    auto down = At(380.0f, 210.0f);
    host->OnPointerDown(down);
    EXPECT_EQ(Panel()->childCount(), 1u);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    host->OnPointerUp(down);
    EXPECT_EQ(stick->inputVector, Vector3{});
    EXPECT_EQ(Stick(), stick) << "a fixed stick stays";
}

TEST_F(JoystickTest, FloatingHost_MakesAStickWhereTheFingerLandsAndRemovesItOnLift)
{
    VirtualJoystickFloating* host = Host();
    host->FloatingJoystick = true;
    auto down = At(150.0f, 120.0f);
    host->OnPointerDown(down);
    ASSERT_EQ(Panel()->childCount(), 1u);
    VirtualJoystick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    // Local positions count from the area's centre: 150 - 210 = -60 and 120 - 210 = -90.
    EXPECT_NEAR(stick->transform()->localPosition().x, -60.0f, 1e-3f);
    EXPECT_NEAR(stick->transform()->localPosition().y, -90.0f, 1e-3f);
    EXPECT_EQ(stick->inputVector, Vector3{}) << "the press lands on the new stick's centre";
    // Input is now measured from where the finger landed: 235 - 150 = 85 is full right.
    auto drag = At(235.0f, 120.0f);
    host->OnDrag(drag);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    host->OnPointerUp(drag);
    // The panel must be empty at once, before a frame runs, and the stick pointer must not be used
    // from here on. The frame that follows runs with no stick in the panel.
    EXPECT_EQ(Panel()->childCount(), 0u);
    Step();
}

TEST_F(JoystickTest, FloatingHost_UnconvertiblePressRemovesTheOldStickAndMakesNone)
{
    VirtualJoystickFloating* host = Host();
    host->FloatingJoystick = true;
    // NaN can't be turned into a point inside the area, which exercises the path where the
    // conversion fails.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto down = At(nan, nan);
    host->OnPointerDown(down);
    EXPECT_EQ(Panel()->childCount(), 0u);
    EXPECT_EQ(host->other.Get(), nullptr);
}

TEST_F(JoystickTest, SwitchingFloatingOff_MakesAFixedStickOnlyInAnEmptyPanel)
{
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    VirtualJoystickFloating* host = Host();
    settings->TurnFloatingJoystick(true);
    EXPECT_TRUE(host->FloatingJoystick);
    settings->TurnFloatingJoystick(false);
    EXPECT_EQ(Panel()->childCount(), 1u) << "the stick already there stays alone";
    // Set directly on the host, so that the press and lift below empty the panel without the
    // settings being involved.
    host->FloatingJoystick = true;
    auto down = At(150.0f, 120.0f);
    host->OnPointerDown(down);
    host->OnPointerUp(down);
    ASSERT_EQ(Panel()->childCount(), 0u);
    settings->TurnFloatingJoystick(false);
    ASSERT_EQ(Panel()->childCount(), 1u);
    EXPECT_EQ(Panel()->GetChild(0)->localPosition(), host->InitPos);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("FloatingJoystick", -1), 0);
}

} // namespace
