// The information screens, the donation, link and network stand-ins, the stand-alone pause
// toggle and the transition after a load.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "content/Content.h"
#include "content/PauseContent.h"
#include "menus/info/GameProgressScreenManager.h"
#include "menus/info/InstructionsScreen.h"
#include "menus/links/IAPShopManager.h"
#include "menus/links/LikeRateManager.h"
#include "menus/links/UiUrlRedirect.h"
#include "menus/network/LanConnectionInfo.h"
#include "menus/pause/Play_Pause.h"
#include "menus/pause/SceneTransitionEffect.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/tooltips/ToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Brackets each test with a clean store, default time scale and no URL opener. These live in
// static engine state rather than in the fixture, so a value left by one test would reach the
// next. The base set-up runs first and the base tear-down last, with this class's own steps nested
// between them.
class MenuServicesTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        Content::RegisterAll();
    }
    void TearDown() override
    {
        // The opener set by FakeOpener captures this fixture, so it has to go before the fixture
        // does; a later OpenURL would otherwise call into a destroyed object.
        Application::SetUrlOpener(nullptr);
        PlayerPrefs::DeleteAll();
        // The pause test drives the scale to 0. Resetting it here keeps the next test running even
        // if that one ends while still paused.
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    // Opened addresses; the ones in `failing` cannot be opened.
    void FakeOpener(std::vector<std::string> failing = {})
    {
        // The list is captured by copy because the lambda outlives this call. An address is
        // recorded before its result is decided, so failed attempts show up in `opened` too, in
        // the order they were made.
        Application::SetUrlOpener([this, failing](const std::string& url) {
            opened.push_back(url);
            return std::find(failing.begin(), failing.end(), url) == failing.end();
        });
    }
    std::vector<std::string> opened;
    TestSupport::GameMessageCapture reports;
};

// Play time is stored as total minutes and split for display: 125 gives 2 : 5 and 3700 gives 61 :
// 40. Hours do not wrap at 24 and minutes are not padded with a zero.
TEST_F(MenuServicesTest, ProfileText_ShowsHoursAndMinutesAndTheCounters)
{
    const struct {
        int minutes, days, kills;
        const char* shown;
    } cases[] = {
        {-1, 0, 0, " - 0 : 0\n\n Days survived - 0\n\n Zombies slayed - 0"}, // nothing stored
        {125, 3, 7, " - 2 : 5\n\n Days survived - 3\n\n Zombies slayed - 7"},
        {3700, 40, 1200, " - 61 : 40\n\n Days survived - 40\n\n Zombies slayed - 1200"},
    };
    for (const auto& c : cases) {
        // The first row depends on the keys being absent, and later rows must not inherit counters
        // from the row before.
        PlayerPrefs::DeleteAll();
        // A negative number of minutes marks the row that stores nothing; missing keys are then
        // expected to read as 0.
        if (c.minutes >= 0) {
            PlayerPrefs::SetInt("TotalPlayTime", c.minutes);
            PlayerPrefs::SetInt("TotalDaysSurvived", c.days);
            PlayerPrefs::SetInt("ZombieKills", c.kills);
        }
        EXPECT_EQ(GameProgressScreenManager::ProfileText(),
                  std::string("GAMEPLAY \n\n Total play time (hr:min)") + c.shown);
    }
}

