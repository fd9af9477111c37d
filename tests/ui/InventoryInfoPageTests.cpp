/*
 * Checks the player info page alone and as a tab of the stats screen. The fixture builds a player
 * with health and statuses, and the page turns that data into rows under three parents: identity,
 * vitals and sickness. The page reads the data when it becomes active, so the tests change the
 * player, hide and show the page, and then count and read the rows. Row numbers follow the order
 * of the children.
 */
#include "HudTestSupport.h"

#include "combat/health/PlayerHealth.h"
#include "combat/status/CharStatusHandler.h"
#include "content/HealthContent.h"
#include "content/HudContent.h"
#include "content/InventoryContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerSkillsManager.h"
#include "ui/inventory/UIPlayerInfoManager.h"
#include "ui/widgets/UIIconInfo.h"
#include "ui/widgets/UIMeteredInfo.h"
#include "ui/widgets/UiTabControl.h"
#include "ui/widgets/UITextInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StatusType = Global::Types::CharStatusTypes::CharStatusType;
using Intensity = Global::Types::CharStatusTypes::CharStatusIntensity;

// The game's status table and a player with health and statuses.
class InfoPageTest : public HudTests::HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Content::AddStatusDatabase(Engine::GameObject::Create("Statuses"));
        Engine::GameObject* body = Engine::GameObject::Create("Player");
        player = body->AddComponent<PlayerSetup>();
        health = body->AddComponent<PlayerHealth>();
        // Health, transform and status parts are attached before Initialize runs, so it finds a
        // complete player.
        player->CharacterHealth = health;
        player->CharacterTransform = body->transform();
        Content::AddPlayerStatusParts(body, player);
        player->Initialize();
        // The letter outside ASCII shows whether the name reaches the page's text unchanged.
        player->GetCharacterInfo().Name = "Zoë";
    }
    Engine::GameObject* Open()
    {
        page = Make(Content::InventoryPaths::PlayerInfoPage);
        return page;
    }
    // A missing parent gives -1, which keeps it apart from a parent that exists but has no rows.
    static int Rows(const Engine::Ref<Engine::Transform>& t) { return t ? static_cast<int>(t->childCount()) : -1; }
    template <class T>
    static T* RowAt(const Engine::Ref<Engine::Transform>& t, int i)
    {
        // The index is not checked against the child count; the result is null when the row has no
        // component of type T.
        return t->GetChild(static_cast<std::size_t>(i))->gameObject()->GetComponent<T>();
    }

    PlayerSetup* player = nullptr;
    PlayerHealth* health = nullptr;
    Engine::GameObject* page = nullptr;
};

TEST_F(InfoPageTest, Page_ShowsIdentityVitalsAndOneCardPerStatusEachTimeItShows)
{
    auto* info = Open()->GetComponent<UIPlayerInfoManager>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Rows(info->PlayerInfoParent), 3);
    EXPECT_EQ(Rows(info->PlayerStateParent), 6);
    // With no statuses there is still one card, a placeholder saying so.
    EXPECT_EQ(Rows(info->PlayerSicknessParent), 1) << "the no-sickness card";
    auto* name = RowAt<UITextInfo>(info->PlayerInfoParent, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Title->text, "NAME");
    EXPECT_EQ(name->Body->text, "Zoë");
    EXPECT_EQ(RowAt<UITextInfo>(info->PlayerInfoParent, 2)->Title->text, "DAYS SURVIVED");

    player->CharacterStatusHandler->AddCharacterStatus(StatusType::Bleeding, Intensity::Low);
    player->CharacterStatusHandler->AddCharacterStatus(StatusType::Wet, Intensity::Low);
    health->SetCurrentTemperature(36.5f);
    // The page is already open, so it has to be hidden and shown again to pick up the changes made
    // above.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(Rows(info->PlayerInfoParent), 3) << "the old rows are gone";
    EXPECT_EQ(Rows(info->PlayerStateParent), 6);
    // Two statuses give two cards, not three: the placeholder has gone.
    ASSERT_EQ(Rows(info->PlayerSicknessParent), 2);
    auto* bleeding = RowAt<UIIconInfo>(info->PlayerSicknessParent, 0);
    auto* wet = RowAt<UIIconInfo>(info->PlayerSicknessParent, 1);
    ASSERT_TRUE(bleeding && wet);
    EXPECT_EQ(bleeding->Title->text, "BLEEDING");
    EXPECT_NE(bleeding->IconContainer->sprite, wet->IconContainer->sprite) << "negative and neutral containers differ";
    auto* temperature = RowAt<UIMeteredInfo>(info->PlayerStateParent, 5);
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->Title->text, "BODY TEMPERATURE");
    // 36.5 sits halfway along the meter, so the display's range is centred on that temperature.
    EXPECT_NEAR(temperature->MeterDisplay->normalizedValue(), 0.5f, 1e-4f);
}

