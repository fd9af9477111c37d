/*
 * Exercises message boxes and progress bars through UIExtrasController, with one case that asks
 * CanvasUIManager for a box directly. Button callbacks write words into a list kept by the
 * fixture, so a test sees which callback ran, and how often, by comparing that list. Boxes and
 * bars go away on a following frame, so tests run a frame before they look for their absence.
 */
#include "tests/ui/HudTestSupport.h"

#include "ui/widgets/UIExtrasController.h"
#include "ui/widgets/UIProgressBarImage.h"

#include <gtest/gtest.h>

namespace {

using namespace HudTests;
using ToastType = UIToastType::ToastType;

class MessageBoxTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Make(Content::HudPaths::GameCanvas);
        extras = UIExtrasController::Instance();
        Frames(1);
    }
    UIExtrasController* extras = nullptr;
    std::vector<std::string> answers;
    // The callback keeps the pointer and not a copy of the text, so pass string literals. It also
    // captures the fixture and must not be called after the test ends.
    auto Note(const char* what) { return [this, what] { answers.push_back(what); }; }
};

TEST_F(MessageBoxTest, ANewBoxReplacesTheOldOneWithoutItsCallbacks)
{
    extras->DisplayUIToast("Scrap item?", "Wood", ToastType::YesNo, Note("yes 1"), Note("no 1"), Note("confirm 1"));
    // A Ref can still be asked after its object is destroyed, when it reads as false; a plain
    // pointer would dangle.
    Engine::Ref<Engine::GameObject> first = extras->CurrentToast()->gameObject();
    EXPECT_TRUE(extras->CurrentToast()->YesNoBtn->activeSelf());
    EXPECT_FALSE(extras->CurrentToast()->ConfirmBtn->activeSelf());
    extras->DisplayUIToast("Unlock Occupation", "Farmer", ToastType::Confirm, Note("confirm 2"));
    Frames(1);
    EXPECT_FALSE(first) << "the replaced box is gone";
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(extras->CurrentToast()->TitleTxt->text, "Unlock Occupation");
    extras->CurrentToast()->ConfirmButton->Press();
    extras->CurrentToast()->ConfirmButton->Press();   // the box answers once
    Frames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"confirm 2"});
    EXPECT_EQ(extras->CurrentToast(), nullptr);
}

TEST_F(MessageBoxTest, YesNoBoxBuiltThroughTheConfirmOnlyFormOnlyCloses)
{
    // A single callback is stored as the confirm one, so a YesNo box made this way has nothing to
    // run for either button.
    extras->DisplayUIToast("Question", "Body", ToastType::YesNo, Note("confirm"));
    UIToast* toast = extras->CurrentToast();
    EXPECT_FALSE(toast->OnYesClick);
    EXPECT_FALSE(toast->OnNoClick);
    toast->YesBtn->Press();
    Frames(1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(extras->CurrentToast(), nullptr);

    extras->DisplayUIToast("Question", "Body", ToastType::YesNo, Note("yes"), Note("no"));
    extras->CurrentToast()->NoBtn->Press();
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    // 5 is not a type the controller handles: an error is reported, yet a box still appears, with
    // no confirm callback attached.
    extras->DisplayUIToast("Odd", "Body", static_cast<ToastType>(5), Note("yes"), Note("no"), Note("confirm"));
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot get toast event"));
    EXPECT_FALSE(extras->CurrentToast()->OnConfirmClick);
}

TEST_F(MessageBoxTest, BarFillsInGameTimeAndRemovesItself)
{
    struct Row { float duration; int framesToGo; };
    for (const Row& r : {Row{2.0f, 100}, Row{0.0f, 1}}) {
        auto* bar = dynamic_cast<UIProgressBarImage*>(extras->DisplayProgressBar(r.duration));
        ASSERT_NE(bar, nullptr);
        Engine::Ref<Engine::GameObject> object = bar->gameObject();
        Engine::Ref<Engine::Image> image = bar->ProgressImage;
        if (r.framesToGo > 1) {
            Frames(50);
            // One frame moves a 2 s bar by 0.02 / 2 = 0.01, so the tolerance allows being one
            // frame off.
            EXPECT_NEAR(bar->Progress, 0.5f, 0.011f);
            EXPECT_NEAR(image->fillAmount(), bar->Progress, 1e-6f);
            // 50 + 49 = 99 frames of 0.02 s make 1.98 s of the 2 s; the two frames after that pass
            // the end at 2.02 s.
            Frames(r.framesToGo - 50 - 1);
            EXPECT_TRUE(object) << "not full yet";
            Frames(2);
        } else {
            Frames(1);
        }
        EXPECT_FALSE(object) << "duration " << r.duration;
    }
}

TEST_F(MessageBoxTest, NegativeDurationStaysEmptyAndPausedBarsFreeze)
{
    UIProgressBarBase* bar = extras->DisplayProgressBar(-1.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(bar->Progress, 0.0f);
    extras->HideProgressBar();
    Frames(1);
    EXPECT_EQ(extras->CurrentProgressBar(), nullptr);
    extras->HideProgressBar();   // none: nothing

    bar = extras->DisplayProgressBar(1.0f);
    Frames(10);
    const float before = bar->Progress;
    Engine::Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(bar->Progress, before);
    Engine::Time::SetTimeScale(1.0f);
    // The earlier bar is still current here; its removal must leave the controller pointing at the
    // new one.
    UIProgressBarBase* replacement = extras->DisplayProgressBar(1.0f);
    Frames(1);
    EXPECT_EQ(extras->CurrentProgressBar(), replacement);
}

TEST_F(MessageBoxTest, HubMakesBoxesOnItsOwnCanvasWithoutPushingThem)
{
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    UIToast* toast = hub->OpenToast("Exit to menu?", "Progress is saved.", ToastType::YesNo);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform()->parent(), hub->SceneCanvas.Get());
    EXPECT_TRUE(hub->screensOpen.empty());
}

} // namespace
