#include "UiTestSupport.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/InputPointerSource.h"

#include <SDL.h>


using namespace Engine;

namespace {

// The UI driven through Input, as a headless run with --script drives it.
class InputPointerSourceTest : public UiTests::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Input::Reset();
        Input::Install();
        Input::SetScreenSize(800, 600);
        EventSystem::SetPointerSource(std::make_shared<InputPointerSource>());
    }
    void TearDown() override
    {
        ScriptedInput::Stop();
        Input::Reset();
        UiFixture::TearDown();
    }
};

} // namespace

TEST_F(InputPointerSourceTest, ScriptedTouchAndMouseClickTheElementUnderThem)
{
    Box("A", canvas->transform(), {0, 0}, {100, 100});
    ScriptedInput::LoadText("0.02 touch down 3 400 300\n"
                            "0.06 touch up 3 400 300\n"
                            "0.10 mouse move 400 300\n"
                            "0.12 mouse down 0\n"
                            "0.16 mouse up 0\n");
    Frames(12, 0.02f);
    int clicks = 0;
    for (const auto& e : *events) clicks += e == "A:click" ? 1 : 0;
    EXPECT_EQ(clicks, 2) << ::testing::PrintToString(*events);
}

// A windowed run: the window's mouse and a script feed the same Input, and both press buttons.
TEST_F(InputPointerSourceTest, WindowMouseAndScriptBothClick)
{
    Box("Left", canvas->transform(), {-200, 0}, {100, 100});
    Box("Right", canvas->transform(), {200, 0}, {100, 100});
    ScriptedInput::LoadText("0.10 mouse move 600 300\n"
                            "0.12 mouse down 0\n"
                            "0.16 mouse up 0\n");
    // A window click with no motion before it lands where the button event says (y from the top).
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 200;
    press.button.y = 300;
    Input::HandleSdlEvent(press);
    Frames(1, 0.02f);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    Input::HandleSdlEvent(release);
    Frames(12, 0.02f);

    int left = 0, right = 0;
    for (const auto& e : *events) {
        left += e == "Left:click" ? 1 : 0;
        right += e == "Right:click" ? 1 : 0;
    }
    EXPECT_EQ(left, 1) << ::testing::PrintToString(*events);
    EXPECT_EQ(right, 1) << ::testing::PrintToString(*events);
}
