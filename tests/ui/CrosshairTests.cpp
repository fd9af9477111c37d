/*
 * Checks how the crosshair's size reacts to accuracy, movement and shots, and where its random aim
 * points fall. ChangeScale sets a resting size, ChangeScaleOneShot a brief kick that returns to
 * it, and the visible scale moves towards the target frame by frame. Aim points use the target and
 * not the visible scale, so a kick widens the spread at once. Scripted random numbers and a fixed
 * screen size make the points exact.
 */
#include "tests/ui/HudTestSupport.h"

#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/PlayerStats.h"
#include "ui/crosshair/CrosshairController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace HudTests;
using Stat = PlayerStats::PlayerStatsList;

class CrosshairTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // Puts the screen centre at (640, 360), which the point tests measure from.
        Engine::Screen::Reset(1280, 720);
        random = std::make_shared<Engine::ScriptedRandomSource>();
        Engine::Random::SetSource(random);
    }
    void TearDown() override
    {
        // The random source and the screen size are global, so both are put back for the tests
        // that follow.
        Engine::Random::SetSource(nullptr);
        Engine::Screen::Reset();
        HudFixture::TearDown();
    }

    // Builds the player's stats first, then canvas, crosshair and shoot area nested in that order.
    // The area is 100 units wide, which gives a radius of 50 at scale 1. The caller must run a
    // frame before the multiplier is valid.
    CrosshairController* Crosshair(int accuracy = 0, int maxAccuracy = 10, float canvasScale = 1.0f)
    {
        auto* stats = Engine::GameObject::Create("Player")->AddComponent<PlayerStats>();
        stats->Level_Accuracy = accuracy;
        stats->maxLevel_Accuracy = maxAccuracy;
        Engine::GameObject* canvasGo = Engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<Engine::RectTransform>();
        canvasGo->AddComponent<Engine::Canvas>()->SetScaleFactor(canvasScale);
        Engine::GameObject* go = Engine::GameObject::Create("Crosshair");
        go->AddComponent<Engine::RectTransform>()->SetParent(canvasGo->transform(), false);
        Engine::GameObject* area = Engine::GameObject::Create("ShootArea");
        auto* areaRect = area->AddComponent<Engine::RectTransform>();
        areaRect->SetParent(go->transform(), false);
        areaRect->SetSizeDelta({100, 100});
        auto* c = go->AddComponent<CrosshairController>();
        c->shootArea = areaRect;
        return c;
    }

    // The point for a draw at the rim of the unit circle at this angle fraction.
    Engine::Vector3 RimPoint(CrosshairController* c, float angleFraction)
    {
        // The first number picks the angle, the second the distance from the centre.
        random->QueueFloats({angleFraction, 1.0f});
        return c->GetRandomPointInsideCrosshair();
    }

    static float Scale(CrosshairController* c) { return c->transform()->localScale().x; }

    std::shared_ptr<Engine::ScriptedRandomSource> random;
};

TEST_F(CrosshairTest, AccuracyMultiplierIsAStepAtTheMaximumLevel)
{
    struct Row { int level, maximum; float multiplier; };
    // Level 9 of 10 has no effect yet, 10 of 10 halves the size, and 25 of 10 halves it no
    // further. With a maximum of 0 the multiplier stays 1, although the level equals the maximum.
    for (const Row& r : {Row{9, 10, 1.0f}, Row{10, 10, 0.5f}, Row{0, 0, 1.0f}, Row{25, 10, 0.5f}}) {
        // Each row starts from an empty runtime, so no player or crosshair of the row before
        // remains; the content has to be registered again afterwards.
        Engine::Runtime::Shutdown();
        Content::RegisterHudContent();
        CrosshairController* c = Crosshair(r.level, r.maximum);
        Frames(1);
        EXPECT_FLOAT_EQ(c->scaleMultiplier, r.multiplier) << r.level << " of " << r.maximum;
        c->ChangeScale(1.2f);
        EXPECT_FLOAT_EQ(c->targetScale.x, 1.2f * r.multiplier);
    }
}

