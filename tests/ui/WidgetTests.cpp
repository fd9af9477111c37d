/*
 * Checks small UI widgets one by one, among them flip books, fades, blinkers, press scaling,
 * slider warnings and object toggles. Tests build their own objects, and the animated ones run a
 * chosen number of frames and compare the result with a value worked out from the elapsed time.
 * Several set the time scale to 0 to tell widgets that follow game time from those that go on
 * while paused. Errors reported by the widgets are read from the captured messages.
 */
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/Animation_ChangeFrame.h"
#include "ui/widgets/Animation_ForwardBackward.h"
#include "ui/widgets/ColorLerper.h"
#include "ui/widgets/Enable_Disable_OnClick.h"
#include "ui/widgets/InstantiatePrefab.h"
#include "ui/widgets/UIAnimationImageBlinker.h"
#include "ui/widgets/UIAnimationImageFader.h"
#include "ui/widgets/UiAnimationScaleOnClick.h"
#include "ui/widgets/UiImageFade.h"
#include "ui/widgets/UISliderVisibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class WidgetTest : public TestSupport::EngineFixture {
protected:
    TestSupport::GameMessageCapture messages;
};

TEST_F(WidgetTest, FlipBookFramesInPingPongPlainAndLimitedModes)
{
    struct Row { bool pingpong; bool limited; std::vector<int> shown; };
    // The books start on frame 0. Ping-pong turns at 2 and again at 0; the plain mode jumps from 2
    // back to 0.
    const Row rows[] = {
        {true, false, {1, 2, 1, 0, 1, 2}},
        {false, false, {1, 2, 0, 1, 2, 0}},
        {true, true, {1, 2, 1, 0, 0, 0}},   // LoopCount 2: stops after the second turn
    };
    for (const Row& r : rows) {
        // Clears the objects of the previous row, so each row starts with a fresh book.
        Engine::Runtime::Shutdown();
        auto* book = Engine::GameObject::Create("Book")->AddComponent<Animation_ChangeFrame>();
        for (int i = 0; i < 3; ++i) book->frames.emplace_back(Engine::GameObject::Create("Frame" + std::to_string(i)));
        book->pingpong = r.pingpong;
        book->LimitedLoopCount = r.limited;
        book->LoopCount = 2;
        book->frameTransitionTime = 0.09f;
        std::vector<int> shown;
        for (int step = 0; step < 6; ++step) {
            // One step is 5 x 0.02 = 0.1 s, slightly more than the 0.09 s per frame. Over six
            // steps the surplus is 0.06 s, less than one transition, so each step flips once.
            Frames(5, 0.02f);
            int active = -1, count = 0;
            for (int i = 0; i < 3; ++i) {
                if (book->frames[static_cast<std::size_t>(i)]->activeSelf()) { active = i; ++count; }
            }
            EXPECT_EQ(count, 1);
            shown.push_back(active);
        }
        EXPECT_EQ(shown, r.shown) << "pingpong " << r.pingpong << " limited " << r.limited;
    }
}

TEST_F(WidgetTest, BobbingZRunsAroundZeroOnScaledTime)
{
    auto* bob = Engine::GameObject::Create("Bob")->AddComponent<Animation_ForwardBackward>();
    // The starting z of 10 lies outside the expected range, so the checks prove that z is replaced
    // while x is kept.
    bob->transform()->SetLocalPosition({3, 4, 10});
    struct Row { int frames; float z; };
    float last = 0.0f;
    for (const Row& r : {Row{13, 0.02f}, Row{12, 0.48f}, Row{25, -0.5f}}) {
        Frames(r.frames, 0.02f);
        // z = PingPong(time x 2, 1) - 0.5 at the frame's game time.
        const float t = Engine::Time::time();
        // At t = 0.26 the remainder is 0.52, its distance from 1 is 0.48, and 1 - 0.48 - 0.5 gives
        // 0.02; at t = 1 the remainder is 0 and z is -0.5.
        const float expected = (1.0f - std::fabs(std::fmod(t * 2.0f, 2.0f) - 1.0f)) - 0.5f;
        EXPECT_NEAR(bob->transform()->localPosition().z, expected, 1e-4f);
        EXPECT_FLOAT_EQ(bob->transform()->localPosition().x, 3.0f);
        last = bob->transform()->localPosition().z;
    }
    Engine::Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(bob->transform()->localPosition().z, last);
}