// Builds three tabs by hand, each with a content object, a button and an image, and checks that
// opening one changes content, button offset, colour and header together.
TEST_F(MenuServicesTest, ProgressTabs_SelectOneAtATime)
{
    GameObject* screen = GameObject::Create("Progress");
    screen->AddComponent<RectTransform>();
    auto* progress = screen->AddComponent<GameProgressScreenManager>();
    struct Tab {
        GameObject* content;
        RectTransform* button;
        Image* image;
    };
    std::vector<Tab> tabs;
    for (const char* name : {"Profile", "Achievements", "Credits"}) {
        Tab tab{GameObject::Create(std::string(name) + "Screen"), nullptr, nullptr};
        GameObject* b = GameObject::Create(std::string(name) + "Button");
        tab.button = b->AddComponent<RectTransform>();
        tab.image = b->AddComponent<Image>();
        GameObject* label = GameObject::Create("Text");
        label->AddComponent<RectTransform>()->SetParent(tab.button, false);
        label->AddComponent<Text>();
        tabs.push_back(tab);
    }
    progress->profileScreen = tabs[0].content;
    progress->achievementsScreen = tabs[1].content;
    progress->creditsScreen = tabs[2].content;
    progress->profileBttnTrfm = tabs[0].button;
    progress->achievementsBttnTrfm = tabs[1].button;
    progress->creditsBttnTrfm = tabs[2].button;
    progress->profileBttnImg = tabs[0].image;
    progress->achievementsBttnImg = tabs[1].image;
    progress->creditsBttnImg = tabs[2].image;
    GameObject* header = GameObject::Create("Header");
    progress->ScreenHeaderTxt = header->AddComponent<Text>();
    // The fields have to be wired before this first frame, because the screen selects Profile
    // during it without an Open call.
    Frames(1);
    EXPECT_EQ(progress->ScreenHeaderTxt->text, "Profile");
    // The second pass opens Credits while it is already open. The call must select, not toggle, so
    // the same state is expected both times.
    for (int twice = 0; twice < 2; ++twice) {
        progress->OpenCredits();
        EXPECT_EQ(progress->ScreenHeaderTxt->text, "Credits");
        EXPECT_TRUE(tabs[2].content->activeSelf()) << "opening it again keeps it selected";
        EXPECT_FALSE(tabs[0].content->activeSelf());
        // The selected button reaches the full width with an offset of 0, while an unselected one
        // is held back by 24.
        EXPECT_EQ(tabs[2].button->offsetMax().x, 0.0f);
        EXPECT_EQ(tabs[0].button->offsetMax().x, -24.0f);
        EXPECT_EQ(tabs[2].image->color, progress->enabledButton);
        EXPECT_EQ(tabs[0].image->color, progress->disabledButton);
    }
}

// A topic index is shared by several parallel lists: the section buttons, the instruction pages,
// the topic images and the children of the holder. The test moves from topic 0 to topic 2 and
// checks that they all follow.
TEST_F(MenuServicesTest, Instructions_OpenATopicWithItsFirstSectionAndItsOwnSectionButtons)
{
    GameObject* screen = Instantiate(Content::BuildInstructionsScreen());
    Frames(1);
    InstructionsScreen* help = InstructionsScreen::Instance.Get();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->Items_Buttons.size(), 3u);
    const auto shown = [](const Ref<GameObject>& go) { return go->activeSelf(); };
    EXPECT_TRUE(shown(help->Items_Buttons[0]));

    help->OpenInstructions(2);
    EXPECT_FALSE(shown(help->Items_Buttons[0]));
    EXPECT_TRUE(shown(help->Items_Buttons[2]));
    EXPECT_TRUE(shown(help->Items_Instructions[2]));
    EXPECT_FALSE(shown(help->Items_Instructions[0]));
    // Sections are the children of the topic's own child in the holder, and opening a topic starts
    // at its section 0.
    EXPECT_EQ(help->currOpenSection.Get(), help->InstructionsHolder->GetChild(2)->GetChild(0));
    EXPECT_EQ(help->Instructions_Buttons_Image[2]->color, help->color_Button_Active);
    EXPECT_EQ(help->Instructions_Buttons_Image[0]->color, help->color_Button_NonActive);

    // A section button of the open topic opens that section and leaves the topic colours alone.
    auto* sectionButtons = help->Items_Buttons[2]->transform();
    auto* second = sectionButtons->GetChild(1)->GetComponent<InstructionsScreen_ButtonsCaller>();
    ASSERT_NE(second, nullptr);
    // Firing the button's click handler, instead of calling OpenSection, also checks that the
    // caller component is wired to the right section.
    second->button->onClick();
    EXPECT_EQ(help->currOpenSection.Get(), help->InstructionsHolder->GetChild(2)->GetChild(1));
    EXPECT_FALSE(help->InstructionsHolder->GetChild(2)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(help->Instructions_Buttons_Image[2]->color, help->color_Button_Active);

    // With three topics the valid indices are 0 to 2, so 7 must leave the open topic at 2.
    help->OpenInstructions(7);
    help->OpenSection(9);
    EXPECT_EQ(help->currOpenInstructionsIndex, 2) << "indices outside the lists are ignored";
    Destroy(screen);
}

