/*
 * Checks which clip is heard for a click kind or a button index, and what happens when there is
 * none. Clips are found by their position in a manager's list, so the tests build managers with
 * lists of different lengths and compare the names of the clips that played. A clip missing for a
 * known kind is silent, while a kind or index outside the range is reported as an error. The tests
 * also cover the single shared instance: a second click manager gives way to the first, and
 * playing on a button manager that is gone does nothing.
 */
#include "tests/ui/HudTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/sound/UiClickSoundEffect.h"
#include "ui/sound/UiClickSoundEffectManager.h"

#include <gtest/gtest.h>

namespace {

using namespace HudTests;
using UiClickType = UiClickSoundEffectManager::UiClickType;

// The tests tell clips apart by name only, so all share the same other values.
std::shared_ptr<Engine::AudioClip> Clip(const char* name) { return Engine::AudioClip::Create(name, 100, 1, 1000); }

class ClickSoundTest : public HudFixture {
protected:
    // The order of the names matters: the first serves Click, then Open, Close, Info and Error.
    // The source must not play on awake, so that only requested sounds are recorded.
    UiClickSoundEffectManager* Manager(std::vector<const char*> clips)
    {
        Engine::GameObject* go = Engine::GameObject::Create("Clicks");
        go->AddComponent<Engine::AudioSource>()->playOnAwake = false;
        auto* m = go->AddComponent<UiClickSoundEffectManager>();
        for (const char* c : clips) m->ClickSoundEffects.push_back(Clip(c));
        return m;
    }
};

TEST_F(ClickSoundTest, KindsPlayTheirClipWithFiveAndWithThreeClips)
{
    // A null name means that silence is expected for that list length.
    struct Row { UiClickType kind; const char* withFive; const char* withThree; };
    const Row rows[] = {
        {UiClickType::None, nullptr, nullptr},     {UiClickType::Click, "click", "click"},
        {UiClickType::Open, "open", "open"},       {UiClickType::Close, "close", "close"},
        {UiClickType::Info, "info", nullptr},      {UiClickType::Error, "error", nullptr},
        {UiClickType::Custom, nullptr, nullptr},   // no custom clip given
    };
    UiClickSoundEffectManager* five = Manager({"click", "open", "close", "info", "error"});
    for (const Row& r : rows) {
        five->PlaySound(r.kind);
        EXPECT_EQ(Played(), r.withFive ? std::vector<std::string>{r.withFive} : std::vector<std::string>{})
            << static_cast<int>(r.kind);
    }
    // The first manager has to be gone before the next is made, since a newcomer removes itself
    // while another one serves. Destruction needs the frame that follows.
    Engine::Destroy(five->gameObject());
    Frames(1);
    UiClickSoundEffectManager* three = Manager({"click", "open", "close"});
    for (const Row& r : rows) {
        three->PlaySound(r.kind);
        EXPECT_EQ(Played(), r.withThree ? std::vector<std::string>{r.withThree} : std::vector<std::string>{})
            << static_cast<int>(r.kind);
    }
    EXPECT_TRUE(messages.messages.empty()) << "missing clips are not reported";
    // The same kind that was silent in the table plays once the caller hands over a clip.
    three->PlaySound(UiClickType::Custom, Clip("custom"));
    EXPECT_EQ(Played(), std::vector<std::string>{"custom"});
    // The value 9 belongs to none of the kinds in the table, and unlike a missing clip it is
    // reported.
    three->PlaySound(static_cast<UiClickType>(9));
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot play click sound"));
}

TEST_F(ClickSoundTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing)
{
    UiClickSoundEffectManager* first = Manager({"click"});
    // Both objects are named "Clicks", so the lookup below finds the first only if it is still
    // there. The second pointer must not be followed after the frame.
    UiClickSoundEffectManager* second = Manager({"other"});
    Frames(1);
    EXPECT_EQ(UiClickSoundEffectManager::Instance.Get(), first);
    EXPECT_EQ(Engine::GameObject::Find("Clicks"), first->gameObject());
    (void)second;
    UiClickSoundEffectManager::Instance->PlaySound(UiClickType::Click);
    EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

TEST_F(ClickSoundTest, ButtonCarryingTheEffectPlaysOnPointerUpAndCustomWithoutClipIsSilent)
{
    Manager({"click", "open", "close", "info", "error"});
    auto* effect = Engine::GameObject::Create("Button")->AddComponent<UiClickSoundEffect>();
    effect->ClickType = UiClickType::Open;
    Engine::PointerEventData e;
    // Calls the handler directly, so no event system or pointer position is needed; the effect
    // finds the manager by itself.
    effect->OnPointerUp(e);
    EXPECT_EQ(Played(), std::vector<std::string>{"open"});
    effect->ClickType = UiClickType::Custom;
    effect->OnPointerUp(e);
    EXPECT_TRUE(Played().empty());
}

TEST_F(ClickSoundTest, ButtonSoundsByIndexAndAnIndexOutsideTheListIsReported)
{
    Engine::GameObject* go = Engine::GameObject::Create("Buttons");
    go->AddComponent<Engine::AudioSource>()->playOnAwake = false;
    auto* buttons = go->AddComponent<ButtonsSoundManager>();
    buttons->buttonSounds = {Clip("b0"), Clip("b1")};
    // The static call and the member call reach the same manager, and the sounds are recorded in
    // the order of the calls.
    ButtonsSoundManager::PlayOnInstance(1);
    buttons->PlaySound(0);
    EXPECT_EQ(Played(), (std::vector<std::string>{"b1", "b0"}));
    // With two clips the valid indices are 0 and 1, so these calls test just past each end.
    buttons->PlaySound(2);
    buttons->PlaySound(-1);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot play button sound"));
    Engine::Destroy(go);
    Frames(1);
    ButtonsSoundManager::PlayOnInstance(0);   // no manager: nothing, no crash
    EXPECT_TRUE(Played().empty());
}

} // namespace