TEST_F(WidgetTest, OneShotDuringAFadeRunsOnRealTimeWhilePaused)
{
    Engine::GameObject* go = Engine::GameObject::Create("Overlay");
    auto* image = go->AddComponent<Engine::Image>();
    image->color = {1, 0, 0, 1};
    auto* fader = go->AddComponent<UIAnimationImageFader>();
    Engine::Time::SetTimeScale(0.0f);   // the head-up faders keep going while paused
    fader->Fade(0.3f);
    fader->Fade(0.3f);   // the same target again starts nothing new
    Frames(26);
    const float midFade = image->color.a;
    EXPECT_LT(midFade, 1.0f);
    EXPECT_GT(midFade, 0.3f);
    // Started while the fade is still between 1 and 0.3, so the return has to head for the fade's
    // target and not for the alpha it interrupted.
    fader->OneShotFade(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "the flash shows at once";
    Frames(25);
    // Linear way back from 1 to 0.3 at 48 percent: 1 - 0.7 x 0.48 = 0.664.
    EXPECT_NEAR(image->color.a, 1.0f + (0.3f - 1.0f) * 0.48f, 0.02f);
    // Keeping the minimum over the next 30 frames shows that alpha reaches 0.3 and does not dip
    // below it.
    float lowest = 1.0f;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        lowest = std::min(lowest, image->color.a);
    }
    EXPECT_NEAR(lowest, 0.3f, 1e-5f) << "eased back to the fade target";
    EXPECT_FALSE(fader->_isOneShotRunning);
    Frames(100);
    EXPECT_NEAR(image->color.a, 0.3f, 1e-5f);
    fader->Fade(0.0f);
    Frames(2);
    EXPECT_GT(image->color.a, 0.2f) << "a later fade is gradual again";
}

