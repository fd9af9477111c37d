/*
 * Puts a player to bed through action->Sleep and follows the sleep to its end. A refusal comes at
 * once and leaves the player where it stood. An accepted sleep parks the body, on the bed's first
 * child if there is one, brings the morning on while it runs, then puts the player back and frees
 * the body. Dying in between ends the sleep but keeps the body parked. Time passes only through
 * Steps, Seconds and Settle, so these decide which stage a check sees.
 */
#include "../interaction/PlayerLifeWorld.h"

#include "engine/core/Lifetime.h"
#include "menus/ads/AdManager.h"
#include "ui/widgets/Animation_ChangeFrame.h"

#include <vector>

namespace {

using namespace LifeTests;
using Engine::GameObject;

class PlayerActionTest : public PlayerLifeWorld {
protected:
    // A bed whose first child is the sleep point, 3 m away.
    GameObject* Bed(bool withPoint = true)
    {
        GameObject* bed = GameObject::Create("Bed");
        bed->transform()->SetPosition({3.0f, Ground + 0.3f, 0.0f});
        bed->AddComponent<InteractListener>(Kind::Bed);
        // Without the point the bed has no child at all, which is the case where the player sleeps
        // where it stands.
        if (withPoint) {
            GameObject* point = GameObject::Create("SleepPoint");
            point->transform()->SetParent(bed->transform(), false);
            point->transform()->SetLocalPosition({0.0f, 0.4f, 0.0f});
        }
        return bed;
    }
};

TEST_F(PlayerActionTest, Sleep_RefusalsComeInOrder)
{
    struct Case {
        const char* what;
        bool day;
        int hunger;
        int thirst;
        const char* title;
    };
    // The rows fix the order day, hunger, thirst: by day the low values of 10 are not mentioned,
    // and with both at 5 the title names hunger. A value of 19 refuses and 80 does not.
    const std::vector<Case> cases{
        {"day", true, 10, 10, "Can't sleep"},
        {"hungry", false, 19, 80, "Can't sleep I'm hungry"},
        {"both low", false, 5, 5, "Can't sleep I'm hungry"},
        {"thirsty", false, 80, 19, "Can't sleep I'm thirsty"},
    };
    GameObject* bed = Bed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock->WorldData->IsDayTime = c.day;
        health->SetCurrentHunger(c.hunger);
        health->SetCurrentThirst(c.thirst);
        const Vector3 before = setup->transform()->position();
        action->Sleep(bed->transform());
        EXPECT_EQ(tips->LastTitle(), c.title);
        EXPECT_FALSE(action->IsSleeping());
        EXPECT_EQ(setup->transform()->position(), before);
        EXPECT_FALSE(body->isKinematic());
    }
}

TEST_F(PlayerActionTest, Sleep_LiesOnThePointAndWakesInTheMorningWhereItStood)
{
    GameObject* bed = Bed();
    Settle();
    const Vector3 stood = setup->transform()->position();
    action->Sleep(bed->transform());
    ASSERT_TRUE(action->IsSleeping());
    EXPECT_EQ(setup->transform()->position(), bed->transform()->GetChild(0)->position());
    EXPECT_TRUE(body->isKinematic());
    Steps(1);
    const GameObject* screen = GameObject::Find("SleepScreen(Clone)");
    ASSERT_NE(screen, nullptr) << "the sleep screen plays";
    EXPECT_EQ(screen->GetComponent<Animation_ChangeFrame>()->LoopCount, 3);

    // A second interaction while asleep is refused.
    action->Sleep(bed->transform());
    Steps(1);
    int sleeps = 0;
    // The comparison adds 0 or 1, so the sum counts the reports of this bed; a second accepted
    // Sleep would make it 2.
    for (const auto& m : reports.messages) sleeps += m.title == "Player actions" && m.content == "Sleeping in Bed";
    EXPECT_EQ(sleeps, 1);

    Seconds(7.1f);
    EXPECT_TRUE(clock->WorldData->IsDayTime) << "the morning came";
    EXPECT_FALSE(health->isDead);
    Seconds(3.3f);
    EXPECT_FALSE(action->IsSleeping());
    EXPECT_NEAR(Vector3::Distance(setup->transform()->position(), stood), 0.0f, 0.02f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(health->CurrentHunger(), health->maxHunger / 4, 2);
    EXPECT_EQ(GameObject::Find("SleepScreen(Clone)"), nullptr);

    // In the morning the bed refuses.
    action->Sleep(bed->transform());
    EXPECT_EQ(tips->LastTitle(), "Can't sleep");
}

TEST_F(PlayerActionTest, Sleep_WithoutASleepPointOrScreenOrAdsStillRuns)
{
    GameObject* bed = Bed(false);
    action->SleepAnimUI.Reset();
    // The banner follows the sleep: on while asleep, off once awake.
    auto* ads = GameObject::Create("Ads")->AddComponent<AdManager>();
    Settle();
    const Vector3 stood = setup->transform()->position();
    action->Sleep(bed->transform());
    ASSERT_TRUE(action->IsSleeping());
    EXPECT_EQ(setup->transform()->position(), stood) << "sleeps where it stands";
    EXPECT_TRUE(ads->IsBannerShown());
    Seconds(10.4f);
    EXPECT_FALSE(action->IsSleeping());
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_TRUE(clock->WorldData->IsDayTime);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Sleep"));
}

TEST_F(PlayerActionTest, DeathAsleep_LeavesTheBodyParked)
{
    GameObject* bed = Bed();
    action->Sleep(bed->transform());
    Seconds(3.0f);
    health->isDead = true;
    setup->Died();
    Steps(2);
    const Vector3 parked = setup->transform()->position();
    // 3 + 8 = 11 seconds from lying down is past the usual end, so a wake-up still pending after
    // the death would have moved or freed the body by now.
    Seconds(8.0f);
    EXPECT_FALSE(action->IsSleeping());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(setup->transform()->position(), parked);
}

} // namespace