// Each purchase adds one to the counter of its own tier, starting from a missing key. HasKey is
// used for the other tiers because it tells a key that was not written from one holding 0.
TEST_F(MenuServicesTest, Donations_CountEachTierOnItsOwn)
{
    auto* shop = GameObject::Create("Shop")->AddComponent<IAPShopManager>();
    shop->Bought_Support_5Dollar();
    EXPECT_EQ(PlayerPrefs::GetInt("SUPPORTED_5Dollar"), 1);
    shop->Bought_Support_5Dollar();
    EXPECT_EQ(PlayerPrefs::GetInt("SUPPORTED_5Dollar"), 2);
    for (const char* other : {"SUPPORTED_1Dollar", "SUPPORTED_2Dollar", "SUPPORTED_20Dollar", "SUPPORTED_50Dollar",
                              "SUPPORTED_100Dollar"})
        EXPECT_FALSE(PlayerPrefs::HasKey(other)) << other;
}

TEST_F(MenuServicesTest, LinkButtons_PreferTheAppLinkAndFallBackToTheWeb)
{
    const struct {
        const char* app;
        const char* web;
        std::vector<std::string> failing;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "https://web", {}, {"https://web"}},
        {"  ", "https://web", {}, {"https://web"}},
        {"app://page", "", {}, {"app://page"}},
        {"app://page", "https://web", {}, {"app://page"}},
        {"app://page", "https://web", {"app://page"}, {"app://page", "https://web"}},
        {"", "", {}, {}},
    };
    for (const auto& c : cases) {
        // The list is shared by all rows, so it is emptied before the next opener starts
        // recording.
        opened.clear();
        FakeOpener(c.failing);
        auto* link = GameObject::Create("Link")->AddComponent<UiUrlRedirect>();
        link->ApplicationUrl = c.app;
        link->WebUrl = c.web;
        link->OpenUrl();
        // The comparison waits two frames so that a fallback made after the call itself is still
        // counted.
        Frames(2);
        EXPECT_EQ(opened, c.expected) << "app '" << c.app << "' web '" << c.web << "'";
    }
}

// The app link is scripted to fail, which is what brings the web page in as the second attempt.
TEST_F(MenuServicesTest, LikeRequest_OpensTheAppLinkAndThenTheWebPage)
{
    FakeOpener({"app://like"});
    auto* panel = GameObject::Create("Social")->AddComponent<LikeRateManager>();
    panel->likeUrlFbApp = "app://like";
    panel->likeUrl = "https://like";
    panel->toLike();
    Frames(2);
    EXPECT_EQ(opened, (std::vector<std::string>{"app://like", "https://like"}));
}

TEST_F(MenuServicesTest, WithoutAnOpener_NothingIsLaunched)
{
    EXPECT_FALSE(Application::OpenURL("https://example.invalid"));
    EXPECT_TRUE(LogContains("https://example.invalid"));
}

