/*
 * Checks a selector that steps through a list of option names and a tab control that shows the
 * screen of the chosen tab. The selector cases drive SetOptions, Increment and Decrement, then
 * compare the displayed text and the indexes passed to a listener. The tab cases build buttons
 * with their screens, run frames until the tabs have registered with the control, then press
 * buttons and compare header, screens, colours and focus.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/EventSystem.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "ui/widgets/UiTabControl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class SelectorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::GameObject* go = Engine::GameObject::Create("Selector");
        text = Engine::GameObject::Create("Text")->AddComponent<Engine::Text>();
        selector = go->AddComponent<ArraySelectionButton>();
        selector->DisplayText = text;
        // The first argument is the key of the listener; the fixture registers under its own
        // address, which a later test reuses.
        selector->RegisterListener(this, [this](int i) { reported.push_back(i); });
    }
    ArraySelectionButton* selector = nullptr;
    Engine::Text* text = nullptr;
    std::vector<int> reported;
};

TEST_F(SelectorTest, StepsWrapBothWays)
{
    struct Row { std::vector<std::string> names; int start; bool up; std::string shown; std::optional<int> report; };
    const std::vector<Row> rows = {
        {{"A", "B", "C"}, 2, true, "A", 0},
        {{"A", "B", "C"}, 0, false, "C", 2},
        {{"A", "B", "C"}, 1, true, "C", 2},
        {{}, 0, false, "-", std::nullopt},
    };
    for (const Row& r : rows) {
        // The index outlives SetOptions, so each row first gets three options and steps to its
        // start index. Starts must lie in 0 to 2 or the loop would not end.
        selector->SetOptions({"0", "1", "2"});
        while (selector->CurrentIndex() != r.start) selector->Increment();
        selector->SetOptions(r.names);
        // Drops the indexes reported while moving to the start.
        reported.clear();
        if (r.up) selector->Increment();
        else selector->Decrement();
        EXPECT_EQ(text->text, r.shown);
        EXPECT_EQ(reported, r.report ? std::vector<int>{*r.report} : std::vector<int>{});
    }
}

TEST_F(SelectorTest, FewerOptionsShowADashKeepTheIndexAndWrapNext)
{
    selector->SetOptions({"A", "B", "C"});
    selector->Increment();
    selector->Increment();
    reported.clear();
    selector->SetOptions({"X", "Y"});
    EXPECT_EQ(text->text, "-");
    EXPECT_EQ(selector->CurrentIndex(), 2);
    EXPECT_EQ(selector->GetOptionName(), std::nullopt);
    EXPECT_TRUE(reported.empty()) << "new options call no listener";
    // Index 2 lies beyond the two options, so stepping up wraps to 0 and shows X.
    selector->Increment();
    EXPECT_EQ(text->text, "X");
    EXPECT_EQ(selector->GetOptionName(), "X");
}

TEST_F(SelectorTest, AListenerRegisteredTwiceIsCalledOnce)
{
    // Same key as in SetUp: the first listener stays and this one is ignored, since otherwise 101
    // would be reported in place of 1 or beside it.
    selector->RegisterListener(this, [this](int i) { reported.push_back(100 + i); });
    int other = 0;
    selector->RegisterListener(&other, [&other](int) { ++other; });
    selector->SetOptions({"A", "B"});
    selector->Increment();
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(other, 1);
}

class TabTest : public TestSupport::EngineFixture {
protected:
    struct Tab {
        UiTabButton* button;
        Engine::GameObject* screen;
        Engine::Image* image;
    };
    // Fills in the tab before any frame runs, because it joins the control during the following
    // frames. The outer Tab member holds the tab's settings and the inner one the button to press.
    // Without an image the returned image pointer is null.
    Tab MakeTab(const std::string& name, bool isDefault, bool withImage = true)
    {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        Engine::Image* image = withImage ? go->AddComponent<Engine::Image>() : nullptr;
        auto* button = go->AddComponent<Engine::Button>();
        Engine::GameObject* screen = Engine::GameObject::Create(name + " screen");
        auto* tab = go->AddComponent<UiTabButton>();
        tab->Tab.Controller = control;
        tab->Tab.DisplayName = name;
        tab->Tab.Tab = button;
        tab->Tab.Screen = screen;
        tab->Tab.IsDefaultSelected = isDefault;
        tab->Tab.TabText = go->AddComponent<Engine::Text>();
        return {tab, screen, image};
    }
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        control = Engine::GameObject::Create("Tabs")->AddComponent<UiTabControl>();
        control->Header = Engine::GameObject::Create("Header")->AddComponent<Engine::Text>();
        control->HeaderPrefix = "[";
        control->HeaderSuffix = "]";
    }
    UiTabControl* control = nullptr;
};

TEST_F(TabTest, FirstRegisteredDefaultIsChosenAndAClickSwitches)
{
    Tab a = MakeTab("Radio", false);
    Tab b = MakeTab("Crafting", true);
    // Crafting and Map both ask to be the default; the one registered first, here the one made
    // first, wins.
    Tab c = MakeTab("Map", true);
    Frames(2);
    EXPECT_EQ(control->Header->text, "[Crafting]");
    EXPECT_TRUE(b.screen->activeSelf());
    EXPECT_FALSE(a.screen->activeSelf());
    EXPECT_FALSE(c.screen->activeSelf());
    EXPECT_EQ(b.image->color, control->SelectedColor);
    EXPECT_EQ(a.image->color, control->NotSelectedColor);
    EXPECT_TRUE(b.button->Tab.Tab->IsSelected()) << "the chosen tab's button has the focus";
    EXPECT_EQ(a.button->GetComponent<Engine::Text>()->text, "Radio");

    a.button->Tab.Tab->Press();
    EXPECT_EQ(control->Header->text, "[Radio]");
    EXPECT_TRUE(a.screen->activeSelf());
    EXPECT_FALSE(b.screen->activeSelf());
    EXPECT_TRUE(a.button->Tab.Tab->IsSelected());
    EXPECT_FALSE(b.button->Tab.Tab->IsSelected());
}

TEST_F(TabTest, TabsWithoutImagesStillSwitchAndNoDefaultChoosesNothing)
{
    Tab a = MakeTab("One", false, false);
    Tab b = MakeTab("Two", false, false);
    Frames(2);
    EXPECT_EQ(control->Header->text, "");
    EXPECT_TRUE(a.screen->activeSelf()) << "nothing chosen: screens stay as they were";
    // A press works without an earlier choice and also switches off the screen of the other tab,
    // which was never chosen.
    b.button->Tab.Tab->Press();
    EXPECT_FALSE(a.screen->activeSelf());
    EXPECT_TRUE(b.screen->activeSelf());
    EXPECT_EQ(control->Header->text, "[Two]");
    // Destruction takes effect by the next frame, after which Tabs leaves the entry out.
    Engine::Destroy(a.button->gameObject());
    Frames(1);
    EXPECT_EQ(control->Tabs().size(), 1u) << "a destroyed tab counts as absent";
}

} // namespace