TEST_F(WidgetTest, FaderWithoutTargetReports)
{
    auto* fader = Engine::GameObject::Create("Bare")->AddComponent<UIAnimationImageFader>();
    fader->Fade(0.5f);
    fader->OneShotFade(1.0f);
    // Has to come before the message checks, as this call produces the third error itself.
    EXPECT_EQ(fader->CurrentColor(), Engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Can't fade image"));
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Can't one shot fade image"));
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Can't get current color"));
}

TEST_F(WidgetTest, BlinkerIsASawToothOnScaledTime)
{
    Engine::GameObject* go = Engine::GameObject::Create("Blink");
    auto* image = go->AddComponent<Engine::Image>();
    image->color = {0, 1, 0, 1};
    auto* blinker = go->AddComponent<UIAnimationImageBlinker>();
    blinker->BlinkSpeed = 2.0f;
    struct Row { int frames; float alpha; };
    // Alpha falls by 2 x 0.02 = 0.04 a frame: 0.96 after 1 frame, 0.48 after 13, 0 after 25, and
    // 0.96 again after 26.
    for (const Row& r : {Row{1, 0.96f}, Row{12, 0.48f}, Row{12, 0.0f}, Row{1, 0.96f}}) {
        Frames(r.frames, 0.02f);
        const float a = image->color.a;
        // At the jump rounding can leave alpha just above 0 or just below 1; both count as 0 here.
        EXPECT_NEAR(std::min(a, 1.0f - a) < 1e-3f ? 0.0f : a, r.alpha, 1e-3f);
        EXPECT_FLOAT_EQ(image->color.g, 1.0f);
    }
    Engine::Time::SetTimeScale(0.0f);
    const float frozen = image->color.a;
    Frames(5);
    EXPECT_FLOAT_EQ(image->color.a, frozen);
}

TEST_F(WidgetTest, TwoFingersScaleTwiceAndReleaseRestoresTheFirstSize)
{
    auto* press = Engine::GameObject::Create("Button")->AddComponent<UiAnimationScaleOnClick>();
    press->transform()->SetLocalScale({2, 2, 2});
    Engine::PointerEventData e;
    press->OnPointerDown(e);
    press->OnPointerDown(e);
    // Each press multiplies by 0.9, so two give 0.81 and the size is 1.62.
    EXPECT_NEAR(press->transform()->localScale().x, 2.0f * 0.81f, 1e-5f);
    // One release undoes both presses. The size to restore is the one before the first press;
    // taking it at the second would give 1.8.
    press->OnPointerUp(e);
    EXPECT_EQ(press->transform()->localScale(), Engine::Vector3(2, 2, 2));
}

TEST_F(WidgetTest, SliderVisibilityAtTheEdges)
{
    Engine::GameObject* sliderGo = Engine::GameObject::Create("Slider");
    auto* slider = sliderGo->AddComponent<Engine::Slider>();
    slider->SetMaxValue(100.0f);
    auto* visibility = Engine::GameObject::Create("Warning")->AddComponent<UISliderVisibility>();
    struct Row { UISliderVisibility::VisibilityCheckType type; float value; bool shown; };
    using T = UISliderVisibility::VisibilityCheckType;
    // The rows mark the edges: 40 still counts as low and 40.5 does not. The third row also needs
    // the callback to work on an object that the second row has switched off.
    for (const Row& r : {Row{T::ShowIfLessThanValue, 40.0f, true}, Row{T::ShowIfLessThanValue, 40.5f, false},
                         Row{T::ShowIfNotFull, 99.0f, true}, Row{T::ShowIfNotFull, 100.0f, false}}) {
        visibility->CheckType = r.type;
        slider->SetValue(r.value);
        visibility->OnValueChanged(*slider);
        EXPECT_EQ(visibility->gameObject()->activeSelf(), r.shown) << r.value;
    }
    visibility->CheckType = static_cast<T>(7);
    visibility->OnValueChanged(*slider);
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot set UiSliderVisiblity"));
}

TEST_F(WidgetTest, ToggleListsAndOpenCloseButton)
{
    Engine::GameObject* a = Engine::GameObject::Create("A");
    Engine::GameObject* b = Engine::GameObject::Create("B");
    auto* toggle = Engine::GameObject::Create("Toggle")->AddComponent<Enable_Disable_OnClick>();
    toggle->multiple = true;
    toggle->GameObjectsToDisable = {a, b};
    toggle->Trigger();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // With both objects off, a trigger brings back just the first in the list.
    toggle->Trigger();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    toggle->alternate = true;
    // With alternate set the two swap: A, which was on, goes off and B comes on.
    toggle->Trigger();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    Engine::GameObject* prefab = Engine::GameObject::CreateTemplate("Screen");
    auto* opener = Engine::GameObject::Create("Open")->AddComponent<InstantiatePrefab>();
    opener->Prefab = prefab;
    opener->Parent = Engine::GameObject::Create("Canvas")->transform();
    opener->InstantiateNow();
    opener->InstantiateNow();
    EXPECT_EQ(opener->Parent->childCount(), 2u) << "without DestroyLastInstantiated each press adds a copy";
    opener->DestroyLastInstantiated = true;
    // Removes one of the two copies and adds none, so one is left once the frame has let the
    // destruction take effect.
    opener->InstantiateNow();
    Frames(1);
    EXPECT_EQ(opener->Parent->childCount(), 1u) << "the second press of a toggle closes";
}

TEST_F(WidgetTest, ImageFadeRunsOnItsOwnClockAndOnlyOnceWhenAsked)
{
    Engine::GameObject* go = Engine::GameObject::Create("Fade");
    auto* image = go->AddComponent<Engine::Image>();
    // The object is inactive while the component is added, so the fade starts at SetActive(true),
    // after RunOnce is set.
    go->SetActive(false);
    auto* fade = go->AddComponent<UiImageFade>();
    fade->RunOnce = true;
    Engine::Time::SetTimeScale(0.0f);
    go->SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "scaled time stands still";
    fade->UnscaledTime = true;
    go->SetActive(false);
    go->SetActive(true);   // RunOnce: the second enabling does not restart
    // Real time would count now, so alpha staying at 0 shows that no fade is running.
    Frames(30);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Engine::Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "the routine ended with the deactivation";

    Engine::GameObject* other = Engine::GameObject::Create("RealTimeFade");
    auto* otherImage = other->AddComponent<Engine::Image>();
    other->SetActive(false);
    other->AddComponent<UiImageFade>()->UnscaledTime = true;
    Engine::Time::SetTimeScale(0.0f);
    other->SetActive(true);
    Frames(25);
    // 25 frames give 24 x 0.02 = 0.48, so the first frame adds no time.
    EXPECT_NEAR(otherImage->color.a, 0.48f, 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(otherImage->color.a, 1.0f);
}

TEST_F(WidgetTest, ColorLerperEasesTowardsItsTarget)
{
    Engine::GameObject* go = Engine::GameObject::Create("Tint");
    auto* image = go->AddComponent<Engine::Image>();
    auto* lerper = go->AddComponent<ColorLerper>();
    lerper->overrideStartColor = true;
    lerper->startColor = {0, 0, 0, 1};
    lerper->targetColor = {1, 1, 1, 1};
    lerper->Speed = 5.0f;
    Frames(1);
    // 5 x 0.02 = 0.1 of the way from 0 to 1.
    EXPECT_FLOAT_EQ(image->color.r, 0.1f);
    Frames(60);
    // Each frame covers a tenth of what is left, so 61 frames reach 1 - 0.9^61, about 0.998; the
    // target is approached and not hit exactly.
    EXPECT_GT(image->color.r, 0.99f);
}

} // namespace