// The data is split at ":"; the third piece is the port and the fourth holds the name and world,
// parted by "<|>". So "a:b:7000:Ana<|>1" gives port 7000, name Ana and world 1. An unreadable port
// quietly becomes 7777, while a missing or unreadable world becomes 0 with a warning. The
// "::ffff:" prefix of a mapped IPv4 address is dropped.
TEST_F(MenuServicesTest, LanOffers_AreReadPieceByPiece)
{
    const struct {
        const char* from;
        const char* data;
        const char* address;
        int port;
        const char* name;
        int world;
        bool warned;
    } cases[] = {
        {"::ffff:10.0.0.5", "a:b:7000:Ana<|>1", "10.0.0.5", 7000, "Ana", 1, false},
        {"10.0.0.6", "a:b:xyz:Ana<|>1", "10.0.0.6", 7777, "Ana", 1, false},
        {"10.0.0.7", "a:b:7000:Ana", "10.0.0.7", 7000, "Ana", 0, true},
        {"10.0.0.8", "a:b:7000:Ana<|>x", "10.0.0.8", 7000, "Ana", 0, true},
        {"10.0.0.9", "a:7000", "10.0.0.9", 7777, "-", 0, false}, // fewer than three ":"
    };
    for (const auto& c : cases) {
        // Warnings are judged per row, so messages from the previous row must not remain.
        reports.messages.clear();
        const LanConnectionInfo info(c.from, c.data);
        EXPECT_EQ(info.ipAddress, c.address) << c.data;
        EXPECT_EQ(info.port, c.port) << c.data;
        EXPECT_EQ(info.name, c.name) << c.data;
        EXPECT_EQ(info.worldToLoad, c.world) << c.data;
        bool warned = false;
        for (const auto& m : reports.messages)
            warned |= m.level == Global::Debugging::MessageLevel::Warning &&
                      m.content.starts_with("[Lan connection info decoding Error] \n");
        EXPECT_EQ(warned, c.warned) << c.data;
    }
}

// Calls PauseNow directly, with no key press. The first call puts a menu under the pause area and
// stops time; the second removes it and restores the scale to 1.
TEST_F(MenuServicesTest, PlayPause_FirstEscapePausesTheSecondResumes)
{
    Input::Install();
    GameObject* area = GameObject::Create("PauseArea");
    GameObject* menu = GameObject::Create("PauseMenu");
    menu->SetActive(false);
    auto* toggle = GameObject::Create("Toggle")->AddComponent<Play_Pause>();
    toggle->Pause_Area = area->transform();
    toggle->pauseMenu = menu;
    Frames(1);
    toggle->PauseNow();
    EXPECT_EQ(area->transform()->childCount(), 1u);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    toggle->PauseNow();
    // Gives the removal of the menu a frame to take effect before the children are counted.
    Frames(1);
    EXPECT_EQ(area->transform()->childCount(), 0u);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// Loads one scene on its own and then a second one additively. The first canvas survives the
// additive load, so images from both loads would be counted on it: 2 would mean the additive load
// also played the transition, 0 that the single load did not.
TEST_F(MenuServicesTest, Transition_OnlyAfterASingleLoad)
{
    SceneManager::RegisterScene(95, "TransitionWorld", [] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<ToolTipManager>()->GameCanvas = canvas->transform();
    });
    SceneManager::RegisterScene(96, "TransitionMap", [] {});
    GameObject* services = GameObject::Create("Services");
    // Without this the single load below would destroy the object that carries the transition.
    DontDestroyOnLoad(services);
    Content::AddSceneTransition(services);
    SceneManager::LoadScene(95);
    Frames(2);
    SceneManager::LoadScene(96, LoadSceneMode::Additive);
    Frames(2);
    ASSERT_NE(ToolTipManager::Instance.Get(), nullptr);
    int images = 0;
    Transform* canvas = ToolTipManager::Instance->GameCanvas.Get();
    for (std::size_t i = 0; i < canvas->childCount(); ++i)
        images += canvas->GetChild(i)->gameObject()->name.starts_with("TransitionImage") ? 1 : 0;
    EXPECT_EQ(images, 1);
}

} // namespace