TEST_F(InfoPageTest, Page_WithoutAPlayerBuildsNothingAndSaysSo)
{
    // A frame passes after the destroy call so that the player is gone before the page opens.
    Engine::Destroy(player->gameObject());
    Frames(1);
    auto* info = Open()->GetComponent<UIPlayerInfoManager>();
    // Zero, not -1: the parent is there, but no row was built under it.
    EXPECT_EQ(Rows(info->PlayerInfoParent), 0);
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot show player info"));
}

TEST_F(InfoPageTest, StatsScreen_HasThePageAsATabBesideTheSkills)
{
    Engine::GameObject* screen = Make(Content::HudPaths::PlayerStatsScreen);
    ASSERT_NE(screen, nullptr);
    auto* control = screen->GetComponent<UiTabControl>();
    auto* skills = screen->GetComponentInChildren<PlayerSkillsManager>(true);
    auto* info = screen->GetComponentInChildren<UIPlayerInfoManager>(true);
    ASSERT_TRUE(control && skills && info);
    Frames(2);
    const std::vector<UiTab*> tabs = control->Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->TabText->text, "Skills");
    EXPECT_EQ(tabs[1]->TabText->text, "Player Info");
    EXPECT_TRUE(skills->gameObject()->activeInHierarchy()) << "the skills come first";
    EXPECT_FALSE(info->gameObject()->activeInHierarchy());
    // The page sits inside the screen from the start, but hidden, so its rows must not exist
    // before its tab is chosen.
    EXPECT_EQ(Rows(info->PlayerInfoParent), 0) << "a hidden page builds nothing";

    tabs[1]->Tab->Press();
    EXPECT_FALSE(skills->gameObject()->activeInHierarchy());
    ASSERT_TRUE(info->gameObject()->activeInHierarchy());
    EXPECT_EQ(Rows(info->PlayerInfoParent), 3);
    EXPECT_EQ(Rows(info->PlayerStateParent), 6);
    EXPECT_EQ(Rows(info->PlayerSicknessParent), 1);

    // Back and forth: the page shows what holds now, each row once.
    player->CharacterStatusHandler->AddCharacterStatus(StatusType::Bleeding, Intensity::Low);
    tabs[0]->Tab->Press();
    EXPECT_TRUE(skills->gameObject()->activeInHierarchy());
    EXPECT_FALSE(info->gameObject()->activeInHierarchy());
    tabs[1]->Tab->Press();
    Frames(1);
    EXPECT_EQ(Rows(info->PlayerInfoParent), 3);
    // The count is 1 as before, since the bleeding card replaces the placeholder, so the title has
    // to be read to tell the two apart.
    ASSERT_EQ(Rows(info->PlayerSicknessParent), 1);
    EXPECT_EQ(RowAt<UIIconInfo>(info->PlayerSicknessParent, 0)->Title->text, "BLEEDING");

    // Closing from the skills closes the whole screen, page included.
    const Engine::Ref<Engine::GameObject> shown(screen);
    const Engine::Ref<Engine::GameObject> page(info->gameObject());
    // Close is called on the skills part alone, yet the screen that holds both tabs has to go.
    skills->Close();
    Frames(1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(page);
}

} // namespace
