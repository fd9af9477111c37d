/*
 * Checks the tooltips, level-up banner and interaction hint that ToolTipManager shows on the game
 * canvas, including text, icon, sound, lifetime and repeats. Tests count frames of 0.02 s, so 50
 * frames are one second of game time. Sounds are read through Played, which hands over the clicks
 * since its previous call, so the order of those calls matters.
 */
#include "tests/ui/HudTestSupport.h"

#include "core/types/UiSprites.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/UIIconInfo.h"

#include <gtest/gtest.h>

namespace {

using namespace HudTests;
using UiClickType = UiClickSoundEffectManager::UiClickType;

class ToolTipTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Make(Content::HudPaths::GameCanvas);
        tips = ToolTipManager::Instance.Get();
        Frames(1);
        // Discards clicks recorded while the canvas was set up, so that tests see just their own.
        Played();
    }
    // Call it only while a tooltip is on screen, because the current one is dereferenced directly.
    UIIconInfo* Info() const { return tips->CurrentToolTip()->GetComponent<UIIconInfo>(); }
    ToolTipManager* tips = nullptr;
};

TEST_F(ToolTipTest, RepeatWithinTheLifetimeIsSilentAndAfterItShowsAgain)
{
    tips->ShowToolTip("Bag is full", "You can craft a <b>Crate</b> to store your items", 2.0f, UiClickType::Info);
    Engine::GameObject* first = tips->CurrentToolTip();
    EXPECT_EQ(Played(), std::vector<std::string>{"Info"});
    Frames(50);
    tips->ShowToolTip("Bag is full", "You can craft a <b>Crate</b> to store your items", 2.0f, UiClickType::Info);
    EXPECT_EQ(tips->CurrentToolTip(), first);
    EXPECT_TRUE(Played().empty()) << "a repeat plays no sound";
    // 50 + 51 frames are 2.02 s, just over the 2 s given on the first call.
    Frames(51);
    EXPECT_EQ(tips->CurrentToolTip(), nullptr) << "the lifetime was not extended";
    tips->ShowToolTip("Bag is full", "You can craft a <b>Crate</b> to store your items", 2.0f, UiClickType::Info);
    EXPECT_NE(tips->CurrentToolTip(), nullptr);
    EXPECT_EQ(Played(), std::vector<std::string>{"Info"});
}

TEST_F(ToolTipTest, ANewBodyReplacesAtOnceAndErrorGetsItsIconAndClick)
{
    tips->ShowToolTip("Item acquired", "Wood +1", UiClickType::None);
    EXPECT_EQ(Info()->Icon->sprite, Global::Constants::UiSprites::IconInfo());
    EXPECT_TRUE(Played().empty()) << "None is silent";
    Frames(100);
    tips->ShowToolTip("Item acquired", "Wood +2", UiClickType::Error);
    EXPECT_EQ(Info()->Body->text, "Wood +2");
    EXPECT_EQ(Info()->Title->text, "Item acquired");
    EXPECT_EQ(Info()->Icon->sprite, Global::Constants::UiSprites::IconError());
    EXPECT_EQ(Played(), std::vector<std::string>{"Error"});
    // 100 + 195 frames are 5.9 s since the first body but 3.9 s since the second, so a four second
    // lifetime that had not restarted would be over.
    Frames(195);
    EXPECT_NE(tips->CurrentToolTip(), nullptr) << "the lifetime restarted with the new body";
    Frames(10);
    EXPECT_EQ(tips->CurrentToolTip(), nullptr);
}

TEST_F(ToolTipTest, TimedTooltipsAtTwoAndFiveSecondsAndAnEqualOneStillOnScreenIsSuppressed)
{
    // The third argument is the delay and the fourth the lifetime.
    tips->ShowTimedToolTip("Day 1", "Find water", 2.0f, 4.0f);
    tips->ShowTimedToolTip("Night falls", "Stay inside", 5.0f, 4.0f);
    Frames(99);
    EXPECT_EQ(tips->CurrentToolTip(), nullptr);
    Frames(2);
    ASSERT_NE(tips->CurrentToolTip(), nullptr);
    EXPECT_EQ(tips->LastTitle(), "Day 1");
    // 251 frames are 5.02 s: the second notice replaces the first, which would have stayed until
    // about 6 s.
    Frames(150);
    EXPECT_EQ(tips->LastTitle(), "Night falls");

    tips->ClearAll();
    tips->ShowTimedToolTip("Same", "Text", 1.0f, 10.0f);
    tips->ShowTimedToolTip("Same", "Text", 2.0f, 10.0f);
    Frames(60);
    Engine::GameObject* first = tips->CurrentToolTip();
    // At 2.4 s both delays have passed, and the 10 s lifetime keeps the first one on screen when
    // the second falls due.
    Frames(60);
    EXPECT_EQ(tips->CurrentToolTip(), first) << "the second fired while the first was on screen";
}

TEST_F(ToolTipTest, LevelUpBannerReadsTheLevelInOrangeAndLivesTheDefaultTime)
{
    tips->ShowLevelUpNotification("Level Up!", 7);
    auto* info = tips->CurrentLevelUpNotification()->GetComponent<UIIconInfo>();
    EXPECT_EQ(info->Title->text, "Level Up!");
    EXPECT_EQ(info->Body->text, "You are now level <color=orange>7</color>!");
    EXPECT_EQ(info->Body->PlainText(), "You are now level 7!");
    EXPECT_TRUE(Played().empty());
    // 205 frames are 4.1 s, just past the default of four seconds.
    Frames(205);
    EXPECT_EQ(tips->CurrentLevelUpNotification(), nullptr);
}

TEST_F(ToolTipTest, PausedLifetimesStandStillAndTheThreeNoticesLiveApart)
{
    tips->ShowToolTip("Paused", "Body", 1.0f, UiClickType::None);
    tips->ShowToolTip_Interact("Press E to open");
    tips->ShowLevelUpNotification("Level Up!", 2);
    Engine::Time::SetTimeScale(0.0f);
    Frames(200);
    EXPECT_NE(tips->CurrentToolTip(), nullptr);
    EXPECT_NE(tips->CurrentLevelUpNotification(), nullptr);
    Engine::Time::SetTimeScale(1.0f);
    // 1.2 s of running time ends the 1 s tooltip but not the banner, so the banner's later absence
    // is due to ClearAll.
    Frames(60);
    EXPECT_EQ(tips->CurrentToolTip(), nullptr);
    ASSERT_NE(tips->CurrentInteractToolTip(), nullptr) << "the hint has no lifetime";
    EXPECT_EQ(tips->CurrentInteractToolTip()->GetComponent<UIIconInfo>()->Body->text, "Press E to open");
    tips->ClearAll();
    Frames(1);
    EXPECT_EQ(tips->CurrentInteractToolTip(), nullptr);
    EXPECT_EQ(tips->CurrentLevelUpNotification(), nullptr);
    tips->ClearAll();   // nothing on screen: nothing happens
}

TEST_F(ToolTipTest, PositionedTooltipSitsAtThePointWithoutRepeatTestOrSound)
{
    tips->ShowToolTip(Engine::Vector2(300, 200), "Here", "Body");
    ASSERT_NE(tips->CurrentToolTip(), nullptr);
    // The point's x and y are taken over unchanged and z is 0.
    EXPECT_EQ(tips->CurrentToolTip()->transform()->position(), Engine::Vector3(300, 200, 0));
    EXPECT_EQ(tips->LastTitle(), "");
    EXPECT_TRUE(Played().empty());
}

} // namespace