TEST_F(CrosshairTest, RepeatedKicksReturnToTheSameRestingSize)
{
    CrosshairController* c = Crosshair(10, 10);
    Frames(1);
    // At full accuracy the rest is 1.2 * 0.5 = 0.6. The kick size of 2.0 is reached in full and
    // not halved.
    c->ChangeScale(1.2f);
    Frames(400);
    EXPECT_NEAR(Scale(c), 0.6f, 1e-5f);
    for (int shot = 0; shot < 3; ++shot) {
        c->ChangeScaleOneShot(2.0f);
        // Tracks the peak, because the crosshair is already on its way back when the 80 frames
        // end.
        float largest = 0.0f;
        for (int f = 0; f < 80; ++f) {
            if (f == 20) c->ChangeScaleOneShot(2.0f);   // still heading for the kick size: nothing
            Frames(1);
            largest = std::max(largest, Scale(c));
        }
        EXPECT_NEAR(largest, 2.0f, 1e-4f) << "shot " << shot;
        EXPECT_FLOAT_EQ(c->targetScale.x, 0.6f) << "back to rest after the kick";
        Frames(400);
        EXPECT_NEAR(Scale(c), 0.6f, 1e-5f) << "shot " << shot;
    }
}

TEST_F(CrosshairTest, MovementChangeDuringAKickHeadsForTheNewRestWithoutTheReturnStep)
{
    CrosshairController* c = Crosshair();
    Frames(1);
    c->ChangeScaleOneShot(2.0f);
    Frames(10);
    // Level 0 of 10 leaves the multiplier at 1, so the target is exactly 1.5. Checking it again
    // after 600 frames shows that the end of the kick did not put the old rest back.
    c->ChangeScale(1.5f);
    EXPECT_FLOAT_EQ(c->targetScale.x, 1.5f);
    Frames(600);
    EXPECT_NEAR(Scale(c), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(c->targetScale.x, 1.5f);
}

TEST_F(CrosshairTest, SizeStandsStillWhilePaused)
{
    CrosshairController* c = Crosshair();
    Frames(1);
    c->ChangeScale(2.0f);
    // Ten frames leave the size partway to its target, so any movement during the pause would
    // show.
    Frames(10);
    const float before = Scale(c);
    Engine::Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(Scale(c), before);
}

TEST_F(CrosshairTest, RandomPointRadiusFollowsTheTargetScaleScreenAndCanvas)
{
    CrosshairController* early = Crosshair();
    EXPECT_EQ(early->GetRandomPointInsideCrosshair(), Engine::Vector3::zero()) << "before the first frame";
    Frames(1);
    const Engine::Vector3 centre(640, 360, 0);
    EXPECT_NEAR((RimPoint(early, 0.0f) - centre).magnitude(), 50.0f, 1e-3f);
    early->ChangeScaleOneShot(2.0f);
    EXPECT_NEAR((RimPoint(early, 0.25f) - centre).magnitude(), 100.0f, 1e-3f) << "at once, while still small";
    // A draw of 0.25 lands at 50 of a possible 100, half the radius and not a quarter. That is the
    // square root, which spreads points evenly over the disc.
    random->QueueFloats({0.6f, 0.25f});
    EXPECT_NEAR((early->GetRandomPointInsideCrosshair() - centre).magnitude(), 50.0f, 1e-3f);

    Engine::Screen::Reset(1920, 1080);   // the window was resized
    // The centre moves with the new screen size, while the radius stays 100 because the canvas
    // scale is still 1.
    EXPECT_NEAR((RimPoint(early, 0.0f) - Engine::Vector3(960, 540, 0)).magnitude(), 100.0f, 1e-3f);
}

TEST_F(CrosshairTest, ShootAreaWidthCountsInCanvasUnits)
{
    CrosshairController* c = Crosshair(0, 10, 1.5f);
    // The radius is 100 * 1.5 / 2 = 75 pixels.
    Frames(1);
    EXPECT_NEAR((RimPoint(c, 0.0f) - Engine::Vector3(640, 360, 0)).magnitude(), 75.0f, 1e-3f)
        << "a 100-unit area on a canvas scaled 1.5 is 150 pixels wide";
}

} // namespace
